// The system pasteboard as the engine sees it (flavours resolved into
// transfer types once, data converted and cached on fetch) and the screen
// interface's clipboard and drag source: an engine pasteboard's types are
// offered as flavours, and each flavour is converted only when asked for.

#include "platform/system_pasteboard.h"

#include <cstring>

// [SECTION] The system pasteboard

namespace
{

// One transfer type that the pasteboard can deliver, with the flavour its bytes are fetched from.
// Entries are made by Resolve with no data, and Fetch fills in the data the first time the type is
// asked for.
struct SystemPasteboardEntry
{
    TsTransferType type;
    TsPlatformPasteboardFlavor flavor;
    TsValueRef data; // the converted value, once fetched; one reference
};

// A read-only view of a platform pasteboard as it stood at construction. Resolve settles the list
// of types once; Query and Fetch then answer from that list for as long as the generation stays
// the same. After a change a new object is needed, as this one does not resolve again.
class TsSystemPasteboard : public TsPasteboard
{
public:
    explicit TsSystemPasteboard(TsPlatformPasteboardRef p_pasteboard);
    ~TsSystemPasteboard() override;

    TsPasteboard *Retain() override
    {
        m_references += 1;
        return this;
    }
    // The count starts at 1 for the creator, and the last release deletes the object. It is a
    // plain integer, not an atomic one, so references must not be taken or dropped from several
    // threads at once.
    void Release() override
    {
        if (--m_references == 0)
            delete this;
    }
    bool Query(const TsTransferType *&r_types, uindex_t &r_count) override;
    bool Fetch(TsTransferType p_type, TsValueRef &r_data) override;

    // Whether the entries still describe the pasteboard; the first change
    // of generation ends that for good.
    bool IsValid();

private:
    void Resolve();
    bool AddEntry(TsTransferType p_type, TsPlatformPasteboardFlavor p_flavor);

    uint32_t m_references = 1;
    TsPlatformPasteboardRef m_pasteboard; // one reference
    // The platform's change counter as read by Resolve; IsValid compares the current one with it.
    uint32_t m_generation = 0;
    TsTransferType *m_types = nullptr;    // built by the first Query; owned
    SystemPasteboardEntry *m_entries = nullptr;
    uindex_t m_entry_count = 0;
    // Stays false when Resolve fails, so that Query and Fetch refuse instead of reporting an empty
    // pasteboard.
    bool m_valid = false;
};

TsSystemPasteboard::TsSystemPasteboard(TsPlatformPasteboardRef p_pasteboard) : m_pasteboard(p_pasteboard)
{
    TsPlatformPasteboardRetain(p_pasteboard);
    Resolve();
}

TsSystemPasteboard::~TsSystemPasteboard()
{
    TsMemoryDeleteArray(m_types);
    for (uindex_t i = 0; i < m_entry_count; i++)
        TsValueRelease(m_entries[i].data);
    TsMemoryDeleteArray(m_entries);
    TsPlatformPasteboardRelease(m_pasteboard);
}

bool TsSystemPasteboard::AddEntry(TsTransferType p_type, TsPlatformPasteboardFlavor p_flavor)
{
    // The count goes up only after the array has grown, so a failed resize leaves the existing
    // entries and their count in step for the destructor.
    uindex_t t_size = m_entry_count;
    if (!TsMemoryResizeArray(m_entry_count + 1, m_entries, t_size))
        return false;
    m_entries[m_entry_count++] = SystemPasteboardEntry{p_type, p_flavor, nullptr};
    return true;
}

// Boils the offered flavours down to one kind of content, in two steps: the loop picks the best
// text and image flavour and notes files and objects, then the chain below turns the strongest
// kind into entries. Failure has no return value and shows only as m_valid staying false.
void TsSystemPasteboard::Resolve()
{
    TsPlatformPasteboardFlavor *t_flavors = nullptr;
    uindex_t t_count = 0;
    if (!TsPlatformPasteboardQuery(m_pasteboard, t_flavors, t_count))
        return;

    // The text kind: 0 none, else the flavour it is read from.
    TsPlatformPasteboardFlavor t_text = TsPlatformPasteboardFlavor(0);
    TsPlatformPasteboardFlavor t_image = TsPlatformPasteboardFlavor(0);
    bool t_files = false, t_objects = false;
    for (uindex_t i = 0; i < t_count; i++)
        switch (t_flavors[i])
        {
        // Plain text is taken only while nothing else has been found, and rich text replaces it.
        // The order UTF8, HTML, RTF therefore ends with HTML.
        case kTsPlatformPasteboardFlavorUTF8:
            if (t_text == 0)
                t_text = kTsPlatformPasteboardFlavorUTF8;
            break;
        case kTsPlatformPasteboardFlavorRTF:
        case kTsPlatformPasteboardFlavorHTML:
            // Between RTF and HTML the one met first is kept.
            if (t_text == 0 || t_text == kTsPlatformPasteboardFlavorUTF8)
                t_text = t_flavors[i];
            break;
        // PNG wins wherever it stands in the list, while JPEG and GIF only fill an empty place.
        // GIF, JPEG, PNG gives PNG; GIF, JPEG gives GIF.
        case kTsPlatformPasteboardFlavorPNG:
            t_image = kTsPlatformPasteboardFlavorPNG;
            break;
        case kTsPlatformPasteboardFlavorJPEG:
        case kTsPlatformPasteboardFlavorGIF:
            if (t_image == 0)
                t_image = t_flavors[i];
            break;
        case kTsPlatformPasteboardFlavorFiles:
            t_files = true;
            break;
        case kTsPlatformPasteboardFlavorObjects:
            t_objects = true;
            break;
        }
    TsMemoryDeleteArray(t_flavors);


    bool t_made = true;
    // Objects come before files, files before text, and text before images. Only objects are
    // accompanied by an image; a pasteboard with HTML and PNG yields just the styles entry, and
    // its picture is not offered.
    if (t_objects)
    {
        t_made = AddEntry(kTsTransferTypeObjects, kTsPlatformPasteboardFlavorObjects);
        if (t_made && t_image != 0)
            t_made = AddEntry(kTsTransferTypeImage, t_image);
    }
    else if (t_files)
        t_made = AddEntry(kTsTransferTypeFiles, kTsPlatformPasteboardFlavorFiles);
    else if (t_text == kTsPlatformPasteboardFlavorUTF8)
        t_made = AddEntry(kTsTransferTypeUnicode, t_text);
    else if (t_text != 0)
        t_made = AddEntry(kTsTransferTypeStyles, t_text);
    else if (t_image != 0)
        t_made = AddEntry(kTsTransferTypeImage, t_image);
    if (!t_made)
        return;
    // Reached with no entries too: a pasteboard holding only unknown flavours is valid and empty,
    // and Query then succeeds with a count of 0.
    m_generation = TsPlatformPasteboardGetGeneration(m_pasteboard);
    m_valid = true;
}

bool TsSystemPasteboard::IsValid()
{
    // Validity is only ever taken away here. Even a generation that came back to the old number
    // would not revive the entries.
    if (m_valid && TsPlatformPasteboardGetGeneration(m_pasteboard) != m_generation)
        m_valid = false;
    return m_valid;
}

bool TsSystemPasteboard::Query(const TsTransferType *&r_types, uindex_t &r_count)
{
    if (!IsValid())
        return false;
    // The array can be built once and kept because entries are added only during construction. The
    // caller gets a pointer into this object, good until the pasteboard is destroyed, and must not
    // free it. With no entries the pointer is null.
    if (m_types == nullptr && m_entry_count != 0)
    {
        if (!TsMemoryNewArray(m_entry_count, m_types))
            return false;
        for (uindex_t i = 0; i < m_entry_count; i++)
            m_types[i] = m_entries[i].type;
    }
    r_types = m_types;
    r_count = m_entry_count;
    return true;
}

// Whether [bytes] are well-formed UTF-8: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing past U+10FFFF. The
// decoder drops what it cannot read, which would turn a path into another.
bool SystemPasteboardIsUTF8(const uint8_t *p_bytes, size_t p_length)
{
    size_t i = 0;
    while (i < p_length)
    {
        // The lead byte gives the number of continuation bytes, the smallest code that needs that
        // length, and the first payload bits. Stray continuation bytes (0x80 to 0xBF) and leads
        // from 0xF8 upwards match no pattern and are refused.
        uint8_t t_lead = p_bytes[i];
        size_t t_more;
        uint32_t t_min;
        uint32_t t_code;
        if (t_lead < 0x80)
        {
            i += 1;
            continue;
        }
        else if ((t_lead & 0xE0) == 0xC0)
            t_more = 1, t_min = 0x80, t_code = t_lead & 0x1F;
        else if ((t_lead & 0xF0) == 0xE0)
            t_more = 2, t_min = 0x800, t_code = t_lead & 0x0F;
        else if ((t_lead & 0xF8) == 0xF0)
            t_more = 3, t_min = 0x10000, t_code = t_lead & 0x07;
        else
            return false;
        // Counts the bytes left after the lead, which cannot wrap as i is below the length. This
        // must come before the loop, which reads that many bytes ahead.
        if (p_length - i - 1 < t_more)
            return false;
        for (size_t k = 1; k <= t_more; k++)
        {
            if ((p_bytes[i + k] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC starts with 0x2, becomes 0x82 and
            // then 0x20AC.
            t_code = (t_code << 6) | (p_bytes[i + k] & 0x3F);
        }
        // The minimum catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes
        // must reach.
        if (t_code < t_min || t_code > 0x10FFFF || (t_code >= 0xD800 && t_code <= 0xDFFF))
            return false;
        i += t_more + 1;
    }
    return true;
}

// UTF-8 text or a path list from another application in the engine's
// form: line feeds for line endings, UTF-16 in host order. Bytes that are
// not UTF-8 cannot be read.
bool SystemPasteboardDecodeUTF8(const void *p_bytes, size_t p_length, TsValueRef &r_value)
{
    // The length test comes first because the string functions take a uindex_t, to which the size
    // is cast below.
    if (p_length > UINT32_MAX || !SystemPasteboardIsUTF8(static_cast<const uint8_t *>(p_bytes), p_length))
        return false;
    TsAutoStringRef t_string, t_converted;
    if (!TsStringCreateWithBytes(static_cast<const uint8_t *>(p_bytes), uindex_t(p_length), kTsStringEncodingUTF8,
                                 false, t_string.Out()) ||
        !TsStringConvertLineEndingsToWendrake(t_string, t_converted.Out()))
        return false;
    // The caller receives the reference to the encoded data; the two strings in between are let go
    // by their holders on each way out.
    TsDataRef t_data = nullptr;
    if (!TsStringEncode(t_converted, kTsStringEncodingUTF16, false, t_data))
        return false;
    r_value = t_data;
    return true;
}

// The document of an RTF or HTML flavour as the styles readers take it. RTF
// is 7-bit text with escapes: its bytes as they are. HTML on this desktop is
// UTF-8, or UTF-16 after a byte-order mark: it is read as the text it is
// (bytes that are neither stay bytes, read as native text).
bool SystemPasteboardRichDocument(TsPlatformPasteboardFlavor p_flavor, const void *p_bytes, size_t p_length,
                                  TsValueRef &r_document)
{
    if (p_length > UINT32_MAX)
        return false;
    const uint8_t *t_bytes = static_cast<const uint8_t *>(p_bytes);
    if (p_flavor == kTsPlatformPasteboardFlavorHTML)
    {
        TsStringRef t_string = nullptr;
        // The mark decides the byte order: FF FE is little-endian, FE FF big-endian. For FF FE 3C
        // 00 the two mark bytes are skipped and the remaining two are read as the character "<".
        bool t_le = p_length >= 2 && t_bytes[0] == 0xFF && t_bytes[1] == 0xFE;
        bool t_be = p_length >= 2 && t_bytes[0] == 0xFE && t_bytes[1] == 0xFF;
        if ((t_le || t_be) && p_length % 2 == 0)
        {
            if (TsStringCreateWithBytes(t_bytes + 2, uindex_t(p_length - 2),
                                        t_le ? kTsStringEncodingUTF16LE : kTsStringEncodingUTF16BE, false, t_string))
            {
                r_document = t_string;
                return true;
            }
        }
        else if (SystemPasteboardIsUTF8(t_bytes, p_length) &&
                 TsStringCreateWithBytes(t_bytes, uindex_t(p_length), kTsStringEncodingUTF8, false, t_string))
        {
            r_document = t_string;
            return true;
        }
    }
    // RTF arrives here directly. So does HTML that is neither marked UTF-16 of even length nor
    // valid UTF-8, and HTML whose string could not be made. The result is then data instead of a
    // string, so readers of the document have to accept both.
    TsDataRef t_data = nullptr;
    if (!TsDataCreateWithBytes(t_bytes, uindex_t(p_length), t_data))
        return false;
    r_document = t_data;
    return true;
}

// Finds the entry for the type, fetches and converts its bytes on first use, and keeps the result
// in the entry. The validity test precedes the cache, so even data already converted is refused
// once the pasteboard has changed. A failed conversion caches nothing, and the next call tries
// again.
bool TsSystemPasteboard::Fetch(TsTransferType p_type, TsValueRef &r_data)
{
    if (!IsValid())
        return false;
    SystemPasteboardEntry *t_entry = nullptr;
    for (uindex_t i = 0; i < m_entry_count && t_entry == nullptr; i++)
        if (m_entries[i].type == p_type)
            t_entry = &m_entries[i];
    if (t_entry == nullptr)
        return false;
    if (t_entry->data != nullptr)
    {
        // The entry keeps its own reference and the caller gets another, which it must release.
        r_data = TsValueRetain(t_entry->data);
        return true;
    }

    void *t_bytes = nullptr;
    size_t t_length = 0;
    if (!TsPlatformPasteboardFetch(m_pasteboard, t_entry->flavor, t_bytes, t_length))
        return false;
    TsValueRef t_value = nullptr;
    bool t_converted = false;
    switch (t_entry->flavor)
    {
    case kTsPlatformPasteboardFlavorUTF8:
    case kTsPlatformPasteboardFlavorFiles:
        t_converted = SystemPasteboardDecodeUTF8(t_bytes, t_length, t_value);
        break;
    case kTsPlatformPasteboardFlavorRTF:
    case kTsPlatformPasteboardFlavorHTML:
    {
        // Rich text from other programs is read as styles.
        TsAutoValue t_document;
        TsDataRef t_styles = nullptr;
        // The chain stops at the first failure, so the hook is called only when the document was
        // made and a hook is installed. Without a hook, rich text cannot be fetched.
        t_converted = SystemPasteboardRichDocument(t_entry->flavor, t_bytes, t_length, t_document.Out()) &&
                      Tstransferstyleshooks.to_styles != nullptr &&
                      Tstransferstyleshooks.to_styles(t_entry->flavor == kTsPlatformPasteboardFlavorRTF
                                                          ? kTsTransferTypeRTF
                                                          : kTsTransferTypeHTML,
                                                      t_document, t_styles);
        t_value = t_styles;
        break;
    }
    default:
        // Images and objects pass through byte for byte. A block too long for the cast leaves
        // t_converted false and fails below, after its bytes have been freed.
        if (t_length <= UINT32_MAX)
        {
            TsDataRef t_data = nullptr;
            t_converted = TsDataCreateWithBytes(static_cast<const byte_t *>(t_bytes), uindex_t(t_length), t_data);
            t_value = t_data;
        }
        break;
    }
    TsMemoryDeallocate(t_bytes);
    if (!t_converted)
        return false;
    // The reference made by the conversion passes to the entry, and the destructor releases it;
    // hence the extra retain for the caller.
    t_entry->data = t_value;
    r_data = TsValueRetain(t_value);
    return true;
}

} // namespace

bool TsSystemPasteboardCreate(TsPlatformPasteboardRef p_pasteboard, TsPasteboard *&r_pasteboard)
{
    // Only a failed allocation counts as failure here. If resolving failed, the caller still gets
    // an object, whose Query and Fetch answer false. The caller owns the one reference.
    TsSystemPasteboard *t_pasteboard = new (std::nothrow) TsSystemPasteboard(p_pasteboard);
    if (t_pasteboard == nullptr)
        return false;
    r_pasteboard = t_pasteboard;
    return true;
}

// [SECTION] Converters

namespace
{

// The converters end here on success: the bytes are copied into a fresh block that becomes the
// caller's, since the data they come from may be released as soon as the converter returns. The
// length is set only if the copy was made.
bool ConvertHandBack(const void *p_bytes, size_t p_length, void *&r_bytes, size_t &r_length)
{
    if (!TsMemoryAllocateCopy(p_bytes, p_length, r_bytes))
        return false;
    r_length = p_length;
    return true;
}

bool ConvertStringToUTF8(TsStringRef p_string, void *&r_bytes, size_t &r_length)
{
    TsAutoValueRef<__TsData> t_data;
    if (!TsStringEncode(p_string, kTsStringEncodingUTF8, false, t_data.Out()))
        return false;
    return ConvertHandBack(TsDataGetBytePtr(t_data), TsDataGetLength(t_data), r_bytes, r_length);
}

// Gives the string behind a string or name value, or null for other kinds. No reference is added,
// so the result is good only while the value lives.
TsStringRef ConvertValueString(TsValueRef p_value)
{
    if (TsValueGetTypeCode(p_value) == kTsValueTypeCodeString)
        return static_cast<TsStringRef>(p_value);
    if (TsValueGetTypeCode(p_value) == kTsValueTypeCodeName)
        return TsNameGetString(static_cast<TsNameRef>(p_value));
    return nullptr;
}

// Decodes [value]'s bytes in [encoding] and hands back their UTF-8; a
// string given in place of the bytes is taken as it is.
bool ConvertDataToUTF8(TsValueRef p_value, TsStringEncoding p_encoding, void *&r_bytes, size_t &r_length)
{
    TsStringRef t_string = ConvertValueString(p_value);
    if (t_string != nullptr)
        return ConvertStringToUTF8(t_string, r_bytes, r_length);
    // Only data can be decoded by encoding; numbers, arrays and other values are refused rather
    // than turned into text.
    if (TsValueGetTypeCode(p_value) != kTsValueTypeCodeData)
        return false;
    TsAutoStringRef t_decoded;
    if (!TsStringDecode(static_cast<TsDataRef>(p_value), p_encoding, false, t_decoded.Out()))
        return false;
    return ConvertStringToUTF8(t_decoded, r_bytes, r_length);
}

} // namespace

bool TsConvertTextToUTF8(TsValueRef p_value, void *&r_bytes, size_t &r_length)
{
    return ConvertDataToUTF8(p_value, kTsStringEncodingNative, r_bytes, r_length);
}

bool TsConvertUnicodeTextToUTF8(TsValueRef p_value, void *&r_bytes, size_t &r_length)
{
    return ConvertDataToUTF8(p_value, kTsStringEncodingUTF16, r_bytes, r_length);
}

bool TsConvertStyledTextToUTF8(TsValueRef p_value, void *&r_bytes, size_t &r_length)
{
    TsAutoValue t_text;
    if (TsValueGetTypeCode(p_value) != kTsValueTypeCodeData || Tstransferstyleshooks.from_styles == nullptr)
        return false;
    // Styles without paragraphs are empty text.
    if (!Tstransferstyleshooks.from_styles(kTsTransferTypeText, static_cast<TsDataRef>(p_value), t_text.Out()))
        return ConvertHandBack("", 0, r_bytes, r_length);
    // The hook may answer with a string or a name; anything else gives null and fails the
    // conversion. t_text has to outlive t_string, which is borrowed from it.
    TsStringRef t_string = ConvertValueString(t_text);
    return t_string != nullptr && ConvertStringToUTF8(t_string, r_bytes, r_length);
}

bool TsConvertStyledTextToRTF(TsValueRef p_value, void *&r_bytes, size_t &r_length)
{
    TsAutoValue t_rtf;
    // The order of the tests matters: the value must be known to be data before it is cast, and
    // the hook must exist before it is called. The result is checked as well, because the cast
    // below relies on it being data.
    if (TsValueGetTypeCode(p_value) != kTsValueTypeCodeData || Tstransferstyleshooks.from_styles == nullptr ||
        !Tstransferstyleshooks.from_styles(kTsTransferTypeRTF, static_cast<TsDataRef>(p_value), t_rtf.Out()) ||
        TsValueGetTypeCode(t_rtf) != kTsValueTypeCodeData)
        return false;
    TsDataRef t_data = static_cast<TsDataRef>(t_rtf.Get());
    return ConvertHandBack(TsDataGetBytePtr(t_data), TsDataGetLength(t_data), r_bytes, r_length);
}

bool TsConvertIdentity(TsValueRef p_value, void *&r_bytes, size_t &r_length)
{
    TsStringRef t_string = ConvertValueString(p_value);
    if (t_string != nullptr)
        // Paths given as a string travel as UTF-8.
        return ConvertStringToUTF8(t_string, r_bytes, r_length);
    if (TsValueGetTypeCode(p_value) != kTsValueTypeCodeData)
        return false;
    TsDataRef t_data = static_cast<TsDataRef>(p_value);
    return ConvertHandBack(TsDataGetBytePtr(t_data), TsDataGetLength(t_data), r_bytes, r_length);
}

// [SECTION] Offering an engine pasteboard

namespace
{

// One way to produce a flavour from a transfer type. Styles stand above Unicode and plain text in
// the table, so when a pasteboard offers styles and text, a request for UTF-8 is answered from the
// styles.
struct ConversionRow
{
    TsTransferType type;
    TsPlatformPasteboardFlavor flavor;
    TsPasteboardConverter converter;
};

// Searched in row order: the first row whose type is on offer and whose
// flavour is asked for converts.
const ConversionRow s_conversions[] = {
    {kTsTransferTypeStyles, kTsPlatformPasteboardFlavorRTF, TsConvertStyledTextToRTF},
    {kTsTransferTypeStyles, kTsPlatformPasteboardFlavorUTF8, TsConvertStyledTextToUTF8},
    {kTsTransferTypeUnicode, kTsPlatformPasteboardFlavorUTF8, TsConvertUnicodeTextToUTF8},
    {kTsTransferTypeText, kTsPlatformPasteboardFlavorUTF8, TsConvertTextToUTF8},
    {kTsTransferTypeImage, kTsPlatformPasteboardFlavorPNG, TsConvertIdentity},
    {kTsTransferTypeImage, kTsPlatformPasteboardFlavorGIF, TsConvertIdentity},
    {kTsTransferTypeImage, kTsPlatformPasteboardFlavorJPEG, TsConvertIdentity},
    {kTsTransferTypeFiles, kTsPlatformPasteboardFlavorFiles, TsConvertIdentity},
    {kTsTransferTypeObjects, kTsPlatformPasteboardFlavorObjects, TsConvertIdentity},
};

// The engine pasteboard last put on the clipboard. Stored items carry only a fetch function, which
// reads this variable when data is wanted, so it must stay set while those items may be asked for.
TsPasteboard *s_local_clipboard = nullptr; // one reference
// The platform's generation just after our own items were stored; a different number later means
// the clipboard has changed hands.
uint32_t s_local_clipboard_generation = 0;
TsPasteboard *s_local_dragboard = nullptr; // borrowed during a drag only
TsPasteboard *s_local_selection = nullptr; // one reference
uint32_t s_local_selection_generation = 0;

bool FetchConverted(TsPasteboard *p_pasteboard, TsPlatformPasteboardFlavor p_flavor, void *&r_bytes, size_t &r_length);

// The fetch functions stored with the items (as the handle): the data of a
// flavour of the pasteboard on the clipboard or of the drag under way.
typedef bool (*PasteboardFetcher)(TsPlatformPasteboardFlavor p_flavor, void *&r_bytes, size_t &r_length);

bool FetchClipboard(TsPlatformPasteboardFlavor p_flavor, void *&r_bytes, size_t &r_length)
{
    return FetchConverted(s_local_clipboard, p_flavor, r_bytes, r_length);
}

bool FetchDragboard(TsPlatformPasteboardFlavor p_flavor, void *&r_bytes, size_t &r_length)
{
    return FetchConverted(s_local_dragboard, p_flavor, r_bytes, r_length);
}

bool FetchSelection(TsPlatformPasteboardFlavor p_flavor, void *&r_bytes, size_t &r_length)
{
    return FetchConverted(s_local_selection, p_flavor, r_bytes, r_length);
}

// Checks the flavour of each row, then whether its type is on offer. The first match decides: if
// its fetch or conversion fails, lower rows are not tried. A null pasteboard, as after a reset or
// the end of a drag, gives false.
bool FetchConverted(TsPasteboard *p_pasteboard, TsPlatformPasteboardFlavor p_flavor, void *&r_bytes, size_t &r_length)
{
    const TsTransferType *t_types = nullptr;
    uindex_t t_count = 0;
    if (p_pasteboard == nullptr || !p_pasteboard->Query(t_types, t_count))
        return false;
    for (const ConversionRow &t_row : s_conversions)
    {
        if (t_row.flavor != p_flavor)
            continue;
        bool t_offered = false;
        for (uindex_t i = 0; i < t_count && !t_offered; i++)
            t_offered = t_types[i] == t_row.type;
        if (!t_offered)
            continue;
        TsAutoValue t_data;
        if (!p_pasteboard->Fetch(t_row.type, t_data.Out()))
            return false;
        return t_row.converter(t_data, r_bytes, r_length);
    }
    return false;
}

// The image file formats told apart by their leading bytes.
bool ImageDataIsPNG(TsDataRef p_data)
{
    static const byte_t s_signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return TsDataGetLength(p_data) >= 8 && memcmp(TsDataGetBytePtr(p_data), s_signature, 8) == 0;
}

bool ImageDataIsGIF(TsDataRef p_data)
{
    // The length is tested before the comparison so that short data is not read past its end.
    return TsDataGetLength(p_data) >= 6 && (memcmp(TsDataGetBytePtr(p_data), "GIF87a", 6) == 0 ||
                                            memcmp(TsDataGetBytePtr(p_data), "GIF89a", 6) == 0);
}

bool ImageDataIsJPEG(TsDataRef p_data)
{
    // The pointer is read only after the length test has passed. The third FF begins the marker
    // that follows the start-of-image marker FF D8.
    const byte_t *t_bytes = TsDataGetBytePtr(p_data);
    return TsDataGetLength(p_data) >= 3 && t_bytes[0] == 0xFF && t_bytes[1] == 0xD8 && t_bytes[2] == 0xFF;
}

// Stores one item for each type of [pasteboard] on [platform]; the items
// answer through [fetcher]. False when the types cannot be read.
bool OfferPasteboard(TsPlatformPasteboardRef p_platform, TsPasteboard *p_pasteboard, PasteboardFetcher p_fetcher)
{
    const TsTransferType *t_types = nullptr;
    uindex_t t_count = 0;
    if (!p_pasteboard->Query(t_types, t_count))
        return false;
    for (uindex_t i = 0; i < t_count; i++)
    {
        // Three places are enough: styles use two, and the image case at most one, as its
        // signatures exclude one another.
        TsPlatformPasteboardFlavor t_flavors[3];
        uindex_t t_flavor_count = 0;
        switch (t_types[i])
        {
        case kTsTransferTypeText:
        case kTsTransferTypeUnicode:
            t_flavors[t_flavor_count++] = kTsPlatformPasteboardFlavorUTF8;
            break;
        case kTsTransferTypeStyles:
            t_flavors[t_flavor_count++] = kTsPlatformPasteboardFlavorRTF;
            t_flavors[t_flavor_count++] = kTsPlatformPasteboardFlavorUTF8;
            break;
        case kTsTransferTypeImage:
        {
            // Images are fetched now, not on demand, because the flavour offered has to match the
            // actual file format. Data in another format, or a failed fetch, leaves the count at
            // 0: the type is skipped and the rest are still offered.
            TsAutoValue t_data;
            if (p_pasteboard->Fetch(kTsTransferTypeImage, t_data.Out()) &&
                TsValueGetTypeCode(t_data) == kTsValueTypeCodeData)
            {
                TsDataRef t_image = static_cast<TsDataRef>(t_data.Get());
                if (ImageDataIsPNG(t_image))
                    t_flavors[t_flavor_count++] = kTsPlatformPasteboardFlavorPNG;
                if (ImageDataIsGIF(t_image))
                    t_flavors[t_flavor_count++] = kTsPlatformPasteboardFlavorGIF;
                if (ImageDataIsJPEG(t_image))
                    t_flavors[t_flavor_count++] = kTsPlatformPasteboardFlavorJPEG;
            }
            break;
        }
        case kTsTransferTypeFiles:
            t_flavors[t_flavor_count++] = kTsPlatformPasteboardFlavorFiles;
            break;
        case kTsTransferTypeObjects:
            t_flavors[t_flavor_count++] = kTsPlatformPasteboardFlavorObjects;
            break;
        default:
            break;
        }
        // The function pointer travels as the item's opaque handle, and
        // TsSystemPasteboardHandleResolve casts it back. A failed store stops at once with earlier
        // items still in place, which is why callers clear the platform pasteboard on false.
        if (t_flavor_count != 0 && !TsPlatformPasteboardStore(p_platform, t_flavors, t_flavor_count, reinterpret_cast<void *>(p_fetcher)))
            return false;
    }
    return true;
}

} // namespace

void TsSystemPasteboardHandleResolve(TsPlatformPasteboardRef p_pasteboard, TsPlatformPasteboardFlavor p_flavor,
                                     void *p_handle, void *&r_data, size_t &r_size)
{
    // The results are emptied first, so each failure below reads as no data. The handle must be
    // one of the fetch functions given to OfferPasteboard, since it is called as such. On success
    // the block made by the converter passes to the caller.
    r_data = nullptr;
    r_size = 0;
    if (p_handle == nullptr)
        return;
    void *t_bytes = nullptr;
    size_t t_length = 0;
    if (!reinterpret_cast<PasteboardFetcher>(p_handle)(p_flavor, t_bytes, t_length))
        return;
    r_data = t_bytes;
    r_size = t_length;
}

// [SECTION] Clipboard

void TsSystemClipboardReset()
{
    // Drops our reference but leaves the platform's clipboard alone. Calling it with nothing held
    // does nothing.
    if (s_local_clipboard != nullptr)
        s_local_clipboard->Release();
    s_local_clipboard = nullptr;
}

bool TsSystemClipboardSet(TsPasteboard *p_pasteboard)
{
    TsPlatformPasteboardRef t_clipboard = nullptr;
    if (!TsPlatformGetClipboard(t_clipboard))
        return false;
    // The old items are cleared before the pasteboard they answer from is released; the other way
    // round they would remain on offer with nothing behind them.
    TsPlatformPasteboardClear(t_clipboard);
    TsSystemClipboardReset();
    const TsTransferType *t_types = nullptr;
    uindex_t t_count = 0;
    if (!p_pasteboard->Query(t_types, t_count))
    {
        TsPlatformPasteboardRelease(t_clipboard);
        return false;
    }
    // Set before offering, since the stored items find their data through this variable. The
    // retain keeps the pasteboard alive for requests that come after the caller has let go of it.
    s_local_clipboard = p_pasteboard->Retain();
    bool t_offered = OfferPasteboard(t_clipboard, p_pasteboard, FetchClipboard);
    if (!t_offered)
    {
        // Nothing half offered is left behind.
        TsPlatformPasteboardClear(t_clipboard);
        TsSystemClipboardReset();
    }
    // Read after the last change made here, so that our own clearing and storing is not taken for
    // another owner's. After a failed offer the number has no effect, as ownership is tested on
    // the null pasteboard first.
    s_local_clipboard_generation = TsPlatformPasteboardGetGeneration(t_clipboard);
    TsPlatformPasteboardRelease(t_clipboard);
    return t_offered;
}

bool TsSystemClipboardIsOwned()
{
    if (s_local_clipboard == nullptr)
        return false;
    TsPlatformPasteboardRef t_clipboard = nullptr;
    bool t_owned = TsPlatformGetClipboard(t_clipboard) &&
                   TsPlatformPasteboardGetGeneration(t_clipboard) == s_local_clipboard_generation;
    if (t_clipboard != nullptr)
        TsPlatformPasteboardRelease(t_clipboard);
    // The question has a side effect: once another owner is seen, or the clipboard cannot be
    // reached, the local pasteboard is released and later calls answer false straight away.
    if (!t_owned)
        TsSystemClipboardReset();
    return t_owned;
}

TsPasteboard *TsSystemClipboardGet()
{
    TsPlatformPasteboardRef t_clipboard = nullptr;
    if (!TsPlatformGetClipboard(t_clipboard))
        return nullptr;
    TsPasteboard *t_pasteboard = nullptr;
    if (!TsSystemPasteboardCreate(t_clipboard, t_pasteboard))
        t_pasteboard = nullptr;
    // The new object took its own reference on the platform pasteboard, so this one can go whether
    // or not creation succeeded. The caller releases the returned pasteboard.
    TsPlatformPasteboardRelease(t_clipboard);
    return t_pasteboard;
}

// [SECTION] Selection pasteboard

void TsSystemSelectionReset()
{
    if (s_local_selection != nullptr)
        s_local_selection->Release();
    s_local_selection = nullptr;
}

bool TsSystemSelectionSet(TsPasteboard *p_pasteboard)
{
    TsPlatformPasteboardRef t_selection = nullptr;
    if (!TsPlatformGetSelection(t_selection))
        return false;
    // With none, the selection is given up only when it is still ours.
    bool t_owned = s_local_selection != nullptr &&
                   TsPlatformPasteboardGetGeneration(t_selection) == s_local_selection_generation;
    // Giving up the selection while another program holds it must not wipe that program's
    // selection, so the clearing depends on the generation. Our reference is dropped in both
    // cases, and this counts as success.
    if (p_pasteboard == nullptr)
    {
        if (t_owned)
            TsPlatformPasteboardClear(t_selection);
        TsSystemSelectionReset();
        TsPlatformPasteboardRelease(t_selection);
        return true;
    }
    TsPlatformPasteboardClear(t_selection);
    TsSystemSelectionReset();
    // As with the clipboard, the variable is in place before the items that read it, and a failed
    // offer takes back both.
    s_local_selection = p_pasteboard->Retain();
    bool t_offered = OfferPasteboard(t_selection, p_pasteboard, FetchSelection);
    if (!t_offered)
    {
        TsPlatformPasteboardClear(t_selection);
        TsSystemSelectionReset();
    }
    // Must follow the storing, or TsSystemSelectionIsOwned would see our own changes as a new
    // owner.
    s_local_selection_generation = TsPlatformPasteboardGetGeneration(t_selection);
    TsPlatformPasteboardRelease(t_selection);
    return t_offered;
}

bool TsSystemSelectionIsOwned()
{
    if (s_local_selection == nullptr)
        return false;
    TsPlatformPasteboardRef t_selection = nullptr;
    bool t_owned = TsPlatformGetSelection(t_selection) &&
                   TsPlatformPasteboardGetGeneration(t_selection) == s_local_selection_generation;
    if (t_selection != nullptr)
        TsPlatformPasteboardRelease(t_selection);
    // Losing the selection is noticed only when someone asks; until then the old pasteboard stays
    // referenced.
    if (!t_owned)
        TsSystemSelectionReset();
    return t_owned;
}

TsPasteboard *TsSystemSelectionGet()
{
    TsPlatformPasteboardRef t_selection = nullptr;
    if (!TsPlatformGetSelection(t_selection))
        return nullptr;
    TsPasteboard *t_pasteboard = nullptr;
    if (!TsSystemPasteboardCreate(t_selection, t_pasteboard))
        t_pasteboard = nullptr;
    TsPlatformPasteboardRelease(t_selection);
    return t_pasteboard;
}

// [SECTION] Drag source

uint32_t TsSystemDragActionFromOperation(TsPlatformDragOperation p_operation)
{
    // Turns the platform's single result into the engine's action number, the counterpart of the
    // bits in p_allowed. None and unknown operations become 0.
    switch (p_operation)
    {
    case kTsPlatformDragOperationCopy:
        return 2;
    case kTsPlatformDragOperationLink:
        return 4;
    case kTsPlatformDragOperationMove:
        return 1;
    default:
        return 0;
    }
}

TsPlatformDragOperation TsSystemDragActionToOperation(uint32_t p_action)
{
    // Takes exactly one action. A combination such as 3, move and copy together, matches no case
    // and gives none.
    switch (p_action)
    {
    case 1:
        return kTsPlatformDragOperationMove;
    case 2:
        return kTsPlatformDragOperationCopy;
    case 4:
        return kTsPlatformDragOperationLink;
    default:
        return kTsPlatformDragOperationNone;
    }
}

// Runs one drag from offering the data to reporting the action performed: 1 move, 2 copy, 4 link,
// 0 for none. A drag that could not start also gives 0, so callers cannot tell it from one that
// was dropped nowhere. A null pasteboard starts a drag with no items.
uint32_t TsSystemDragboardDoDragDrop(TsPlatformWindowRef p_window, TsPasteboard *p_pasteboard, uint32_t p_allowed,
                                     const TsGRaster *p_image, const TsPoint *p_offset)
{
    TsPlatformPasteboardRef t_dragboard = nullptr;
    if (!TsPlatformGetDragboard(t_dragboard))
        return 0;
    TsPlatformPasteboardClear(t_dragboard);
    // A drag whose types cannot all be offered does not start: its drop
    // would find less than was dragged, and a move would take away the rest.
    if (p_pasteboard != nullptr && !OfferPasteboard(t_dragboard, p_pasteboard, FetchDragboard))
    {
        TsPlatformPasteboardClear(t_dragboard);
        TsPlatformPasteboardRelease(t_dragboard);
        return 0;
    }
    // Held without a reference, so the caller must keep the pasteboard alive until this function
    // returns.
    s_local_dragboard = p_pasteboard;

    // The allowed actions bit by bit: move 1, copy 2, link 4.
    uint32_t t_allowed = 0;
    // The bits are translated one at a time because several may be set: 3 allows both move and
    // copy. Bits above 4 are ignored.
    if ((p_allowed & 1) != 0)
        t_allowed |= kTsPlatformDragOperationMove;
    if ((p_allowed & 2) != 0)
        t_allowed |= kTsPlatformDragOperationCopy;
    if ((p_allowed & 4) != 0)
        t_allowed |= kTsPlatformDragOperationLink;
    // Starts as none, so the answer is 0 if the drag leaves it unset.
    TsPlatformDragOperation t_operation = kTsPlatformDragOperationNone;
    TsPlatformDoDragDrop(p_window, t_allowed, p_image, p_offset, t_operation);

    TsPlatformPasteboardRelease(t_dragboard);
    // The pointer is cleared before the caller can release the pasteboard; a late request for drag
    // data then finds null in FetchConverted and fails cleanly.
    s_local_dragboard = nullptr;
    return TsSystemDragActionFromOperation(t_operation);
}
