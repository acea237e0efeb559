// The "_internal" command's front: verb and noun lookup in the verb table,
// then the row's statement parses and runs the rest.

#include "startup/internal.h"

#include "script/error_codes.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/tokenizer.h"

#include <cstring>

TsInternal::~TsInternal()
{
    delete m_statement;
}

// True when the current token of [sp] is exactly the native text [p_word]
// (case matters: the verbs are the engine's own spellings).
static bool TsInternalTokenIs(TsScriptPoint &sp, const char *p_word)
{
    size_t t_length = strlen(p_word);
    if (sp.gettokenlength() != t_length)
        return false;
    const unichar_t *t_chars = sp.gettokenchars();
    for (size_t i = 0; i < t_length; i++)
        if (t_chars[i] != unichar_t(uint8_t(p_word[i])))
            return false;
    return true;
}

Parse_status TsInternal::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal || t_type != kCharClassIdentifier)
    {
        Tsperror->add(kTsParseErrorInternalVerb, sp);
        return kParseStatusError;
    }
    // The verb is compared from a copy: reading a noun replaces the token.
    TsScriptPoint t_verb(sp);
    const TsInternalVerb *t_row = nullptr;
    for (const TsInternalVerb *t_entry = Tsinternalverbs; t_entry->verb != nullptr && t_row == nullptr; t_entry++)
    {
        if (!TsInternalTokenIs(t_verb, t_entry->verb))
            continue;
        if (t_entry->noun == nullptr)
        {
            t_row = t_entry;
            continue;
        }
        // The first row whose words match wins: a later row must not read
        // the expression after the noun as a noun of its own.
        Char_class t_noun_type;
        if (sp.next(t_noun_type) != kParseStatusNormal)
            continue;
        if (t_noun_type == kCharClassIdentifier && TsInternalTokenIs(sp, t_entry->noun))
            t_row = t_entry;
        else
            sp.backup();
    }
    if (t_row == nullptr || (m_statement = t_row->factory()) == nullptr)
    {
        Tsperror->add(kTsParseErrorInternalVerb, sp);
        return kParseStatusError;
    }
    if (m_statement->parse(sp) != kParseStatusNormal)
        return kParseStatusError;
    Parse_status t_end = sp.next(t_type);
    if (t_end != kParseStatusEndOfLine && t_end != kParseStatusEndOfFile)
    {
        Tsperror->add(kTsParseErrorInternalEnd, sp);
        return kParseStatusError;
    }
    return kParseStatusNormal;
}

void TsInternal::exec_ctxt(TsExecContext &ctxt)
{
    m_statement->exec_ctxt(ctxt);
    if (ctxt.GetExecStat() != ES_NORMAL)
        ctxt.SetExecStat(ES_ERROR);
}
