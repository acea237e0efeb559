// The styled-text object and its record, the styles pickles made from field
// paragraphs and read back into them, and the transfer data's conversions
// through styles: plain text, UTF-16, RTF and HTML into styles and out again,
// each read or written through the template field.

#include "text/styled_text_object.h"

#include "objects/hc_import.h"
#include "objects/object_globals.h"
#include "objects/pasteboard.h"
#include "objects/pickle.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"
#include "objects/templates.h"
#include "text/field.h"
#include "text/paragraph.h"
#include "text/text_exchange.h"

#include <climits>

// [SECTION] The object

TsStyledText::~TsStyledText()
{
    // Frees what the object still holds. Paragraphs meant to outlive it must be detached first,
    // through grabparagraphs or setparagraphs(nullptr).
    TsFieldFreeParagraphList(m_paragraphs);
    m_paragraphs = nullptr;
}

// Hands the list to the caller and makes p_field the parent of its paragraphs. The member is
// cleared, so deleting this object afterwards does not free them. Returns null if there are none.
TsParagraph *TsStyledText::grabparagraphs(TsField *p_field)
{
    TsParagraph *t_list = m_paragraphs;
    m_paragraphs = nullptr;
    if (t_list != nullptr)
    {
        TsParagraph *t_pg = t_list;
        // The list is circular and has no null end, so the test comes after the step and compares
        // with the head. visit and save walk it the same way.
        do
        {
            t_pg->setparent(p_field);
            t_pg = t_pg->next();
        } while (t_pg != t_list);
    }
    return t_list;
}

// The object itself is offered to the visitor before its paragraphs for depth-first and after them
// for depth-last; with another style only the paragraphs are visited.
bool TsStyledText::visit(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor)
{
    if (p_style == kTsVisitStyleDepthFirst && !p_visitor->OnStyledText(this))
        return false;
    bool t_answer = true;
    if (m_paragraphs != nullptr)
    {
        TsParagraph *t_pg = m_paragraphs;
        do
        {
            t_answer = t_pg->visit(p_style, p_part, p_visitor);
            t_pg = t_pg->next();
        } while (t_answer && t_pg != m_paragraphs);
    }
    if (p_style == kTsVisitStyleDepthLast)
        return p_visitor->OnStyledText(this);
    return t_answer;
}

// Writes the tag byte and then the paragraphs, with no count and no end mark; load finds the end
// by meeting a byte that is not a paragraph tag.
IO_stat TsStyledText::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool)
{
    IO_stat t_stat = IO_write_uint1(kTsStyledTextRecordTag, p_handle);
    if (t_stat != IO_NORMAL || m_paragraphs == nullptr)
        return t_stat;
    TsParagraph *t_pg = m_paragraphs;
    do
    {
        if ((t_stat = t_pg->save(p_handle, p_part)) != IO_NORMAL)
            return t_stat;
        t_pg = t_pg->next();
    } while (t_pg != m_paragraphs);
    return IO_NORMAL;
}

// Expects the handle to stand after the styled-text tag, since the first byte read is already
// taken as a paragraph tag. The list is kept in a local variable and reaches m_paragraphs only
// when the record is complete, so a failed load leaves the member unchanged.
IO_stat TsStyledText::load(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    TsParagraph *t_list = nullptr;
    for (;;)
    {
        uint8_t t_tag = 0;
        IO_stat t_stat = IO_read_uint1(t_tag, p_handle);
        if (t_stat != IO_NORMAL)
        {
            // Running out of data is an error here, because a record ends only at a byte with
            // another tag.
            TsFieldFreeParagraphList(t_list);
            return t_stat;
        }
        if (t_tag != kTsParagraphTag && t_tag != kTsParagraphTagWithAttrs)
        {
            // The byte belongs to the next reader.
            m_paragraphs = t_list;
            return TsS_seek_cur(p_handle, -1);
        }
        TsParagraph *t_pg = new TsParagraph();
        if (t_pg == nullptr)
        {
            TsFieldFreeParagraphList(t_list);
            return IO_ERROR;
        }
        // Set before loading. If the parent of this object is not a field, the cast gives null and
        // the paragraph has no parent.
        t_pg->setparent(dynamic_cast<TsField *>(getparent()));
        if ((t_stat = t_pg->load(p_handle, p_version, t_tag == kTsParagraphTagWithAttrs)) != IO_NORMAL)
        {
            // This paragraph is not in the list yet, so it has to be deleted apart from the
            // others.
            delete t_pg;
            TsFieldFreeParagraphList(t_list);
            return t_stat;
        }
        TsRingAppend(t_list, t_pg);
    }
}

// [SECTION] Styles data

bool TsStyledTextPickle(TsParagraph *p_paragraphs, TsObject *p_parent, TsDataRef &r_styles)
{
    TsStyledText *t_styled = new TsStyledText();
    if (t_styled == nullptr)
        return false;
    t_styled->setparent(p_parent);
    // The paragraphs are only lent to a temporary object so that the object pickling can write
    // them. They must be taken back before the delete, whose destructor would free them.
    t_styled->setparagraphs(p_paragraphs);
    bool t_pickled = TsObject::pickle(t_styled, 0, r_styles);
    // The paragraphs stay the caller's.
    t_styled->setparagraphs(nullptr);
    t_styled->setparent(nullptr);
    delete t_styled;
    return t_pickled;
}

// Returns paragraphs that the caller must free, or null when the data holds something other than a
// single styled-text object.
TsParagraph *TsStyledTextUnpickleParagraphs(TsDataRef p_styles, TsField *p_field)
{
    // Unpickling is given the stack of the field, or the default stack when there is no field or
    // its stack is not found.
    TsStack *t_stack = p_field != nullptr ? TsStackFromObject(p_field->getstack()) : nullptr;
    if (t_stack == nullptr)
        t_stack = TsStackFromObject(Tsdefaultstackptr);
    TsObject *t_objects = TsObject::unpickle(p_styles, t_stack);
    if (t_objects == nullptr)
        return nullptr;
    TsParagraph *t_paragraphs = nullptr;
    TsStyledText *t_styled = dynamic_cast<TsStyledText *>(t_objects);
    // Only a pickle of exactly one styled-text object is styled text.
    if (t_styled != nullptr && t_objects->TsDLlist::next() == t_objects)
        t_paragraphs = t_styled->grabparagraphs(p_field);
    // All unpickled objects are deleted, wanted or not. The paragraphs were taken out before this
    // loop and so survive it. Removing an object moves t_objects on, and it becomes null after the
    // last one.
    while (t_objects != nullptr)
    {
        TsObject *t_object = t_objects;
        TsRingRemove(t_objects, t_object);
        TsPickleDeleteObject(t_object);
    }
    return t_paragraphs;
}

// [SECTION] Conversions through styles

namespace
{

TsField *TemplateField()
{
    // Gives null if the template object is not a field.
    return dynamic_cast<TsField *>(Tstemplatefield);
}

// The string of a string or name, or of data decoded from [encoding].
bool ValueAsString(TsValueRef p_value, TsStringEncoding p_encoding, TsStringRef &r_string)
{
    // The encoding matters only for data; strings and names are returned as they are. On true the
    // caller owns a reference to r_string.
    switch (TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeString:
        r_string = TsValueRetain(static_cast<TsStringRef>(p_value));
        return true;
    case kTsValueTypeCodeName:
        r_string = TsValueRetain(TsNameGetString(static_cast<TsNameRef>(p_value)));
        return true;
    case kTsValueTypeCodeData:
        return TsStringDecode(static_cast<TsDataRef>(p_value), p_encoding, false, r_string);
    default:
        return false;
    }
}

// The paragraphs a text-like value gives, owned by the template field.
TsParagraph *ParagraphsOf(TsTransferType p_type, TsValueRef p_value)
{
    TsField *t_field = TemplateField();
    switch (p_type)
    {
    case kTsTransferTypeText:
    case kTsTransferTypeFiles:
    case kTsTransferTypeUnicode:
    {
        TsAutoStringRef t_text;
        // Applies when the value is data: Unicode transfers are decoded as UTF-16, text and file
        // lists as native text.
        TsStringEncoding t_encoding =
            p_type == kTsTransferTypeUnicode ? kTsStringEncodingUTF16 : kTsStringEncodingNative;
        if (!ValueAsString(p_value, t_encoding, t_text.Out()))
            return nullptr;
        return TsFieldTextToParagraphs(t_field, t_text);
    }
    case kTsTransferTypeRTF:
    {
        // The RTF importer takes bytes. Data is passed on directly, while a string or name is
        // first encoded to native bytes.
        if (TsValueGetTypeCode(p_value) == kTsValueTypeCodeData)
        {
            TsDataRef t_data = static_cast<TsDataRef>(p_value);
            return TsFieldImportRtf(t_field, reinterpret_cast<const char *>(TsDataGetBytePtr(t_data)),
                                    TsDataGetLength(t_data));
        }
        TsAutoStringRef t_text;
        TsAutoValueRef<__TsData> t_bytes;
        if (!ValueAsString(p_value, kTsStringEncodingNative, t_text.Out()) ||
            !TsStringEncode(t_text, kTsStringEncodingNative, false, t_bytes.Out()))
            return nullptr;
        return TsFieldImportRtf(t_field, reinterpret_cast<const char *>(TsDataGetBytePtr(t_bytes)),
                                TsDataGetLength(t_bytes));
    }
    case kTsTransferTypeHTML:
        return TsFieldImportHtmlValue(t_field, p_value);
    default:
        return nullptr;
    }
}

// Goes from value to paragraphs to pickled styles. False means that the type is not handled, the
// value could not be read, or pickling failed.
bool ToStyles(TsTransferType p_type, TsValueRef p_value, TsDataRef &r_styles)
{
    TsParagraph *t_paragraphs = ParagraphsOf(p_type, p_value);
    if (t_paragraphs == nullptr)
        return false;
    // The runs' fonts are keyed against the object that owns them.
    bool t_made = TsStyledTextPickle(t_paragraphs, TemplateField(), r_styles);
    // TsStyledTextPickle only borrowed the list, so it is freed here whether pickling worked or
    // not.
    TsFieldFreeParagraphList(t_paragraphs);
    return t_made;
}

// The reverse of ToStyles: unpickles the paragraphs and exports them in the wanted form. Failures
// leave the switch with t_made false, so that the paragraphs are freed at the single exit below.
bool FromStyles(TsTransferType p_type, TsDataRef p_styles, TsValueRef &r_value)
{
    TsParagraph *t_paragraphs = TsStyledTextUnpickleParagraphs(p_styles, TemplateField());
    if (t_paragraphs == nullptr)
        return false;
    bool t_made = false;
    switch (p_type)
    {
    case kTsTransferTypeText:
    case kTsTransferTypeUnicode:
    {
        TsStringRef t_text = nullptr;
        // The range 0 to INT32_MAX covers the whole text; RTF and HTML use the same one.
        if (!TsFieldExportPlainText(t_paragraphs, 0, INT32_MAX, t_text))
            break;
        if (p_type == kTsTransferTypeText)
        {
            // Plain text is returned as a string whose reference passes to the caller; the other
            // types return data.
            r_value = t_text;
            t_made = true;
            break;
        }
        TsDataRef t_data = nullptr;
        t_made = TsStringEncodeAndRelease(t_text, kTsStringEncodingUTF16, false, t_data);
        // Assigned even if encoding failed, so callers must go by the returned bool and not by
        // r_value.
        r_value = t_data;
        break;
    }
    case kTsTransferTypeRTF:
    {
        TsStringRef t_rtf = nullptr;
        if (!TsFieldExportRtf(t_paragraphs, 0, INT32_MAX, nullptr, t_rtf))
            break;
        TsDataRef t_data = nullptr;
        // The RTF string becomes native bytes, the form that ParagraphsOf hands to the importer.
        t_made = TsStringEncodeAndRelease(t_rtf, kTsStringEncodingNative, false, t_data);
        r_value = t_data;
        break;
    }
    case kTsTransferTypeHTML:
    {
        TsDataRef t_html = nullptr;
        t_made = TsFieldExportHtml(t_paragraphs, 0, INT32_MAX, false, nullptr, t_html);
        r_value = t_html;
        break;
    }
    default:
        // kTsTransferTypeFiles ends here and gives false: a file list can be turned into styles,
        // but styles are not turned into a file list.
        break;
    }
    TsFieldFreeParagraphList(t_paragraphs);
    return t_made;
}

} // namespace

// Connects this code to the pickle, transfer and import code by filling their global hooks, so it
// has to run before those hooks are used. The lambda captures nothing and so converts to a plain
// function pointer.
void TsStyledTextInstallHooks()
{
    TsPickleCreateStyledTextHook = []() -> TsObject * { return new TsStyledText(); };
    Tstransferstyleshooks.to_styles = ToStyles;
    Tstransferstyleshooks.from_styles = FromStyles;
    Tshcstyledtexthook = TsFieldBuildClassicText;
}
