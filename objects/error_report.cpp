// The standard-error report of an uncaught script error: the specified first
// line, then the entries of the error list, one a line, each with its
// description, its place, its hint and the long name of the object whose
// script it is.

#include "objects/error_report.h"

#include "objects/object.h"
#include "script/error_texts.h"
#include "script/errors.h"
#include "script/globals.h"
#include "system/system.h"

#include <cstdio>

bool Tsscripterrorreported = false;

namespace
{

// One entry of a list's text: "code,line,column" or "code,line,column,hint".
struct ErrorEntry
{
    uint32_t code = 0;
    uint32_t line = 0;
    uint32_t column = 0;
    TsAutoStringRef hint; // empty when the entry has none
};

// Reads one number of an entry at [x_index] up to the next comma or the end.
uint32_t EntryReadNumber(TsStringRef p_line, uindex_t &x_index)
{
    uindex_t t_length = TsStringGetLength(p_line);
    uint32_t t_value = 0;
    while (x_index < t_length)
    {
        codepoint_t t_char = TsStringGetCharAtIndex(p_line, x_index);
        x_index++;
        if (t_char == ',')
            break;
        if (t_char >= '0' && t_char <= '9' && t_value < 100000000)
            t_value = t_value * 10 + uint32_t(t_char - '0');
    }
    return t_value;
}

bool EntryRead(TsStringRef p_line, ErrorEntry &r_entry)
{
    uindex_t t_index = 0;
    r_entry.code = EntryReadNumber(p_line, t_index);
    r_entry.line = EntryReadNumber(p_line, t_index);
    r_entry.column = EntryReadNumber(p_line, t_index);
    uindex_t t_length = TsStringGetLength(p_line);
    return TsStringCopySubstring(p_line, TsRangeMake(t_index, t_length - t_index), r_entry.hint.Out());
}

// The lines of [p_text] as a new array of [r_count] new strings (free with
// ListFreeLines); a final line feed starts no line.
bool ListSplitLines(TsStringRef p_text, TsStringRef *&r_lines, uindex_t &r_count)
{
    uindex_t t_length = TsStringGetLength(p_text);
    uindex_t t_count = 0;
    for (uindex_t i = 0; i < t_length; i++)
        if (TsStringGetCharAtIndex(p_text, i) == '\n' || i + 1 == t_length)
            t_count++;
    TsStringRef *t_lines = nullptr;
    if (!TsMemoryNewArray(t_count, t_lines))
        return false;
    uindex_t t_start = 0;
    for (uindex_t i = 0; i < t_count; i++)
    {
        uindex_t t_end = t_length;
        if (!TsStringFirstIndexOfChar(p_text, '\n', t_start, kTsUnicodeCompareOptionExact, t_end))
            t_end = t_length;
        if (!TsStringCopySubstring(p_text, TsRangeMake(t_start, t_end - t_start), t_lines[i]))
            t_lines[i] = TsValueRetain(kTsEmptyString);
        t_start = t_end + 1;
    }
    r_lines = t_lines;
    r_count = t_count;
    return true;
}

void ListFreeLines(TsStringRef *p_lines, uindex_t p_count)
{
    for (uindex_t i = 0; i < p_count; i++)
        TsValueRelease(p_lines[i]);
    TsMemoryDeleteArray(p_lines);
}

// The long name of the object whose long id is [p_long_id], looked for among
// [p_first], [p_second] and their owners; the long id itself when none of
// them has it.
bool ObjectNameForLongId(TsStringRef p_long_id, TsObject *p_first, TsObject *p_second, TsStringRef &r_name)
{
    TsObject *t_starts[2] = {p_first, p_second};
    for (TsObject *t_start : t_starts)
        for (TsObject *t_object = t_start; t_object != nullptr; t_object = t_object->getparent())
        {
            TsValueRef t_id = nullptr;
            if (!t_object->names(kTsPropertyLongId, t_id))
                continue;
            bool t_same = TsValueGetTypeCode(t_id) == kTsValueTypeCodeString &&
                          TsStringIsEqualTo(static_cast<TsStringRef>(t_id), p_long_id, kTsUnicodeCompareOptionExact);
            TsValueRelease(t_id);
            if (!t_same)
                continue;
            TsValueRef t_name = nullptr;
            if (t_object->names(kTsPropertyLongName, t_name) && TsValueGetTypeCode(t_name) == kTsValueTypeCodeString)
            {
                r_name = static_cast<TsStringRef>(t_name);
                return true;
            }
            TsValueRelease(t_name);
        }
    return TsStringCopy(p_long_id, r_name);
}

bool ObjectLongName(TsObject *p_object, TsStringRef &r_name)
{
    TsValueRef t_name = nullptr;
    if (p_object != nullptr && p_object->names(kTsPropertyLongName, t_name) &&
        TsValueGetTypeCode(t_name) == kTsValueTypeCodeString)
    {
        r_name = static_cast<TsStringRef>(t_name);
        return true;
    }
    TsValueRelease(t_name);
    return TsStringCopy(kTsEmptyString, r_name);
}

// Writes the report: [p_kind] ("parsing", "execution") and the first place,
// then the entries of [p_list]. [p_marker] is the code of the entries that
// close an object's part of the list (their hint is the object's long id);
// the entries before one belong to that object's script, the entries after
// the last one to [p_object].
void ReportWrite(const char *p_kind, uint16_t p_line, uint16_t p_column, TsStringRef p_list, bool p_thrown,
                 uint16_t p_marker, const char *(*p_describe)(uint16_t), TsObject *p_object, TsObject *p_inner)
{
    TsAutoStringRef t_report;
    if (!TsStringCreateMutable(0, t_report.Out()) ||
        !TsStringAppendFormat(t_report, "%@: Script %s error at line %d, column %d\n",
                              Tscmd != nullptr ? Tscmd : kTsEmptyString, p_kind, int(p_line), int(p_column)))
        return;

    // Without memory for more, the report is written as far as it got.
    TsStringRef *t_lines = nullptr;
    uindex_t t_count = 0;
    if (p_list != nullptr && !TsStringIsEmpty(p_list) && ListSplitLines(p_list, t_lines, t_count))
    {
        if (p_thrown)
        {
            // A script's thrown value is no list of entries: it is shown as it is.
            // Short of memory the report goes out as far as it got.
            for (uindex_t i = 0; i < t_count; i++)
                (void)TsStringAppendFormat(t_report, "  thrown: %@\n", t_lines[i]);
        }
        else
        {
            // The object of each entry: the next marker's, found from the end.
            TsStringRef *t_owners = nullptr;
            if (TsMemoryNewArray(t_count, t_owners))
            {
                TsAutoStringRef t_object_name;
                ObjectLongName(p_object, t_object_name.Out());
                for (uindex_t i = t_count; i > 0; i--)
                {
                    ErrorEntry t_entry;
                    if (EntryRead(t_lines[i - 1], t_entry) && t_entry.code == p_marker && !TsStringIsEmpty(t_entry.hint))
                    {
                        TsAutoStringRef t_name;
                        if (ObjectNameForLongId(t_entry.hint, p_inner, p_object, t_name.Out()))
                            t_object_name.Reset(t_name.Take());
                    }
                    t_owners[i - 1] = TsValueRetain(t_object_name.Get());
                }
                for (uindex_t i = 0; i < t_count; i++)
                {
                    ErrorEntry t_entry;
                    if (TsStringIsEmpty(t_lines[i]) || !EntryRead(t_lines[i], t_entry))
                        continue;
                    const char *t_text = t_entry.code <= 0xFFFF ? p_describe(uint16_t(t_entry.code)) : nullptr;
                    // Short of memory the report goes out as far as it got.
                    (void)TsStringAppendFormat(t_report, "  error %u, line %u, column %u: %s", t_entry.code, t_entry.line,
                                         t_entry.column, t_text != nullptr ? t_text : "(no description)");
                    if (!TsStringIsEmpty(t_entry.hint))
                        (void)TsStringAppendFormat(t_report, "; hint: %@", t_entry.hint.Get());
                    if (t_owners[i] != nullptr && !TsStringIsEmpty(t_owners[i]))
                        (void)TsStringAppendFormat(t_report, "; in %@", t_owners[i]);
                    (void)TsStringAppendFormat(t_report, "\n");
                }
                ListFreeLines(t_owners, t_count);
            }
        }
        ListFreeLines(t_lines, t_count);
    }
    TsS_standardtextwrite(stderr, t_report);
    fflush(stderr);
    Tsscripterrorreported = true;
}

} // namespace

void TsObjectReportExecutionError(TsObject *p_object)
{
    if (Tseerror == nullptr || Tseerror->isreported())
        return;
    uint16_t t_line = 0, t_column = 0;
    Tseerror->geterrorloc(t_line, t_column);
    TsAutoStringRef t_list;
    if (!Tseerror->copyasstringref(t_list.Out()))
        return;
    ReportWrite("execution", t_line, t_column, t_list, Tseerror->isthrown(), kTsExecErrorObject,
                TsErrorGetExecText, p_object, Tserrorptr);
    Tseerror->setreported();
}

void TsObjectReportParseError(TsObject *p_object, TsStringRef p_list, uint16_t p_line, uint16_t p_column)
{
    ReportWrite("parsing", p_line, p_column, p_list, false, kTsParseErrorObject, TsErrorGetParseText, p_object,
                nullptr);
}

namespace
{

// The errors posted last, each with its first place and kind: the report of
// an untaken "errorDialog" finds its own by its text. A few are kept, since
// more errors may be posted before the first of them is delivered.
struct PostedError
{
    TsStringRef text = nullptr; // owned; null for a free slot
    uint16_t line = 0;
    uint16_t column = 0;
    bool thrown = false;
};
constexpr uindex_t kPostedErrorSlots = 8;
PostedError s_posted[kPostedErrorSlots];
uindex_t s_next_posted = 0;

// The first place of [p_list]: the line and column of its first entry that
// has a line.
void ListFirstPlace(TsStringRef p_list, uint16_t &r_line, uint16_t &r_column)
{
    r_line = 0;
    r_column = 0;
    TsStringRef *t_lines = nullptr;
    uindex_t t_count = 0;
    if (!ListSplitLines(p_list, t_lines, t_count))
        return;
    for (uindex_t i = 0; i < t_count; i++)
    {
        ErrorEntry t_entry;
        if (EntryRead(t_lines[i], t_entry) && t_entry.line != 0)
        {
            r_line = uint16_t(t_entry.line < 0xFFFF ? t_entry.line : 0xFFFF);
            r_column = uint16_t(t_entry.column < 0xFFFF ? t_entry.column : 0xFFFF);
            break;
        }
    }
    ListFreeLines(t_lines, t_count);
}

} // namespace

void TsObjectErrorReportPosted()
{
    if (Tseerror == nullptr)
        return;
    PostedError &t_slot = s_posted[s_next_posted];
    s_next_posted = (s_next_posted + 1) % kPostedErrorSlots;
    TsValueRelease(t_slot.text);
    t_slot.text = nullptr;
    if (!Tseerror->copyasstringref(t_slot.text))
        return;
    Tseerror->geterrorloc(t_slot.line, t_slot.column);
    t_slot.thrown = Tseerror->isthrown();
}

void TsObjectErrorReportReset()
{
    for (PostedError &t_slot : s_posted)
    {
        TsValueRelease(t_slot.text);
        t_slot = PostedError();
    }
    s_next_posted = 0;
}

void TsObjectReportErrorDialog(TsObject *p_object, TsStringRef p_exec, TsStringRef p_parse)
{
    if (p_exec != nullptr && !TsStringIsEmpty(p_exec))
    {
        uint16_t t_line = 0, t_column = 0;
        bool t_thrown = false, t_found = false;
        for (PostedError &t_slot : s_posted)
            if (t_slot.text != nullptr && TsStringIsEqualTo(t_slot.text, p_exec, kTsUnicodeCompareOptionExact))
            {
                t_line = t_slot.line;
                t_column = t_slot.column;
                t_thrown = t_slot.thrown;
                t_found = true;
                TsValueRelease(t_slot.text);
                t_slot.text = nullptr;
                break;
            }
        if (!t_found)
            ListFirstPlace(p_exec, t_line, t_column);
        ReportWrite("execution", t_line, t_column, p_exec, t_thrown, kTsExecErrorObject, TsErrorGetExecText, p_object,
                    p_object);
    }
    if (p_parse != nullptr && !TsStringIsEmpty(p_parse))
    {
        uint16_t t_line = 0, t_column = 0;
        ListFirstPlace(p_parse, t_line, t_column);
        ReportWrite("parsing", t_line, t_column, p_parse, false, kTsParseErrorObject, TsErrorGetParseText, p_object,
                    nullptr);
    }
}

void TsObjectErrorReportMessageStarted(uint32_t p_depth)
{
    if (p_depth == 0 && Tseerror != nullptr && Tseerror->isreported())
        Tseerror->clear();
}
