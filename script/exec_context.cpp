// The execution context record: creation with the default local settings,
// copies that retain the delimiters, the delimiter setters, the compare
// option and the raising of execution errors.

#include "script/exec_context.h"

#include "script/number_format.h"
#include "script/securemode_checks.h"
#include "system/system.h"

#include <cstdlib>


// Copying the members takes over the delimiter pointers and the ownership bits but counts no
// reference, so RetainDelimiters has to follow: without it the two destructors would release the
// same reference twice. The status is copied too, so a copy of a context in error is itself in
// error.
TsExecContext::TsExecContext(const TsExecContext &p_other)
    : m_stat(p_other.m_stat), m_object(p_other.m_object), m_parent_use(p_other.m_parent_use),
      m_handler_list(p_other.m_handler_list), m_handler(p_other.m_handler),
      m_number_format_width(p_other.m_number_format_width), m_number_format_trailing(p_other.m_number_format_trailing),
      m_number_format_force(p_other.m_number_format_force), m_century_cutoff(p_other.m_century_cutoff),
      m_line(p_other.m_line), m_column(p_other.m_column), m_convert_octals(p_other.m_convert_octals),
      m_case_sensitive(p_other.m_case_sensitive), m_form_sensitive(p_other.m_form_sensitive),
      m_whole_matches(p_other.m_whole_matches), m_use_system_date(p_other.m_use_system_date),
      m_use_unicode(p_other.m_use_unicode), m_number_expected(p_other.m_number_expected),
      m_number_keys_plain(p_other.m_number_keys_plain),
      m_item_delimiter(p_other.m_item_delimiter), m_column_delimiter(p_other.m_column_delimiter),
      m_line_delimiter(p_other.m_line_delimiter), m_row_delimiter(p_other.m_row_delimiter),
      m_owned_delimiters(p_other.m_owned_delimiters)
{
    RetainDelimiters();
}

TsExecContext &TsExecContext::operator=(const TsExecContext &p_other)
{
    // Assigning a context to itself would release its delimiters, perhaps their last references,
    // and then retain them again.
    if (this == &p_other)
        return *this;
    // Has to come before any delimiter slot or the ownership bits are overwritten, since it reads
    // both to find what this context holds.
    ReleaseDelimiters();
    m_stat = p_other.m_stat;
    m_object = p_other.m_object;
    m_parent_use = p_other.m_parent_use;
    m_handler_list = p_other.m_handler_list;
    m_handler = p_other.m_handler;
    m_number_format_width = p_other.m_number_format_width;
    m_number_format_trailing = p_other.m_number_format_trailing;
    m_number_format_force = p_other.m_number_format_force;
    // Derived from the three number format fields, so it travels with them; a stale value would
    // let ConvertRealToPlainArrayKey key a number as itself under a format that pads it.
    m_number_keys_plain = p_other.m_number_keys_plain;
    m_century_cutoff = p_other.m_century_cutoff;
    m_line = p_other.m_line;
    m_column = p_other.m_column;
    m_convert_octals = p_other.m_convert_octals;
    m_case_sensitive = p_other.m_case_sensitive;
    m_form_sensitive = p_other.m_form_sensitive;
    m_whole_matches = p_other.m_whole_matches;
    m_use_system_date = p_other.m_use_system_date;
    m_use_unicode = p_other.m_use_unicode;
    m_number_expected = p_other.m_number_expected;
    m_item_delimiter = p_other.m_item_delimiter;
    m_column_delimiter = p_other.m_column_delimiter;
    m_line_delimiter = p_other.m_line_delimiter;
    m_row_delimiter = p_other.m_row_delimiter;
    m_owned_delimiters = p_other.m_owned_delimiters;
    // Works from the bits and slots just copied, giving this context references separate from
    // those of the source.
    RetainDelimiters();
    return *this;
}

// Takes one reference for each delimiter whose bit is set. With bits 0x05 the item and line
// delimiters are retained, while the column and row delimiters stay borrowed.
void TsExecContext::RetainDelimiters()
{
    if ((m_owned_delimiters & kTsExecContextOwnsItem) != 0)
        TsValueRetain(m_item_delimiter);
    if ((m_owned_delimiters & kTsExecContextOwnsColumn) != 0)
        TsValueRetain(m_column_delimiter);
    if ((m_owned_delimiters & kTsExecContextOwnsLine) != 0)
        TsValueRetain(m_line_delimiter);
    if ((m_owned_delimiters & kTsExecContextOwnsRow) != 0)
        TsValueRetain(m_row_delimiter);
}

// Leaves the slots and bits as they were, so the caller must overwrite them or be ending the
// context's life.
void TsExecContext::ReleaseDelimiters()
{
    if ((m_owned_delimiters & kTsExecContextOwnsItem) != 0)
        TsValueRelease(m_item_delimiter);
    if ((m_owned_delimiters & kTsExecContextOwnsColumn) != 0)
        TsValueRelease(m_column_delimiter);
    if ((m_owned_delimiters & kTsExecContextOwnsLine) != 0)
        TsValueRelease(m_line_delimiter);
    if ((m_owned_delimiters & kTsExecContextOwnsRow) != 0)
        TsValueRelease(m_row_delimiter);
}

// Retains the new delimiter before releasing the old, which may be the same;
// the context owns the slot from now on.
void TsExecContext::ReplaceDelimiter(TsStringRef &x_slot, uint8_t p_bit, TsStringRef p_delimiter)
{
    TsValueRetain(p_delimiter);
    // In a fresh context the bit is clear and the slot holds a borrowed constant, which must not
    // be released; from the second call on, the slot's own reference is given up here.
    if ((m_owned_delimiters & p_bit) != 0)
        TsValueRelease(x_slot);
    x_slot = p_delimiter;
    m_owned_delimiters |= p_bit;
}

void TsExecContext::SetItemDelimiter(TsStringRef p_delimiter)
{
    ReplaceDelimiter(m_item_delimiter, kTsExecContextOwnsItem, p_delimiter);
}

void TsExecContext::SetColumnDelimiter(TsStringRef p_delimiter)
{
    ReplaceDelimiter(m_column_delimiter, kTsExecContextOwnsColumn, p_delimiter);
}

void TsExecContext::SetLineDelimiter(TsStringRef p_delimiter)
{
    ReplaceDelimiter(m_line_delimiter, kTsExecContextOwnsLine, p_delimiter);
}

// Line and row start with the same constant but have separate slots and bits, so setting one
// leaves the other alone.
void TsExecContext::SetRowDelimiter(TsStringRef p_delimiter)
{
    ReplaceDelimiter(m_row_delimiter, kTsExecContextOwnsRow, p_delimiter);
}

// A fresh context has both flags false and so compares caselessly.
TsStringOptions TsExecContext::GetStringComparisonType() const
{
    if (m_case_sensitive)
        return m_form_sensitive ? kTsUnicodeCompareOptionExact : kTsUnicodeCompareOptionNormalised;
    return m_form_sensitive ? kTsUnicodeCompareOptionFolded : kTsUnicodeCompareOptionCaseless;
}

// [SECTION] Errors

void TsExecContext::LegacyThrow(Exec_errors p_code, TsValueRef p_hint)
{
    // The list may drop the entry, when it is locked, thrown or full, but the status below becomes
    // error all the same.
    if (Tseerror != nullptr)
        Tseerror->add(p_code, m_line, m_column, p_hint);
    m_stat = ES_ERROR;
}

void TsExecContext::LegacyThrow(Exec_errors p_code, uint32_t p_hint)
{
    if (Tseerror != nullptr)
        Tseerror->add(p_code, m_line, m_column, p_hint);
    m_stat = ES_ERROR;
}

void TsExecContext::UserThrow(TsStringRef p_text)
{
    // The text replaces the entries gathered so far, and later calls of add are dropped until the
    // list is cleared. If the copy fails, the list stays as it was.
    if (Tseerror != nullptr)
        Tseerror->copystringref(p_text, true);
    m_stat = ES_ERROR;
}

void TsExecContext::Unimplemented()
{
    TS_ASSERT_MISUSE(false, "a path with no behaviour was run");
    // No entry goes into Tseerror on this path; only the status tells the caller.
    m_stat = ES_ERROR;
}

// [SECTION] Secure mode

bool TsExecContext::EnsureDiskAccessIsAllowed()
{
    // When access is allowed the status is left untouched, so an earlier error is not hidden.
    if (TsSecureModeCheckDisk(0, 0))
        return true;
    // Only the status is set, because the check has already added its entry and LegacyThrow would
    // add a second.
    m_stat = ES_ERROR;
    return false;
}

bool TsExecContext::EnsureNetworkAccessIsAllowed()
{
    if (TsSecureModeCheckNetwork(0, 0))
        return true;
    m_stat = ES_ERROR;
    return false;
}

bool TsExecContext::EnsureProcessIsAllowed()
{
    if (TsSecureModeCheckProcess(0, 0))
        return true;
    m_stat = ES_ERROR;
    return false;
}

bool TsExecContext::EnsurePrintingIsAllowed()
{
    if (TsSecureModeCheckPrinter(0, 0))
        return true;
    m_stat = ES_ERROR;
    return false;
}

bool TsExecContext::EnsurePrivacyIsAllowed()
{
    if (TsSecureModeCheckPrivacy(0, 0))
        return true;
    m_stat = ES_ERROR;
    return false;
}
