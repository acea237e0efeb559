// Script errors are numbers: the error list type TsError, the two
// process-wide lists (parse errors, execution errors) and the error lock.
// Each failing level appends its own entry after the inner one's, so a list
// reads from the innermost cause outwards.

#ifndef TS_SCRIPT_ERRORS_H
#define TS_SCRIPT_ERRORS_H

#include "foundation/foundation.h"
#include "script/error_codes.h"
#include "script/globals.h"

class TsScriptPoint;

// An entry is added only while this many entries or fewer are held, so a
// list holds at most 1025.
constexpr uint16_t kTsErrorListEntryLimit = 1024;

// A list of numbered errors, one entry a line: "code,line,column" or
// "code,line,column,hint". Adding never fails visibly: entries past the
// limit, entries while Tserrorlock is raised and entries to a thrown list are
// dropped.
class TsError
{
public:
    TsError();
    ~TsError();
    TsError(const TsError &) = delete;
    TsError &operator=(const TsError &) = delete;

    // Adds [p_code] at the error position of [sp] with the current token's
    // text as the hint (defined with the tokenizer).
    void add(uint16_t p_code, TsScriptPoint &sp);
    // Adds [p_code] at [p_line], [p_column] with an empty hint.
    void add(uint16_t p_code, uint16_t p_line, uint16_t p_column);
    // With the text of [p_hint] (any value; null for none) as the hint.
    void add(uint16_t p_code, uint16_t p_line, uint16_t p_column, TsValueRef p_hint);
    // With NUL-terminated native text [p_hint] as the hint.
    void add(uint16_t p_code, uint16_t p_line, uint16_t p_column, const char *p_hint);
    // With [p_hint] in decimal as the hint.
    void add(uint16_t p_code, uint16_t p_line, uint16_t p_column, uint32_t p_hint);

    // Appends the text of [p_other] after a line feed; the count and the first
    // location stay as they are.
    void append(TsError &p_other);
    // The text becomes a copy of [p_text]; [p_thrown] marks it as a script's
    // thrown value, which takes no further entries.
    void copystringref(TsStringRef p_text, bool p_thrown);
    // A new reference to an immutable copy of the text.
    bool copyasstringref(TsStringRef &r_text) const;
    // Empties the list; clearing Tseerror also forgets Tserrorptr.
    void clear();
    // The line and column of the first entry that had a line; 0, 0 when none.
    void geterrorloc(uint16_t &r_line, uint16_t &r_column) const;

    bool isempty() const;
    bool isthrown() const { return m_thrown; }
    // Marks the error the list holds as reported to the user: the levels
    // further out that see it fail do not report it again. Clearing the
    // list, or copying a text into it, forgets the mark.
    void setreported() { m_reported = true; }
    bool isreported() const { return m_reported; }
    uint16_t getcount() const { return m_count; }

private:
    void doadd(uint16_t p_code, uint16_t p_line, uint16_t p_column, const char_t *p_hint, uindex_t p_hint_length);
    bool accepts() const;

    TsStringRef m_text;     // mutable, owned; null until the first entry
    uint16_t m_first_line;  // first non-zero line added, 0 when none
    uint16_t m_first_column;
    uint16_t m_count;       // entries added since the last clear
    bool m_thrown;          // m_text is a script's thrown value
    bool m_reported;        // the error held was reported (setreported)
};

// Tsperror, Tseerror, Tserrorlock and Tserrorptr are declared with the
// other globals of the script layer.

// Creates the two error lists (start-up) and frees them (shut-down).
[[nodiscard]] bool TsErrorListsCreate();
void TsErrorListsDelete();

#endif
