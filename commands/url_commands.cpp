// The URL commands load, unload and post: each offers its URL (with its
// message or data) to the running object's scripts, which implement the
// protocols; when no handler takes it the system's URL hooks run.

#include "commands/commands.h"
#include "commands/command_parse.h"

#include "exec/exec_network.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/expression.h"
#include "script/statement.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"

using namespace TsCommandParse;

namespace
{

// The URL expression after an optional "url"; [p_error] when none parses.
Parse_status ParseUrl(TsScriptPoint &sp, TsExpression *&r_url, Parse_errors p_error)
{
    // The result is ignored because the word is optional: "url" followed by an expression and the
    // expression alone leave the same r_url.
    SkipWord(sp, "url");
    if (sp.parseexp(false, true, r_url) != kParseStatusNormal)
        return Fail(sp, p_error);
    return kParseStatusNormal;
}

// load [url] <url> [with [message | callback | empty | keyword | new] <message>]
class TsLoad : public TsStatement
{
public:
    ~TsLoad() override
    {
        delete m_url;
        delete m_message;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // ParseUrl has already reported the error through Fail, so only the status is passed up.
        if (ParseUrl(sp, m_url, kTsParseErrorLoadUrl) != kParseStatusNormal)
            return kParseStatusError;
        if (!SkipWord(sp, "with"))
            return kParseStatusNormal;
        // The chain stops at the first word that matches, so at most one is skipped. In "with
        // callback message" only "callback" is dropped, and "message" starts the expression. "new"
        // comes last and its result does not matter, since the message may follow "with" directly.
        if (!SkipWord(sp, "message") && !SkipWord(sp, "callback") && !SkipWord(sp, "empty") && !SkipWord(sp, "keyword"))
            SkipWord(sp, "new");
        // Once "with" has been read the message is required, so a line that ends there is a parse
        // error.
        if (sp.parseexp(false, true, m_message) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorLoadMessage);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoNameRef t_message;
        // The message is evaluated before the URL, and a failure in either ends the command before
        // the load starts. Without a "with" part m_message is null and the default name is passed.
        if (!ctxt.EvalOptionalExprAsNameRef(m_message, kTsEmptyName, kTsExecErrorLoadMessage, t_message.Out()))
            return;
        TsAutoStringRef t_url;
        if (!ctxt.EvalExprAsStringRef(m_url, kTsExecErrorLoadUrl, t_url.Out()))
            return;
        TsNetworkExecLoadUrl(ctxt, t_url, t_message);
    }

private:
    TsExpression *m_url = nullptr;
    TsExpression *m_message = nullptr;
};

// unload [url] <url>
class TsUnload : public TsStatement
{
public:
    ~TsUnload() override { delete m_url; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        return ParseUrl(sp, m_url, kTsParseErrorUnloadUrl);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoStringRef t_url;
        if (!ctxt.EvalExprAsStringRef(m_url, kTsExecErrorLoadUrl, t_url.Out()))
            return;
        TsNetworkExecUnloadUrl(ctxt, t_url);
    }

private:
    TsExpression *m_url = nullptr;
};

// post <data> to [url] <url>
class TsPost : public TsStatement
{
public:
    // Both pointers start as null, so a node whose parse stopped early, for instance at a missing
    // "to", can still be destroyed.
    ~TsPost() override
    {
        delete m_data;
        delete m_url;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (sp.parseexp(false, true, m_data) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorPostData);
        // Unlike "url", this word is required: it separates the data expression from the URL
        // expression.
        if (!SkipWord(sp, "to"))
            return Fail(sp, kTsParseErrorPostTo);
        return ParseUrl(sp, m_url, kTsParseErrorPostUrl);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoValueRef<__TsData> t_data;
        // The data is converted to bytes before the URL is evaluated, so data that cannot be
        // converted stops the command without running the URL expression.
        if (!ctxt.EvalExprAsDataRef(m_data, kTsExecErrorPostData, t_data.Out()))
            return;
        TsAutoStringRef t_url;
        if (!ctxt.EvalExprAsStringRef(m_url, kTsExecErrorPostUrl, t_url.Out()))
            return;
        TsNetworkExecPostToUrl(ctxt, t_data, t_url);
    }

private:
    TsExpression *m_data = nullptr;
    TsExpression *m_url = nullptr;
};

} // namespace

// Returns a new, unparsed node that the caller owns. Null tells TsCommandsCreate to go on to its
// next factory.
TsStatement *TsCommandsCreateUrl(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementLoad: return new TsLoad;
    case kTsStatementUnload: return new TsUnload;
    case kTsStatementPost: return new TsPost;
    default: return nullptr;
    }
}
