// place: a background group put on a card, "place" group {preposition}
// card, such as "place group 1 onto card 3".

#include "commands/command_parse.h"
#include "commands/commands.h"

#include "functions/chunk.h"
#include "interface/exec_interface_objects.h"
#include "objects/object.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/keywords.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"

using TsCommandParse::Fail;

namespace
{
// Puts a background group on a card in two stages: parse reads two object chunks and keeps them,
// then exec_ctxt resolves each to a live object, checks its type and hands both to the interface
// call. exec_ctxt uses both chunks without a null check, so it relies on a parse that returned
// normal.
class TsPlace : public TsStatement
{
public:
    ~TsPlace() override
    {
        delete m_group;
        delete m_card;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        m_group = new TsChunk(false);
        if (m_group == nullptr || m_group->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorPlaceGroup);
        // Takes prepositions of whatever kind, several in a row or none, so the wording between
        // the two chunks does not change what is executed.
        while (sp.skip_token(factor_table, kTokenTypePreposition) == kParseStatusNormal)
        {
        }
        m_card = new TsChunk(false);
        if (m_card == nullptr || m_card->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorPlaceCard);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsObject *t_group = nullptr;
        if (!resolve(ctxt, m_group, kTsExecErrorPlaceNoGroup, t_group))
            return;
        // The group is resolved and type-checked before the card is looked at, so when both
        // operands are wrong the group's error is the one thrown.
        if (t_group->gettype() != kTsObjectTypeGroup)
        {
            ctxt.LegacyThrow(kTsExecErrorPlaceNotGroup);
            return;
        }
        TsObject *t_card = nullptr;
        if (!resolve(ctxt, m_card, kTsExecErrorPlaceNoCard, t_card))
            return;
        if (t_card->gettype() != kTsObjectTypeCard)
        {
            ctxt.LegacyThrow(kTsExecErrorPlaceNotCard);
            return;
        }
        TsInterfaceExecPlaceGroupOnCard(ctxt, t_group, t_card);
    }

private:
    // The object [p_chunk] names; [p_error] when it names none.
    static bool resolve(TsExecContext &ctxt, TsChunk *p_chunk, Exec_errors p_error, TsObject *&r_object)
    {
        r_object = nullptr;
        uint32_t t_part = 0;
        // A failed lookup and one that yields null end the same way. The error is thrown here, so
        // callers just return on false.
        if (!p_chunk->getobj(ctxt, r_object, t_part, true) || r_object == nullptr)
        {
            ctxt.LegacyThrow(p_error);
            return false;
        }
        return true;
    }

    TsChunk *m_group = nullptr;
    TsChunk *m_card = nullptr;
};
} // namespace

TsStatement *TsCommandsCreatePlace(uint16_t p_code)
{
    return p_code == kTsStatementPlace ? new TsPlace : nullptr;
}
