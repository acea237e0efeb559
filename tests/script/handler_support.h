// Shared fixture of the parser, handler and control-structure tests: starts
// the foundation, the error lists and the result variables, parses scripts
// into handler lists and runs their handlers, and reads back results and
// error lists as text.

#ifndef TS_TESTS_SCRIPT_HANDLER_SUPPORT_H
#define TS_TESTS_SCRIPT_HANDLER_SUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/names.h"
#include "script/control.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/expression_parser.h"
#include "commands/statement_factory.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/handlerlist.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "startup/mode_hooks.h"
#include "system/system.h"
#include "tests/support/test_support.h"

namespace handler_test
{

// Creates what running script needs once per process.
inline void StartEngine()
{
    ts_test::StartFoundation();
    // The environment's "_internal" command, as X_init installs it.
    Tsnewcommandhook = TsModeNewCommand;
    if (Tssystem == nullptr)
    {
        ASSERT_TRUE(TsS_init());
    }
    if (Tsperror == nullptr)
    {
            ASSERT_TRUE(TsErrorListsCreate());
    }
    // The engine's shared names, as start-up makes them.
    if (TsN_version_string == nullptr)
        TsU_initialize_names();
    if (Tsresult == nullptr)
    {
            ASSERT_TRUE(TsVariable::createwithname(TsNAME("result"), Tsresult));
    }
    if (Tsmb == nullptr)
    {
            ASSERT_TRUE(TsVariable::createwithname(TsNAME("msg"), Tsmb));
    }
    if (Tseach == nullptr)
    {
            ASSERT_TRUE(TsVariable::createwithname(TsNAME("each"), Tseach));
    }
}

// Resets the process-wide state one test could leave behind.
inline void ResetEngine()
{
    Tsperror->clear();
    Tseerror->clear();
    Tserrorlock = 0;
    Tsexitall = false;
    Tstrylock = 0;
    Tsexplicitvariables = false;
    Tsresult->clear();
}

inline std::string TextOf(TsStringRef p_string)
{
    return ts_test::Text(p_string);
}

// The text of an error list, "" when empty.
inline std::string ErrorText(TsError *p_list)
{
    return ts_test::ErrorText(*p_list);
}

// The text of [p_value] under the default settings.
inline std::string ValueText(TsValueRef p_value)
{
    TsExecContext t_ctxt;
    TsStringRef t_string = nullptr;
    if (!t_ctxt.ConvertToString(p_value, t_string))
        return "<no text>";
    std::string t_result = TextOf(t_string);
    TsValueRelease(t_string);
    return t_result;
}

// The outcome of running one handler: its status, the result variable's
// text and the execution errors.
struct RunOutcome
{
    Exec_stat status;
    std::string result;
    std::string errors;
};

// A parsed script and the means to run its handlers.
class Script
{
public:
    explicit Script(const std::string &p_text)
    {
        m_list = new TsHandlerlist;
        TsStringRef t_text = nullptr;
        EXPECT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_text.data()), p_text.size(), t_text));
        m_parsed = m_list->parse(nullptr, t_text);
        m_parse_errors = ErrorText(Tsperror);
        TsValueRelease(t_text);
    }
    ~Script() { delete m_list; }

    bool parsed() const { return m_parsed; }
    const std::string &parseerrors() const { return m_parse_errors; }
    TsHandlerlist *list() const { return m_list; }

    TsHandler *find(Handler_type p_type, const char *p_name)
    {
        TsHandler *t_handler = nullptr;
        m_list->findhandler(p_type, TsNAME(p_name), t_handler);
        return t_handler;
    }

    // Runs the message or function handler [p_name] with text arguments.
    RunOutcome run(const char *p_name, std::initializer_list<const char *> p_args = {}, Handler_type p_type = HT_FUNCTION)
    {
        std::vector<TsValueRef> t_values;
        for (const char *t_arg : p_args)
        {
            TsStringRef t_text = nullptr;
            EXPECT_TRUE(TsStringCreateWithCString(t_arg, t_text));
            t_values.push_back(t_text);
        }
        RunOutcome t_outcome = runwithvalues(p_name, t_values, p_type);
        for (TsValueRef t_value : t_values)
            TsValueRelease(t_value);
        return t_outcome;
    }

    // Runs [p_name] with the values [p_args] (borrowed) as its arguments.
    RunOutcome runwithvalues(const char *p_name, const std::vector<TsValueRef> &p_args, Handler_type p_type = HT_FUNCTION)
    {
        RunOutcome t_outcome = {ES_ERROR, "<no handler>", ""};
        TsHandler *t_handler = find(p_type, p_name);
        if (t_handler == nullptr)
            return t_outcome;
        TsParameter *t_first = nullptr, *t_last = nullptr;
        for (TsValueRef t_arg : p_args)
        {
            TsParameter *t_param = new TsParameter;
            t_param->setvalueref_argument(t_arg);
            if (t_last == nullptr)
                t_first = t_param;
            else
                t_last->setnext(t_param);
            t_last = t_param;
        }
        Tseerror->clear();
        TsExecContext t_ctxt(nullptr, m_list, t_handler);
        t_outcome.status = t_handler->exec(t_ctxt, t_first);
        TsValueRef t_result = nullptr;
        t_outcome.result = Tsresult->copyasvalueref(t_result) ? ValueText(t_result) : "<no result>";
        TsValueRelease(t_result);
        t_outcome.errors = ErrorText(Tseerror);
        while (t_first != nullptr)
        {
            TsParameter *t_next = t_first->getnext();
            delete t_first;
            t_first = t_next;
        }
        return t_outcome;
    }

    // The result of function [p_name], or "error: " and the error list.
    std::string call(const char *p_name, std::initializer_list<const char *> p_args = {})
    {
        RunOutcome t_outcome = run(p_name, p_args);
        if (t_outcome.status != ES_NORMAL)
            return "error " + ts_test::StatusName(t_outcome.status) + ": " + t_outcome.errors;
        return t_outcome.result;
    }

private:
    TsHandlerlist *m_list;
    bool m_parsed;
    std::string m_parse_errors;
};

class ScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartEngine();
        ResetEngine();
    }
    void TearDown() override { ResetEngine(); }

    // The value of the expression [p_expression], evaluated inside a
    // function of an otherwise empty script.
    std::string Eval(const std::string &p_expression)
    {
        Script t_script("function f\nreturn " + p_expression + "\nend f\n");
        if (!t_script.parsed())
            return "parse error: " + t_script.parseerrors();
        return t_script.call("f");
    }
};

} // namespace handler_test

#endif
