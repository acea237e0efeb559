// The accept command: listening for connections (or datagrams) on a port,
// each one announced to the running object by a message.

#include "commands/commands.h"
#include "commands/command_parse.h"

#include "exec/exec_network.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/expression.h"
#include "script/keywords.h"
#include "script/statement.h"
#include "script/tokenizer.h"

using namespace TsCommandParse;

namespace
{

constexpr uint16_t kTsCommandAccept = 1;

// The accept table's codes.
constexpr uint16_t kTsAcceptWord = 0;
constexpr uint16_t kTsAcceptDatagram = 1;
constexpr uint16_t kTsAcceptSecure = 2;

// accept [secure | datagram | datagrams] [connections] [on] [port] <port>
//     [with] [callback | empty | keyword | message | new] <message>
//     [with verification | without verification]   (secure only)
class TsAccept : public TsStatement
{
public:
    ~TsAccept() override
    {
        delete m_port;
        delete m_message;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // The kind first, then up to three of the words before the port.
        int t_words = 0;
        for (;;)
        {
            Char_class t_class;
            if (sp.next(t_class) != kParseStatusNormal)
                break;
            const LT *t_row = nullptr;
            if (t_class == kCharClassQuote || sp.lookup(accept_table, t_row) != kParseStatusNormal || t_row == nullptr)
            {
                sp.backup();
                break;
            }
            if (t_row->code == kTsAcceptWord)
            {
                if (t_words == 3)
                {
                    sp.backup();
                    break;
                }
                t_words++;
            }
            else if (t_words == 0 && !m_secure && !m_datagram)
            {
                if (t_row->code == kTsAcceptSecure)
                    m_secure = true;
                else if (t_row->code == kTsAcceptDatagram)
                    m_datagram = true;
            }
            else
            {
                sp.backup();
                break;
            }
        }
        if (sp.parseexp(false, true, m_port) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorAccept);
        SkipWord(sp, "with");
        if (!SkipWord(sp, "callback") && !SkipWord(sp, "empty") && !SkipWord(sp, "keyword"))
            if (!SkipWord(sp, "message"))
                SkipWord(sp, "new");
        if (sp.parseexp(false, true, m_message) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorAccept);
        // A secure listener may ask for its peers' certificates: "with
        // verification" verifies them, "without verification" (as when the
        // clause is left out) does not.
        if (m_secure)
        {
            if (SkipWord(sp, "with"))
            {
                if (!SkipWord(sp, "verification"))
                    return Fail(sp, kTsParseErrorOpenMessage);
                m_verify = true;
            }
            else if (SkipWord(sp, "without"))
            {
                if (!SkipWord(sp, "verification"))
                    return Fail(sp, kTsParseErrorOpenMessage);
                m_verify = false;
            }
        }
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        uint32_t t_port = 0;
        if (!ctxt.EvalExprAsUInt(m_port, kTsExecErrorAccept, t_port))
            return;
        TsAutoNameRef t_message;
        if (!ctxt.EvalExprAsNameRef(m_message, kTsExecErrorAccept, t_message.Out()))
            return;
        if (m_datagram)
            TsNetworkExecAcceptDatagramConnectionsOnPort(ctxt, uint16_t(t_port), t_message);
        else if (m_secure)
            TsNetworkExecAcceptSecureConnectionsOnPort(ctxt, uint16_t(t_port), t_message, m_verify);
        else
            TsNetworkExecAcceptConnectionsOnPort(ctxt, uint16_t(t_port), t_message);
    }

private:
    TsExpression *m_port = nullptr;
    TsExpression *m_message = nullptr;
    bool m_datagram = false;
    bool m_secure = false;
    bool m_verify = false;
};

} // namespace

TsStatement *TsCommandsCreateAccept(uint16_t p_code)
{
    return p_code == kTsCommandAccept ? new TsAccept : nullptr;
}
