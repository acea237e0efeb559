// The value commands: put (into, before or after a container or the message
// box), get, and delete of variables and of chunks of them.

#include "commands/command_parse.h"
#include "commands/commands.h"

#include "exec/engine.h"
#include "exec/exec_engine_values.h"
#include "exec/exec_files.h"
#include "exec/exec_network.h"
#include "exec/exec_server.h"
#include "functions/chunk.h"
#include "interface/exec_interface_objects.h"
#include "objects/object.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/exec_value.h"
#include "script/expression_parser.h"
#include "script/globals.h"
#include "script/keyword_codes.h"
#include "script/keywords.h"
#include "functions/operators.h"
#include "script/statement.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"
#include "script/variable.h"
#include "script/varref.h"

#include <algorithm>

namespace
{

// The put kinds of the page output forms.
enum TsPutServerKind : uint8_t
{
    kPutHeader = kPrepositionTypeHeader,
    kPutNewHeader = 16,
    kPutContent = kPrepositionTypeContent,
    kPutMarkup = kPrepositionTypeMarkup,
    kPutBinary = kPrepositionTypeBinary,
    kPutCookie = kPrepositionTypeCookie,
};

// The code of the next word in the server sub-table, which is consumed;
// 0 (nothing consumed) for any other token. A quoted literal is never a
// keyword.
uint16_t NextServerWord(TsScriptPoint &sp)
{
    Char_class t_class;
    if (sp.next(t_class) != kParseStatusNormal)
        return 0;
    const LT *t_row = nullptr;
    if (t_class == kCharClassIdentifier && sp.lookup(server_table, t_row) == kParseStatusNormal)
        return t_row->code;
    sp.backup();
    return 0;
}

// Bounds the targets of one delete, so that a script line cannot make the
// command hold without end.
constexpr uindex_t kMaxDeleteTargets = 1024;

using TsCommandParse::Fail;
using TsCommandParse::SkipWord;

bool TokenIsMessageBox(TsScriptPoint &sp)
{
    return sp.token_is_cstring("msg") || sp.token_is_cstring("message") || sp.token_is_cstring("box");
}

class TsPut : public TsStatement
{
public:
    ~TsPut() override
    {
        delete m_source;
        delete m_dest;
        delete m_cookie_name;
        delete m_cookie_path;
        delete m_cookie_domain;
        delete m_cookie_expiry;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // [secure] [httponly] cookie name [for path] [on domain] [with] value
        // [until expiry]
        TsScriptPoint t_start(sp);
        uint16_t t_word = NextServerWord(sp);
        if (t_word == kTsServerWordSecure)
        {
            m_secure = true;
            t_word = NextServerWord(sp);
        }
        if (t_word == kTsServerWordHttpOnly)
        {
            m_http_only = true;
            t_word = NextServerWord(sp);
        }
        if (t_word == kPutCookie)
            return parsecookie(sp);
        if (m_secure || m_http_only)
            return Fail(sp, kTsParseErrorPutForm);

        if (t_word == kTsServerWordNew)
        {
            if (NextServerWord(sp) == kPutHeader)
            {
                m_kind = kPutNewHeader;
                if (sp.parseexp(false, true, m_source) != kParseStatusNormal)
                    return Fail(sp, kTsParseErrorPutExpression);
                return kParseStatusNormal;
            }
            // "new" starts the value itself.
            sp = t_start;
            t_word = 0;
        }
        else if (t_word != 0 && t_word != kTsServerWordUnicode && t_word != kPutHeader && t_word != kPutContent &&
                 t_word != kPutMarkup && t_word != kPutBinary)
        {
            sp = t_start;
            t_word = 0;
        }
        if (t_word == kTsServerWordUnicode)
        {
            m_unicode = true;
            t_word = NextServerWord(sp);
            if (t_word != kPutHeader && t_word != kPutContent && t_word != kPutMarkup && t_word != kPutBinary && t_word != 0)
            {
                // Another server word starts the value.
                sp.backup();
                t_word = 0;
            }
        }
        if (t_word != 0)
        {
            if (m_unicode && (t_word == kPutHeader || t_word == kPutBinary))
                return Fail(sp, kTsParseErrorPutForm);
            m_kind = uint8_t(t_word);
            if (sp.parseexp(false, true, m_source) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorPutExpression);
            return kParseStatusNormal;
        }

        if (sp.parseexp(false, true, m_source) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorPutExpression);

        Char_class t_type;
        if (sp.next(t_type) != kParseStatusNormal)
            return kParseStatusNormal;
        const LT *t_row = nullptr;
        if (sp.lookup(factor_table, t_row) != kParseStatusNormal || t_row->type != kTokenTypePreposition)
        {
            // The statement ends with its source; the handler reads on.
            sp.backup();
            return kParseStatusNormal;
        }
        if (t_row->code != kPrepositionTypeInto && t_row->code != kPrepositionTypeAfter && t_row->code != kPrepositionTypeBefore)
            return Fail(sp, kTsParseErrorPutForm);
        m_kind = (uint8_t)t_row->code;

        // "msg", "message", "box", or "message box".
        TsScriptPoint t_saved(sp);
        if (sp.next(t_type) == kParseStatusNormal && TokenIsMessageBox(sp))
        {
            TsScriptPoint t_after(sp);
            if (!(sp.next(t_type) == kParseStatusNormal && TokenIsMessageBox(sp)))
                sp = t_after;
            m_message_box = true;
            return kParseStatusNormal;
        }
        sp = t_saved;

        TsChunk *t_chunk = new TsChunk(true);
        if (t_chunk == nullptr)
            return kParseStatusError;
        m_dest = t_chunk;
        if (t_chunk->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorPutDestination);
        if (m_kind == kPrepositionTypeInto && t_chunk->isvariable() && !t_chunk->hastextlevels() && !t_chunk->hasobjectlevels())
        {
            m_destvar = t_chunk->getrootvarref();
            m_localelement = m_destvar->islocalelement();
            m_varsource = m_source->getnumberform() == kTsExpressionNumberFormVarref;
            m_elementsource = m_varsource && m_destvar->isplain() && static_cast<TsVarref *>(m_source)->islocalelement();
        }
        // A join put after or before a whole variable adds its pieces there
        // without making the joined string.
        if ((m_kind == kPrepositionTypeAfter || m_kind == kPrepositionTypeBefore) && t_chunk->isvariable() &&
            !t_chunk->hastextlevels() && !t_chunk->hasobjectlevels() && TsOperatorIsJoin(m_source))
            m_joinvar = t_chunk->getrootvarref();
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        if (m_destvar != nullptr)
        {
            if (m_localelement)
            {
                if (!m_varsource || !putelement(ctxt))
                    putwhole(ctxt);
                return;
            }
            if (m_elementsource && putelementvalue(ctxt))
                return;
            if (putnumber(ctxt))
                return;
            putwhole(ctxt);
            return;
        }
        if (m_joinvar != nullptr && putjoin(ctxt))
            return;
        execvalue(ctxt);
    }

private:
    // Every put but that of a number into a plain variable or of a join
    // after or before one: the value is evaluated and handed to its
    // destination. Out of line, so that the number's path stays small.
    __attribute__((noinline)) void execvalue(TsExecContext &ctxt)
    {
        TsAutoValue t_value;
        if (!ctxt.EvalExprAsValueRef(m_source, kTsExecErrorPutSource, t_value.Out()))
            return;
        if (m_dest != nullptr)
        {
            m_dest->set(ctxt, t_value, m_kind);
            return;
        }
        if (ctxt.HasError())
            return;
        // The unicode output, content and markup take UTF-16 data; the
        // binary output takes bytes.
        if ((m_unicode && (m_kind == 0 || m_kind == kPutContent || m_kind == kPutMarkup) && !m_message_box) ||
            m_kind == kPutBinary)
        {
            TsAutoValueRef<__TsData> t_data;
            if (!ctxt.ConvertToData(t_value, t_data.Out()))
            {
                ctxt.LegacyThrow(kTsExecErrorChunkPutValue);
                return;
            }
            if (m_kind == kPutContent)
                TsServerExecPutContentUnicode(ctxt, t_data);
            else if (m_kind == kPutMarkup)
                TsServerExecPutMarkupUnicode(ctxt, t_data);
            else if (m_kind == kPutBinary)
                TsServerExecPutBinaryOutput(ctxt, t_data);
            else
                TsEngineExecPutOutputUnicode(ctxt, t_data);
            return;
        }
        TsAutoStringRef t_text;
        if (!ctxt.ConvertToString(t_value, t_text.Out()))
        {
            ctxt.LegacyThrow(kTsExecErrorChunkPutValue);
            return;
        }
        switch (m_kind)
        {
        case kPutHeader:
        case kPutNewHeader:
            TsServerExecPutHeader(ctxt, t_text, m_kind == kPutNewHeader);
            return;
        case kPutContent:
            TsServerExecPutContent(ctxt, t_text);
            return;
        case kPutMarkup:
            TsServerExecPutMarkup(ctxt, t_text);
            return;
        case kPutCookie:
            execcookie(ctxt, t_text);
            return;
        default:
            break;
        }
        if (m_message_box)
            TsIdeExecPutIntoMessage(ctxt, t_text, m_kind);
        else
            TsEngineExecPutOutput(ctxt, t_text);
    }

    Parse_status parsecookie(TsScriptPoint &sp)
    {
        m_kind = kPutCookie;
        if (sp.parseexp(false, true, m_cookie_name) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorPutExpression);
        if (SkipWord(sp, "for") && sp.parseexp(false, true, m_cookie_path) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorPutExpression);
        if (SkipWord(sp, "on") && sp.parseexp(false, true, m_cookie_domain) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorPutExpression);
        SkipWord(sp, "with");
        if (sp.parseexp(false, true, m_source) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorPutExpression);
        if (SkipWord(sp, "until") && sp.parseexp(false, true, m_cookie_expiry) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorPutExpression);
        return kParseStatusNormal;
    }

    void execcookie(TsExecContext &ctxt, TsStringRef p_value)
    {
        TsAutoStringRef t_name, t_path, t_domain;
        uint32_t t_expiry = 0;
        if (!ctxt.EvalOptionalExprAsStringRef(m_cookie_name, kTsEmptyString, kTsExecErrorPutOutput, t_name.Out()) ||
            !ctxt.EvalOptionalExprAsUInt(m_cookie_expiry, 0, kTsExecErrorPutOutput, t_expiry) ||
            !ctxt.EvalOptionalExprAsStringRef(m_cookie_path, kTsEmptyString, kTsExecErrorPutOutput, t_path.Out()) ||
            !ctxt.EvalOptionalExprAsStringRef(m_cookie_domain, kTsEmptyString, kTsExecErrorPutOutput, t_domain.Out()))
            return;
        TsServerExecPutCookie(ctxt, t_name, p_value, t_expiry, t_path, t_domain, m_secure, m_http_only);
    }

    // The put of a join after or before a whole variable, as the general
    // path does it (the source evaluated as a value, then the variable
    // edited, with the same error numbers) but with the join's text added
    // piece by piece. False, having done nothing, when the reference is not
    // a plain variable.
    bool putjoin(TsExecContext &ctxt)
    {
        if (m_joinvar->plainvar(ctxt) == nullptr)
            return false;
        TsJoinPieces t_pieces;
        if (!ctxt.HasStackRoom() || !TsOperatorEvalJoin(ctxt, m_source, t_pieces) || ctxt.HasError())
        {
            ctxt.LegacyThrow(kTsExecErrorPutSource);
            return true;
        }
        if (t_pieces.getdata() != nullptr)
        {
            TsAutoValue t_data(t_pieces.takedata());
            m_dest->set(ctxt, t_data, m_kind);
            return true;
        }
        m_joinvar->clearuql();
        TsVariable *t_variable = m_joinvar->plainvar(ctxt);
        TsVariableSettingStyle t_style = m_kind == kPrepositionTypeAfter ? kTsVariableSettingStyleAfter : kTsVariableSettingStyleBefore;
        if (t_variable == nullptr || !t_variable->modifytext(ctxt, t_pieces.getpieces(), t_pieces.getcount(), t_style))
            ctxt.SetExecStat(ES_ERROR);
        if (ctxt.HasError())
            ctxt.LegacyThrow(kTsExecErrorChunkVariable);
        return true;
    }

    // "put EXPRESSION into VARIABLE" whose expression gives a number: the
    // number is stored unboxed, as boxing it would store it (a number
    // reference reads the same everywhere), without making the reference.
    // False, with nothing evaluated, when the variable is not a plain one.
    bool putnumber(TsExecContext &ctxt)
    {
        if (!m_destvar->isplain())
            return false;
        if (!ctxt.HasStackRoom())
        {
            ctxt.LegacyThrow(kTsExecErrorPutSource);
            return true;
        }
        TsExecValue t_value = {};
        t_value.type = kTsExecValueTypeNone;
        m_source->eval_ctxt(ctxt, t_value);
        // The variable is looked for after the source ran, since the source
        // may have run script that moved it.
        TsVariable *t_variable;
        if (__builtin_expect(ctxt.HasError() || t_value.type != kTsExecValueTypeDouble ||
                                 (t_variable = m_destvar->plainvar(ctxt)) == nullptr,
                             0))
        {
            putvalue(ctxt, t_value);
            return true;
        }
        t_variable->clearuql();
        if (!t_variable->setdouble(ctxt, t_value.double_value))
        {
            ctxt.SetExecStat(ES_ERROR);
            ctxt.LegacyThrow(kTsExecErrorChunkVariable);
        }
        return true;
    }

    // "put VARIABLE into LOCAL[SUBSCRIPT]" (the insert loop's "put i into
    // tA[i]") with a number in the variable and a mutable array in the
    // local: what putwhole does (the number boxed, the unquoted literal
    // cleared, the element stored and synchronised, the same errors), with
    // the source and the place read inline. A number record the variable
    // holds is stored itself, as the general way stores it (a number is its
    // own copy). False, having done nothing, for anything else.
    __attribute__((always_inline)) bool putelement(TsExecContext &ctxt)
    {
        TsVarref *t_source = static_cast<TsVarref *>(m_source);
        double t_number;
        TsValueRef t_record = nullptr;
        TsVariable *t_variable;
        TsArrayKey t_key;
        if (!TsScriptStackHasRoom() || ctxt.HasError())
            return false;
        if (!t_source->evalnumberinline(ctxt, t_number))
        {
            // A number record held by a plain variable, or a number or a
            // name in another local's element, is what the source evaluates
            // to: it is stored itself.
            if (t_source->isplain())
            {
                TsVariable *t_holder = t_source->plainvar(ctxt);
                t_record = t_holder != nullptr ? t_holder->peekvalueref() : nullptr;
                if (t_record == nullptr || TsValueGetTypeCode(t_record) != kTsValueTypeCodeNumber)
                    return false;
            }
            else if (!t_source->islocalelement() || !t_source->peeklocalelement(ctxt, t_record) ||
                     (TsValueGetTypeCode(t_record) != kTsValueTypeCodeNumber &&
                      TsValueGetTypeCode(t_record) != kTsValueTypeCodeName))
                return false;
        }
        if (!m_destvar->findlocalelement(ctxt, t_variable, t_key))
            return false;
        if (t_record != nullptr)
        {
            storeelement(ctxt, t_variable, t_key, t_record);
            return true;
        }
        TsNumberRef t_boxed;
        if (!TsNumberCreateWithReal(t_number, t_boxed))
        {
            ctxt.SetExecStat(ES_ERROR);
            ctxt.LegacyThrow(kTsExecErrorPutSource);
            return true;
        }
        storeelement(ctxt, t_variable, t_key, t_boxed);
        TsValueRelease(t_boxed);
        return true;
    }

    // The end of putintovariable for the element findlocalelement found:
    // [p_value] (a number or a name, or the copy of another value) stored
    // as the general way stores it.
    __attribute__((always_inline)) void storeelement(TsExecContext &ctxt, TsVariable *p_variable, TsArrayKey p_key,
                                                     TsValueRef p_value)
    {
        p_variable->clearuql();
        if (!p_variable->storeelement(ctxt.GetCaseSensitive(), p_key, p_value) || !p_variable->synchronize(ctxt, true))
            ctxt.SetExecStat(ES_ERROR);
        if (ctxt.HasError())
            ctxt.LegacyThrow(kTsExecErrorChunkVariable);
    }

    // "put LOCAL[SUBSCRIPT] into VARIABLE" (a plain variable) with a number
    // or a name in the element (each its own copy): what putnumber and
    // putvalue do with the element the reference would evaluate to (the
    // variable's set, the same errors), with the element read inline. False,
    // having done nothing, for any other element or form.
    __attribute__((always_inline)) bool putelementvalue(TsExecContext &ctxt)
    {
        TsValueRef t_element;
        TsVariable *t_variable;
        if (!TsScriptStackHasRoom() || ctxt.HasError() ||
            !static_cast<TsVarref *>(m_source)->peeklocalelement(ctxt, t_element))
            return false;
        TsValueTypeCode t_code = TsValueGetTypeCode(t_element);
        if ((t_code != kTsValueTypeCodeNumber && t_code != kTsValueTypeCodeName) ||
            (t_variable = m_destvar->plainvar(ctxt)) == nullptr)
            return false;
        m_destvar->clearuql();
        if (!t_variable->set(ctxt, t_element, kTsVariableSettingStyleReplace))
            ctxt.SetExecStat(ES_ERROR);
        if (ctxt.HasError())
            ctxt.LegacyThrow(kTsExecErrorChunkVariable);
        return true;
    }

    // "put EXPRESSION into DESTINATION" where the destination is a variable
    // (an element of it, or a parameter) without chunks: what the general
    // path does (the source evaluated and boxed, then stored through the
    // reference with the chunk's error numbers), without the chunk's
    // marking and with a number boxed directly.
    __attribute__((noinline)) void putwhole(TsExecContext &ctxt)
    {
        if (!ctxt.HasStackRoom())
        {
            ctxt.LegacyThrow(kTsExecErrorPutSource);
            return;
        }
        TsExecValue t_value = {};
        t_value.type = kTsExecValueTypeNone;
        // A variable holding a number gives it, as its evaluation would.
        if (m_source->getnumberform() == kTsExpressionNumberFormVarref &&
            static_cast<TsVarref *>(m_source)->evalnumberinline(ctxt, t_value.double_value))
            t_value.type = kTsExecValueTypeDouble;
        else
        {
            m_source->eval_ctxt(ctxt, t_value);
            if (ctxt.HasError())
            {
                TsExecTypeRelease(t_value);
                ctxt.LegacyThrow(kTsExecErrorPutSource);
                return;
            }
        }
        TsAutoValue t_boxed;
        if (t_value.type == kTsExecValueTypeDouble)
        {
            TsNumberRef t_number;
            if (!TsNumberCreateWithReal(t_value.double_value, t_number))
            {
                ctxt.SetExecStat(ES_ERROR);
                ctxt.LegacyThrow(kTsExecErrorPutSource);
                return;
            }
            t_boxed.Reset(t_number);
        }
        else
        {
            TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, kTsExecValueTypeValueRef, &t_boxed.Out());
            if (ctxt.HasError())
            {
                ctxt.LegacyThrow(kTsExecErrorPutSource);
                return;
            }
        }
        putintovariable(ctxt, t_boxed);
    }

    // The rest of putnumber for a source that failed, gave no number, or
    // left no plain variable to store into: [x_value] (taken over) goes to
    // the destination boxed.
    __attribute__((noinline)) void putvalue(TsExecContext &ctxt, TsExecValue &x_value)
    {
        if (ctxt.HasError())
        {
            TsExecTypeRelease(x_value);
            ctxt.LegacyThrow(kTsExecErrorPutSource);
            return;
        }
        if (x_value.type != kTsExecValueTypeDouble)
        {
            TsAutoValue t_boxed;
            TsExecTypeConvertAndReleaseAlways(ctxt, x_value.type, &x_value, kTsExecValueTypeValueRef, &t_boxed.Out());
            if (ctxt.HasError())
            {
                ctxt.LegacyThrow(kTsExecErrorPutSource);
                return;
            }
            putintovariable(ctxt, t_boxed);
            return;
        }
        m_dest->set(ctxt, TsExecTypeBoxInPlace(x_value), m_kind);
        TsExecTypeRelease(x_value);
    }

    // What the destination chunk's set does for the whole variable a put
    // goes into (no levels to mark, so no marking): the unquoted literal
    // cleared, the value stored, an error as the chunk reports it.
    void putintovariable(TsExecContext &ctxt, TsValueRef p_value)
    {
        // A value other than an array into a handler local's element keyed
        // by a variable holding a number: stored into the local's array
        // directly, as the variable stores it (a number or a name is its own
        // copy; anything else is copied first, as an immutable value).
        if (m_localelement)
        {
            TsValueTypeCode t_code = TsValueGetTypeCode(p_value);
            TsVariable *t_variable;
            TsArrayKey t_key;
            if (t_code != kTsValueTypeCodeArray && !ctxt.HasError() && TsScriptStackHasRoom() &&
                m_destvar->findlocalelement(ctxt, t_variable, t_key))
            {
                if (t_code == kTsValueTypeCodeNumber || t_code == kTsValueTypeCodeName)
                {
                    storeelement(ctxt, t_variable, t_key, p_value);
                    return;
                }
                m_destvar->clearuql();
                TsAutoValue t_copy;
                if (!TsValueCopy(p_value, t_copy.Out()))
                {
                    ctxt.SetExecStat(ES_ERROR);
                    ctxt.LegacyThrow(kTsExecErrorChunkVariable);
                    return;
                }
                storeelement(ctxt, t_variable, t_key, t_copy);
                return;
            }
        }
        m_destvar->clearuql();
        if (!m_destvar->set(ctxt, p_value, kTsVariableSettingStyleReplace))
            ctxt.SetExecStat(ES_ERROR);
        if (ctxt.HasError())
            ctxt.LegacyThrow(kTsExecErrorChunkVariable);
    }

    TsExpression *m_source = nullptr;
    TsChunk *m_dest = nullptr;
    TsVarref *m_destvar = nullptr; // borrowed from m_dest: a whole variable put into
    TsVarref *m_joinvar = nullptr; // borrowed from m_dest: a whole variable a join is put after or before
    bool m_localelement = false;   // into a handler local's element keyed by a variable
    bool m_varsource = false;      // the source is a variable reference
    bool m_elementsource = false;  // a handler local's element keyed by a variable into a plain variable
    uint8_t m_kind = 0; // 0 none, the preposition, or a page output kind
    bool m_unicode = false;
    bool m_message_box = false;
    bool m_secure = false;
    bool m_http_only = false;
    TsExpression *m_cookie_name = nullptr;
    TsExpression *m_cookie_path = nullptr;
    TsExpression *m_cookie_domain = nullptr;
    TsExpression *m_cookie_expiry = nullptr;
};

class TsGet : public TsStatement
{
public:
    ~TsGet() override { delete m_value; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (sp.parseexp(false, true, m_value) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorGetExpression);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoValue t_value;
        if (!ctxt.EvalExprAsValueRef(m_value, kTsExecErrorGetValue, t_value.Out()))
            return;
        TsEngineExecGet(ctxt, t_value);
    }

private:
    TsExpression *m_value = nullptr;
};

class TsDelete : public TsStatement
{
public:
    ~TsDelete() override
    {
        delete m_variable;
        delete m_path;
        for (uindex_t i = 0; i < m_count; i++)
            delete m_targets[i];
        TsMemoryDeleteArray(m_targets);
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        TsScriptPoint t_start(sp);
        Char_class t_type;
        if (sp.next(t_type) != kParseStatusNormal)
            return kParseStatusNormal;

        // delete local tVar, delete variable tVar[key]
        if (sp.token_is_cstring("local") || sp.token_is_cstring("global") || sp.token_is_cstring("variable") ||
            sp.token_is_cstring("var"))
        {
            if (sp.next(t_type) != kParseStatusNormal ||
                TsScriptPointFindVar(sp, sp.gettoken_nameref(), m_variable) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorDeleteVariable);
            if (m_variable->parse(sp, false) != kParseStatusNormal || !m_variable->parsearray(sp))
                return Fail(sp, kTsParseErrorDeleteVariable);
            return kParseStatusNormal;
        }
        // delete file path, delete folder path, delete url text
        if (sp.token_is_cstring("file") || sp.token_is_cstring("folder") || sp.token_is_cstring("directory") ||
            sp.token_is_cstring("url"))
        {
            m_url = sp.token_is_cstring("url");
            if (sp.parseexp(false, true, m_path) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorDeleteFile);
            return kParseStatusNormal;
        }
        // "delete stack" alone deletes this stack.
        if (sp.token_is_cstring("stack"))
        {
            TsScriptPoint t_after(sp);
            if (sp.next(t_type) != kParseStatusNormal)
            {
                sp = t_after;
                m_this_stack = true;
                return kParseStatusNormal;
            }
        }
        sp = t_start;

        // Targets joined by "and"; when they do not parse, delete has none.
        Tserrorlock++;
        bool t_parsed = true;
        for (;;)
        {
            if (m_count >= kMaxDeleteTargets)
            {
                t_parsed = false;
                break;
            }
            TsChunk *t_chunk = new TsChunk(true);
            if (t_chunk == nullptr || !TsMemoryResizeArray(m_count + 1, m_targets, m_count))
            {
                delete t_chunk;
                Tserrorlock--;
                return kParseStatusError;
            }
            m_targets[m_count - 1] = t_chunk;
            if (t_chunk->parse(sp, false) != kParseStatusNormal)
            {
                t_parsed = false;
                break;
            }
            TsScriptPoint t_before_and(sp);
            if (!(sp.next(t_type) == kParseStatusNormal && sp.token_is_cstring("and")))
            {
                sp = t_before_and;
                break;
            }
        }
        Tserrorlock--;
        if (!t_parsed)
        {
            for (uindex_t i = 0; i < m_count; i++)
                delete m_targets[i];
            TsMemoryDeleteArray(m_targets);
            m_targets = nullptr;
            m_count = 0;
            sp = t_start;
        }
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        if (m_variable != nullptr)
        {
            TsEngineExecDeleteVariable(ctxt, m_variable);
            return;
        }
        if (m_path != nullptr)
        {
            // The folder form deletes through the file operation, which
            // takes either.
            TsAutoStringRef t_path;
            if (!ctxt.EvalExprAsStringRef(m_path, kTsExecErrorDeleteFile, t_path.Out()))
                return;
            if (m_url)
                TsNetworkExecDeleteUrl(ctxt, t_path);
            else
                TsFilesExecDeleteFile(ctxt, t_path);
            return;
        }
        if (m_this_stack)
        {
            TsObject *t_stack = Tsdefaultstackptr;
            if (t_stack == nullptr)
            {
                ctxt.LegacyThrow(kTsExecErrorChunkNoObject);
                return;
            }
            TsInterfaceExecDeleteObjects(ctxt, &t_stack, 1);
            return;
        }
        if (m_count == 0)
        {
            TsInterfaceExecDelete(ctxt);
            return;
        }

        // Chunks of variables go together, and so do text chunks of
        // objects; either mixed with anything else is an error.
        // A function naming a field's text (the selectedText ...) is a
        // text chunk of that field.
        auto t_names_text = [](TsChunk *p_chunk) { return p_chunk->hastextlevels() || p_chunk->hastextfunction(); };
        bool t_variables = m_targets[0]->isvariable() && m_targets[0]->hastextlevels();
        bool t_text = !t_variables && t_names_text(m_targets[0]);
        for (uindex_t i = 0; i < m_count; i++)
            if (t_variables != (m_targets[i]->isvariable() && m_targets[i]->hastextlevels()) ||
                (!t_variables && t_text != t_names_text(m_targets[i])))
            {
                ctxt.LegacyThrow(kTsExecErrorDeleteMixedTargets);
                return;
            }
        // Text chunks of fields and buttons: each deleted in the object's
        // own text, the last named first.
        if (t_text)
        {
            for (uindex_t i = m_count; i > 0 && !ctxt.HasError(); i--)
                m_targets[i - 1]->del(ctxt);
            return;
        }
        if (!t_variables)
        {
            deleteobjects(ctxt);
            return;
        }
        if (m_count == 1)
        {
            m_targets[0]->del(ctxt);
            return;
        }
        // Several chunks are all marked first and then deleted from the end,
        // so that each deletion leaves the others' places alone.
        TsVariableChunkPtr *t_chunks = nullptr;
        TsValueRef *t_texts = nullptr;
        if (!TsMemoryNewArray(m_count, t_chunks) || !TsMemoryNewArray(m_count, t_texts))
        {
            TsMemoryDeleteArray(t_chunks);
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        bool t_ok = true;
        for (uindex_t i = 0; i < m_count && t_ok; i++)
            t_ok = m_targets[i]->markvariable(ctxt, t_texts[i], t_chunks[i], true);
        for (uindex_t i = 0; i < m_count; i++)
        {
            TsValueRelease(t_texts[i]);
            t_chunks[i].mark.text = nullptr;
        }
        if (t_ok)
        {
            std::stable_sort(t_chunks, t_chunks + m_count,
                             [](const TsVariableChunkPtr &a, const TsVariableChunkPtr &b) { return a.mark.start > b.mark.start; });
            TsEngineExecDeleteVariableChunks(ctxt, t_chunks, m_count);
        }
        TsMemoryDeleteArray(t_texts);
        TsMemoryDeleteArray(t_chunks);
    }

private:
    // Every target resolved to an object, then all deleted in order; a
    // target that names nothing stops the command with its own error.
    void deleteobjects(TsExecContext &ctxt)
    {
        TsObject **t_objects = nullptr;
        if (!TsMemoryNewArray(m_count, t_objects))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        bool t_found = true;
        for (uindex_t i = 0; i < m_count && t_found; i++)
        {
            uint32_t t_part = 0;
            t_found = m_targets[i]->getobj(ctxt, t_objects[i], t_part, true) && t_objects[i] != nullptr;
            if (!t_found && !ctxt.HasError())
                ctxt.LegacyThrow(kTsExecErrorChunkNoObject);
        }
        if (t_found)
            TsInterfaceExecDeleteObjects(ctxt, t_objects, m_count);
        TsMemoryDeleteArray(t_objects);
    }

    TsVarref *m_variable = nullptr;
    TsExpression *m_path = nullptr; // the file, folder or URL
    bool m_url = false;
    bool m_this_stack = false; // "delete stack" with nothing after it
    TsChunk **m_targets = nullptr;
    uindex_t m_count = 0;
};

} // namespace

TsStatement *TsCommandsCreate(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementDelete:
        return new TsDelete;
    case kTsStatementGet:
        return new TsGet;
    case kTsStatementPut:
        return new TsPut;
    default:
        break;
    }
    if (TsStatement *t_command = TsScriptControlCommandsCreate(p_code))
        return t_command;
    if (TsStatement *t_command = TsMessageCommandsCreate(p_code))
        return t_command;
    if (TsStatement *t_command = TsStartStopCommandsCreate(p_code))
        return t_command;
    if (TsStatement *t_command = TsIdeCommandsCreate(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreateConvert(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreateTools(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreateImages(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreateMedia(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreateReplaceUndo(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreateData(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreatePrint(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreateObjects(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreateMove(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreateAccept(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreateUrl(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreateShowLock(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreateStackFiles(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreateDialog(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreateNavigation(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreateClipboard(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreateEditing(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreatePlace(p_code))
        return t_command;
    if (TsStatement *t_command = TsCommandsCreateInput(p_code))
        return t_command;
    return TsCommandsCreateFile(p_code);
}
