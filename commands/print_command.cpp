// print: one card, a number of cards, all or the marked cards of a stack,
// optionally a rectangle of each and optionally into a rectangle of the
// page; a page break; and the anchors, links and bookmarks of the job.

#include "commands/command_parse.h"
#include "commands/commands.h"
#include "exec/exec_printing.h"
#include "functions/chunk.h"
#include "objects/card.h"
#include "objects/stack.h"
#include "script/keyword_codes.h"
#include "script/statement_codes.h"

using namespace TsCommandParse;

namespace
{

// The form of the statement, chosen once in parse and switched on in exec_ctxt. It also decides
// how the shared operand fields of TsPrint are read.
enum TsPrintMode
{
    kTsPrintModeAll = 1,
    kTsPrintModeBreak = 2,
    kTsPrintModeCard = 3,
    kTsPrintModeMarked = 4,
    kTsPrintModeSome = 5,
    kTsPrintModeAnchor = 6,
    kTsPrintModeLink = 7,
    kTsPrintModeBookmark = 8,
    kTsPrintModeUnicodeBookmark = 9,
    kTsPrintModeAnchorLink = 10,
    kTsPrintModeURILink = 11,
};

// Parses every form of print into one mode and a small set of operand slots, which exec_ctxt then
// evaluates and passes to the matching printing call. The slots change meaning with the mode:
// m_from is a corner point when cards are printed but a name for an anchor and a title for a
// bookmark. A new form must therefore set m_mode and read its slots back under that same mode.
// Unused slots stay null, and the exec methods take null as "clause not given".
class TsPrint : public TsStatement
{
public:
    ~TsPrint() override
    {
        delete m_target;
        delete m_from;
        delete m_to;
        delete m_rect;
        delete m_state;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // The anchor, link and bookmark forms are complete statements and return from their own
        // branches, so the "from" and "into" clauses at the end of parse are read for card
        // printing alone.
        if (SkipWord(sp, "anchor"))
        {
            m_mode = kTsPrintModeAnchor;
            if (sp.parseexp(false, true, m_from) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorPrintAnchorName);
            if (!SkipWord(sp, "at"))
                return Fail(sp, kTsParseErrorPrintAnchorAt);
            if (sp.parseexp(false, true, m_rect) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorPrintAnchorLocation);
            return kParseStatusNormal;
        }
        if (SkipWord(sp, "link"))
        {
            m_mode = kTsPrintModeLink;
            if (!SkipWord(sp, "to"))
                return Fail(sp, kTsParseErrorPrintLinkTo);
            // With neither word the mode stays the plain link: "print link to x with rect r" keeps
            // kTsPrintModeLink, while "print link to url x with rect r" becomes
            // kTsPrintModeURILink.
            if (SkipWord(sp, "anchor"))
                m_mode = kTsPrintModeAnchorLink;
            else if (SkipWord(sp, "url"))
                m_mode = kTsPrintModeURILink;
            if (sp.parseexp(false, true, m_to) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorPrintLinkDestination);
            if (!SkipWord(sp, "with") || !(SkipWord(sp, "rect") || SkipWord(sp, "rectangle")))
                return Fail(sp, kTsParseErrorPrintLinkWith);
            if (sp.parseexp(false, true, m_rect) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorPrintLinkRectangle);
            return kParseStatusNormal;
        }
        // "unicode" is consumed before it is known what follows, so when "bookmark" does not come
        // next there is no other form to fall back on and the parse fails.
        bool t_unicode = SkipWord(sp, "unicode");
        if (SkipWord(sp, "bookmark"))
            return parsebookmark(sp, t_unicode);
        if (t_unicode)
            return Fail(sp, kTsParseErrorPrintUnicode);

        // Set once the word "card" has been dealt with. It is needed because m_target may rightly
        // stay null then, so a null target alone cannot tell the later step whether a chunk must
        // still be read.
        bool t_card_read = false;
        Char_class t_class;
        if (sp.next(t_class) == kParseStatusNormal)
        {
            const LT *t_row = nullptr;
            // A quoted literal is never looked up, so a string that happens to spell a word of the
            // table is not taken for that word. When the lookup is skipped or fails, the token is
            // put back for the chunk parser below.
            if (t_class != kCharClassQuote && sp.lookup(show_table, t_row) == kParseStatusNormal)
            {
                switch (t_row->code)
                {
                case kTsShowWordAll:
                case kTsShowWordMarked:
                    m_mode = t_row->code == kTsShowWordAll ? kTsPrintModeAll : kTsPrintModeMarked;
                    if (!SkipWord(sp, "cards") && !SkipWord(sp, "cds"))
                        return Fail(sp, kTsParseErrorPrintTarget);
                    break;
                case kTsShowWordBreak:
                    m_mode = kTsPrintModeBreak;
                    if (!SkipWord(sp, "break"))
                        (void)SkipWord(sp, "page"); // either word may follow
                    return kParseStatusNormal;
                case kTsShowWordCards:
                {
                    // "card" starting a card chunk, or alone: the current card.
                    sp.backup();
                    // Saved after the backup, so restoring it lands in front of "card" and the
                    // chunk parser and the fallback both start from the same place.
                    TsScriptPoint t_start(sp);
                    TsChunk *t_chunk = new TsChunk(false);
                    // The lock is a counter: it is raised for the trial parse and must be lowered
                    // on success and failure alike, so no return may be put between the two lines.
                    Tserrorlock++;
                    // Parsing alone is not enough: a chunk without object levels is dropped too.
                    // For a bare "print card" the target therefore stays null, and execcard passes
                    // a null card on.
                    bool t_parsed = t_chunk->parse(sp, false) == kParseStatusNormal && t_chunk->hasobjectlevels();
                    Tserrorlock--;
                    if (t_parsed)
                        m_target = t_chunk;
                    else
                    {
                        delete t_chunk;
                        sp = t_start;
                        Char_class t_word;
                        (void)sp.next(t_word); // the word "card" itself
                    }
                    t_card_read = true;
                    break;
                }
                default:
                    // Other words of the table are read and pass.
                    break;
                }
            }
            else
                sp.backup();
        }

        // Reached with the default mode when "card" was not read. The chunk may be an object or a
        // number, and which one is settled only by whether "cards" follows it.
        if (m_mode == kTsPrintModeCard && !t_card_read)
        {
            m_target = new TsChunk(false);
            if (m_target->parse(sp, false) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorPrintTarget);
        }
        else if ((m_mode == kTsPrintModeAll || m_mode == kTsPrintModeMarked) && SkipWord(sp, "of"))
        {
            m_target = new TsChunk(false);
            if (m_target->parse(sp, false) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorPrintTarget);
        }
        // Turns the chunk just read into a count. In "print 3 cards" the chunk takes 3, this finds
        // "cards" and the mode changes from card to some. In "print all cards" the word was
        // already consumed with "all", so the mode stays as it was.
        if (SkipWord(sp, "cards") || SkipWord(sp, "cds"))
            m_mode = kTsPrintModeSome;
        // "from" demands "to" and a second point, so in the card modes a non-null m_from means
        // that m_to is set as well. The exec methods test m_from alone and rely on this.
        if (SkipWord(sp, "from"))
        {
            if (sp.parseexp(false, true, m_from) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorPrintFrom);
            if (!SkipWord(sp, "to"))
                return Fail(sp, kTsParseErrorPrintTo);
            if (sp.parseexp(false, true, m_to) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorPrintToPoint);
        }
        if (SkipWord(sp, "into"))
        {
            if (!SkipWord(sp, "rect"))
                (void)SkipWord(sp, "rectangle"); // either word may follow
            if (sp.parseexp(false, true, m_rect) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorPrintInto);
        }
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        ctxt.SetLineAndColumn(getline(), getcolumn());
        switch (m_mode)
        {
        case kTsPrintModeAll:
        case kTsPrintModeMarked:
            execall(ctxt);
            return;
        case kTsPrintModeBreak:
            TsPrintingExecPrintBreak(ctxt);
            return;
        case kTsPrintModeCard:
            execcard(ctxt);
            return;
        case kTsPrintModeSome:
        {
            int32_t t_count = 0;
            // In this mode m_target holds a number, so it is evaluated as an integer and must not
            // go through resolve, which expects an object.
            if (!ctxt.EvalExprAsInt(m_target, kTsExecErrorPrintCount, t_count))
                return;
            TsPoint t_from, t_to;
            if (m_from == nullptr)
                TsPrintingExecPrintSomeCards(ctxt, t_count);
            else if (evalpoints(ctxt, t_from, t_to))
                TsPrintingExecPrintRectOfSomeCards(ctxt, t_count, t_from, t_to);
            return;
        }
        case kTsPrintModeAnchor:
        {
            TsAutoStringRef t_name;
            TsPoint t_at;
            // The location is evaluated only if the name succeeded, and the anchor is printed only
            // if both did.
            if (ctxt.EvalExprAsStringRef(m_from, kTsExecErrorDoScript, t_name.Out()) &&
                ctxt.EvalExprAsPoint(m_rect, kTsExecErrorPrintAnchorLocation, t_at))
                TsPrintingExecPrintAnchor(ctxt, t_name, t_at);
            return;
        }
        case kTsPrintModeLink:
        case kTsPrintModeAnchorLink:
        case kTsPrintModeURILink:
        {
            TsAutoStringRef t_target;
            TsRectangle t_area;
            // The kind of link is passed on as a number: 0 for a plain link, 1 for an anchor and 2
            // for a URL. It is worked out here because the mode values themselves are 7, 10 and
            // 11.
            if (ctxt.EvalExprAsStringRef(m_to, kTsExecErrorPrintLinkDestination, t_target.Out()) &&
                ctxt.EvalExprAsRectangle(m_rect, kTsExecErrorPrintLinkRectangle, t_area))
                TsPrintingExecPrintLink(ctxt, m_mode == kTsPrintModeLink ? 0 : m_mode == kTsPrintModeAnchorLink ? 1 : 2, t_target, t_area);
            return;
        }
        case kTsPrintModeBookmark:
        case kTsPrintModeUnicodeBookmark:
            execbookmark(ctxt);
            return;
        default:
            return;
        }
    }

private:
    // Reads the title and then the optional clauses in a fixed order: "with level", "at",
    // "initially". It reuses the slots of the card forms, with the title in m_from, the level in
    // m_to and the location in m_rect, and execbookmark reads them back the same way.
    Parse_status parsebookmark(TsScriptPoint &sp, bool p_unicode)
    {
        m_mode = p_unicode ? kTsPrintModeUnicodeBookmark : kTsPrintModeBookmark;
        if (sp.parseexp(false, true, m_from) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorPrintBookmarkTitle);
        if (SkipWord(sp, "with"))
        {
            if (!SkipWord(sp, "level"))
                return Fail(sp, kTsParseErrorPrintBookmarkLevel);
            if (sp.parseexp(false, true, m_to) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorPrintBookmarkLevelValue);
        }
        // The expression is parsed only after "at" was found. Without the word the condition is
        // false at once and m_rect stays null.
        if (SkipWord(sp, "at") && sp.parseexp(false, true, m_rect) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorPrintBookmarkLocation);
        if (SkipWord(sp, "initially"))
        {
            // The literal words are settled here in m_closed. Anything else is kept as an
            // expression in m_state, whose value is known only when the statement runs and then
            // overrides m_closed.
            if (SkipWord(sp, "open"))
                m_closed = false;
            else if (SkipWord(sp, "closed"))
                m_closed = true;
            else if (sp.parseexp(false, true, m_state) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorPrintBookmarkState);
        }
        return kParseStatusNormal;
    }

    // Evaluates both corners, stopping at the first that fails. Call it only when m_from is set,
    // since neither expression is checked for null.
    bool evalpoints(TsExecContext &ctxt, TsPoint &r_from, TsPoint &r_to)
    {
        return ctxt.EvalExprAsPoint(m_from, kTsExecErrorPrintPoint, r_from) && ctxt.EvalExprAsPoint(m_to, kTsExecErrorPrintPoint, r_to);
    }

    // The object of the target chunk; null with 412 when it names none.
    TsObject *resolve(TsExecContext &ctxt)
    {
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        // m_target is used unchecked, so callers test it first. They give null their own meaning,
        // such as the bare "card", instead of an error.
        if (!m_target->getobj(ctxt, t_object, t_part, true) || t_object == nullptr)
        {
            ctxt.LegacyThrow(kTsExecErrorPrintNoObject);
            return nullptr;
        }
        return t_object;
    }

    void execall(TsExecContext &ctxt)
    {
        // Stays null when no "of" clause was given, and the printing call is made with that null
        // stack.
        TsStack *t_stack = nullptr;
        if (m_target != nullptr)
        {
            TsObject *t_object = resolve(ctxt);
            if (t_object == nullptr)
                return;
            // The cast below is valid only for a stack, so an object of another type ends with the
            // same error as no object at all.
            if (t_object->gettype() != kTsObjectTypeStack)
            {
                ctxt.LegacyThrow(kTsExecErrorPrintNoObject);
                return;
            }
            t_stack = static_cast<TsStack *>(t_object);
        }
        bool t_marked = m_mode == kTsPrintModeMarked;
        TsPoint t_from, t_to;
        if (m_from == nullptr)
            TsPrintingExecPrintAllCards(ctxt, t_stack, t_marked);
        else if (evalpoints(ctxt, t_from, t_to))
            TsPrintingExecPrintRectOfAllCards(ctxt, t_stack, t_marked, t_from, t_to);
    }

    void execcard(TsExecContext &ctxt)
    {
        TsCard *t_card = nullptr;
        if (m_target != nullptr)
        {
            TsObject *t_object = resolve(ctxt);
            if (t_object == nullptr)
                return;
            // A stack is accepted where a card is expected: "print" followed by a stack prints all
            // its cards, with the marked flag off. This branch returns by itself because the casts
            // and calls below are for a single card.
            if (t_object->gettype() == kTsObjectTypeStack)
            {
                TsPoint t_from, t_to;
                if (m_from == nullptr)
                    TsPrintingExecPrintAllCards(ctxt, static_cast<TsStack *>(t_object), false);
                else if (evalpoints(ctxt, t_from, t_to))
                    TsPrintingExecPrintRectOfAllCards(ctxt, static_cast<TsStack *>(t_object), false, t_from, t_to);
                return;
            }
            if (t_object->gettype() != kTsObjectTypeCard)
            {
                ctxt.LegacyThrow(kTsExecErrorPrintTarget);
                return;
            }
            t_card = static_cast<TsCard *>(t_object);
        }
        // Corners are evaluated before the destination, so an error in a point is reported first.
        // After this line m_from tells whether the values are real or just the zero defaults.
        TsPoint t_from{0, 0}, t_to{0, 0};
        if (m_from != nullptr && !evalpoints(ctxt, t_from, t_to))
            return;
        // The two optional clauses give four calls: "from" with "into", "into" alone, "from"
        // alone, or neither. Each pair is split on m_from.
        if (m_rect != nullptr)
        {
            TsRectangle t_destination;
            if (!ctxt.EvalExprAsRectangle(m_rect, kTsExecErrorPrintRectangle, t_destination))
                return;
            if (m_from != nullptr)
                TsPrintingExecPrintRectOfCardIntoRect(ctxt, t_card, t_from, t_to, t_destination);
            else
                TsPrintingExecPrintCardIntoRect(ctxt, t_card, t_destination);
            return;
        }
        if (m_from != nullptr)
            TsPrintingExecPrintRectOfCard(ctxt, t_card, t_from, t_to);
        else
            TsPrintingExecPrintCard(ctxt, t_card);
    }

    void execbookmark(TsExecContext &ctxt)
    {
        TsAutoStringRef t_title;
        TsAutoValueRef<__TsData> t_data;
        // The title is read as a string for a plain bookmark and as data for a unicode one. Just
        // one of the two holders is filled, and the last branch of this method must pick the same
        // one.
        if (m_mode == kTsPrintModeBookmark ? !ctxt.EvalExprAsStringRef(m_from, kTsExecErrorPrintBookmarkTitle, t_title.Out())
                                           : !ctxt.EvalExprAsDataRef(m_from, kTsExecErrorPrintBookmarkTitle, t_data.Out()))
            return;
        // Omitted clauses fall back to level 0, location 0,0 and open. Each operand is evaluated
        // only if it was parsed, and the first failure leaves without adding a bookmark.
        uint32_t t_level = 0;
        if (m_to != nullptr && !ctxt.EvalExprAsUInt(m_to, kTsExecErrorPrintBookmarkLevel, t_level))
            return;
        TsPoint t_at{0, 0};
        if (m_rect != nullptr && !ctxt.EvalExprAsPoint(m_rect, kTsExecErrorPrintBookmarkLocation, t_at))
            return;
        // Works on a local copy, so a state computed in one run does not stay in the statement for
        // the next, as when it stands in a loop.
        bool t_closed = m_closed;
        if (m_state != nullptr)
        {
            TsAutoStringRef t_state;
            if (!ctxt.EvalExprAsStringRef(m_state, kTsExecErrorPrintBookmarkState, t_state.Out()))
                return;
            // The comparison is exact: "closed" and "open" are accepted, while "Closed" or an
            // empty string throws the state error.
            if (TsStringIsEqualToCString(t_state, "closed", kTsUnicodeCompareOptionExact))
                t_closed = true;
            else if (TsStringIsEqualToCString(t_state, "open", kTsUnicodeCompareOptionExact))
                t_closed = false;
            else
            {
                ctxt.LegacyThrow(kTsExecErrorPrintBookmarkState);
                return;
            }
        }
        // The level is read unsigned but passed on signed. Larger values are held at the maximum
        // instead of turning negative: 3000000000 becomes 2147483647, and 2 stays 2.
        int32_t t_depth = t_level > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(t_level);
        if (m_mode == kTsPrintModeBookmark)
            TsPrintingExecPrintBookmark(ctxt, t_title, t_at, t_depth, t_closed);
        else
            TsPrintingExecPrintUnicodeBookmark(ctxt, t_data, t_at, t_depth, t_closed);
    }

    // The starting value matters: parse changes it only when a word selects another form, so a
    // plain object chunk is printed as a card.
    int m_mode = kTsPrintModeCard;
    TsChunk *m_target = nullptr; // the card, the stack or the count
    TsExpression *m_from = nullptr; // the top left point, the anchor name or the bookmark title
    TsExpression *m_to = nullptr;   // the bottom right point, the link's destination or the bookmark's level
    TsExpression *m_rect = nullptr; // the page rectangle, the anchor's or bookmark's location or the link's area
    TsExpression *m_state = nullptr; // the bookmark's initial state
    bool m_closed = false;
};

} // namespace

// Returns null for other statement codes. The caller receives ownership of the new statement.
TsStatement *TsCommandsCreatePrint(uint16_t p_code)
{
    return p_code == kTsStatementPrint ? new TsPrint : nullptr;
}
