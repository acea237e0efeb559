// The internal command "_internal": the installer's own stacks reach the
// engine's installer operations through it, by a verb and, for some verbs,
// a noun. TsInternal is a front: it finds the row of the verb table that
// the words name and lets that row's statement parse and run the rest.

#ifndef TS_STARTUP_INTERNAL_H
#define TS_STARTUP_INTERNAL_H

#include "script/statement.h"

// One row of the internal verb table: the verb, the noun that must follow
// it (null for none), and the factory of the statement the words make.
struct TsInternalVerb
{
    const char *verb;
    const char *noun;
    TsStatement *(*factory)();
};

// The installer's verbs (startup/installer_commands.cpp), ended by a row
// whose verb is null.
extern const TsInternalVerb Tsinternalverbs[];

class TsInternal : public TsStatement
{
public:
    TsInternal() = default;
    ~TsInternal() override;

    // Reads the verb (and noun) and lets the matching row's statement parse
    // the rest, which must end the line: kTsParseErrorInternalVerb for words no row has, kTsParseErrorInternalEnd for
    // text after the command.
    Parse_status parse(TsScriptPoint &sp) override;
    // Runs the statement the words named; anything but a normal end becomes
    // an error of this statement.
    void exec_ctxt(TsExecContext &ctxt) override;

private:
    TsStatement *m_statement = nullptr; // owned; none until parsed
};

#endif
