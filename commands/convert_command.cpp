// "convert (container | expression) [from form] to form": a date or time
// rewritten from one form into another by the DateTime module. A container
// is converted in place; any other value is converted into "it".

#include "commands/command_parse.h"
#include "commands/commands.h"

#include "exec/exec_datetime.h"
#include "functions/chunk.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/expression_parser.h"
#include "script/keyword_codes.h"
#include "script/keywords.h"
#include "script/operator_codes.h"
#include "script/statement_codes.h"

using TsCommandParse::Fail;

namespace
{

// Whether the token just read is the word "and".
bool TokenIsAnd(TsScriptPoint &sp, Char_class p_class)
{
    return p_class == kCharClassIdentifier && sp.token_is_cstring("and");
}

class TsConvert : public TsStatement
{
public:
    ~TsConvert() override
    {
        delete m_container;
        delete m_source;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // A container quietly first, converted in place; an expression when
        // it is none (a literal or a function reads as a chunk too, but
        // names no place).
        TsScriptPoint t_start(sp);
        m_container = new TsChunk(true);
        if (m_container == nullptr)
            return kParseStatusError;
        Tserrorlock++;
        bool t_container = m_container->parse(sp, false) == kParseStatusNormal &&
                           (m_container->isvariable() || m_container->hasobjectlevels());
        Tserrorlock--;
        if (!t_container)
        {
            delete m_container;
            m_container = nullptr;
            sp = t_start;
            if (sp.parseexp(false, true, m_source) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorConvertValue);
        }
        if (sp.skip_token(factor_table, kTokenTypeFrom) == kParseStatusNormal &&
            parseform(sp, m_from, m_from2) != kParseStatusNormal)
            return kParseStatusError;
        if (sp.skip_token(factor_table, kTokenTypeTo) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorConvertTo);
        return parseform(sp, m_to, m_to2);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        ctxt.SetLineAndColumn(getline(), getcolumn());
        TsAutoStringRef t_input;
        TsExpression *t_value = m_container != nullptr ? static_cast<TsExpression *>(m_container) : m_source;
        if (!ctxt.EvalExprAsStringRef(t_value, kTsExecErrorConvertValue, t_input.Out()))
            return;
        if (m_container == nullptr)
        {
            TsDateTimeExecConvertIntoIt(ctxt, t_input, m_from, m_from2, m_to, m_to2);
            return;
        }
        TsAutoStringRef t_output;
        TsDateTimeExecConvert(ctxt, t_input, m_from, m_from2, m_to, m_to2, t_output.Out());
        if (ctxt.HasError())
            return;
        if (!m_container->set(ctxt, t_output.Get(), kPrepositionTypeInto))
            ctxt.LegacyThrow(kTsExecErrorConvertStore, t_output.Get());
    }

private:
    // Reads a form into [r_first] and [r_second] (0 when absent): a sum of
    // a prefix (english 1000, system 2000), a modifier (short 1 to internet
    // 4, 1 when none) and a base (time 7, date 11); seconds and dateItems
    // stand alone. Two parts are joined by "and".
    Parse_status parseform(TsScriptPoint &sp, int32_t &r_first, int32_t &r_second)
    {
        r_first = 0;
        r_second = 0;
        int32_t t_prefix = 0;
        bool t_need_base = true;
        for (;;)
        {
            Char_class t_class;
            if (sp.next(t_class) != kParseStatusNormal)
            {
                if (t_need_base)
                    return Fail(sp, kTsParseErrorConvertForm);
                return kParseStatusNormal;
            }
            const LT *t_row = nullptr;
            if (t_class != kCharClassIdentifier || sp.lookup(convert_table, t_row) != kParseStatusNormal)
            {
                if (!t_need_base)
                {
                    sp.backup();
                    return kParseStatusNormal;
                }
                return Fail(sp, TokenIsAnd(sp, t_class) ? kTsParseErrorConvertAnd : kTsParseErrorConvertWord);
            }
            int32_t t_code = int32_t(t_row->code);
            switch (t_code)
            {
            case kTsConvertWordEnglish:
            case kTsConvertWordSystem:
                t_prefix = t_code;
                t_need_base = true;
                continue;
            case kTsConvertWordShort:
            case kTsConvertWordAbbreviated:
            case kTsConvertWordLong:
            case kTsConvertWordInternet:
                if (r_first == 0)
                    r_first = t_code;
                else
                    r_second = t_code;
                t_need_base = true;
                continue;
            case kTsConvertWordSeconds:
            case kTsConvertWordDateItems:
                r_first = t_code;
                return kParseStatusNormal;
            default:
                break;
            }
            // date or time completes a part: a lone modifier (below seconds)
            // takes the prefix and the base, an empty part the short form.
            if (r_first == 0)
                r_first = t_prefix + t_code + 1;
            else if (r_first < kTsConvertWordSeconds)
                r_first = r_first + t_prefix + t_code;
            else if (r_second == 0)
                r_second = t_prefix + t_code + 1;
            else
                r_second = r_second + t_prefix + t_code;
            t_need_base = false;
            // "and" allows one more part.
            if (sp.next(t_class) != kParseStatusNormal)
                return kParseStatusNormal;
            if (!TokenIsAnd(sp, t_class) || r_second != 0)
            {
                sp.backup();
                return kParseStatusNormal;
            }
            t_need_base = true;
        }
    }

    TsChunk *m_container = nullptr;  // the converted container, or none
    TsExpression *m_source = nullptr; // the value otherwise
    int32_t m_from = 0;
    int32_t m_from2 = 0;
    int32_t m_to = 0;
    int32_t m_to2 = 0;
};

} // namespace

TsStatement *TsCommandsCreateConvert(uint16_t p_code)
{
    return p_code == kTsStatementConvert ? new TsConvert : nullptr;
}
