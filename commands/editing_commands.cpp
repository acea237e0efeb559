// select (objects, or nothing), group (controls, or the selection),
// ungroup (a group, or the selected one) and relayer (a control before or
// after another, to the front or back of its owner, or to a layer). The
// work is the Interface module's.

#include "commands/commands.h"
#include "commands/command_parse.h"

#include "functions/chunk.h"
#include "interface/exec_interface_editing.h"
#include "objects/object.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/statement.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"

namespace
{
using TsCommandParse::Fail;
using TsCommandParse::SkipWord;

// The most targets one command names: far more than any script does.
constexpr uindex_t kTsEditingMaxTargets = 1024;

// A list of chunks joined by "and".
class TsTargetList
{
public:
    ~TsTargetList() { clear(); }

    // Parses the chunks; false (with the list empty) when one does not.
    bool parse(TsScriptPoint &sp)
    {
        for (;;)
        {
            TsChunk *t_chunk = nullptr;
            if (m_count >= kTsEditingMaxTargets || (t_chunk = new TsChunk(false)) == nullptr ||
                !TsMemoryResizeArray(m_count + 1, m_targets, m_count))
            {
                delete t_chunk;
                clear();
                return false;
            }
            m_targets[m_count - 1] = t_chunk;
            if (t_chunk->parse(sp, false) != kParseStatusNormal)
            {
                clear();
                return false;
            }
            if (!SkipWord(sp, "and"))
                return true;
        }
    }
    // As parse, with errors not reported; the point goes back on failure.
    void tryparse(TsScriptPoint &sp)
    {
        TsScriptPoint t_start(sp);
        Tserrorlock++;
        if (!parse(sp))
            sp = t_start;
        Tserrorlock--;
    }
    // Every target resolved into [r_objects] (a new array the caller
    // frees); the first that names nothing raises [p_error].
    bool resolve(TsExecContext &ctxt, Exec_errors p_error, TsObjectPtr *&r_objects)
    {
        if (!TsMemoryNewArray(m_count, r_objects))
        {
            ctxt.LegacyThrow(kTsExecErrorFilterPiece);
            return false;
        }
        for (uindex_t i = 0; i < m_count; i++)
            if (!m_targets[i]->getobj(ctxt, r_objects[i].object, r_objects[i].part_id, true) ||
                r_objects[i].object == nullptr)
            {
                if (p_error != 0)
                    ctxt.LegacyThrow(p_error);
                else
                    ctxt.SetExecStat(ES_ERROR);
                TsMemoryDeleteArray(r_objects);
                r_objects = nullptr;
                return false;
            }
        return true;
    }
    void clear()
    {
        for (uindex_t i = 0; i < m_count; i++)
            delete m_targets[i];
        TsMemoryDeleteArray(m_targets);
        m_targets = nullptr;
        m_count = 0;
    }
    uindex_t count() const { return m_count; }
    TsChunk *at(uindex_t p_index) const { return m_targets[p_index]; }

private:
    TsChunk **m_targets = nullptr; // owned
    uindex_t m_count = 0;
};

// [SECTION] select

constexpr uint8_t kTsSelectAt = 3;
constexpr uint8_t kTsSelectAfter = 1;
constexpr uint8_t kTsSelectBefore = 4;

// "select" ["the"] ("empty" | ["text"] | ("before" | "after") ["text"])
// ["of"] targets.
class TsSelect : public TsStatement
{
public:
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        (void)SkipWord(sp, "the"); // an optional word
        if (SkipWord(sp, "text"))
            m_text = true;
        else
        {
            Char_class t_class;
            if (sp.next(t_class) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorSelectWord);
            if (t_class != kCharClassQuote && sp.token_is_cstring("empty"))
                return kParseStatusNormal;
            if (t_class != kCharClassQuote && (sp.token_is_cstring("before") || sp.token_is_cstring("after")))
            {
                m_preposition = sp.token_is_cstring("before") ? kTsSelectBefore : kTsSelectAfter;
                if (SkipWord(sp, "text"))
                    m_text = true;
            }
            else
                sp.backup();
        }
        (void)SkipWord(sp, "of"); // an optional word
        if (!m_targets.parse(sp))
            return Fail(sp, kTsParseErrorSelectTargets);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        if (m_targets.count() == 0)
        {
            TsInterfaceExecSelectEmpty(ctxt);
            return;
        }
        bool t_text = m_text || m_preposition != kTsSelectAt || m_targets.at(0)->hastextlevels();
        if (!t_text || m_targets.count() >= 2)
        {
            TsObjectPtr *t_objects = nullptr;
            if (!m_targets.resolve(ctxt, kTsExecErrorSelectObject, t_objects))
                return;
            TsInterfaceExecSelectObjects(ctxt, t_objects, m_targets.count());
            TsMemoryDeleteArray(t_objects);
            return;
        }
        TsObjectPtr t_object = {nullptr, 0};
        if (!m_targets.at(0)->getobj(ctxt, t_object.object, t_object.part_id, true) || t_object.object == nullptr)
        {
            ctxt.LegacyThrow(kTsExecErrorSelectObject);
            return;
        }
        uint32_t t_type = t_object.object->gettype();
        if (t_type != kTsObjectTypeField && t_type != kTsObjectTypeButton)
        {
            ctxt.LegacyThrow(kTsExecErrorSelectKind);
            return;
        }
        if (t_type == kTsObjectTypeField)
        {
            selectfieldtext(ctxt, t_object.object);
            return;
        }
        selectbuttontext(ctxt, t_object.object);
    }

private:
    // The chunk of the field's text (all of it without text levels), or the
    // place before or after it.
    void selectfieldtext(TsExecContext &ctxt, TsObject *p_field)
    {
        TsStringRef t_text = nullptr;
        if (!TsInterfaceEvalFieldSelectableText(ctxt, p_field, t_text))
            return;
        TsMarkedText t_mark = {t_text, 0, TsStringGetLength(t_text), 0};
        bool t_ok = !m_targets.at(0)->hastextlevels() || m_targets.at(0)->mark(ctxt, t_mark);
        if (t_ok)
        {
            uindex_t t_start = t_mark.start, t_finish = t_mark.finish;
            if (m_preposition == kTsSelectBefore)
                t_finish = t_start;
            else if (m_preposition == kTsSelectAfter)
                t_start = t_finish;
            TsInterfaceExecSelectTextOfField(ctxt, p_field, t_start, t_finish);
        }
        if (t_mark.changed != 0 && t_mark.text != t_text)
            TsValueRelease(t_mark.text);
        TsValueRelease(t_text);
    }

    // All of the button's text without text levels; else the menu line of
    // the chunk's start in its menu text.
    void selectbuttontext(TsExecContext &ctxt, TsObject *p_button)
    {
        if (!m_targets.at(0)->hastextlevels())
        {
            TsInterfaceExecSelectTextOfButton(ctxt, p_button, true, 0);
            return;
        }
        TsStringRef t_text = TsInterfaceEvalButtonSelectableText(p_button);
        TsMarkedText t_mark = {t_text, 0, TsStringGetLength(t_text), 0};
        if (m_targets.at(0)->mark(ctxt, t_mark))
            TsInterfaceExecSelectTextOfButton(ctxt, p_button, false, t_mark.start);
        if (t_mark.changed != 0 && t_mark.text != t_text)
            TsValueRelease(t_mark.text);
        TsValueRelease(t_text);
    }

    TsTargetList m_targets;
    uint8_t m_preposition = kTsSelectAt;
    bool m_text = false;
};

// [SECTION] group and ungroup

// "group" [targets]: the selection without targets.
class TsMakeGroup : public TsStatement
{
public:
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        m_targets.tryparse(sp);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        if (m_targets.count() == 0)
        {
            TsInterfaceExecGroupSelection(ctxt);
            return;
        }
        TsObjectPtr *t_objects = nullptr;
        if (!m_targets.resolve(ctxt, 0, t_objects))
            return;
        bool t_controls = true;
        for (uindex_t i = 0; i < m_targets.count() && t_controls; i++)
            t_controls = t_objects[i].object->gettype() >= kTsObjectTypeGroup &&
                         t_objects[i].object->gettype() <= kTsObjectTypeField;
        if (t_controls)
            TsInterfaceExecGroupControls(ctxt, t_objects, m_targets.count());
        else
            ctxt.SetExecStat(ES_ERROR);
        TsMemoryDeleteArray(t_objects);
    }

private:
    TsTargetList m_targets;
};

// "ungroup" [group]: the selected group without one.
class TsUngroup : public TsStatement
{
public:
    ~TsUngroup() override { delete m_group; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        TsScriptPoint t_start(sp);
        m_group = new TsChunk(false);
        Tserrorlock++;
        if (m_group == nullptr || m_group->parse(sp, false) != kParseStatusNormal)
        {
            delete m_group;
            m_group = nullptr;
            sp = t_start;
        }
        Tserrorlock--;
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        if (m_group == nullptr)
        {
            TsInterfaceExecUngroupSelection(ctxt);
            return;
        }
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        if (!m_group->getobj(ctxt, t_object, t_part, true) || t_object == nullptr)
        {
            ctxt.LegacyThrow(kTsExecErrorUngroupObject);
            return;
        }
        TsInterfaceExecUngroupObject(ctxt, t_object);
    }

private:
    TsChunk *m_group = nullptr;
};

// [SECTION] relayer

// "relayer" control [("before" | "after" | "to" ("front" | "back") "of")
// ("layer" number | "owner" | control)].
class TsRelayer : public TsStatement
{
public:
    ~TsRelayer() override
    {
        delete m_target;
        delete m_control;
        delete m_layer;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        m_target = new TsChunk(false);
        if (m_target == nullptr || m_target->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorRelayerTarget);
        if (SkipWord(sp, "to"))
        {
            if (SkipWord(sp, "front"))
                m_relation = kTsRelayerRelationFront;
            else if (SkipWord(sp, "back"))
                m_relation = kTsRelayerRelationBack;
            else
                return Fail(sp, kTsParseErrorRelayerFrontBack);
            if (!SkipWord(sp, "of"))
                return Fail(sp, kTsParseErrorRelayerOperand);
        }
        else if (SkipWord(sp, "before"))
            m_relation = kTsRelayerRelationBefore;
        else if (SkipWord(sp, "after"))
            m_relation = kTsRelayerRelationAfter;
        else
            return kParseStatusNormal;
        if (SkipWord(sp, "layer"))
        {
            m_form = kFormLayer;
            if (sp.parseexp(false, true, m_layer) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorRelayerOperand);
            return kParseStatusNormal;
        }
        if (SkipWord(sp, "owner"))
        {
            m_form = kFormOwner;
            return kParseStatusNormal;
        }
        m_form = kFormControl;
        m_control = new TsChunk(false);
        if (m_control == nullptr || m_control->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorRelayerOperand);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsObjectPtr t_target = {nullptr, 0};
        if (!m_target->getobj(ctxt, t_target.object, t_target.part_id, true) || t_target.object == nullptr)
        {
            ctxt.LegacyThrow(kTsExecErrorRelayerTarget);
            return;
        }
        switch (m_form)
        {
        case kFormOwner:
            TsInterfaceExecRelayerRelativeToOwner(ctxt, m_relation, t_target);
            break;
        case kFormControl:
        {
            TsObjectPtr t_control = {nullptr, 0};
            if (!m_control->getobj(ctxt, t_control.object, t_control.part_id, true) || t_control.object == nullptr)
            {
                ctxt.LegacyThrow(kTsExecErrorRelayerNoLayer);
                return;
            }
            TsInterfaceExecRelayerRelativeToControl(ctxt, m_relation, t_target, t_control);
            break;
        }
        case kFormLayer:
        {
            uint32_t t_layer = 0;
            if (!ctxt.EvalExprAsUInt(m_layer, kTsExecErrorRelayerLayer, t_layer))
                return;
            TsInterfaceExecRelayer(ctxt, m_relation, t_target, t_layer);
            break;
        }
        default:
            break;
        }
    }

private:
    enum Form : uint8_t
    {
        kFormNone,
        kFormLayer,
        kFormControl,
        kFormOwner,
    };

    TsChunk *m_target = nullptr;
    TsChunk *m_control = nullptr;    // the control of the control form
    TsExpression *m_layer = nullptr; // the number of the layer form
    int m_relation = 0;
    Form m_form = kFormNone;
};

} // namespace

TsStatement *TsCommandsCreateEditing(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementSelect:
        return new TsSelect;
    case kTsStatementGroup:
        return new TsMakeGroup;
    case kTsStatementUngroup:
        return new TsUngroup;
    case kTsStatementRelayer:
        return new TsRelayer;
    default:
        return nullptr;
    }
}
