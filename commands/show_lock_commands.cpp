// show and hide (objects at a point and with a visual effect, cards one by
// one, groups, the menu bar, the task bar and the message box), lock and
// unlock (the screen, also for and with a visual effect, messages, errors,
// moves, recent cards, menus, the cursor and the colour map) and the visual
// effect command whose clause the others take after "with visual effect".

#include "commands/command_parse.h"
#include "commands/commands.h"

#include "exec/engine.h"
#include "exec/exec_engine_values.h"
#include "exec/exec_legacy.h"
#include "functions/chunk.h"
#include "interface/exec_interface_show.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/expression.h"
#include "script/globals.h"
#include "script/keyword_codes.h"
#include "script/keywords.h"
#include "script/statement.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"

using TsCommandParse::Fail;
using TsCommandParse::SkipWord;

namespace
{

// [SECTION] The visual effect clause

// The codes of the visual keyword table the clause reads.
enum : uint16_t
{
    kVisualEffect = kTsVisualWordEffect,
    kVisualFirstDirection = kTsVisualWordClose,
    kVisualLastDirection = kTsVisualWordTop,
    kVisualVery = kTsVisualWordVery,
    kVisualVerySlow = 30,
    kVisualSlow = kTsVisualWordSlow,
    kVisualNormal = kTsVisualWordNormal,
    kVisualFast = kTsVisualWordFast,
    kVisualVeryFast = 34,
    kVisualFirstImage = kTsVisualWordBlack,
    kVisualCard = kTsVisualWordCard,
    kVisualLastImage = kTsVisualWordWhite,
    kVisualWith = kTsVisualWordWith,
};

// The current token's row of [p_table]; a quoted literal is looked up by its
// text, since the clause takes its words either way.
bool LookupWord(TsScriptPoint &sp, Char_class p_class, Script_point p_table, const LT *&r_row)
{
    if (p_class != kCharClassQuote)
        return sp.lookup(p_table, r_row) == kParseStatusNormal;
    TsScriptPoint t_text(sp.gettoken_stringref());
    Char_class t_class;
    return t_text.next(t_class) == kParseStatusNormal && t_class == kCharClassIdentifier &&
           t_text.lookup(p_table, r_row) == kParseStatusNormal &&
           t_text.next(t_class) == kParseStatusEndOfFile;
}

// A word that may start the effect clause of show, hide and unlock screen.
bool IsEffectClauseWord(TsScriptPoint &sp)
{
    static const char *const s_words[] = {"with", "each", "for", "forever", "step", "until", "while"};
    for (const char *t_word : s_words)
        if (SkipWord(sp, t_word))
            return true;
    return false;
}

// One named argument: "with" name ["id"] value.
struct TsVisualArgument
{
    TsVisualArgument *next = nullptr;
    TsNameRef name = nullptr;          // owned
    bool is_id = false;
    TsExpression *value = nullptr;     // owned

    static void *operator new(size_t p_size) noexcept
    {
        void *t_block = nullptr;
        return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
    }
    static void operator delete(void *p_block) noexcept { TsMemoryDelete(p_block); }
    ~TsVisualArgument()
    {
        TsValueRelease(name);
        delete value;
    }
};

class TsVisualEffect : public TsStatement
{
public:
    ~TsVisualEffect() override
    {
        delete m_name;
        delete m_sound;
        while (m_arguments != nullptr)
        {
            TsVisualArgument *t_argument = m_arguments;
            m_arguments = t_argument->next;
            delete t_argument;
        }
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        return parseclause(sp, m_codes, m_name, true);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoStringRef t_name, t_sound;
        if (!ctxt.EvalExprAsStringRef(m_name, kTsExecErrorVisualOperand, t_name.Out()) ||
            !ctxt.EvalOptionalExprAsNullableStringRef(m_sound, kTsExecErrorVisualOperand, t_sound.Out()))
            return;
        // The name's own text may carry the effect's words ("push right
        // slowly" in a variable): it is read with the same grammar, nothing
        // of it run, and its words win over the statement's.
        Codes t_found = m_codes;
        t_found.direction = 0;
        t_found.speed = kVisualNormal;
        {
            TsScriptPoint t_sp(ctxt, t_name.Get());
            TsExpression *t_expression = nullptr;
            Tserrorlock++;
            parseclause(t_sp, t_found, t_expression, false);
            Tserrorlock--;
            delete t_expression;
        }
        if (t_found.direction == 0)
            t_found.direction = m_codes.direction;
        if (t_found.speed == kVisualNormal)
            t_found.speed = m_codes.speed;

        uindex_t t_count = 0;
        for (TsVisualArgument *t_argument = m_arguments; t_argument != nullptr; t_argument = t_argument->next)
            t_count++;
        TsInterfaceVisualEffectArgument *t_arguments = nullptr;
        if (t_count != 0 && !TsMemoryNewArray(t_count, t_arguments))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        uindex_t t_made = 0;
        bool t_success = true;
        for (TsVisualArgument *t_argument = m_arguments; t_success && t_argument != nullptr;
             t_argument = t_argument->next)
        {
            TsAutoStringRef t_value;
            t_success = ctxt.EvalExprAsStringRef(t_argument->value, kTsExecErrorVisualOperand, t_value.Out()) &&
                        TsInterfaceMakeVisualEffectArgument(ctxt, t_value.Get(), TsNameGetString(t_argument->name),
                                                            t_argument->is_id, t_arguments[t_made]);
            if (t_success)
                t_made++;
        }
        if (t_success)
        {
            TsInterfaceVisualEffect t_effect = {};
            if (TsInterfaceMakeVisualEffect(ctxt, t_name.Get(), t_sound.Get(), t_arguments, t_made, t_found.type,
                                            t_found.direction, t_found.speed, t_found.image, t_effect))
            {
                TsInterfaceExecVisualEffect(ctxt, t_effect);
                TsInterfaceVisualEffectFree(ctxt, t_effect);
            }
        }
        for (uindex_t i = 0; i < t_made; i++)
            TsInterfaceVisualEffectArgumentFree(ctxt, t_arguments[i]);
        TsMemoryDeleteArray(t_arguments);
    }

private:
    struct Codes
    {
        uint16_t type = 0;
        uint16_t direction = 0;
        uint16_t speed = kVisualNormal;
        uint16_t image = kVisualCard;
    };

    // Reads the clause into [x_codes] and [r_name]; with [p_statement] the
    // "with" part (a sound and the arguments) too, which a name's text read
    // at run time does not get, so that running the statement again and
    // again never grows it.
    Parse_status parseclause(TsScriptPoint &sp, Codes &x_codes, TsExpression *&r_name, bool p_statement)
    {
        SkipWord(sp, "effect");
        Char_class t_class;
        const LT *t_row = nullptr;
        if (sp.next(t_class) == kParseStatusNormal)
        {
            if ((t_class == kCharClassIdentifier || t_class == kCharClassQuote) &&
                LookupWord(sp, t_class, visual_table, t_row) && t_row->code != kVisualEffect)
                x_codes.type = t_row->code;
            sp.backup();
        }
        if (sp.parseexp(false, false, r_name) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorVisualWord);
        for (;;)
        {
            if (sp.next(t_class) != kParseStatusNormal)
                return kParseStatusNormal;
            // Anything but a word ends the clause, and so does "else" of a
            // one-line if.
            if ((t_class != kCharClassIdentifier && t_class != kCharClassQuote) ||
                (t_class == kCharClassIdentifier && sp.token_is_cstring("else")))
            {
                sp.backup();
                return kParseStatusNormal;
            }
            if (!LookupWord(sp, t_class, visual_table, t_row))
                return Fail(sp, kTsParseErrorVisualWord);
            uint16_t t_code = t_row->code;
            if (t_code >= kVisualFirstDirection && t_code <= kVisualLastDirection)
            {
                if (x_codes.direction != 0)
                    return Fail(sp, kTsParseErrorVisualDirection);
                x_codes.direction = t_code;
            }
            else if (t_code == kVisualVery || (t_code >= kVisualSlow && t_code <= kVisualFast))
            {
                if (x_codes.speed == kVisualVery)
                    x_codes.speed = t_code == kVisualFast ? kVisualVeryFast : kVisualVerySlow;
                else
                    x_codes.speed = t_code;
            }
            else if (t_code >= kVisualFirstImage && t_code <= kVisualLastImage)
                x_codes.image = t_code;
            else if (t_code == kVisualWith)
                return p_statement ? parsewith(sp) : kParseStatusNormal;
            // The effect names and the filler words are passed over.
        }
    }

    // After "with": ["sound" factor ["and"]] arguments joined by "and".
    Parse_status parsewith(TsScriptPoint &sp)
    {
        if (SkipWord(sp, "sound"))
        {
            if (sp.parseexp(true, false, m_sound) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorVisualWord);
            if (!SkipWord(sp, "and"))
                return kParseStatusNormal;
        }
        TsVisualArgument **t_end = &m_arguments;
        do
        {
            Char_class t_class;
            if (sp.next(t_class) != kParseStatusNormal || t_class != kCharClassIdentifier)
                return Fail(sp, kTsParseErrorVisualArgument);
            TsVisualArgument *t_argument = new TsVisualArgument;
            if (t_argument == nullptr)
                return kParseStatusError;
            *t_end = t_argument;
            t_end = &t_argument->next;
            t_argument->name = TsValueRetain(sp.gettoken_nameref());
            t_argument->is_id = SkipWord(sp, "id");
            if (sp.parseexp(true, false, t_argument->value) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorVisualArgument);
        } while (SkipWord(sp, "and"));
        return kParseStatusNormal;
    }

    TsExpression *m_name = nullptr;  // the effect's name
    TsExpression *m_sound = nullptr; // or none
    TsVisualArgument *m_arguments = nullptr; // in the order given
    Codes m_codes;
};

// An optional "visual" and the effect clause into [r_effect]; [p_error]
// when it does not parse.
Parse_status ParseEffectClause(TsScriptPoint &sp, TsStatement *&r_effect, Parse_errors p_error)
{
    SkipWord(sp, "visual");
    r_effect = new TsVisualEffect;
    if (r_effect == nullptr)
        return kParseStatusError;
    if (r_effect->parse(sp) != kParseStatusNormal)
        return Fail(sp, p_error);
    return kParseStatusNormal;
}

// [SECTION] show and hide

// The codes of the show keyword table; 2 is an object.
enum : uint16_t
{
    kShowAll = kTsShowWordAll,
    kShowObject = 2,
    kShowBackground = kTsShowWordBackground,
    kShowCards = kTsShowWordCards,
    kShowGroups = kTsShowWordGroups,
    kShowMarked = kTsShowWordMarked,
    kShowMenuBar = kTsShowWordMenuBar,
    kShowMessageBox = kTsShowWordMessage,
    kShowWindowPicture = kTsShowWordTool,
    kShowPicture = kTsShowWordPicture,
    kShowTaskBar = kTsShowWordTaskBar,
    kShowWindow = kTsShowWordWindow,
};

// Passes over every show-table word that follows ("box" after "message").
void SkipShowWords(TsScriptPoint &sp)
{
    Char_class t_class;
    const LT *t_row = nullptr;
    while (sp.next(t_class) == kParseStatusNormal)
        if (t_class == kCharClassQuote || sp.lookup(show_table, t_row) != kParseStatusNormal)
        {
            sp.backup();
            return;
        }
}

// Whether the next token is "cards" or "cds" (or, with [p_singular], "card"
// or "cd"); it is read only when it is.
bool SkipCardsWord(TsScriptPoint &sp, bool p_singular)
{
    return SkipWord(sp, "cards") || SkipWord(sp, "cds") || (p_singular && (SkipWord(sp, "card") || SkipWord(sp, "cd")));
}

// The first word of show or hide, looked up in the show table. "card" and
// "background" name a picture or a window only before those words
// ([r_qualified] is then set, and [r_card_picture] for "card"); otherwise,
// and for any word not in the table, the statement is an object and every
// word read is given back. Answers the kind.
uint16_t ParseShowKind(TsScriptPoint &sp, bool &r_qualified, bool &r_card_picture)
{
    r_qualified = false;
    r_card_picture = false;
    TsScriptPoint t_start(sp);
    t_start = sp;
    Char_class t_class;
    const LT *t_row = nullptr;
    if (sp.next(t_class) != kParseStatusNormal)
        return kShowObject;
    if (t_class == kCharClassQuote || sp.lookup(show_table, t_row) != kParseStatusNormal)
    {
        sp = t_start;
        return kShowObject;
    }
    uint16_t t_kind = t_row->code;
    if (t_kind == kShowCards || t_kind == kShowBackground)
    {
        bool t_card = t_kind == kShowCards;
        if (SkipWord(sp, "picture"))
        {
            r_qualified = true;
            r_card_picture = t_card;
            return kShowPicture;
        }
        if (SkipWord(sp, "window"))
        {
            r_qualified = true;
            return kShowWindowPicture;
        }
        sp = t_start;
        return kShowObject;
    }
    if (t_kind == kShowWindow)
    {
        // "window" alone names a stack.
        sp = t_start;
        return kShowObject;
    }
    return t_kind;
}

class TsShow : public TsStatement
{
public:
    ~TsShow() override
    {
        delete m_object;
        delete m_at;
        delete m_effect;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        bool t_qualified = false;
        m_kind = ParseShowKind(sp, t_qualified, m_card_picture);
        switch (m_kind)
        {
        case kShowObject:
            return parseobject(sp);
        case kShowAll:
        case kShowMarked:
            if (!SkipCardsWord(sp, false))
                return Fail(sp, kTsParseErrorShowObject);
            return kParseStatusNormal;
        case kShowGroups:
            return kParseStatusNormal;
        case kShowPicture:
            // "picture [of] object"; a card or background picture stands alone.
            if (!t_qualified)
            {
                sp.skip_token(factor_table, kTokenTypeOf);
                return parseobject(sp);
            }
            break;
        default:
            break;
        }
        SkipShowWords(sp);
        if (SkipWord(sp, "at") && sp.parseexp(false, true, m_at) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorShowAt);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        switch (m_kind)
        {
        case kShowAll:
            TsInterfaceExecShowAllCards(ctxt);
            break;
        case kShowObject:
            execobject(ctxt);
            break;
        case kShowCards:
        {
            uint32_t t_count = 0;
            if (m_object == nullptr)
            {
                ctxt.LegacyThrow(kTsExecErrorShowCards);
                return;
            }
            if (!ctxt.EvalOptionalExprAsUInt(m_object, 0, kTsExecErrorShowCards, t_count))
                return;
            TsInterfaceExecShowCards(ctxt, t_count);
            break;
        }
        case kShowGroups:
            TsInterfaceExecShowGroups(ctxt);
            break;
        case kShowMarked:
            TsInterfaceExecShowMarkedCards(ctxt);
            break;
        case kShowMenuBar:
            TsInterfaceExecShowMenuBar(ctxt);
            break;
        case kShowMessageBox:
            // (The "at" point is not used.)
            TsIdeExecShowMessageBox(ctxt);
            break;
        case kShowTaskBar:
            TsInterfaceExecShowTaskBar(ctxt);
            break;
        default:
            // Backgrounds, pages, patterns, tools, pictures, title bars and
            // windows are accepted for older scripts and do nothing.
            break;
        }
    }

private:
    // object ["at" point | "card" | "cards"] [effect clause].
    Parse_status parseobject(TsScriptPoint &sp)
    {
        m_object = new TsChunk(false);
        if (m_object == nullptr || m_object->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorShowObject);
        if (SkipWord(sp, "at"))
        {
            if (sp.parseexp(false, true, m_at) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorShowAt);
        }
        else if (m_kind == kShowObject && SkipCardsWord(sp, true))
            m_kind = kShowCards;
        if (IsEffectClauseWord(sp) && ParseEffectClause(sp, m_effect, kTsParseErrorShowEffect) != kParseStatusNormal)
            return kParseStatusError;
        return kParseStatusNormal;
    }

    void execobject(TsExecContext &ctxt)
    {
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        if (!m_object->getobj(ctxt, t_object, t_part, true) || t_object == nullptr)
        {
            ctxt.LegacyThrow(kTsExecErrorShowObject);
            return;
        }
        TsPoint t_point = {0, 0};
        TsPoint *t_location = &t_point;
        if (!ctxt.EvalOptionalExprAsPoint(m_at, nullptr, kTsExecErrorShowAt, t_location))
            return;
        if (m_effect != nullptr)
            TsInterfaceExecShowObjectWithEffect(ctxt, t_object, t_part, t_location, m_effect);
        else
            TsInterfaceExecShowObject(ctxt, t_object, t_part, t_location);
    }

    uint16_t m_kind = kShowObject;
    bool m_card_picture = false;        // "card picture"; read by nothing
    TsChunk *m_object = nullptr;        // the object, or the count of "show n cards"
    TsExpression *m_at = nullptr;       // the point, or none
    TsStatement *m_effect = nullptr;    // the visual effect, or none
};

class TsHide : public TsStatement
{
public:
    ~TsHide() override
    {
        delete m_object;
        delete m_effect;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        bool t_qualified = false, t_card_picture = false;
        m_kind = ParseShowKind(sp, t_qualified, t_card_picture);
        switch (m_kind)
        {
        case kShowObject:
            m_object = new TsChunk(false);
            if (m_object == nullptr || m_object->parse(sp, false) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorHideObject);
            if (IsEffectClauseWord(sp) &&
                ParseEffectClause(sp, m_effect, kTsParseErrorHideEffect) != kParseStatusNormal)
                return kParseStatusError;
            return kParseStatusNormal;
        case kShowGroups:
            return kParseStatusNormal;
        case kShowPicture:
            if (!t_qualified)
            {
                sp.skip_token(factor_table, kTokenTypeOf);
                m_object = new TsChunk(false);
                if (m_object == nullptr || m_object->parse(sp, false) != kParseStatusNormal)
                    return Fail(sp, kTsParseErrorHideObject);
                return kParseStatusNormal;
            }
            break;
        default:
            break;
        }
        SkipShowWords(sp);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        switch (m_kind)
        {
        case kShowObject:
        {
            TsObject *t_object = nullptr;
            uint32_t t_part = 0;
            if (!m_object->getobj(ctxt, t_object, t_part, true) || t_object == nullptr)
            {
                ctxt.LegacyThrow(kTsExecErrorHideObject);
                return;
            }
            if (m_effect != nullptr)
                TsInterfaceExecHideObjectWithEffect(ctxt, t_object, t_part, m_effect);
            else
                TsInterfaceExecHideObject(ctxt, t_object, t_part);
            break;
        }
        case kShowGroups:
            TsInterfaceExecHideGroups(ctxt);
            break;
        case kShowMenuBar:
            TsInterfaceExecHideMenuBar(ctxt);
            break;
        case kShowMessageBox:
            TsIdeExecHideMessageBox(ctxt);
            break;
        case kShowTaskBar:
            TsInterfaceExecHideTaskBar(ctxt);
            break;
        default:
            // All and marked cards, pictures, windows and the rest: accepted,
            // and nothing to hide.
            break;
        }
    }

private:
    uint16_t m_kind = kShowObject;
    TsChunk *m_object = nullptr;
    TsStatement *m_effect = nullptr;
};

// [SECTION] lock and unlock

// The codes of the lock keyword table; 9 is the screen locked for an effect.
enum : uint16_t
{
    kLockColormap = kTsLockWordColormap,
    kLockCursor = kTsLockWordCursor,
    kLockErrors = kTsLockWordErrorDialogs,
    kLockMenus = kTsLockWordMenus,
    kLockMessages = kTsLockWordMessages,
    kLockMoves = kTsLockWordMoves,
    kLockRecent = kTsLockWordRecent,
    kLockScreen = kTsLockWordScreen,
    kLockScreenForEffect = 9,
};

// The lock word (errors [p_none] when there is none, [p_bad] for a word not
// in the table) into [r_kind]; a second lock-table word after "error",
// "dialog" or "dialogs" is passed over.
Parse_status ParseLockWord(TsScriptPoint &sp, Parse_errors p_none, Parse_errors p_bad, uint16_t &r_kind)
{
    Char_class t_class;
    const LT *t_row = nullptr;
    if (sp.next(t_class) != kParseStatusNormal)
        return Fail(sp, p_none);
    if (t_class == kCharClassQuote || sp.lookup(lock_table, t_row) != kParseStatusNormal)
        return Fail(sp, p_bad);
    r_kind = t_row->code;
    if (r_kind == kLockErrors && sp.next(t_class) == kParseStatusNormal &&
        (t_class == kCharClassQuote || sp.lookup(lock_table, t_row) != kParseStatusNormal))
        sp.backup();
    return kParseStatusNormal;
}

class TsLock : public TsStatement
{
public:
    ~TsLock() override { delete m_rect; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (ParseLockWord(sp, kTsParseErrorLockNoWord, kTsParseErrorLockWord, m_kind) != kParseStatusNormal)
            return kParseStatusError;
        if (m_kind != kLockScreen || !SkipWord(sp, "for"))
            return kParseStatusNormal;
        if (!SkipWord(sp, "visual") || !SkipWord(sp, "effect"))
            return Fail(sp, kTsParseErrorLockWord);
        m_kind = kLockScreenForEffect;
        if (SkipWord(sp, "in"))
        {
            if (!SkipWord(sp, "rect") && !SkipWord(sp, "rectangle"))
                return Fail(sp, kTsParseErrorLockRect);
            if (sp.parseexp(false, true, m_rect) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorLockRectangle);
        }
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        switch (m_kind)
        {
        case kLockColormap: TsLegacyExecLockColormap(ctxt); break;
        case kLockCursor: TsInterfaceExecLockCursor(ctxt); break;
        case kLockErrors: TsEngineExecLockErrors(ctxt); break;
        case kLockMenus: TsInterfaceExecLockMenus(ctxt); break;
        case kLockMessages: TsEngineExecLockMessages(ctxt); break;
        case kLockMoves: TsInterfaceExecLockMoves(ctxt); break;
        case kLockRecent: TsInterfaceExecLockRecent(ctxt); break;
        case kLockScreen: TsInterfaceExecLockScreen(ctxt); break;
        case kLockScreenForEffect:
        {
            TsRectangle t_rect = {0, 0, 0, 0};
            TsRectangle *t_value = &t_rect;
            if (!ctxt.EvalOptionalExprAsRectangle(m_rect, nullptr, kTsExecErrorLockRectangle, t_value))
                return;
            TsInterfaceExecLockScreenForEffect(ctxt, t_value);
            break;
        }
        default: break;
        }
    }

private:
    uint16_t m_kind = 0;
    TsExpression *m_rect = nullptr; // where the next effects play, or none
};

class TsUnlock : public TsStatement
{
public:
    ~TsUnlock() override { delete m_effect; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (ParseLockWord(sp, kTsParseErrorUnlockNoWord, kTsParseErrorUnlockWord, m_kind) != kParseStatusNormal)
            return kParseStatusError;
        if (m_kind == kLockScreen && IsEffectClauseWord(sp))
            return ParseEffectClause(sp, m_effect, kTsParseErrorUnlockEffect);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        switch (m_kind)
        {
        case kLockColormap: TsLegacyExecUnlockColormap(ctxt); break;
        case kLockCursor: TsInterfaceExecUnlockCursor(ctxt); break;
        case kLockErrors: TsEngineExecUnlockErrors(ctxt); break;
        case kLockMenus: TsInterfaceExecUnlockMenus(ctxt); break;
        case kLockMessages: TsEngineExecUnlockMessages(ctxt); break;
        case kLockMoves: TsInterfaceExecUnlockMoves(ctxt); break;
        case kLockRecent: TsInterfaceExecUnlockRecent(ctxt); break;
        case kLockScreen:
            if (m_effect != nullptr)
                TsInterfaceExecUnlockScreenWithEffect(ctxt, m_effect);
            else
                TsInterfaceExecUnlockScreen(ctxt);
            break;
        default: break;
        }
    }

private:
    uint16_t m_kind = 0;
    TsStatement *m_effect = nullptr; // the effect to unlock with, or none
};

} // namespace

TsStatement *TsCommandsCreateShowLock(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementShow: return new TsShow;
    case kTsStatementHide: return new TsHide;
    case kTsStatementLock: return new TsLock;
    case kTsStatementUnlock: return new TsUnlock;
    case kTsStatementVisual: return new TsVisualEffect;
    default: return nullptr;
    }
}
