// The two small parsing steps every command's parser takes: record a parse
// error at the current point, and take an optional keyword.
#ifndef TS_COMMANDS_COMMAND_PARSE_H
#define TS_COMMANDS_COMMAND_PARSE_H

#include "script/errors.h"
#include "script/globals.h"
#include "script/tokenizer.h"

namespace TsCommandParse
{
// Records [p_code] at the point and ends the parse with an error.
inline Parse_status Fail(TsScriptPoint &sp, Parse_errors p_code)
{
    Tsperror->add(p_code, sp);
    return kParseStatusError;
}

// Reads the next token and keeps it when it is the word [p_word]
// (caselessly); otherwise nothing is consumed. A quoted literal is never a
// keyword, whatever its text.
inline bool SkipWord(TsScriptPoint &sp, const char *p_word)
{
    Char_class t_class;
    if (sp.next(t_class) != kParseStatusNormal)
        return false;
    if (t_class != kCharClassQuote && sp.token_is_cstring(p_word))
        return true;
    sp.backup();
    return false;
}
} // namespace TsCommandParse

#endif
