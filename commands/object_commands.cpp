// The clone command and the object state commands: enable, disable,
// hilite and unhilite (also spelled dehilite) of an object, and define and
// undefine, which older scripts use and which do nothing. Each resolves its
// object and calls one Interface operation.

#include "commands/commands.h"
#include "commands/command_parse.h"

#include "exec/not_supported.h"
#include "functions/chunk.h"
#include "interface/exec_interface_objects.h"
#include "objects/object.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/keywords.h"
#include "script/statement.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"

namespace
{
using TsCommandParse::Fail;
using TsCommandParse::SkipWord;

// Takes an optional "invisible" (or "inv", "hidden").
bool SkipInvisible(TsScriptPoint &sp)
{
    return SkipWord(sp, "invisible") || SkipWord(sp, "inv") || SkipWord(sp, "hidden");
}

// [SECTION] clone

class TsClone : public TsStatement
{
public:
    ~TsClone() override
    {
        delete m_object;
        delete m_name;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (SkipInvisible(sp))
            m_visible = false;
        m_object = new TsChunk(false);
        if (m_object == nullptr || m_object->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorCloneObject);
        if (SkipWord(sp, "as") && sp.parseexp(false, true, m_name) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorCloneName);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        if (!m_object->getobj(ctxt, t_object, t_part, true) || t_object == nullptr)
        {
            ctxt.LegacyThrow(kTsExecErrorCloneObject);
            return;
        }
        TsAutoStringRef t_name;
        if (!ctxt.EvalOptionalExprAsNullableStringRef(m_name, kTsExecErrorCloneName, t_name.Out()))
            return;
        TsInterfaceExecClone(ctxt, t_object, t_name, !m_visible);
    }

private:
    TsChunk *m_object = nullptr;
    TsExpression *m_name = nullptr; // after "as"; none keeps the copy's own name
    bool m_visible = true;
};

// [SECTION] enable, disable, hilite, unhilite

// Which change a TsChangeProp makes.
enum TsChangePropKind : uint8_t
{
    kTsChangePropEnable,
    kTsChangePropDisable,
    kTsChangePropHilite,
    kTsChangePropUnhilite,
};

// The most targets a target list holds: far more than any script names.
constexpr uindex_t kTsChangePropMaxTargets = 1024;

class TsChangeProp : public TsStatement
{
public:
    explicit TsChangeProp(TsChangePropKind p_kind) : m_kind(p_kind) {}
    ~TsChangeProp() override
    {
        for (uindex_t i = 0; i < m_count; i++)
            delete m_targets[i];
        TsMemoryDeleteArray(m_targets);
    }

    // Chunks joined by "and"; none, or one that does not parse, is an
    // error.
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        for (;;)
        {
            if (m_count >= kTsChangePropMaxTargets)
                return Fail(sp, kTsParseErrorChangePropTargets);
            TsChunk *t_chunk = new TsChunk(false);
            if (t_chunk == nullptr || !TsMemoryResizeArray(m_count + 1, m_targets, m_count))
            {
                delete t_chunk;
                return Fail(sp, kTsParseErrorChangePropTargets);
            }
            m_targets[m_count - 1] = t_chunk;
            if (t_chunk->parse(sp, false) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorChangePropTargets);
            if (!SkipWord(sp, "and"))
                return kParseStatusNormal;
        }
    }

    // Only the first target changes.
    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        if (!m_targets[0]->getobj(ctxt, t_object, t_part, true) || t_object == nullptr)
        {
            ctxt.LegacyThrow(kTsExecErrorChangePropObject);
            return;
        }
        if (m_targets[0]->hastextlevels())
        {
            // A menu item: a line of a button's text.
            if (t_object->gettype() != kTsObjectTypeButton)
            {
                ctxt.LegacyThrow(kTsExecErrorChangePropObject);
                return;
            }
            // The button's chunk rows change the item that starts the chunk.
            bool t_disable = m_kind == kTsChangePropEnable || m_kind == kTsChangePropDisable;
            bool t_on = m_kind == kTsChangePropDisable || m_kind == kTsChangePropHilite;
            TsExecValue t_value = {};
            t_value.type = kTsExecValueTypeBool;
            t_value.bool_value = t_on;
            m_targets[0]->setprop(ctxt, t_disable ? kTsPropertyDisabled : kTsPropertyHilite, kTsEmptyName, false,
                                  t_value);
            return;
        }
        switch (m_kind)
        {
        case kTsChangePropEnable: TsInterfaceExecEnableObject(ctxt, t_object); break;
        case kTsChangePropDisable: TsInterfaceExecDisableObject(ctxt, t_object); break;
        case kTsChangePropHilite: TsInterfaceExecHiliteObject(ctxt, t_object); break;
        case kTsChangePropUnhilite: TsInterfaceExecUnhiliteObject(ctxt, t_object); break;
        }
    }

private:
    TsChangePropKind m_kind;
    TsChunk **m_targets = nullptr;
    uindex_t m_count = 0;
};

// [SECTION] define, undefine

// Accepted for older scripts: a custom property name "of" an object, read
// and then ignored.
class TsCustomProp : public TsStatement
{
public:
    ~TsCustomProp() override { delete m_target; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        Char_class t_class;
        const LT *t_row = nullptr;
        if (sp.next(t_class) != kParseStatusNormal || t_class != kCharClassIdentifier ||
            sp.lookup(factor_table, t_row) == kParseStatusNormal)
            return Fail(sp, kTsParseErrorDefineName);
        if (!SkipWord(sp, "of"))
            SkipWord(sp, "on");
        m_target = new TsChunk(false);
        if (m_target == nullptr || m_target->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorDefineObject);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override { (void)ctxt; }

private:
    TsChunk *m_target = nullptr;
};

} // namespace

TsStatement *TsCommandsCreateObjectCommands(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementClone: return new TsClone;
    case kTsStatementEnable: return new TsChangeProp(kTsChangePropEnable);
    case kTsStatementDisable: return new TsChangeProp(kTsChangePropDisable);
    case kTsStatementHilite: return new TsChangeProp(kTsChangePropHilite);
    case kTsStatementUnhilite: return new TsChangeProp(kTsChangePropUnhilite);
    case kTsStatementDefine:
    case kTsStatementUndefine: return new TsCustomProp;
    default: return nullptr;
    }
}
