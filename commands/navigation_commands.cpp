// go (a card by ordinal, number, name or id, marked cards, back, forth,
// start, finish, recent, home and help, a stack by name, id or held in a
// string, a background's cards, a substack, "as" a window mode, "in" a
// window), push card and pop card, and the stack window commands toplevel,
// modeless, palette, modal, sheet and drawer.

#include "commands/command_parse.h"
#include "commands/commands.h"

#include "functions/chunk.h"
#include "interface/exec_interface_navigation.h"
#include "interface/exec_interface_resolvers.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/expression.h"
#include "script/globals.h"
#include "script/keyword_codes.h"
#include "script/keywords.h"
#include "script/statement.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"
#include "script/variable.h"

using TsCommandParse::Fail;
using TsCommandParse::SkipWord;

namespace
{

// [SECTION] Go

// One reference of the go statement: how the object is named, its type and
// the operand, and (for a stack) the substack reference that follows.
struct TsCRef
{
    uint16_t kind = 0;               // an ordinal, kChunkTermId, kChunkTermExpression or a go word
    uint16_t type = 0;               // kChunkTermStack, kChunkTermBackground or kChunkTermCard
    TsExpression *expression = nullptr; // owned
    TsCRef *next = nullptr;          // owned: the substack of a stack reference

    // Being noexcept, it makes a new expression yield null when there is no memory, without
    // running the constructor. The null checks after each new TsCRef depend on this.
    static void *operator new(size_t p_size) noexcept
    {
        void *t_block = nullptr;
        return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
    }
    // Must stay paired with the operator above, since the block comes from TsMemoryNew.
    static void operator delete(void *p_block) noexcept { TsMemoryDelete(p_block); }
    ~TsCRef()
    {
        // Deleting the first reference frees the whole chain through next, so a linked reference
        // must not be deleted on its own.
        delete expression;
        delete next;
    }
};

// Relies on the ordinal codes lying side by side, from the one just below kChunkTermRecent up to
// kChunkTermAny. A new code placed inside that range would count as an ordinal.
bool IsOrdinal(uint16_t p_code)
{
    return p_code >= kChunkTermRecent - 1 && p_code <= kChunkTermAny;
}

// The window mode a word after "as" names, or 0.
uint32_t ModeOfWord(TsScriptPoint &sp)
{
    // The caller takes 0 as no match, so every mode listed here needs a code other than 0.
    static const struct
    {
        const char *word;
        uint32_t mode;
    } s_modes[] = {{"toplevel", kTsStackModeTopLevel}, {"modeless", kTsStackModeModeless},
                   {"palette", kTsStackModePalette},   {"modal", kTsStackModeModal},
                   {"sheet", kTsStackModeSheet},       {"pulldown", kTsStackModePulldown},
                   {"popup", kTsStackModePopup},       {"option", kTsStackModeOption},
                   {"drawer", kTsStackModeDrawer}};
    for (const auto &t_mode : s_modes)
        if (sp.token_is_cstring(t_mode.word))
            return t_mode.mode;
    return 0;
}

// Parsing sorts the words into at most one card, one background and a chain of stacks. Execution
// resolves the stack first, narrows it by the background, finds the card in it, and then picks one
// interface call by the kind of go and the window options.
class TsGo : public TsStatement
{
public:
    ~TsGo() override
    {
        delete m_background;
        delete m_stack;
        delete m_card;
        delete m_window;
        delete m_count;
    }

    // Reads one token at a time and keeps its state in four locals. For go to card 2 of stack "x",
    // "to" is skipped, "card" reads 2 as its operand and ends the need for a target, "of" renews
    // that need, and "stack" reads "x" and ends it again.
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (SkipWord(sp, "invisible") || SkipWord(sp, "inv") || SkipWord(sp, "hidden"))
            m_visible = false;
        // True at the start and after "of", when a reference must follow; false once one has been
        // read. It decides whether an unknown token is an error or belongs to what comes after the
        // statement.
        bool t_need_target = true;
        bool t_read_something = false;
        // An ordinal waits here until a type word uses it, as "next" does in "go next card".
        uint16_t t_ordinal = 0;
        // The type of the reference before, which parsetype uses to check the order; 0 means there
        // was none.
        uint16_t t_last_type = 0;
        for (;;)
        {
            Char_class t_class;
            Parse_status t_status = sp.next(t_class);
            // The end of the statement leaves the loop, and finish then judges whether enough was
            // read.
            if (t_status != kParseStatusNormal)
                break;
            const LT *t_row = nullptr;
            // Quoted text is kept away from the keyword tables, so a stack literally named "home"
            // is not taken for the word home.
            if (t_class != kCharClassQuote && sp.lookup(go_table, t_row) == kParseStatusNormal)
            {
                TsCRef *t_ref = new TsCRef;
                if (t_ref == nullptr)
                    return kParseStatusError;
                t_ref->kind = t_row->code;
                switch (t_row->code)
                {
                case kTsGoWordStart:
                case kTsGoWordFinish:
                    // An earlier reference may be held here, and the statement owns it, so it is
                    // freed before being replaced.
                    delete m_card;
                    m_card = t_ref;
                    SkipWord(sp, "card");
                    return kParseStatusNormal;
                case kTsGoWordBack:
                case kTsGoWordForward:
                {
                    delete m_card;
                    m_card = t_ref;
                    // A count that does not parse is no count.
                    TsScriptPoint t_saved(sp);
                    // The lock is raised just around the trial parse, because finding no count is
                    // not an error. It must be lowered again on both outcomes.
                    Tserrorlock++;
                    Parse_status t_count = sp.parseexp(false, true, m_count);
                    Tserrorlock--;
                    if (t_count != kParseStatusNormal)
                    {
                        // Drops what the trial left and puts the script point back, so the tokens
                        // stay for whatever follows. A null m_count later means one card.
                        delete m_count;
                        m_count = nullptr;
                        sp = t_saved;
                    }
                    return kParseStatusNormal;
                }
                case kTsGoWordHome:
                case kTsGoWordHelp:
                    // Home and help fill the stack and not the card, and they end the statement.
                    delete m_stack;
                    m_stack = t_ref;
                    return kParseStatusNormal;
                default:
                    // "recent" is also an ordinal of the expression table.
                    delete t_ref;
                    // The continue below resumes the token loop, so "recent" is then handled like
                    // any other ordinal waiting for a type word.
                    t_ordinal = kChunkTermRecent;
                    continue;
                }
            }
            // Quoted text and words missing from the table end up the same way, with a null row,
            // and are treated as the start of an expression.
            if (t_class == kCharClassQuote || sp.lookup(factor_table, t_row) != kParseStatusNormal)
                t_row = nullptr;
            if (t_row == nullptr)
            {
                // A literal, a variable or a number.
                if (!t_need_target)
                {
                    // The target is complete, so this token is not part of the statement and goes
                    // back.
                    sp.backup();
                    break;
                }
                // A bare expression can only be the first reference. After "of" a type word is
                // needed: go card 1 of "x" fails here, while go card 1 of stack "x" is read.
                if (t_read_something)
                    return Fail(sp, kTsParseErrorGoWord);
                sp.backup();
                TsCRef *t_ref = new TsCRef;
                if (t_ref == nullptr)
                    return kParseStatusError;
                // Recorded as a stack, but findstack also tries the text as a card when the
                // statement runs.
                t_ref->kind = kChunkTermExpression;
                t_ref->type = kChunkTermStack;
                t_ref->next = m_stack;
                // Linked before its expression is parsed, so the destructor frees it if the parse
                // fails.
                m_stack = t_ref;
                if (sp.parseexp(false, true, t_ref->expression) != kParseStatusNormal)
                    return Fail(sp, kTsParseErrorGoExpression);
                t_read_something = true;
                t_need_target = false;
                continue;
            }
            switch (t_row->type)
            {
            // Filler words that change none of the parse state.
            case kTokenTypeThe:
            case kTokenTypeTo:
                continue;
            case kTokenTypeChunk:
                // Only remembered for now; a second ordinal would replace the first.
                if (IsOrdinal(t_row->code))
                {
                    t_ordinal = t_row->code;
                    continue;
                }
                if (parsetype(sp, t_row->code, t_ordinal, t_last_type) != kParseStatusNormal)
                    return kParseStatusError;
                // The ordinal is used up. If it stayed, the stack in go next card of stack "x"
                // would take "next" as its kind and not read "x".
                t_ordinal = 0;
                t_read_something = true;
                t_need_target = false;
                continue;
            // A further reference has to follow, so a statement that ends right after "of" fails
            // in finish unless an ordinal is waiting.
            case kTokenTypeOf:
                t_need_target = true;
                continue;
            case kTokenTypeClass:
                if (t_row->code != kChunkTermMarked)
                    return Fail(sp, kTsParseErrorGoWord);
                m_marked = true;
                continue;
            // An option may come only after a complete target. Of the prepositions only "as"
            // belongs to go; any other is put back and ends the statement.
            case kTokenTypePreposition:
                if (t_need_target)
                    return Fail(sp, kTsParseErrorGoPreposition);
                if (t_row->code == kPrepositionTypeAs)
                    return parseas(sp);
                sp.backup();
                return kParseStatusNormal;
            case kTokenTypeIn:
                // "go next in window ...": the remembered ordinal is the card.
                if (t_need_target && t_ordinal != 0 && !setordinalcard(t_ordinal))
                    return kParseStatusError;
                // If no target and no ordinal were read, the parse still succeeds here and
                // exec_ctxt raises kTsExecErrorGoNoTarget.
                return parsein(sp);
            default:
                if (t_need_target && !t_read_something)
                {
                    // The words begin an expression that names a card.
                    sp.backup();
                    TsCRef *t_ref = new TsCRef;
                    if (t_ref == nullptr)
                        return kParseStatusError;
                    t_ref->kind = kChunkTermExpression;
                    t_ref->type = kChunkTermCard;
                    // The expression is stored as a card reference, unlike the bare literal or
                    // variable above, which is stored as a stack.
                    delete m_card;
                    m_card = t_ref;
                    if (sp.parseexp(false, true, t_ref->expression) != kParseStatusNormal)
                        return Fail(sp, kTsParseErrorGoExpression);
                    return kParseStatusNormal;
                }
                if (!t_need_target)
                {
                    // With a complete target, a word of some other type is left for the code that
                    // follows.
                    sp.backup();
                    return kParseStatusNormal;
                }
                return Fail(sp, kTsParseErrorGoWord);
            }
        }
        return finish(sp, t_need_target, t_ordinal);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        // Emptied first, because ResultIsEmpty is used further on to tell whether a deeper step
        // has already explained a failure.
        ctxt.SetTheResultToEmpty();
        // The default stack serves when no stack is named, and is also where the searches by name
        // and id start.
        TsStack *t_stack = AsStack(Tsdefaultstackptr);
        // May be filled early by findstack, when the text names a card and not a stack.
        TsCard *t_card = nullptr;
        bool t_home = false;
        bool t_relative = false;
        double t_amount = 1.0;
        if (m_stack == nullptr)
        {
            if (m_card == nullptr && m_background == nullptr)
            {
                // Reached when the parse produced options but no reference at all.
                ctxt.LegacyThrow(kTsExecErrorGoNoTarget);
                return;
            }
        }
        else
        {
            switch (m_stack->kind)
            {
            case kTsGoWordHome:
                // The hook that finds the home stack may be unset, in which case there is no stack
                // and the card lookup below is skipped.
                t_stack = AsStack(TsStackDispatcher.gethome != nullptr ? TsStackDispatcher.gethome() : nullptr);
                t_home = true;
                break;
            case kTsGoWordHelp:
            {
                TsAutoNameRef t_help;
                // The stack called "help" is looked for from the default stack; without a default
                // stack or without the name there is no result.
                t_stack = t_stack != nullptr && TsNameCreateWithCString("help", t_help.Out())
                              ? t_stack->findstackname(t_help.Get())
                              : nullptr;
                break;
            }
            // The default stack taken above is already the right one.
            case kChunkTermThis:
                break;
            case kChunkTermId:
            {
                uint32_t t_id = 0;
                if (!ctxt.EvalExprAsUInt(m_stack->expression, kTsExecErrorGoStack, t_id))
                    return;
                t_stack = t_stack != nullptr ? t_stack->findstackid(t_id) : nullptr;
                break;
            }
            case kChunkTermExpression:
            {
                TsAutoStringRef t_text;
                if (!ctxt.EvalExprAsStringRef(m_stack->expression, kTsExecErrorGoStack, t_text.Out()))
                    return;
                // The kind passed here is kChunkTermExpression, which lets findstack go on to
                // names and cards after the test for a binary stack.
                t_stack = findstack(ctxt, t_text.Get(), m_stack->kind, t_card);
                break;
            }
            // Other ordinals have no meaning for a stack, so the statement ends with an error
            // status.
            default:
                ctxt.SetExecStat(ES_ERROR);
                return;
            }
            // The stack written last heads the chain. In go stack "a" of stack "b", m_stack is "b"
            // and its next is "a", so "b" is found first and "a" is searched for among its
            // substacks.
            if (t_stack != nullptr && m_stack->next != nullptr)
            {
                TsCRef *t_sub = m_stack->next;
                if (t_sub->kind == kChunkTermExpression)
                {
                    TsAutoNameRef t_name;
                    if (!ctxt.EvalExprAsNameRef(t_sub->expression, kTsExecErrorChunkStack, t_name.Out()))
                        return;
                    t_stack = t_stack->findsubstackname(t_name.Get());
                }
                else if (t_sub->kind == kChunkTermId)
                {
                    uint32_t t_id = 0;
                    if (!ctxt.EvalExprAsUInt(t_sub->expression, kTsExecErrorChunkStack, t_id))
                        return;
                    t_stack = t_stack->findsubstackid(t_id);
                }
                else
                {
                    // A substack can be given by name or by id; ordinals are refused.
                    ctxt.LegacyThrow(kTsExecErrorChunkStack);
                    return;
                }
                // A card that came with the main stack does not belong to the substack, so it is
                // dropped and looked up again below.
                t_card = nullptr;
            }
        }
        if (t_stack != nullptr)
        {
            // Setting the background changes the state of the stack itself to narrow the card
            // search. Each path that leaves after this point has to clear it again.
            if (m_background != nullptr)
            {
                TsGroup *t_group = nullptr;
                // An ordinal needs no operand, so an empty string stands in its place.
                if (IsOrdinal(m_background->kind))
                    t_group = t_stack->getbackground(m_background->kind, kTsEmptyString, kChunkTermGroup);
                else
                {
                    TsAutoStringRef t_text;
                    if (!ctxt.EvalExprAsStringRef(m_background->expression, kTsExecErrorGoBackground, t_text.Out()))
                        return;
                    t_group = t_stack->getbackground(m_background->kind, t_text.Get(), kChunkTermGroup);
                }
                if (t_group != nullptr)
                    t_stack->setbackground(t_group);
            }
            if (m_card == nullptr)
            {
                // Without a card reference the go leads to the stack's current card, unless
                // findstack has already supplied one.
                if (t_card == nullptr)
                    t_card = t_stack->getchild(kChunkTermThis, kTsEmptyString, kChunkTermCard);
            }
            else
            {
                switch (m_card->kind)
                {
                case kTsGoWordStart:
                case kTsGoWordFinish:
                    // Start, finish, back and forth do not search this stack for a card, so the
                    // background is cleared at once and the move is left to the interface calls at
                    // the end.
                    t_stack->clearbackground();
                    t_relative = true;
                    break;
                case kTsGoWordBack:
                case kTsGoWordForward:
                    t_stack->clearbackground();
                    // Evaluated after the background is cleared, so an early return leaves nothing
                    // set on the stack. Without a count the amount stays 1.
                    if (m_count != nullptr && !ctxt.EvalExprAsDouble(m_count, kTsExecErrorGoCard, t_amount))
                        return;
                    t_relative = true;
                    break;
                case kChunkTermRecent:
                    t_relative = true;
                    break;
                case kChunkTermId:
                case kChunkTermExpression:
                {
                    TsAutoStringRef t_text;
                    if (!ctxt.EvalExprAsStringRef(m_card->expression, kTsExecErrorGoCard, t_text.Out()))
                    {
                        // The shared clearing further down is skipped by this return, so the
                        // background is cleared here. The mark has not been set yet.
                        t_stack->clearbackground();
                        return;
                    }
                    // Set only after the operand has been evaluated, so a failing expression
                    // cannot leave the mark on the stack.
                    if (m_marked)
                        t_stack->setmark();
                    t_card = t_stack->getchild(m_card->kind, t_text.Get(), m_card->type);
                    if (t_card == nullptr)
                    {
                        // The text may hold a whole stack instead of naming a card. Passing
                        // kChunkTermStack limits findstack to that case, so it does no search by
                        // name and t_other stays null.
                        TsCard *t_other = nullptr;
                        TsStack *t_found = findstack(ctxt, t_text.Get(), kChunkTermStack, t_other);
                        if (t_found == nullptr)
                        {
                            // This path returns early as well, so both search limits are removed
                            // here.
                            t_stack->clearbackground();
                            t_stack->clearmark();
                            // A text already in the result, such as the one findstack sets when a
                            // stack cannot be built, is kept because it says more.
                            if (ResultIsEmpty())
                                ctxt.SetTheResultToStaticCString("No such a card");
                            return;
                        }
                        // A stack built from the text is entered at its current card.
                        t_card = t_found->getcurcard();
                    }
                    break;
                }
                // The ordinals, such as "next", need no operand. The mark has to be set before the
                // lookup so that the ordinal is applied among the marked cards.
                default:
                    if (m_marked)
                        t_stack->setmark();
                    t_card = t_stack->getchild(m_card->kind, kTsEmptyString, m_card->type);
                    break;
                }
            }
            // Both limits served the lookup only; left in place, they would narrow later searches
            // in the same stack.
            t_stack->clearbackground();
            t_stack->clearmark();
        }
        TsAutoStringRef t_window;
        // Skipped for "in this window", where the parser stored a flag and no expression. The text
        // stays null when no window was named, and the choice of call below depends on that.
        if (!m_this_window &&
            !ctxt.EvalOptionalExprAsNullableStringRef(m_window, kTsExecErrorGoWindow, t_window.Out()))
            return;
        // Home is tested first, so it goes through its own call whatever window options were
        // given.
        if (t_home)
            TsInterfaceExecGoHome(ctxt, t_card);
        else if (t_relative)
        {
            // m_card cannot be null here, since t_relative is set only inside the switch on its
            // kind.
            switch (m_card->kind)
            {
            case kTsGoWordStart: TsInterfaceExecGoCardEnd(ctxt, true); break;
            case kTsGoWordFinish: TsInterfaceExecGoCardEnd(ctxt, false); break;
            case kTsGoWordBack: TsInterfaceExecGoCardRelative(ctxt, false, t_amount); break;
            case kTsGoWordForward: TsInterfaceExecGoCardRelative(ctxt, true, t_amount); break;
            // The one remaining kind that sets t_relative is kChunkTermRecent.
            default: TsInterfaceExecGoRecentCard(ctxt); break;
            }
        }
        else if (t_window.Get() == nullptr)
            TsInterfaceExecGoCardAsMode(ctxt, t_card, m_mode, m_visible, m_this_window);
        else
            TsInterfaceExecGoCardInWindow(ctxt, t_card, t_window.Get(), m_visible, m_this_window);
    }

private:
    static TsStack *AsStack(TsObject *p_object)
    {
        // The type is checked before the cast, so null or an object of another type becomes null
        // and the callers need a single test.
        return p_object != nullptr && p_object->gettype() == kTsObjectTypeStack ? static_cast<TsStack *>(p_object)
                                                                                 : nullptr;
    }

    static bool ResultIsEmpty()
    {
        // An unset result, a cleared one and an empty value all count as empty.
        return Tsresult == nullptr || Tsresult->isclear() || TsValueIsEmpty(Tsresult->getvalueref());
    }

    // The stack [p_text] names or holds (a card it names gives its stack,
    // and the card in [r_card]); null when none.
    static TsStack *findstack(TsExecContext &ctxt, TsStringRef p_text, uint16_t p_kind, TsCard *&r_card)
    {
        // Tried before any name, since text that holds a stack is data and would be useless in the
        // searches below.
        if (TsInterfaceIsBinaryStack(p_text))
        {
            bool t_failed = false;
            TsObject *t_stack = TsInterfaceTryToEvalBinaryStack(ctxt, p_text, t_failed);
            // A more exact reason that the evaluation may have put in the result is not
            // overwritten.
            if (t_stack == nullptr && ResultIsEmpty())
                ctxt.SetTheResultToStaticCString("can't build stack from string");
            return AsStack(t_stack);
        }
        // The caller asking with this kind has already searched for a card and wants only the
        // binary case, so the search by name is left out.
        if (p_kind == kChunkTermStack)
            return nullptr;
        TsStack *t_default = AsStack(Tsdefaultstackptr);
        if (t_default != nullptr)
            if (TsStack *t_stack = t_default->findstackname_string(p_text))
                return t_stack;
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        // The text is resolved on a copy of the context and with errors locked, because a text
        // that names nothing is an ordinary outcome here and must not stop the script.
        TsExecContext t_quiet(ctxt);
        Tserrorlock++;
        bool t_resolved = TsChunk::resolvetext(t_quiet, p_text, t_object, t_part);
        Tserrorlock--;
        if (t_resolved && t_object != nullptr)
        {
            if (t_object->gettype() == kTsObjectTypeCard)
            {
                // Handing back the card as well lets exec_ctxt go to it directly and not to the
                // stack's current card.
                r_card = static_cast<TsCard *>(t_object);
                return AsStack(t_object->getstack());
            }
            if (t_object->gettype() == kTsObjectTypeStack)
                return static_cast<TsStack *>(t_object);
            // The text names an object that cannot be gone to, such as a field or a button.
            return nullptr;
        }
        if (ResultIsEmpty())
            ctxt.SetTheResultToStaticCString("no such card");
        return nullptr;
    }

    // A type word [p_type] was read, after the ordinal [p_ordinal] (0 for
    // none): its reference with its operand.
    Parse_status parsetype(TsScriptPoint &sp, uint16_t p_type, uint16_t p_ordinal, uint16_t &x_last_type)
    {
        // The type code may not rise from one reference to the next. An equal code is let through,
        // so two stack references in a row can name a substack and its stack.
        if (x_last_type != 0 && p_type > x_last_type && p_type <= kChunkTermCard)
            return Fail(sp, kTsParseErrorGoOrder);
        TsCRef *t_ref = new TsCRef;
        if (t_ref == nullptr)
            return kParseStatusError;
        t_ref->type = p_type;
        if (p_type >= kChunkTermField || p_type == kChunkTermUrl)
        {
            // A field, a text chunk or a URL: the whole chunk names the card.
            sp.backup();
            // The type word has just been put back because it is the first word of the expression
            // to be parsed.
            t_ref->kind = kChunkTermExpression;
            t_ref->type = kChunkTermCard;
            delete m_card;
            m_card = t_ref;
            if (sp.parseexp(false, true, t_ref->expression) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorGoExpression);
            // Counts as a card for the order check on whatever reference comes next.
            x_last_type = kChunkTermCard;
            return kParseStatusNormal;
        }
        // An ordinal takes the place of the operand, so nothing more is read: in "go next card"
        // the kind is the code for "next" and the expression stays null.
        if (p_ordinal != 0)
            t_ref->kind = p_ordinal;
        else
        {
            t_ref->kind = kChunkTermExpression;
            Char_class t_class;
            const LT *t_row = nullptr;
            // Looks one token ahead. A property word, as in "card id 5", switches the lookup to
            // ids and is used up; any other token goes back to begin the operand.
            if (sp.next(t_class) == kParseStatusNormal)
            {
                if (t_class != kCharClassQuote && sp.lookup(factor_table, t_row) == kParseStatusNormal &&
                    t_row->type == kTokenTypeProperty)
                    t_ref->kind = kChunkTermId;
                else
                    sp.backup();
            }
            if (sp.parseexp(true, false, t_ref->expression) != kParseStatusNormal)
            {
                // The reference is not linked to the statement yet, so it has to be freed by hand;
                // the same holds for the refused types below.
                delete t_ref;
                return Fail(sp, kTsParseErrorGoExpression);
            }
        }
        switch (p_type)
        {
        case kChunkTermCard:
            delete m_card;
            m_card = t_ref;
            break;
        case kChunkTermBackground:
            delete m_background;
            m_background = t_ref;
            break;
        case kChunkTermStack:
            // Put in front of the stack read before, which becomes its substack. The "of" order of
            // the script is thereby turned round for exec_ctxt.
            t_ref->next = m_stack;
            m_stack = t_ref;
            break;
        default:
            delete t_ref;
            return Fail(sp, kTsParseErrorGoObject);
        }
        x_last_type = p_type;
        return kParseStatusNormal;
    }

    // A remembered ordinal with no type word: that card.
    bool setordinalcard(uint16_t p_ordinal)
    {
        // Lets "go next" work without the word "card". The reference is the same as the one
        // parsetype makes for "go next card".
        TsCRef *t_ref = new TsCRef;
        if (t_ref == nullptr)
            return false;
        t_ref->kind = p_ordinal;
        t_ref->type = kChunkTermCard;
        delete m_card;
        m_card = t_ref;
        return true;
    }

    // Judges the end of the statement: a complete target is accepted, a waiting ordinal becomes a
    // card, and anything else is an error. A trailing "of" gets here with a target still needed.
    Parse_status finish(TsScriptPoint &sp, bool p_need_target, uint16_t p_ordinal)
    {
        if (!p_need_target)
            return kParseStatusNormal;
        if (p_ordinal != 0)
            return setordinalcard(p_ordinal) ? kParseStatusNormal : kParseStatusError;
        return Fail(sp, kTsParseErrorGoNoTarget);
    }

    Parse_status parseas(TsScriptPoint &sp)
    {
        Char_class t_class;
        if (sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorGoMode);
        // Numbers and words are two ways of giving the same mode, and both end up in m_mode.
        if (t_class == kCharClassNumber)
        {
            // A literal number from 1 to 15.
            TsAutoNumberRef t_number;
            if (!TsNumberParse(sp.gettoken_stringref(), t_number.Out()))
                return Fail(sp, kTsParseErrorGoMode);
            double t_value = TsNumberFetchAsReal(t_number.Get());
            // The range is tested before the cast, so the cast stays within an unsigned number.
            // The last test refuses fractions: 2.5 becomes 2 and no longer equals itself.
            if (t_value < 1 || t_value > 15 || t_value != double(uint32_t(t_value)))
                return Fail(sp, kTsParseErrorGoMode);
            m_mode = uint32_t(t_value);
            return kParseStatusNormal;
        }
        // Quoted text is not matched against the mode words, so a mode name in quotes is an error.
        uint32_t t_mode = t_class == kCharClassQuote ? 0 : ModeOfWord(sp);
        if (t_mode == 0)
            return Fail(sp, kTsParseErrorGoMode);
        m_mode = t_mode;
        return kParseStatusNormal;
    }

    Parse_status parsein(TsScriptPoint &sp)
    {
        SkipWord(sp, "the");
        if (SkipWord(sp, "window") || SkipWord(sp, "stack"))
        {
            // At most one of the two words is skipped, and both may be missing.
            if (!SkipWord(sp, "of"))
                SkipWord(sp, "on");
            if (SkipWord(sp, "this") || SkipWord(sp, "current"))
            {
                if (!SkipWord(sp, "stack"))
                    SkipWord(sp, "window");
                // Stored as a flag with m_window left null; exec_ctxt then evaluates no window
                // name.
                m_this_window = true;
                return kParseStatusNormal;
            }
            if (sp.parseexp(false, true, m_window) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorGoWindow);
            return kParseStatusNormal;
        }
        // "in a new window without dialog": read and ignored.
        if (!SkipWord(sp, "a"))
            SkipWord(sp, "an");
        // Each of these words is optional on its own, and none of them changes a member, so the go
        // runs as if the phrase were absent.
        SkipWord(sp, "new");
        SkipWord(sp, "window");
        if (SkipWord(sp, "without"))
        {
            if (!SkipWord(sp, "dialog") && !SkipWord(sp, "dialogs"))
                SkipWord(sp, "error");
        }
        return kParseStatusNormal;
    }

    TsCRef *m_background = nullptr;
    TsCRef *m_stack = nullptr;     // the stack, its next the substack
    TsCRef *m_card = nullptr;
    TsExpression *m_window = nullptr;
    TsExpression *m_count = nullptr; // back and forth: how many cards
    // Kept when there is no "as". It is passed on only when no window name is given.
    uint32_t m_mode = kTsStackModeDefault;
    bool m_marked = false;
    bool m_visible = true;
    // Excludes m_window: the parser sets one or the other, not both.
    bool m_this_window = false;
};

// [SECTION] Push and pop

class TsPush : public TsStatement
{
public:
    ~TsPush() override { delete m_card; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // Tested first, because "recent" is a form of its own and no card reference follows it.
        if (SkipWord(sp, "recent"))
        {
            SkipWord(sp, "card");
            m_recent = true;
            return kParseStatusNormal;
        }
        if (SkipWord(sp, "card"))
        {
            Char_class t_class;
            // With nothing after it, "push card" means the current card, and m_card stays null to
            // say so.
            if (sp.next(t_class) != kParseStatusNormal)
                return kParseStatusNormal;
            // Two steps back: one for the token just looked at and one for "card" itself, which
            // the chunk parser needs as the first word of the reference.
            sp.backup();
            sp.backup();
        }
        m_card = new TsChunk(false);
        if (m_card == nullptr)
            return kParseStatusError;
        if (m_card->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorPushCard);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        if (m_card != nullptr)
        {
            TsObject *t_object = nullptr;
            uint32_t t_part = 0;
            // Finding no object and finding one that is not a card raise different errors, so the
            // type is checked separately below.
            if (!m_card->getobj(ctxt, t_object, t_part, true) || t_object == nullptr)
            {
                ctxt.LegacyThrow(kTsExecErrorPushNoObject);
                return;
            }
            // The cast that follows is valid only because of this check.
            if (t_object->gettype() != kTsObjectTypeCard)
            {
                ctxt.LegacyThrow(kTsExecErrorPushNotCard);
                return;
            }
            TsInterfaceExecPushCard(ctxt, static_cast<TsCard *>(t_object));
        }
        else if (m_recent)
            TsInterfaceExecPushRecentCard(ctxt);
        else
            TsInterfaceExecPushCurrentCard(ctxt);
    }

private:
    TsChunk *m_card = nullptr;
    // Looked at only when m_card is null; with both unset the current card is pushed.
    bool m_recent = false;
};

// Pop has two forms: alone it hands over to one interface call, and with a destination it fetches
// the card's id as text and stores that text there.
class TsPop : public TsStatement
{
public:
    ~TsPop() override { delete m_destination; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        Char_class t_class;
        const LT *t_row = nullptr;
        // The word after "pop" must be a chunk or class word, but which one it is does not matter
        // and is not kept.
        if (sp.next(t_class) != kParseStatusNormal || t_class == kCharClassQuote ||
            sp.lookup(factor_table, t_row) != kParseStatusNormal ||
            (t_row->type != kTokenTypeChunk && t_row->type != kTokenTypeClass))
            return Fail(sp, kTsParseErrorPopType);
        // Nothing follows, so there is no destination.
        if (sp.next(t_class) != kParseStatusNormal)
            return kParseStatusNormal;
        if (t_class == kCharClassQuote || sp.lookup(factor_table, t_row) != kParseStatusNormal ||
            t_row->type != kTokenTypePreposition)
        {
            // The token belongs to what comes after the statement, which is complete without a
            // destination.
            sp.backup();
            return kParseStatusNormal;
        }
        // These three are the ways of putting text into a container; the code is kept because the
        // store at the end needs it.
        if (t_row->code != kPrepositionTypeAfter && t_row->code != kPrepositionTypeBefore &&
            t_row->code != kPrepositionTypeInto)
            return Fail(sp, kTsParseErrorPopPreposition);
        m_preposition = t_row->code;
        m_destination = new TsChunk(true);
        if (m_destination == nullptr)
            return kParseStatusError;
        if (m_destination->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorPopDestination);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        // A null destination is the mark of the plain form.
        if (m_destination == nullptr)
        {
            TsInterfaceExecPopToLast(ctxt);
            return;
        }
        TsAutoStringRef t_id;
        TsInterfaceExecPop(ctxt, t_id.Out());
        // After an error or without an id the destination is left untouched.
        if (ctxt.HasError() || t_id.Get() == nullptr)
            return;
        if (!m_destination->set(ctxt, t_id.Get(), m_preposition))
            ctxt.LegacyThrow(kTsExecErrorPopStore);
    }

private:
    TsChunk *m_destination = nullptr;
    uint16_t m_preposition = kPrepositionTypeInto;
};

// [SECTION] Stack window commands

// Drawer sides and alignments, by the first word of their text.
uint16_t DrawerPosition(TsStringRef p_text)
{
    // Kept apart from the alignment codes below because the same word can have different numbers:
    // "left" is 6 as a side but 1 as an alignment.
    static const struct
    {
        const char *word;
        uint16_t code;
    } s_codes[] = {{"right", 5}, {"left", 6}, {"top", 7}, {"bottom", 8}};
    for (const auto &t_code : s_codes)
        if (TsStringIsEqualToCString(p_text, t_code.word, kTsUnicodeCompareOptionCaseless))
            return t_code.code;
    // The same value that exec_ctxt starts with, so an unknown side is treated like a side that
    // was not given.
    return 0;
}

uint16_t DrawerAlignment(TsStringRef p_text)
{
    static const struct
    {
        const char *word;
        uint16_t code;
    } s_codes[] = {{"right", 5}, {"bottom", 10}, {"top", 6}, {"left", 1}, {"center", 3}};
    // The caller passes null when no alignment was written, and the comparison is then skipped.
    if (p_text != nullptr)
        for (const auto &t_code : s_codes)
            if (TsStringIsEqualToCString(p_text, t_code.word, kTsUnicodeCompareOptionCaseless))
                return t_code.code;
    // The code for "center", used for a missing or unknown word.
    return 3;
}

// One class serves all the window commands, told apart by m_mode. Execution first settles whether
// the target is a stack object or just a name, then branches into menus, plain windows, sheets and
// drawers, each with one call for a stack and one for a name.
class TsSubwindow : public TsStatement
{
public:
    explicit TsSubwindow(uint32_t p_mode) : m_mode(p_mode) {}
    ~TsSubwindow() override
    {
        delete m_target;
        delete m_parent;
        delete m_at;
        delete m_aligned;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        m_target = new TsChunk(false);
        if (m_target == nullptr)
            return kParseStatusError;
        if (m_target->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorSubwindow);
        // Stored without regard to the mode. The menu modes evaluate it as a point, and a drawer
        // evaluates it as text naming a side.
        if (SkipWord(sp, "at") && sp.parseexp(false, true, m_at) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorSubwindow);
        if (SkipWord(sp, "in"))
        {
            if (SkipWord(sp, "this") || SkipWord(sp, "current"))
            {
                if (!SkipWord(sp, "stack"))
                    SkipWord(sp, "window");
                // Ends the statement, with m_parent null and the flag passed to the sheet and
                // drawer calls in its place.
                m_this_stack = true;
                return kParseStatusNormal;
            }
            if (!SkipWord(sp, "window") && !SkipWord(sp, "stack"))
                return kParseStatusNormal;
            if (!SkipWord(sp, "of"))
                SkipWord(sp, "on");
            // Takes the second word of a phrase such as "in window of stack", so that it does not
            // become part of the parent's expression.
            if (!SkipWord(sp, "stack"))
                SkipWord(sp, "window");
            if (sp.parseexp(false, true, m_parent) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorSubwindow);
        }
        // Used by drawers only, and there only together with "at".
        if (SkipWord(sp, "aligned"))
        {
            SkipWord(sp, "to");
            if (sp.parseexp(false, true, m_aligned) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorSubwindow);
        }
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        ctxt.SetTheResultToEmpty();
        TsObject *t_object = nullptr;
        {
            // A target that names no object leaves the context as it was.
            TsExecContext t_quiet(ctxt);
            uint32_t t_part = 0;
            // The target may simply be the name of a stack that is not an object yet, so failing
            // to resolve it is no error at this stage. The lock is lowered again on either
            // outcome.
            Tserrorlock++;
            if (!m_target->getobj(t_quiet, t_object, t_part, true))
                t_object = nullptr;
            Tserrorlock--;
        }
        // From here on either t_stack is set or t_name holds text. Each branch below tests t_stack
        // to choose between its two calls.
        TsStack *t_stack = nullptr;
        TsAutoStringRef t_name;
        if (t_object != nullptr && t_object->gettype() == kTsObjectTypeButton)
        {
            // Only a pop-up takes a button: its menu opens.
            if (m_mode != kTsStackModePopup)
            {
                ctxt.LegacyThrow(kTsExecErrorSubwindowButton);
                return;
            }
            TsPoint t_at = {0, 0};
            TsPoint *t_point = &t_at;
            // The default for a missing "at" is a null pointer and not the point 0,0, so the
            // interface can tell that no place was given.
            if (!ctxt.EvalOptionalExprAsPoint(m_at, nullptr, kTsExecErrorSubwindowOperand, t_point))
                return;
            TsInterfaceExecPopupButton(ctxt, t_object, t_point);
            return;
        }
        // Anything that is not a stack, including no object at all, is evaluated as text and used
        // as a stack name.
        if (t_object != nullptr && t_object->gettype() == kTsObjectTypeStack)
            t_stack = static_cast<TsStack *>(t_object);
        else if (!ctxt.EvalExprAsStringRef(m_target, kTsExecErrorSubwindowOperand, t_name.Out()))
            return;

        // The three menu modes share a path and take a point; parent and alignment play no part in
        // them.
        if (m_mode == kTsStackModePulldown || m_mode == kTsStackModePopup || m_mode == kTsStackModeOption)
        {
            TsPoint t_at = {0, 0};
            TsPoint *t_point = &t_at;
            if (!ctxt.EvalOptionalExprAsPoint(m_at, nullptr, kTsExecErrorSubwindowOperand, t_point))
                return;
            if (t_stack != nullptr)
                TsInterfaceExecPopupStack(ctxt, t_stack, t_point, m_mode);
            else
                TsInterfaceExecPopupStackByName(ctxt, t_name.Get(), t_point, m_mode);
            return;
        }
        // Toplevel, modeless, palette and modal need just the stack and the mode, so they finish
        // here without evaluating the other operands.
        if (m_mode != kTsStackModeSheet && m_mode != kTsStackModeDrawer)
        {
            if (t_stack != nullptr)
                TsInterfaceExecOpenStack(ctxt, t_stack, m_mode);
            else
                TsInterfaceExecOpenStackByName(ctxt, t_name.Get(), m_mode);
            return;
        }
        TsAutoStringRef t_parent;
        // Evaluated with errors locked, so that a failure is reported once, by the throw below.
        // Without a parent the text stays null.
        Tserrorlock++;
        bool t_parent_ok = ctxt.EvalOptionalExprAsNullableStringRef(m_parent, kTsExecErrorSubwindowOperand,
                                                                    t_parent.Out());
        Tserrorlock--;
        if (!t_parent_ok)
        {
            ctxt.LegacyThrow(kTsExecErrorSubwindowOperand);
            return;
        }
        // A sheet needs only the parent; what follows is for drawers.
        if (m_mode == kTsStackModeSheet)
        {
            if (t_stack != nullptr)
                TsInterfaceExecSheetStack(ctxt, t_stack, t_parent.Get(), m_this_stack);
            else
                TsInterfaceExecSheetStackByName(ctxt, t_name.Get(), t_parent.Get(), m_this_stack);
            return;
        }
        // The values for a drawer without "at": no side chosen, and the alignment code for
        // "center".
        uint16_t t_position = 0;
        uint16_t t_alignment = 3;
        if (m_at != nullptr)
        {
            TsAutoStringRef t_at;
            if (!ctxt.EvalExprAsStringRef(m_at, kTsExecErrorSubwindowOperand, t_at.Out()))
                return;
            TsAutoStringRef t_position_text, t_alignment_text;
            // With "aligned" the whole "at" text is the side. Otherwise the text may hold both,
            // split at its first comma.
            if (m_aligned != nullptr)
            {
                if (!ctxt.EvalExprAsStringRef(m_aligned, kTsExecErrorSubwindowOperand, t_alignment_text.Out()))
                    return;
                t_position = DrawerPosition(t_at.Get());
            }
            else
            {
                uindex_t t_comma = 0;
                if (TsStringFirstIndexOfChar(t_at.Get(), ',', 0, kTsUnicodeCompareOptionExact, t_comma))
                {
                    // For "left,top" the comma is at 4. The side is the range 0, 4, "left", which
                    // gives 6; the alignment starts at 5 with length 8 - 4 - 1 = 3, "top", which
                    // gives 6 in its own table.
                    if (!TsStringCopySubstring(t_at.Get(), TsRangeMake(0, t_comma), t_position_text.Out()) ||
                        !TsStringCopySubstring(t_at.Get(),
                                               TsRangeMake(t_comma + 1, TsStringGetLength(t_at.Get()) - t_comma - 1),
                                               t_alignment_text.Out()))
                    {
                        // Reached only if a substring could not be made; the drawer is then not
                        // opened.
                        ctxt.SetExecStat(ES_ERROR);
                        return;
                    }
                    t_position = DrawerPosition(t_position_text.Get());
                }
                else
                    t_position = DrawerPosition(t_at.Get());
            }
            // Without a comma and without "aligned" the text is still null here, which gives the
            // code for "center".
            t_alignment = DrawerAlignment(t_alignment_text.Get());
        }
        if (t_stack != nullptr)
            TsInterfaceExecDrawerStack(ctxt, t_stack, t_parent.Get(), m_this_stack, t_position, t_alignment);
        else
            TsInterfaceExecDrawerStackByName(ctxt, t_name.Get(), t_parent.Get(), m_this_stack, t_position,
                                             t_alignment);
    }

private:
    TsChunk *m_target = nullptr;
    bool m_this_stack = false;
    TsExpression *m_parent = nullptr;
    TsExpression *m_at = nullptr;
    TsExpression *m_aligned = nullptr;
    // Set by the constructor and not changed afterwards.
    uint32_t m_mode;
};

} // namespace

// The caller owns the new statement and must parse it before it runs. The window commands differ
// only in the mode handed to TsSubwindow, and a code that is not handled here gives null.
TsStatement *TsCommandsCreateNavigation(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementGo: return new TsGo;
    case kTsStatementPush: return new TsPush;
    case kTsStatementPop: return new TsPop;
    case kTsStatementTopLevel: return new TsSubwindow(kTsStackModeTopLevel);
    case kTsStatementModeless: return new TsSubwindow(kTsStackModeModeless);
    case kTsStatementPalette: return new TsSubwindow(kTsStackModePalette);
    case kTsStatementModal: return new TsSubwindow(kTsStackModeModal);
    case kTsStatementSheet: return new TsSubwindow(kTsStackModeSheet);
    case kTsStatementDrawer: return new TsSubwindow(kTsStackModeDrawer);
    case kTsStatementPopup: return new TsSubwindow(kTsStackModePopup);
    case kTsStatementPulldown: return new TsSubwindow(kTsStackModePulldown);
    case kTsStatementOption: return new TsSubwindow(kTsStackModeOption);
    default: return nullptr;
    }
}
