// The in-process pasteboard and the transfer-data base: locking, the type
// conversions on the way out (those between plain text, UTF-16 and file
// lists here, the ones through styled text by the field layer's hooks) and
// batched writes.

#include "objects/pasteboard.h"

// Moves typed values into and out of pasteboards and converts them on the way. Writing goes
// through a batch: the outermost Open makes a local pasteboard, Store fills it and the matching
// Close hands it to Set. Reading locks a pasteboard, takes the first held type that fits, unlocks
// and then converts. Strings stored as text are held as UTF-16, and RTF and HTML as styled text,
// which needs these hooks; while they are null those conversions fail. Pasteboards are reference
// counted, and nested locks share one reference.
TsTransferStylesHooks Tstransferstyleshooks = {nullptr, nullptr};

// [SECTION] Pasteboards

void *TsPasteboard::operator new(size_t p_size, const std::nothrow_t &) noexcept
{
    void *t_block = nullptr;
    // Null from this non-throwing form makes the whole new expression null without running the
    // constructor; Open relies on that when memory runs out.
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsPasteboard::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

TsLocalPasteboard::~TsLocalPasteboard()
{
    for (uindex_t i = 0; i < m_count; i++)
        TsValueRelease(m_values[i]);
    TsMemoryDeleteArray(m_types);
    TsMemoryDeleteArray(m_values);
}

TsPasteboard *TsLocalPasteboard::Retain()
{
    m_references += 1;
    return this;
}

void TsLocalPasteboard::Release()
{
    // The object deletes itself here, so it has to come from new, and a caller must not touch it
    // after giving up its reference.
    if (--m_references == 0)
        delete this;
}

bool TsLocalPasteboard::Query(const TsTransferType *&r_types, uindex_t &r_count)
{
    // The array is lent, not copied. Storing a further type may move it, so the pointer must not
    // be kept across a Store or past the pasteboard's life.
    r_types = m_types;
    r_count = m_count;
    return true;
}

bool TsLocalPasteboard::Find(TsTransferType p_type, uindex_t &r_index) const
{
    for (uindex_t i = 0; i < m_count; i++)
        if (m_types[i] == p_type)
        {
            r_index = i;
            return true;
        }
    return false;
}

bool TsLocalPasteboard::Fetch(TsTransferType p_type, TsValueRef &r_data)
{
    uindex_t t_index = 0;
    if (!Find(p_type, t_index))
        return false;
    // The caller gets a reference of its own, so the value outlives a later Store that replaces
    // it.
    r_data = TsValueRetain(m_values[t_index]);
    return true;
}

namespace
{

// The string of a string or name value; null for anything else.
TsStringRef PasteboardValueString(TsValueRef p_value)
{
    // The string is borrowed from the value and not retained: it is good only as long as [p_value]
    // is.
    switch (TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeString:
        return static_cast<TsStringRef>(p_value);
    case kTsValueTypeCodeName:
        return TsNameGetString(static_cast<TsNameRef>(p_value));
    default:
        return nullptr;
    }
}

} // namespace

bool TsLocalPasteboard::Store(TsTransferType p_type, TsValueRef p_value)
{
    // Holds the converted value until it is taken into the array, so each early return below
    // releases it.
    TsAutoValue t_value;
    TsTransferType t_type = p_type;
    TsStringRef t_string = PasteboardValueString(p_value);
    if ((p_type == kTsTransferTypeText || p_type == kTsTransferTypeUnicode) && t_string != nullptr)
    {
        // Text given as a string keeps every character: it is held as UTF-16.
        TsDataRef t_data = nullptr;
        if (!TsStringEncode(t_string, kTsStringEncodingUTF16, false, t_data))
            return false;
        t_value.Reset(t_data);
        t_type = kTsTransferTypeUnicode;
    }
    else if (p_type == kTsTransferTypeRTF || p_type == kTsTransferTypeHTML)
    {
        // Both are held as styled text.
        TsDataRef t_styles = nullptr;
        if (Tstransferstyleshooks.to_styles == nullptr || !Tstransferstyleshooks.to_styles(p_type, p_value, t_styles))
            return false;
        t_value.Reset(t_styles);
        t_type = kTsTransferTypeStyles;
    }
    else
        t_value.Reset(TsValueRetain(p_value));

    uindex_t t_index = 0;
    if (Find(t_type, t_index))
    {
        // The old value goes only once its replacement is ready, so a failed conversion leaves it
        // in place. Types stay unique: storing string "a" as text and then "b" as unicode leaves
        // one unicode entry, "b".
        TsValueRelease(m_values[t_index]);
        m_values[t_index] = t_value.Take();
        return true;
    }
    // The resizes get copies of the count. [m_count] rises only after both arrays have grown, so
    // if the second resize fails the entries already held still match up.
    uindex_t t_types_size = m_count, t_values_size = m_count;
    if (!TsMemoryResizeArray(m_count + 1, m_types, t_types_size))
        return false;
    if (!TsMemoryResizeArray(m_count + 1, m_values, t_values_size))
        return false;
    m_types[m_count] = t_type;
    m_values[m_count] = t_value.Take();
    m_count += 1;
    return true;
}

// [SECTION] Transfer data

TsTransferData::~TsTransferData()
{
    // A batch still open at this point is dropped without reaching Set, so its stores are lost.
    if (m_locked != nullptr)
        m_locked->Release();
    if (m_batch != nullptr)
        m_batch->Release();
}

bool TsTransferData::Lock()
{
    if (m_lock_count == 0)
    {
        // During a batch, reads see what the batch holds so far. The batch is retained because the
        // last Unlock releases whichever pasteboard was locked; for the same reason Get has to
        // hand over a reference.
        TsPasteboard *t_pasteboard = m_batch != nullptr ? m_batch->Retain() : Get();
        if (t_pasteboard == nullptr)
            return false;
        m_locked = t_pasteboard;
    }
    m_lock_count += 1;
    return true;
}

void TsTransferData::Unlock()
{
    if (m_lock_count == 0)
        return;
    if (--m_lock_count == 0)
    {
        m_locked->Release();
        m_locked = nullptr;
    }
}

bool TsTransferData::Query(const TsTransferType *&r_types, uindex_t &r_count)
{
    if (m_locked == nullptr)
        return false;
    return m_locked->Query(r_types, r_count);
}

namespace
{

bool TransferTypeIsTextLike(TsTransferType p_type)
{
    // Relies on the text types being numbered in one unbroken run from text to HTML.
    return p_type >= kTsTransferTypeText && p_type <= kTsTransferTypeHTML;
}

// The bytes of a data value, or the UTF-16 of a string given in its place.
bool TransferValueAsData(TsValueRef p_value, TsDataRef &r_data)
{
    if (TsValueGetTypeCode(p_value) == kTsValueTypeCodeData)
    {
        r_data = static_cast<TsDataRef>(TsValueRetain(p_value));
        return true;
    }
    TsStringRef t_string = PasteboardValueString(p_value);
    return t_string != nullptr && TsStringEncode(t_string, kTsStringEncodingUTF16, false, r_data);
}

// Turns [value] of type [present] into [wanted].
bool TransferConvert(TsTransferType p_present, TsTransferType p_wanted, TsValueRef p_value, TsValueRef &r_value)
{
    // File lists are held as UTF-16, as unicode text is: read as text
    // they come out as strings, as unicode as the UTF-16 itself.
    bool t_utf16 = p_present == kTsTransferTypeUnicode || p_present == kTsTransferTypeFiles;
    // This has to come before the same-type case: files wanted from files still have to be decoded
    // into a string, not returned as the held UTF-16.
    if (p_wanted == kTsTransferTypeFiles || (p_wanted == kTsTransferTypeText && t_utf16))
    {
        TsAutoValueRef<__TsData> t_data;
        TsStringRef t_string = nullptr;
        if (!TransferValueAsData(p_value, t_data.Out()) ||
            !TsStringDecode(t_data, kTsStringEncodingUTF16, false, t_string))
            return false;
        r_value = t_string;
        return true;
    }
    if (p_present == p_wanted)
    {
        r_value = TsValueRetain(p_value);
        return true;
    }
    if (p_wanted == kTsTransferTypeUnicode && p_present == kTsTransferTypeFiles)
    {
        TsDataRef t_data = nullptr;
        if (!TransferValueAsData(p_value, t_data))
            return false;
        r_value = t_data;
        return true;
    }
    if (p_wanted == kTsTransferTypeUnicode && p_present == kTsTransferTypeText)
    {
        TsStringRef t_string = PasteboardValueString(p_value);
        // Declared outside the branch because [t_string] may borrow from it until the encoding
        // below is done.
        TsAutoStringRef t_decoded;
        if (t_string == nullptr)
        {
            if (TsValueGetTypeCode(p_value) != kTsValueTypeCodeData ||
                !TsStringDecode(static_cast<TsDataRef>(p_value), kTsStringEncodingNative, false, t_decoded.Out()))
                return false;
            t_string = t_decoded;
        }
        TsDataRef t_data = nullptr;
        if (!TsStringEncode(t_string, kTsStringEncodingUTF16, false, t_data))
            return false;
        r_value = t_data;
        return true;
    }
    // Every other pair goes through styled text.
    if (p_wanted == kTsTransferTypeStyledText || p_present == kTsTransferTypeStyledText)
        return false;
    TsAutoValueRef<__TsData> t_styles;
    if (p_present == kTsTransferTypeStyles)
    {
        if (TsValueGetTypeCode(p_value) != kTsValueTypeCodeData)
            return false;
        // Retained so that [t_styles] owns a reference on both paths, whether the styles were
        // already there or the hook made them.
        t_styles.Reset(static_cast<TsDataRef>(TsValueRetain(p_value)));
    }
    else if (Tstransferstyleshooks.to_styles == nullptr ||
             !Tstransferstyleshooks.to_styles(p_present, p_value, t_styles.Out()))
        return false;
    if (p_wanted == kTsTransferTypeStyles)
    {
        r_value = t_styles.Take();
        return true;
    }
    return Tstransferstyleshooks.from_styles != nullptr &&
           Tstransferstyleshooks.from_styles(p_wanted, t_styles, r_value);
}

} // namespace

bool TsTransferData::Contains(TsTransferType p_type, bool p_conversions)
{
    if (!Lock())
        return false;
    const TsTransferType *t_types = nullptr;
    uindex_t t_count = 0;
    bool t_found = false;
    if (Query(t_types, t_count))
        for (uindex_t i = 0; i < t_count && !t_found; i++)
            t_found = t_types[i] == p_type || (p_conversions && HasTypeConversion(t_types[i], p_type));
    Unlock();
    return t_found;
}

bool TsTransferData::Fetch(TsTransferType p_type, TsValueRef &r_value)
{
    if (!Lock())
        return false;
    const TsTransferType *t_types = nullptr;
    uindex_t t_count = 0;
    TsTransferType t_present = kTsTransferTypeNone;
    // The order in which types are held decides, not the closeness of the match: with unicode
    // ahead of text, a request for text is converted from unicode.
    if (Query(t_types, t_count))
        for (uindex_t i = 0; i < t_count; i++)
            if (t_types[i] == p_type || HasTypeConversion(t_types[i], p_type))
            {
                t_present = t_types[i];
                break;
            }
    TsAutoValue t_data;
    bool t_fetched = t_present != kTsTransferTypeNone && m_locked->Fetch(t_present, t_data.Out());
    // Converting after the unlock works because [t_data] holds its own reference.
    Unlock();
    return t_fetched && TransferConvert(t_present, p_type, t_data, r_value);
}

void TsTransferData::Open()
{
    // The depth rises even if the allocation fails, so that Open and Close still pair up; the null
    // batch then makes Store and the outermost Close return false.
    if (m_batch_depth++ == 0)
        m_batch = new (std::nothrow) TsLocalPasteboard();
}

bool TsTransferData::Store(TsTransferType p_type, TsValueRef p_value)
{
    Open();
    bool t_stored = m_batch != nullptr && m_batch->Store(p_type, p_value);
    // Close runs even after a failed store, to keep the depth balanced. Inside an outer batch it
    // only lowers the depth; otherwise it passes the value on to Set at once.
    bool t_closed = Close();
    return t_stored && t_closed;
}

bool TsTransferData::Close()
{
    if (m_batch_depth == 0)
        return false;
    if (--m_batch_depth != 0)
        return true;
    TsLocalPasteboard *t_batch = m_batch;
    // Cleared before Set runs, so that a lock taken from there goes to Get and not to the finished
    // batch. The batch's own reference is released after Set, which must retain the batch to keep
    // it.
    m_batch = nullptr;
    if (t_batch == nullptr)
        return false;
    bool t_set = Set(t_batch);
    t_batch->Release();
    return t_set;
}

bool TsTransferData::HasTypeConversion(TsTransferType p_present, TsTransferType p_wanted)
{
    if (p_present == p_wanted)
        return true;
    if (TransferTypeIsTextLike(p_present) && TransferTypeIsTextLike(p_wanted))
        return true;
    if (p_present == kTsTransferTypeFiles && TransferTypeIsTextLike(p_wanted))
        return true;
    return TransferTypeIsTextLike(p_present) && p_wanted == kTsTransferTypeFiles;
}

namespace
{

// Indexed by the type's number, so the order has to follow the enumeration. The search by name
// starts at 1, so the empty first entry is never matched.
const char *const s_transfer_type_names[] = {
    "", "text", "unicode", "styles", "styledText", "rtf", "html", "image", "files", "private", "objects",
};

} // namespace

TsTransferType TsTransferData::StringToType(TsStringRef p_name)
{
    if (p_name == nullptr)
        return kTsTransferTypeNone;
    for (uint32_t i = 1; i <= kTsTransferTypeObjects; i++)
        if (TsStringIsEqualToCString(p_name, s_transfer_type_names[i], kTsUnicodeCompareOptionCaseless))
            return TsTransferType(i);
    return kTsTransferTypeNone;
}

TsStringRef TsTransferData::TypeToString(TsTransferType p_type)
{
    // Each name is made on first use and kept here from then on; the caller borrows it and must
    // not release it.
    static TsStringRef s_names[kTsTransferTypeObjects + 1] = {};
    if (p_type < kTsTransferTypeText || p_type > kTsTransferTypeObjects)
        return kTsEmptyString;
    if (s_names[p_type] == nullptr && !TsStringCreateWithCString(s_transfer_type_names[p_type], s_names[p_type]))
        return kTsEmptyString;
    return s_names[p_type];
}
