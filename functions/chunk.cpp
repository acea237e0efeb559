// The chunk expression node: parsing of every level, evaluation and storing
// over values and variables. Objects are resolved by the object resolvers;
// until there are stacks to resolve against, a reference to an object finds
// none and answers as a missing object does.

#include "functions/chunk.h"

#include "exec/exec_url.h"
#include "interface/exec_interface_resolvers.h"

#include "exec/exec_engine_queries.h"
#include "foundation/foundation-unicode.h"
#include "images/image_control.h"
#include "objects/object.h"
#include "objects/object_chunk.h"
#include "objects/object_globals.h"
#include "objects/card.h"
#include "objects/group.h"
#include "interface/object_resolvers.h"
#include "objects/stack.h"
#include "script/chunk_terms.h"
#include "script/function_codes.h"
#include "script/number_format.h"
#include "script/property_codes.h"
#include "script/container.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/exec_value.h"
#include "script/expression_parser.h"
#include "script/globals.h"
#include "script/keywords.h"
#include "script/machine_stack.h"
#include "script/tokenizer.h"
#include "script/variable.h"
#include "script/varref.h"
#include "text/field.h"

#include <algorithm>
#include <cstdio>

namespace
{

// Chunk word codes of the factor table.
constexpr uint16_t kChunkOrdinalFirst = 8;
constexpr uint16_t kChunkOrdinalLast = 25;
constexpr uint16_t kChunkRange = 29;

// The special objects a function word names: the starting object of a
// reference ("field 1 of the target", "the owner of me").
enum TsChunkSpecial : uint16_t
{
    kSpecialMe = 4,
    kSpecialMenuObject = 5,
    kSpecialTarget = 6,
    kSpecialTemplateFirst = 7, // the template button (7) to the template stack (18)
    kSpecialTemplateLast = 18,
    kSpecialSelectedObject = 20,
    kSpecialErrorObject = 21,    // made by no parse
    kSpecialTopStack = 22,
    kSpecialClickStack = 23,
    kSpecialMouseStack = 24,
    kSpecialObjectFunction = 25, // an object function; its code is kept
    kSpecialOwner = 26,          // the owner of the inner chunk
    kSpecialThisMe = 27,         // the object whose script holds the chunk
    kSpecialTextFunction = 28,   // a range of a field a text function names; its code is kept
};

// Whether [p_code] is a function naming a range of a field's text (the
// foundChunk, the selectedLine, the clickText ...).
bool IsTextFunction(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsFunctionClickCharChunk:
    case kTsFunctionClickChunk:
    case kTsFunctionClickLine:
    case kTsFunctionClickText:
    case kTsFunctionFoundChunk:
    case kTsFunctionFoundLine:
    case kTsFunctionFoundText:
    case kTsFunctionMouseCharChunk:
    case kTsFunctionMouseChunk:
    case kTsFunctionMouseLine:
    case kTsFunctionMouseText:
    case kTsFunctionSelectedChunk:
    case kTsFunctionSelectedLine:
    case kTsFunctionSelectedText:
        return true;
    default:
        return false;
    }
}

// The special object a function code names; 0 for none. The functions
// that name text in a field (the clickText, the selectedLine ...) are no
// objects here: they stay values.
uint16_t SpecialOfFunction(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsFunctionMe: return kSpecialMe;
    case kTsFunctionMenuObject: return kSpecialMenuObject; // menuObject, menuButton
    case kTsFunctionTarget: return kSpecialTarget;
    case kTsFunctionSelectedObject: return kSpecialSelectedObject; // selectedObject(s), selectedGraphic, selObj(s)
    case kTsFunctionTopStack: return kSpecialTopStack;       // topStack, topWindow, currentWindow
    case kTsFunctionClickStack: return kSpecialClickStack;
    case kTsFunctionMouseStack: return kSpecialMouseStack;
    case kTsFunctionOwner: return kSpecialOwner;
    case kTsFunctionClickField:
    case kTsFunctionDragDestination:
    case kTsFunctionDragSource:
    case kTsFunctionFocusedObject:
    case kTsFunctionFoundField:
    case kTsFunctionMouseControl:
    case kTsFunctionSelectedField:
    case kTsFunctionSelectedImage:
        return kSpecialObjectFunction;
    default:
        if (p_code >= kTsFunctionTemplateButton && p_code <= kTsFunctionTemplateStack)
            return uint16_t(p_code - kTsFunctionTemplateButton + kSpecialTemplateFirst);
        return 0;
    }
}
// The plural "marked": cards marked.
constexpr uint32_t kTsObjectTypeMarkedCards = kChunkTermMarked;

// Bounds the object levels one reference may hold, so that a script cannot
// grow a node without end.
constexpr uindex_t kMaxObjectLevels = 64;

bool IsTextLevel(uint16_t p_code)
{
    return p_code >= kTsChunkLine && p_code <= kTsChunkByte;
}

Parse_status Fail(TsScriptPoint &sp, Parse_errors p_code)
{
    Tsperror->add(p_code, sp);
    return kParseStatusError;
}

} // namespace

TsChunk::TsChunk(bool p_destination) : m_destination(p_destination) {}

TsChunk::~TsChunk()
{
    for (Reference &t_ref : m_text)
        freereference(t_ref);
    for (uindex_t i = 0; i < m_object_count; i++)
        freereference(m_object_refs[i]);
    TsMemoryDeleteArray(m_object_refs);
    TsValueRelease(m_hint_text);
    TsValueRelease(m_hint_delimiter);
    delete m_source;
    delete m_destvar;
}

void TsChunk::freereference(Reference &x_ref)
{
    delete x_ref.start;
    delete x_ref.end;
    x_ref.start = x_ref.end = nullptr;
}

// [SECTION] Parsing, one function a rule
//
// The words of a chunk are read left to right, finest level first:
//
//   chunk       := { word }
//   word        := "the" | level | "to" expression | "of" | "in" | function
//                | "marked" | preposition | source
//   level       := [ordinal] ["card" | "background"] chunk-word selector
//   selector    := ["id"] expression            (an object level)
//                | expression                   (a text level)
//   source      := expression | destination-variable
//
// Each rule below parses its words and either ends the parse with its
// status or lets the next word follow (it sets [more]).

// The words of one chunk parsed so far.
struct TsChunk::ParseState
{
    explicit ParseState(const TsScriptPoint &sp, bool p_the) : saved(sp), the(p_the) {}
    TsScriptPoint saved;          // the point before the current word
    bool more = false;            // the current word's rule lets the next word follow
    bool need = true;             // a source or an object level is still to come
    bool the;                     // "the" was read before the current word
    uint16_t ordinal = 0;         // an ordinal word waiting for its level
    Reference *last = nullptr;    // the level parsed last
    bool last_is_text = false;    // whether that level is a text level
};

Parse_status TsChunk::parse(TsScriptPoint &sp, bool p_the)
{
    initpoint(sp);
    if (!TsScriptStackHasRoom())
        return Fail(sp, kTsParseErrorNestingTooDeep);
    ParseState t_state(sp, p_the);
    for (;;)
    {
        t_state.saved = sp;
        t_state.more = false;
        Parse_status t_status = parseword(sp, t_state);
        if (!t_state.more)
            return t_status;
    }
}

// Lets the next word follow the current one: sets [r_more].
static Parse_status TsChunkNextWord(bool &r_more)
{
    r_more = true;
    return kParseStatusNormal;
}

// word := "the" | level | "to" expression | "of" | "in" | function
//       | "marked" | preposition | source
Parse_status TsChunk::parseword(TsScriptPoint &sp, ParseState &x_state)
{
    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal)
    {
        if (x_state.need)
            return Fail(sp, kTsParseErrorChunkIncomplete);
        return kParseStatusNormal;
    }

    const LT *t_row = nullptr;
    bool t_keyword = t_type == kCharClassIdentifier && sp.lookup(factor_table, t_row) == kParseStatusNormal;
    if (t_type != kCharClassIdentifier)
        return parsesource(sp, x_state, true);
    if (!t_keyword || t_row->type == kTokenTypeProperty)
        return parsebareword(sp, x_state, t_keyword);

    switch (t_row->type)
    {
    case kTokenTypeThe:
        return parsethe(sp, x_state);
    case kTokenTypeChunk:
        return parselevel(sp, x_state, t_row->code);
    case kTokenTypeTo:
        return parserangeend(sp, x_state);
    case kTokenTypeOf:
        // "of": what follows is what the levels so far apply to.
        x_state.need = true;
        return TsChunkNextWord(x_state.more);
    case kTokenTypeIn:
        // "in" goes on a chunk still to be completed, else ends it.
        if (x_state.need)
            return TsChunkNextWord(x_state.more);
        sp = x_state.saved;
        return kParseStatusNormal;
    case kTokenTypePreposition:
        // Another preposition ends a complete chunk.
        if (!x_state.need)
        {
            sp = x_state.saved;
            return kParseStatusNormal;
        }
        return Fail(sp, kTsParseErrorChunkPreposition);
    case kTokenTypeFunction:
        return parsefunction(sp, x_state, t_row->code);
    case kTokenTypeClass:
        // "marked card 2", "the first marked card": the card level counts
        // marked cards only.
        if (t_row->code == kTsObjectTypeMarkedCards)
        {
            m_marked = true;
            return TsChunkNextWord(x_state.more);
        }
        return parsesource(sp, x_state, true);
    default:
        return parsesource(sp, x_state, true);
    }
}

// source := expression
// Anything that starts a value (and is no chunk word) is the source the
// levels apply to, when one is still needed; [p_check] refuses one after
// object levels or a source already parsed.
Parse_status TsChunk::parsesource(TsScriptPoint &sp, ParseState &x_state, bool p_check)
{
    if (!x_state.need)
    {
        sp = x_state.saved;
        return kParseStatusNormal;
    }
    if (p_check && m_object_count != 0)
        return Fail(sp, kTsParseErrorChunkIncomplete);
    if (p_check && (m_source != nullptr || m_destvar != nullptr))
        return Fail(sp, kTsParseErrorChunkAfterDestination);
    sp = x_state.saved;
    if (sp.parseexp(true, true, m_source) != kParseStatusNormal)
        return Fail(sp, kTsParseErrorChunkExpression);
    return kParseStatusNormal;
}

// source := destination-variable | expression   (a word no chunk word,
// [p_keyword] when it is a property word)
Parse_status TsChunk::parsebareword(TsScriptPoint &sp, ParseState &x_state, bool p_keyword)
{
    if (!x_state.need)
    {
        sp = x_state.saved;
        return kParseStatusNormal;
    }
    if (m_destination && m_object_count == 0 && !p_keyword)
    {
        if (x_state.the)
            return Fail(sp, kTsParseErrorChunkDestination);
        return parsedestinationvariable(sp);
    }
    if (x_state.the)
    {
        // "the" was read before this word: the source starts there.
        if (sp.parseexp(true, true, m_source) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorChunkExpression);
    }
    return parsesource(sp, x_state, false);
}

// destination-variable := name [ "[" index "]" ... ]
// A destination's bare word is a variable, made when it is new (a
// constant's name makes none).
Parse_status TsChunk::parsedestinationvariable(TsScriptPoint &sp)
{
    TsNameRef t_name = sp.gettoken_nameref();
    TsVarref *t_varref = nullptr;
    if (TsScriptPointFindVar(sp, t_name, t_varref) != kParseStatusNormal)
    {
        if (Tsexplicitvariables || TsScriptPointTokenIsConstant(sp) ||
            TsScriptPointFindNewVar(sp, t_name, kTsEmptyString, t_varref) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorChunkDestination);
    }
    if (t_varref->parse(sp, false) != kParseStatusNormal || !t_varref->parsearray(sp))
    {
        delete t_varref;
        return Fail(sp, kTsParseErrorChunkDestination);
    }
    m_destvar = t_varref;
    return kParseStatusNormal;
}

// word := "the" (chunk-word | special-function | text-function) ...
// "the" before a chunk word belongs to the chunk; before anything else it
// starts the source (the text of field 1).
Parse_status TsChunk::parsethe(TsScriptPoint &sp, ParseState &x_state)
{
    TsScriptPoint t_after(sp);
    Char_class t_next;
    const LT *t_next_row = nullptr;
    bool t_chunk_word = sp.next(t_next) == kParseStatusNormal && t_next == kCharClassIdentifier &&
                        sp.lookup(factor_table, t_next_row) == kParseStatusNormal &&
                        (t_next_row->type == kTokenTypeChunk ||
                         (t_next_row->type == kTokenTypeFunction && SpecialOfFunction(t_next_row->code) != 0 &&
                          x_state.need && m_source == nullptr && m_destvar == nullptr &&
                          (m_text_mask == 0 || SpecialOfFunction(t_next_row->code) == kSpecialMe)) ||
                         (t_next_row->type == kTokenTypeFunction && takestextfunction(t_next_row->code, x_state.need)));
    sp = t_after;
    if (t_chunk_word)
    {
        x_state.the = true;
        return TsChunkNextWord(x_state.more);
    }
    return parsesource(sp, x_state, true);
}

// ordinal := "first" ... "last" | "middle" | "any" | "this" ["me"]
// An ordinal waits for the level it counts; "this me" names the object
// whose script runs.
Parse_status TsChunk::parseordinal(TsScriptPoint &sp, ParseState &x_state, uint16_t p_code)
{
    if (p_code == kChunkTermThis)
    {
        TsScriptPoint t_after(sp);
        Char_class t_next;
        const LT *t_next_row = nullptr;
        if (sp.next(t_next) == kParseStatusNormal && sp.lookup(factor_table, t_next_row) == kParseStatusNormal &&
            t_next_row->type == kTokenTypeFunction && t_next_row->code == kTsFunctionMe)
        {
            if (!x_state.need || m_source != nullptr || m_destvar != nullptr)
                return Fail(sp, kTsParseErrorChunkWord);
            if (!addspecial(kSpecialThisMe, kTsFunctionMe))
                return kParseStatusError;
            m_script_object = sp.getobject();
            x_state.need = false;
            return TsChunkNextWord(x_state.more);
        }
        sp = t_after;
    }
    x_state.ordinal = p_code;
    x_state.the = false;
    return TsChunkNextWord(x_state.more);
}

// level := [ordinal] ["card" | "background"] chunk-word selector
Parse_status TsChunk::parselevel(TsScriptPoint &sp, ParseState &x_state, uint16_t p_code)
{
    uint16_t t_code = p_code;
    if (t_code <= 7 || t_code == kChunkTermId || t_code == kChunkTermExpression)
        return Fail(sp, kTsParseErrorChunkWord);
    if (t_code == kChunkTermAlias || t_code == kChunkTermDocument || t_code == kChunkTermElement)
    {
        fprintf(stderr, "TsChunk: ERROR bad chunk type %d\n", t_code);
        return TsChunkNextWord(x_state.more);
    }
    if (t_code >= kChunkOrdinalFirst && t_code <= kChunkOrdinalLast)
        return parseordinal(sp, x_state, t_code);

    // "card button 1", "background field 2": a control of that layer.
    uint16_t t_part = 0;
    if (t_code == kTsObjectTypeCard || t_code == kTsObjectTypeBackground)
    {
        TsScriptPoint t_after(sp);
        Char_class t_next;
        const LT *t_next_row = nullptr;
        if (sp.next(t_next) == kParseStatusNormal && t_next == kCharClassIdentifier &&
            sp.lookup(factor_table, t_next_row) == kParseStatusNormal && t_next_row->type == kTokenTypeChunk &&
            t_next_row->code >= kTsObjectTypeButton && t_next_row->code <= kTsObjectTypeField)
        {
            t_part = t_code;
            t_code = t_next_row->code;
        }
        else
            sp = t_after;
    }

    // Levels run from the finest to the coarsest.
    if (m_last_level != 0 &&
        (t_code > m_last_level || (t_code == m_last_level && t_code != kChunkTermStack && t_code != kChunkTermGroup &&
                                   t_code != kChunkTermControl)))
        return Fail(sp, kTsParseErrorChunkOrder);
    m_last_level = t_code;

    Reference *t_ref;
    if (IsTextLevel(t_code))
    {
        t_ref = &m_text[t_code - kTsChunkLine];
        m_text_mask |= 1u << (t_code - kTsChunkLine);
    }
    else
    {
        if (m_object_count >= kMaxObjectLevels)
            return Fail(sp, kTsParseErrorChunkIncomplete);
        if (!TsMemoryResizeArray(m_object_count + 1, m_object_refs, m_object_count))
            return kParseStatusError;
        t_ref = &m_object_refs[m_object_count - 1];
        t_ref->type = t_code;
        t_ref->part = t_part;
    }
    x_state.last = t_ref;
    x_state.last_is_text = IsTextLevel(t_code);

    if (x_state.ordinal != 0)
    {
        t_ref->kind = x_state.ordinal;
        x_state.ordinal = 0;
    }
    else if (parseselector(sp, x_state, *t_ref) != kParseStatusNormal)
        return kParseStatusError;
    // An object level completes the reference, and so does a URL; text
    // levels still need something to apply to.
    if (!x_state.last_is_text || t_code == kChunkTermUrl || t_code == kChunkTermUrlHeader)
        x_state.need = false;
    x_state.the = false;
    return TsChunkNextWord(x_state.more);
}

// selector := ["id"] expression   (an object level)
//           | expression          (a text level)
Parse_status TsChunk::parseselector(TsScriptPoint &sp, ParseState &x_state, Reference &x_ref)
{
    x_ref.kind = kChunkTermExpression;
    TsScriptPoint t_before_id(sp);
    Char_class t_next;
    const LT *t_next_row = nullptr;
    if (!x_state.last_is_text && sp.next(t_next) == kParseStatusNormal &&
        sp.lookup(factor_table, t_next_row) == kParseStatusNormal && t_next_row->type == kTokenTypeProperty)
        x_ref.kind = kChunkTermId;
    else
        sp = t_before_id;
    if (sp.parseexp(!x_state.last_is_text, false, x_ref.start) != kParseStatusNormal)
    {
        freereference(x_ref);
        return Fail(sp, kTsParseErrorChunkStart);
    }
    return kParseStatusNormal;
}

// word := "to" expression   (after a text level: the end of its range)
Parse_status TsChunk::parserangeend(TsScriptPoint &sp, ParseState &x_state)
{
    if (x_state.last == nullptr || !x_state.last_is_text)
    {
        sp = x_state.saved;
        return x_state.need ? Fail(sp, kTsParseErrorChunkIncomplete) : kParseStatusNormal;
    }
    if (x_state.last->kind == kChunkRange)
        return Fail(sp, kTsParseErrorChunkSecondTo);
    if (x_state.last->start == nullptr)
        return Fail(sp, kTsParseErrorChunkIncomplete);
    x_state.last->kind = kChunkRange;
    if (sp.parseexp(false, false, x_state.last->end) != kParseStatusNormal)
        return Fail(sp, kTsParseErrorChunkRangeEnd);
    return TsChunkNextWord(x_state.more);
}

// An empty pair of parentheses may follow a function word; an opening one
// must be closed at once.
static Parse_status TsChunkSkipEmptyParentheses(TsScriptPoint &sp)
{
    TsScriptPoint t_after(sp);
    Char_class t_next;
    if (sp.next(t_next) == kParseStatusNormal && t_next == kCharClassLeftParen)
    {
        if (sp.next(t_next) != kParseStatusNormal || t_next != kCharClassRightParen)
            return Fail(sp, kTsParseErrorChunkExpression);
    }
    else
        sp = t_after;
    return kParseStatusNormal;
}

// word := text-function ["()"] | special-function ["()"]
//       | "owner" ["of"] chunk | source
Parse_status TsChunk::parsefunction(TsScriptPoint &sp, ParseState &x_state, uint16_t p_code)
{
    uint16_t t_special = SpecialOfFunction(p_code);
    // A destination may be the range of a field a text function names:
    // "put x into the foundChunk".
    if (takestextfunction(p_code, x_state.need))
    {
        if (!addspecial(kSpecialTextFunction, p_code))
            return kParseStatusError;
        x_state.need = false;
        if (TsChunkSkipEmptyParentheses(sp) != kParseStatusNormal)
            return kParseStatusError;
        x_state.the = false;
        return TsChunkNextWord(x_state.more);
    }
    // Beside text levels a function stays a value: "word 1 of the target" is
    // a word of its name; only "me" names an object whose text the levels
    // take.
    if (t_special != 0 && x_state.need && m_source == nullptr && m_destvar == nullptr &&
        (m_text_mask == 0 || t_special == kSpecialMe))
    {
        if (!addspecial(t_special, p_code))
            return kParseStatusError;
        x_state.need = false;
        if (t_special == kSpecialOwner)
            return parseowner(sp, x_state);
        if (t_special == kSpecialMe)
            m_script_object = sp.getobject();
        if (TsChunkSkipEmptyParentheses(sp) != kParseStatusNormal)
            return kParseStatusError;
        x_state.the = false;
        return TsChunkNextWord(x_state.more);
    }
    if (!x_state.need)
    {
        sp = x_state.saved;
        return kParseStatusNormal;
    }
    return parsesource(sp, x_state, false);
}

// word := "owner" ["of"] chunk   ("of" only after "the")
Parse_status TsChunk::parseowner(TsScriptPoint &sp, ParseState &x_state)
{
    Reference &t_ref = m_object_refs[m_object_count - 1];
    if (sp.skip_token(factor_table, kTokenTypeOf) != kParseStatusNormal && !x_state.the)
        return Fail(sp, kTsParseErrorOwnerOf);
    TsChunk *t_inner = new TsChunk(false);
    if (t_inner == nullptr)
        return kParseStatusError;
    t_ref.start = t_inner;
    if (t_inner->parse(sp, false) != kParseStatusNormal)
        return Fail(sp, kTsParseErrorPropertyChunk);
    x_state.the = false;
    return TsChunkNextWord(x_state.more);
}

bool TsChunk::evalbase(TsExecContext &ctxt, TsValueRef &r_value)
{
    if (m_destvar != nullptr)
    {
        if (!ctxt.EvalExprAsValueRef(m_destvar, kTsExecErrorChunkVariable, r_value))
            return false;
        return true;
    }
    if (m_source != nullptr && m_object_count == 0)
        return ctxt.EvalExprAsValueRef(m_source, kTsExecErrorChunkSource, r_value);
    // A URL names a container of its own: its contents.
    if (const Reference *t_url = urllevel())
    {
        TsAutoStringRef t_name;
        if (!ctxt.EvalExprAsStringRef(t_url->start, kTsExecErrorChunkVariable, t_name.Out()))
            return false;
        TsU_geturl(ctxt, t_name, r_value);
        return !ctxt.HasError();
    }
    // The range of a field a text function names.
    if (textfunction() != 0)
    {
        TsField *t_field = nullptr;
        int32_t t_start = 0, t_end = 0;
        if (!textfunctionrange(ctxt, t_field, t_start, t_end))
            return false;
        TsStringRef t_text = nullptr;
        if (t_end <= t_start)
            t_text = TsValueRetain(kTsEmptyString);
        else if (!t_field->exportastext(0, t_start, t_end, t_text))
        {
            ctxt.SetExecStat(ES_ERROR);
            return false;
        }
        r_value = t_text;
        return true;
    }
    // The text of a field or button.
    if (nameskeptext())
    {
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        TsStringRef t_text = nullptr;
        if (!objecttext(ctxt, t_object, t_part, t_text))
            return false;
        r_value = t_text;
        return true;
    }
    // An image, audio clip or video clip serves as a container of its
    // stored data.
    if (namesdatacontainer() && Tsdefaultstackptr != nullptr)
    {
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        if (!getobj(ctxt, t_object, t_part, true) || t_object == nullptr)
        {
            if (!ctxt.HasError())
                ctxt.LegacyThrow(kTsExecErrorChunkNoObject);
            return false;
        }
        TsExecValue t_value = {};
        if (!t_object->getprop(ctxt, t_part, kTsPropertyText, nullptr, false, t_value))
            return false;
        TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, kTsExecValueTypeValueRef, &r_value);
        return !ctxt.HasError();
    }
    // Any other object that is there keeps no text to serve as a container.
    if (m_destvar == nullptr && m_source == nullptr && m_object_count != 0 && Tsdefaultstackptr != nullptr)
    {
        if (namesobjectthere(ctxt))
        {
            ctxt.LegacyThrow(kTsExecErrorChunkNoContainer);
            return false;
        }
    }
    // Objects are found by the object resolvers; with no stack open there
    // is none to find.
    ctxt.LegacyThrow(kTsExecErrorChunkNoObject);
    return false;
}

// [SECTION] The text of objects

// The field [p_object] is, or null.
static TsField *TsChunkFieldOf(TsObject *p_object)
{
    if (p_object == nullptr || p_object->gettype() != kTsObjectTypeField)
        return nullptr;
    return dynamic_cast<TsField *>(p_object);
}

// Whether [p_object] keeps a text of its own that chunks address.
static bool TsChunkHasObjectText(TsObject *p_object)
{
    return TsChunkFieldOf(p_object) != nullptr || (p_object != nullptr && p_object->gettype() == kTsObjectTypeButton);
}

bool TsChunk::nameskeptext() const
{
    if (m_destvar != nullptr || m_source != nullptr || m_object_count == 0)
        return false;
    // The finest object level: a field, a button, or a special object
    // ("me", "the target") that may be one.
    uint16_t t_type = m_object_refs[0].type;
    return t_type == kChunkTermField || t_type == kChunkTermButton || t_type == 0;
}

bool TsChunk::namesobjectthere(TsExecContext &ctxt)
{
    // A missing object is the caller's error to give, not the resolver's.
    TsObject *t_object = nullptr;
    uint32_t t_part = 0;
    Tserrorlock++;
    bool t_found = getobj(ctxt, t_object, t_part, true) && t_object != nullptr;
    if (!t_found && ctxt.HasError())
        ctxt.IgnoreLastError();
    Tserrorlock--;
    return t_found;
}

bool TsChunk::namesdatacontainer() const
{
    if (m_destvar != nullptr || m_source != nullptr || m_object_count == 0)
        return false;
    uint16_t t_type = m_object_refs[0].type;
    return t_type == kChunkTermImage || t_type == kChunkTermAudioClip || t_type == kChunkTermVideoClip;
}

bool TsChunk::textobject(TsExecContext &ctxt, TsObject *&r_object, uint32_t &r_part)
{
    r_object = nullptr;
    // With no stack open there is no object to find.
    if (Tsdefaultstackptr == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorChunkNoObject);
        return false;
    }
    if (!getobj(ctxt, r_object, r_part, true) || !TsChunkHasObjectText(r_object))
    {
        // An object that is there but keeps no text is no container.
        if (r_object != nullptr)
            ctxt.LegacyThrow(kTsExecErrorChunkNoContainer);
        else if (!ctxt.HasError())
            ctxt.LegacyThrow(kTsExecErrorChunkNoObject);
        return false;
    }
    return true;
}

bool TsChunk::takestextfunction(uint16_t p_code, bool p_need) const
{
    return m_destination && p_need && IsTextFunction(p_code) && m_source == nullptr && m_destvar == nullptr &&
           m_text_mask == 0 && m_object_count == 0;
}

uint16_t TsChunk::textfunction() const
{
    if (m_destvar != nullptr || m_source != nullptr || m_text_mask != 0 || m_object_count != 1 ||
        m_object_refs[0].kind != kSpecialTextFunction)
        return 0;
    return m_object_refs[0].function;
}

bool TsChunk::textfunctionrange(TsExecContext &ctxt, TsField *&r_field, int32_t &r_start, int32_t &r_end)
{
    uint16_t t_code = textfunction();
    // The field each family of functions speaks of.
    TsObject *t_object = nullptr;
    switch (t_code)
    {
    case kTsFunctionClickCharChunk:
    case kTsFunctionClickChunk:
    case kTsFunctionClickLine:
    case kTsFunctionClickText:
        t_object = Tsclickfield;
        break;
    case kTsFunctionMouseCharChunk:
    case kTsFunctionMouseChunk:
    case kTsFunctionMouseLine:
    case kTsFunctionMouseText:
        t_object = TsCard::getmousecontrolofmousestack();
        break;
    case kTsFunctionFoundChunk:
    case kTsFunctionFoundLine:
    case kTsFunctionFoundText:
        t_object = Tsfoundfield;
        break;
    default:
        t_object = Tsactivefield;
        break;
    }
    r_field = TsChunkFieldOf(t_object);
    if (r_field == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorChunkNoObject);
        return false;
    }
    // The field's own marker finds the range (a put stores with the whole
    // chunk off); nothing found is the range 0 to 0.
    int32_t t_start = 0, t_end = 0;
    bool t_found = false;
    switch (t_code)
    {
    case kTsFunctionClickCharChunk: t_found = r_field->locmark(false, false, true, true, false, t_start, t_end); break;
    case kTsFunctionClickChunk:
    case kTsFunctionClickText: t_found = r_field->locmark(false, true, true, true, false, t_start, t_end); break;
    case kTsFunctionClickLine: t_found = r_field->locmark(true, true, true, true, false, t_start, t_end); break;
    case kTsFunctionMouseCharChunk: t_found = r_field->locmark(false, false, false, true, false, t_start, t_end); break;
    case kTsFunctionMouseChunk:
    case kTsFunctionMouseText: t_found = r_field->locmark(false, true, false, true, false, t_start, t_end); break;
    case kTsFunctionMouseLine: t_found = r_field->locmark(true, true, false, true, false, t_start, t_end); break;
    case kTsFunctionFoundChunk:
    case kTsFunctionFoundText: t_found = r_field->foundmark(false, false, t_start, t_end); break;
    case kTsFunctionFoundLine: t_found = r_field->foundmark(true, false, t_start, t_end); break;
    case kTsFunctionSelectedLine: t_found = r_field->selectedmark(true, t_start, t_end, false, false); break;
    default: t_found = r_field->selectedmark(false, t_start, t_end, false, false); break;
    }
    if (!t_found || t_start < 0 || t_end < t_start)
        t_start = t_end = 0;
    // The selected lines end with a line end (or one past the text), which
    // is not a part of the lines: a put into them keeps it, as a put into
    // the same lines by number does.
    if (t_code == kTsFunctionSelectedLine && t_end > t_start)
    {
        TsAutoStringRef t_last;
        if (r_field->exportastext(0, t_end - 1, t_end, t_last.Out()) &&
            (TsStringGetLength(t_last) == 0 || TsStringGetCharAtIndex(t_last, 0) == '\n'))
            t_end--;
    }
    r_start = t_start;
    r_end = t_end;
    return true;
}

bool TsChunk::objecttext(TsExecContext &ctxt, TsObject *&r_object, uint32_t &r_part, TsStringRef &r_text)
{
    r_text = nullptr;
    if (!textobject(ctxt, r_object, r_part))
        return false;
    return textof(ctxt, r_object, r_part, r_text);
}

bool TsChunk::textof(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part, TsStringRef &r_text)
{
    r_text = nullptr;
    TsObject *r_object = p_object;
    uint32_t r_part = p_part;
    if (TsField *t_field = TsChunkFieldOf(r_object))
    {
        r_text = t_field->gettextofpart(r_part);
        if (r_text == nullptr)
        {
            ctxt.SetExecStat(ES_ERROR);
            return false;
        }
        return true;
    }
    TsExecValue t_value = {};
    if (!r_object->getprop(ctxt, r_part, kTsPropertyText, nullptr, false, t_value))
        return false;
    TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &r_text);
    return !ctxt.HasError();
}

// The object's text becomes [p_text] (a whole new text).
static bool TsChunkSetObjectText(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part, TsStringRef p_text)
{
    if (TsField *t_field = TsChunkFieldOf(p_object))
    {
        t_field->SetText(ctxt, p_part, p_text);
        return !ctxt.HasError();
    }
    TsExecValue t_value = {};
    TsExecTypeSetValueRef(t_value, TsValueRetain(p_text));
    return p_object->setprop(ctxt, p_part, kTsPropertyText, nullptr, false, t_value);
}

// [p_base] with [p_start, p_end) replaced by [p_new], as the object's text.
static bool TsChunkReplaceObjectText(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part, TsStringRef p_base,
                                     uindex_t p_start, uindex_t p_end, TsStringRef p_new)
{
    TsField *t_field = TsChunkFieldOf(p_object);
    if (t_field != nullptr && p_base == nullptr)
    {
        // The field replaces the characters itself, keeping the styles
        // around them.
        if (!t_field->settextindex(p_part, int32_t(p_start), int32_t(p_end), p_new, false))
        {
            ctxt.LegacyThrow(kTsExecErrorChunkPutValue);
            return false;
        }
        return true;
    }
    TsAutoStringRef t_text;
    if (!TsStringMutableCopy(p_base, t_text.Out()) ||
        !TsStringReplace(t_text, TsRangeMake(p_start, p_end - p_start), p_new))
    {
        ctxt.SetExecStat(ES_ERROR);
        return false;
    }
    return TsChunkSetObjectText(ctxt, p_object, p_part, t_text);
}

// 1-based script numbers of a text level as 0-based chunk indices; 0 names
// nothing before the first, except as the start of a range.
static void TsChunkZeroBased(int32_t p_first, int32_t p_last, bool p_range, int32_t &r_from, int32_t &r_to)
{
    auto t_zero_based = [](int32_t p_number) -> int32_t { return p_number > 0 ? p_number - 1 : (p_number == 0 ? -0x7fffffff : p_number); };
    r_from = t_zero_based(p_first);
    r_to = t_zero_based(p_last);
    if (p_first == 0 && p_range)
        r_from = 0;
}

// Whether evaluating [p_expression] has no effect and gives the same each
// time: a literal, or a variable with no subscripts.
static bool TsChunkIsPlainOperand(TsExpression *p_expression)
{
    if (p_expression == nullptr || dynamic_cast<TsLiteral *>(p_expression) != nullptr ||
        dynamic_cast<TsLiteralNumber *>(p_expression) != nullptr)
        return true;
    const TsVarref *t_var = dynamic_cast<const TsVarref *>(p_expression);
    return t_var != nullptr && t_var->getsubscriptcount() == 0;
}

bool TsChunk::fieldlinerange(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part, bool &r_done, uindex_t &r_start,
                             uindex_t &r_finish)
{
    // Lines by number of a native text whose line delimiter is the line
    // feed are its paragraphs: their range is read off the paragraphs'
    // lengths. Lines from the end, past the last and ranges that run
    // backwards are left to the marking of the joined text.
    r_done = false;
    TsField *t_field = TsChunkFieldOf(p_object);
    if (t_field == nullptr || m_text_mask != 1u)
        return true;
    const Reference &t_ref = m_text[0];
    if (t_ref.kind != kChunkTermExpression && t_ref.kind != kChunkRange)
        return true;
    // The marking evaluates the numbers again when this finds nothing: only
    // numbers that read the same twice are taken here.
    if (!TsChunkIsPlainOperand(t_ref.start) || (t_ref.kind == kChunkRange && !TsChunkIsPlainOperand(t_ref.end)))
        return true;
    TsStringRef t_delimiter = ctxt.GetLineDelimiter();
    if (t_delimiter == nullptr || TsStringGetLength(t_delimiter) != 1 || TsStringGetCharAtIndex(t_delimiter, 0) != '\n')
        return true;
    int32_t t_first, t_last;
    if (!ctxt.EvalExprAsInt(t_ref.start, kTsExecErrorChunkRangeStart, t_first))
        return false;
    t_last = t_first;
    if (t_ref.kind == kChunkRange && !ctxt.EvalExprAsInt(t_ref.end, kTsExecErrorChunkRangeEnd, t_last))
        return false;
    if (t_first > 0 && t_last >= t_first &&
        t_field->nativelinerange(p_part, uindex_t(t_first - 1), uindex_t(t_last - 1), r_start, r_finish))
    {
        r_done = true;
        return true;
    }
    return true;
}

bool TsChunk::fieldcharrange(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part, bool &r_done, uindex_t &r_start,
                             uindex_t &r_finish)
{
    // Characters of a native text are its code units: they are counted off
    // the paragraphs' lengths, as the marking of the joined text would.
    r_done = false;
    constexpr uint32_t t_char_bit = 1u << (kTsChunkCharacter - kTsChunkLine);
    TsField *t_field = TsChunkFieldOf(p_object);
    if (t_field == nullptr || m_text_mask != t_char_bit)
        return true;
    const Reference &t_ref = m_text[kTsChunkCharacter - kTsChunkLine];
    if (t_ref.kind != kChunkTermExpression && t_ref.kind != kChunkRange)
        return true;
    uindex_t t_length = 0;
    if (!t_field->nativetextlength(p_part, t_length))
        return true;
    int32_t t_first, t_last;
    if (!ctxt.EvalExprAsInt(t_ref.start, kTsExecErrorChunkRangeStart, t_first))
        return false;
    t_last = t_first;
    if (t_ref.kind == kChunkRange && !ctxt.EvalExprAsInt(t_ref.end, kTsExecErrorChunkRangeEnd, t_last))
        return false;
    int32_t t_from, t_to;
    TsChunkZeroBased(t_first, t_last, t_ref.kind == kChunkRange, t_from, t_to);
    int64_t t_begin = t_from, t_end = t_to;
    if (t_begin < 0)
        t_begin += t_length;
    if (t_end < 0)
        t_end += t_length;
    r_done = true;
    if (t_end < t_begin || t_end < 0)
    {
        // Nothing: an empty range where the first character would start.
        uindex_t t_at = t_begin <= 0 ? 0 : uindex_t(std::min<int64_t>(t_begin, t_length));
        r_start = r_finish = t_at;
        return true;
    }
    if (t_begin < 0)
        t_begin = 0;
    r_start = uindex_t(std::min<int64_t>(t_begin, t_length));
    r_finish = uindex_t(std::min<int64_t>(t_end + 1, t_length));
    return true;
}

bool TsChunk::fieldinlinerange(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part, bool p_force, bool &r_done,
                               uindex_t &r_start, uindex_t &r_finish)
{
    // Within one line of a native text whose lines are its paragraphs, the
    // finer chunk lies in that paragraph: it is marked in a copy of the
    // paragraph's text alone, as the marking of the joined text would mark
    // it within the line's range.
    r_done = false;
    TsField *t_field = TsChunkFieldOf(p_object);
    if (t_field == nullptr || (m_text_mask & 1u) == 0)
        return true;
    uint16_t t_index = 0;
    switch (m_text_mask & ~1u)
    {
    case 1u << (kTsChunkItem - kTsChunkLine): t_index = kTsChunkItem - kTsChunkLine; break;
    case 1u << (kTsChunkWord - kTsChunkLine): t_index = kTsChunkWord - kTsChunkLine; break;
    case 1u << (kTsChunkCharacter - kTsChunkLine): t_index = kTsChunkCharacter - kTsChunkLine; break;
    default: return true;
    }
    const Reference &t_line = m_text[0];
    const Reference &t_ref = m_text[t_index];
    // The marking evaluates the numbers again when this finds nothing: only
    // numbers that read the same twice are taken here, and no "any".
    if (t_line.kind != kChunkTermExpression || !TsChunkIsPlainOperand(t_line.start))
        return true;
    bool t_by_number = t_ref.kind == kChunkTermExpression || t_ref.kind == kChunkRange;
    if (t_by_number ? !TsChunkIsPlainOperand(t_ref.start) || !TsChunkIsPlainOperand(t_ref.end)
                    : t_ref.kind < kChunkOrdinalFirst || t_ref.kind > kChunkOrdinalLast || t_ref.kind == kChunkTermAny)
        return true;
    TsStringRef t_delimiter = ctxt.GetLineDelimiter();
    if (t_delimiter == nullptr || TsStringGetLength(t_delimiter) != 1 || TsStringGetCharAtIndex(t_delimiter, 0) != '\n')
        return true;
    int32_t t_number = 0;
    if (!ctxt.EvalExprAsInt(t_line.start, kTsExecErrorChunkRangeStart, t_number))
        return false;
    TsAutoStringRef t_text;
    uindex_t t_offset = 0;
    if (t_number <= 0 || !t_field->nativeline(p_part, uindex_t(t_number - 1), t_text.Out(), t_offset))
        return true;
    TsMarkedText t_mark = {t_text.Get(), 0, TsStringGetLength(t_text), 0};
    TsTextChunkMarkFlags t_flags;
    t_flags.force = p_force;
    TsTextChunkLevel t_level = (TsTextChunkLevel)(kTsChunkLine + t_index);
    bool t_marked = false;
    if (!t_by_number)
        t_marked = TsStringsMarkTextChunkByOrdinal(ctxt, t_level, t_ref.kind, t_mark, t_flags);
    else
    {
        int32_t t_first = 0, t_last = 0;
        if (!ctxt.EvalExprAsInt(t_ref.start, kTsExecErrorChunkRangeStart, t_first))
            return false;
        t_last = t_first;
        if (t_ref.kind == kChunkRange && !ctxt.EvalExprAsInt(t_ref.end, kTsExecErrorChunkRangeEnd, t_last))
            return false;
        int32_t t_from, t_to;
        TsChunkZeroBased(t_first, t_last, t_ref.kind == kChunkRange, t_from, t_to);
        t_marked = TsStringsMarkTextChunkByRange(ctxt, t_level, t_from, t_to, t_mark, t_flags);
    }
    if (t_mark.changed != 0)
    {
        // Padded: the line grows, which the joined text's marking does.
        TsValueRelease(t_mark.text);
        return true;
    }
    if (!t_marked)
        return true;
    r_start = t_offset + t_mark.start;
    r_finish = t_offset + std::max(t_mark.start, t_mark.finish);
    r_done = true;
    return true;
}

bool TsChunk::setobjecttext(TsExecContext &ctxt, TsValueRef p_value, uint16_t p_preposition)
{
    TsAutoStringRef t_new;
    if (!ctxt.ConvertToString(p_value, t_new.Out()))
    {
        ctxt.LegacyThrow(kTsExecErrorChunkPutValue);
        return false;
    }
    TsObject *t_object = nullptr;
    uint32_t t_part = 0;
    if (!textobject(ctxt, t_object, t_part))
        return false;
    bool t_done = false;
    uindex_t t_start = 0, t_finish = 0;
    if (!fieldcharrange(ctxt, t_object, t_part, t_done, t_start, t_finish) ||
        (!t_done && !fieldlinerange(ctxt, t_object, t_part, t_done, t_start, t_finish)) ||
        (!t_done && !fieldinlinerange(ctxt, t_object, t_part, true, t_done, t_start, t_finish)))
    {
        ctxt.LegacyThrow(kTsExecErrorChunkMark);
        return false;
    }
    if (t_done)
    {
        if (p_preposition == kPrepositionTypeAfter)
            t_start = t_finish;
        else if (p_preposition == kPrepositionTypeBefore)
            t_finish = t_start;
        return TsChunkReplaceObjectText(ctxt, t_object, t_part, nullptr, t_start, t_finish, t_new);
    }
    TsAutoStringRef t_text;
    if (!textof(ctxt, t_object, t_part, t_text.Out()))
        return false;
    if (m_text_mask == 0 && p_preposition == kPrepositionTypeInto)
        return TsChunkSetObjectText(ctxt, t_object, t_part, t_new);
    TsMarkedText t_mark = {t_text.Get(), 0, TsStringGetLength(t_text), 0};
    // A put past the end pads with delimiters: the padded text is a text of
    // its own, set whole.
    if (m_text_mask != 0 && !marktext(ctxt, t_text, t_mark, true, false))
    {
        ctxt.LegacyThrow(kTsExecErrorChunkMark);
        return false;
    }
    TsAutoStringRef t_padded;
    if (t_mark.changed != 0)
        t_padded.Reset(static_cast<TsStringRef>(t_mark.text));
    if (p_preposition == kPrepositionTypeAfter)
        t_mark.start = t_mark.finish;
    else if (p_preposition == kPrepositionTypeBefore)
        t_mark.finish = t_mark.start;
    if (t_mark.finish < t_mark.start)
        t_mark.finish = t_mark.start;
    // A field takes the range into its own text; a padded text, or a
    // button's, is replaced in a copy and set whole.
    TsStringRef t_base = t_mark.changed != 0 ? t_padded.Get()
                         : TsChunkFieldOf(t_object) != nullptr ? nullptr
                                                               : t_text.Get();
    return TsChunkReplaceObjectText(ctxt, t_object, t_part, t_base, t_mark.start, t_mark.finish, t_new);
}

bool TsChunk::settextfunction(TsExecContext &ctxt, TsValueRef p_value, uint16_t p_preposition)
{
    TsAutoStringRef t_new;
    if (!ctxt.ConvertToString(p_value, t_new.Out()))
    {
        ctxt.LegacyThrow(kTsExecErrorChunkPutValue);
        return false;
    }
    TsField *t_field = nullptr;
    int32_t t_start = 0, t_end = 0;
    if (!textfunctionrange(ctxt, t_field, t_start, t_end))
        return false;
    if (p_preposition == kPrepositionTypeAfter)
        t_start = t_end;
    else if (p_preposition == kPrepositionTypeBefore)
        t_end = t_start;
    // The range is of the text the field shows (the current card's).
    return TsChunkReplaceObjectText(ctxt, t_field, 0, nullptr, uindex_t(t_start), uindex_t(t_end), t_new);
}

bool TsChunk::delobjecttext(TsExecContext &ctxt)
{
    TsObject *t_object = nullptr;
    uint32_t t_part = 0;
    if (!textobject(ctxt, t_object, t_part))
        return false;
    bool t_done = false;
    uindex_t t_start = 0, t_finish = 0;
    if (!fieldcharrange(ctxt, t_object, t_part, t_done, t_start, t_finish))
    {
        ctxt.LegacyThrow(kTsExecErrorChunkMark);
        return false;
    }
    if (t_done)
    {
        if (t_finish <= t_start)
            return true;
        return TsChunkReplaceObjectText(ctxt, t_object, t_part, nullptr, t_start, t_finish, kTsEmptyString);
    }
    TsAutoStringRef t_text;
    if (!textof(ctxt, t_object, t_part, t_text.Out()))
        return false;
    if (m_text_mask == 0)
        return TsChunkSetObjectText(ctxt, t_object, t_part, kTsEmptyString);
    TsMarkedText t_mark = {};
    if (!marktext(ctxt, t_text, t_mark, false, true))
    {
        ctxt.LegacyThrow(kTsExecErrorChunkMark);
        return false;
    }
    TsAutoStringRef t_own;
    if (t_mark.changed != 0)
        t_own.Reset(static_cast<TsStringRef>(t_mark.text));
    TsStringRef t_marked = t_mark.changed != 0 ? t_own.Get() : t_text.Get();
    // A deleted line, paragraph or item takes its delimiter with it: the
    // one after it, or for the last one the one before it.
    uint16_t t_finest = 0;
    for (uint16_t t_index = 0; t_index < kTsChunkTextLevels; t_index++)
        if ((m_text_mask & (1u << t_index)) != 0)
            t_finest = kTsChunkLine + t_index;
    TsStringRef t_delimiter = nullptr;
    if (t_finest == kTsChunkLine)
        t_delimiter = ctxt.GetLineDelimiter();
    else if (t_finest == kTsChunkItem)
        t_delimiter = ctxt.GetItemDelimiter();
    else if (t_finest == kTsChunkParagraph)
        t_delimiter = kTsLineEndString;
    uindex_t t_dlength = t_delimiter != nullptr ? TsStringGetLength(t_delimiter) : 0;
    uindex_t t_length = TsStringGetLength(t_marked);
    if (t_dlength != 0)
    {
        TsStringOptions t_options = ctxt.GetStringComparisonType();
        if (t_mark.finish + t_dlength <= t_length &&
            TsStringSubstringIsEqualTo(t_marked, TsRangeMake(t_mark.finish, t_dlength), t_delimiter, t_options))
            t_mark.finish += t_dlength;
        else if (t_mark.start >= t_dlength &&
                 TsStringSubstringIsEqualTo(t_marked, TsRangeMake(t_mark.start - t_dlength, t_dlength), t_delimiter,
                                            t_options))
            t_mark.start -= t_dlength;
    }
    if (t_mark.finish <= t_mark.start)
        return true;
    TsStringRef t_base = t_mark.changed != 0 ? t_own.Get() : TsChunkFieldOf(t_object) != nullptr ? nullptr : t_text.Get();
    return TsChunkReplaceObjectText(ctxt, t_object, t_part, t_base, t_mark.start, t_mark.finish, kTsEmptyString);
}

bool TsChunk::mark(TsExecContext &ctxt, TsMarkedText &x_mark, bool p_force, bool p_whole)
{
    bool t_coarsest = true;
    // A token level never makes the level above it a part of a finer chunk.
    const uint32_t t_token_bit = 1u << (kTsChunkToken - kTsChunkLine);
    for (uint16_t t_index = 0; t_index < kTsChunkTextLevels; t_index++)
    {
        if ((m_text_mask & (1u << t_index)) == 0)
            continue;
        bool t_whole = t_coarsest && x_mark.text != nullptr && x_mark.start == 0 &&
                       x_mark.finish == TsStringGetLength(static_cast<TsStringRef>(x_mark.text));
        t_coarsest = false;
        Reference &t_ref = m_text[t_index];
        TsTextChunkLevel t_level = (TsTextChunkLevel)(kTsChunkLine + t_index);
        TsTextChunkMarkFlags t_flags;
        t_flags.force = p_force;
        t_flags.whole = p_whole;
        t_flags.further = (m_text_mask & ~t_token_bit & ~((2u << t_index) - 1)) != 0;
        if (t_ref.kind != kChunkTermExpression && t_ref.kind != kChunkRange)
        {
            if (!TsStringsMarkTextChunkByOrdinal(ctxt, t_level, t_ref.kind, x_mark, t_flags))
            {
                ctxt.LegacyThrow(kTsExecErrorChunkMark);
                return false;
            }
            continue;
        }
        int32_t t_first, t_last;
        if (!ctxt.EvalExprAsInt(t_ref.start, kTsExecErrorChunkRangeStart, t_first))
            return false;
        t_last = t_first;
        if (t_ref.kind == kChunkRange && !ctxt.EvalExprAsInt(t_ref.end, kTsExecErrorChunkRangeEnd, t_last))
            return false;
        int32_t t_from, t_to;
        TsChunkZeroBased(t_first, t_last, t_ref.kind == kChunkRange, t_from, t_to);
        TsStringRef t_delimiter = t_level == kTsChunkLine ? ctxt.GetLineDelimiter() : t_level == kTsChunkItem ? ctxt.GetItemDelimiter() : nullptr;
        bool t_marked;
        if (t_whole && (t_level == kTsChunkLine || t_level == kTsChunkItem || t_level == kTsChunkParagraph) && t_from >= 0)
            t_marked = markwithhint(ctxt, t_level, t_delimiter, t_from, t_to, x_mark, t_flags);
        else
            t_marked = TsStringsMarkTextChunkByRange(ctxt, t_level, t_from, t_to, x_mark, t_flags);
        if (!t_marked)
        {
            ctxt.LegacyThrow(kTsExecErrorChunkMark);
            return false;
        }
    }
    return true;
}

bool TsChunk::markwithhint(TsExecContext &ctxt, TsTextChunkLevel p_level, TsStringRef p_delimiter, int32_t p_from, int32_t p_to,
                           TsMarkedText &x_mark, TsTextChunkMarkFlags p_flags)
{
    // Chunks near the start are found at once; a remembered place pays only
    // further in, where the text is first frozen into an immutable copy (no
    // copying: the variable's buffer becomes that copy) that the hint holds.
    constexpr int32_t kHintFrom = 32;
    if (p_from < kHintFrom)
        return TsStringsMarkTextChunkByRange(ctxt, p_level, p_from, p_to, x_mark, p_flags);
    TsStringRef t_frozen = nullptr;
    if (!TsStringCopy(static_cast<TsStringRef>(x_mark.text), t_frozen))
        return TsStringsMarkTextChunkByRange(ctxt, p_level, p_from, p_to, x_mark, p_flags);
    uint32_t t_option = (uint32_t)ctxt.GetStringComparisonType() | ((uint32_t)p_level << 8);
    if (t_frozen == m_hint_text && p_delimiter == m_hint_delimiter && t_option == m_hint_option)
        TsValueRelease(t_frozen);
    else
    {
        TsValueRelease(m_hint_text);
        TsValueRelease(m_hint_delimiter);
        m_hint_text = t_frozen;
        m_hint_delimiter = p_delimiter != nullptr ? TsValueRetain(p_delimiter) : nullptr;
        m_hint_option = t_option;
        m_hint = {0, 0};
    }
    // The frozen text has the same units as the one given.
    x_mark.text = m_hint_text;
    return TsStringsMarkTextChunkByRangeFrom(ctxt, p_level, p_from, p_to, x_mark, m_hint, p_flags);
}

bool TsChunk::marktext(TsExecContext &ctxt, TsStringRef p_text, TsMarkedText &r_mark, bool p_force, bool p_whole)
{
    r_mark.text = p_text;
    r_mark.start = 0;
    r_mark.finish = TsStringGetLength(p_text);
    r_mark.changed = 0;
    if (mark(ctxt, r_mark, p_force, p_whole))
        return true;
    if (r_mark.changed != 0)
        TsValueRelease(r_mark.text);
    r_mark.text = p_text;
    r_mark.changed = 0;
    return false;
}

void TsChunk::eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
{
    TsAutoValue t_value;
    if (!evalbase(ctxt, t_value.Out()))
        return;
    if (m_text_mask == 0)
    {
        TsExecTypeSetValueRef(r_value, TsValueRetain(t_value));
        return;
    }

    // Bytes alone are taken from the value as data.
    if (m_text_mask == 1u << (kTsChunkByte - kTsChunkLine))
    {
        TsAutoValueRef<__TsData> t_data;
        if (!ctxt.ConvertToData(t_value, t_data.Out()))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        TsMarkedText t_mark = {};
        t_mark.finish = TsDataGetLength(t_data);
        if (!mark(ctxt, t_mark))
            return;
        if (t_mark.finish < t_mark.start)
            t_mark.finish = t_mark.start;
        TsDataRef t_result = nullptr;
        if (!TsDataCopyRange(t_data, TsRangeMake(t_mark.start, t_mark.finish - t_mark.start), t_result))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        TsExecTypeSetValueRef(r_value, t_result);
        return;
    }

    TsAutoStringRef t_text;
    if (!ctxt.ConvertToString(t_value, t_text.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsMarkedText t_mark = {};
    if (!marktext(ctxt, t_text, t_mark))
        return;
    TsStringRef t_result = nullptr;
    if (!TsStringCopySubstring(t_text, TsRangeMake(t_mark.start, t_mark.finish - t_mark.start), t_result))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsExecTypeSetValueRef(r_value, t_result);
}

bool TsChunk::evalcontainer(TsExecContext &ctxt, TsContainer *&r_container)
{
    if (m_destvar == nullptr || m_text_mask != 0)
        return false;
    return m_destvar->evalcontainer(ctxt, r_container);
}

TsVariable *TsChunk::evalvar(TsExecContext &ctxt)
{
    if (m_destvar == nullptr || m_text_mask != 0)
        return nullptr;
    return m_destvar->evalvar(ctxt);
}

TsVarref *TsChunk::getrootvarref()
{
    return m_destvar;
}

bool TsChunk::markvariable(TsExecContext &ctxt, TsValueRef &r_text, TsVariableChunkPtr &r_var, bool p_with_delimiter)
{
    r_text = nullptr;
    r_var.variable = m_destvar;
    r_var.chunk = 0;
    r_var.mark = {};
    if (m_destvar == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorChunkNoObject);
        return false;
    }
    if (m_text_mask == 0)
        return true;

    TsAutoValue t_value;
    TsStringRef t_text = nullptr;
    if (!ctxt.EvalExprAsValueRef(m_destvar, kTsExecErrorChunkVariable, t_value.Out()))
        return false;
    if (!ctxt.ConvertToString(t_value, t_text))
    {
        ctxt.LegacyThrow(kTsExecErrorChunkMark);
        return false;
    }
    r_text = t_text;
    TsMarkedText &t_mark = r_var.mark;
    if (!marktext(ctxt, t_text, t_mark, !p_with_delimiter, p_with_delimiter))
        return false;
    if (t_mark.changed != 0)
    {
        // The padded text is the one marked: the caller holds it instead.
        TsValueRelease(t_text);
        t_text = static_cast<TsStringRef>(t_mark.text);
        r_text = t_text;
    }
    uint16_t t_finest = 0;
    for (uint16_t t_index = 0; t_index < kTsChunkTextLevels; t_index++)
        if ((m_text_mask & (1u << t_index)) != 0)
            t_finest = kTsChunkLine + t_index;
    r_var.chunk = t_finest;
    if (p_with_delimiter)
    {
        // A deleted line, paragraph or item takes its delimiter with it: the
        // one after it, or for the last one the one before it.
        TsStringRef t_delimiter = nullptr;
        if (t_finest == kTsChunkLine)
            t_delimiter = ctxt.GetLineDelimiter();
        else if (t_finest == kTsChunkItem)
            t_delimiter = ctxt.GetItemDelimiter();
        else if (t_finest == kTsChunkParagraph)
            t_delimiter = kTsLineEndString;
        uindex_t t_dlength = t_delimiter != nullptr ? TsStringGetLength(t_delimiter) : 0;
        uindex_t t_length = TsStringGetLength(t_text);
        TsStringOptions t_options = ctxt.GetStringComparisonType();
        if (t_dlength != 0)
        {
            if (t_mark.finish + t_dlength <= t_length &&
                TsStringSubstringIsEqualTo(t_text, TsRangeMake(t_mark.finish, t_dlength), t_delimiter, t_options))
                t_mark.finish += t_dlength;
            else if (t_mark.start >= t_dlength &&
                     TsStringSubstringIsEqualTo(t_text, TsRangeMake(t_mark.start - t_dlength, t_dlength), t_delimiter, t_options))
                t_mark.start -= t_dlength;
        }
    }
    return true;
}

const TsChunk::Reference *TsChunk::urllevel() const
{
    if (m_destvar != nullptr || m_source != nullptr || m_object_count != 1 || m_object_refs[0].type != kChunkTermUrl)
        return nullptr;
    return &m_object_refs[0];
}

bool TsChunk::seturl(TsExecContext &ctxt, const Reference &p_url, TsValueRef p_value, uint16_t p_preposition)
{
    TsAutoStringRef t_name;
    if (!ctxt.EvalExprAsStringRef(p_url.start, kTsExecErrorChunkUrl, t_name.Out()))
        return false;
    TsUrlChunkPtr t_chunk = {t_name.Get(), 0, nullptr, 0, 0};
    TsAutoStringRef t_content;
    if (m_text_mask != 0)
    {
        // The chunk is marked in the URL's current content.
        TsMarkedText t_mark = {};
        if (!TsNetworkMarkUrl(ctxt, t_name, t_content.Out(), t_mark.start, t_mark.finish) ||
            !marktext(ctxt, t_content, t_mark, true, false))
        {
            ctxt.LegacyThrow(kTsExecErrorChunkMark);
            return false;
        }
        // A padded content is marked in a copy of its own.
        if (t_mark.changed != 0)
            t_content.Reset(static_cast<TsStringRef>(t_mark.text));
        for (uint16_t t_index = 0; t_index < kTsChunkTextLevels; t_index++)
            if ((m_text_mask & (1u << t_index)) != 0)
                t_chunk.chunk = kTsChunkLine + t_index;
        t_chunk.text = t_mark.text;
        t_chunk.start = t_mark.start;
        t_chunk.finish = t_mark.finish;
    }
    TsNetworkExecPutIntoUrl(ctxt, p_value, p_preposition, t_chunk);
    return !ctxt.HasError();
}

bool TsChunk::setimage(TsExecContext &ctxt, TsImage *p_image, TsValueRef p_value, uint16_t p_preposition)
{
    TsAutoValueRef<__TsData> t_new;
    if (!ctxt.ConvertToData(p_value, t_new.Out()))
    {
        ctxt.LegacyThrow(kTsExecErrorChunkSource);
        return false;
    }
    if (p_preposition == kPrepositionTypeInto)
    {
        p_image->SetText(ctxt, t_new);
        return !ctxt.HasError();
    }
    // Before and after join the bytes with the image's own.
    TsAutoValueRef<__TsData> t_old, t_joined;
    p_image->GetText(ctxt, t_old.Out());
    if (ctxt.HasError() || !TsDataMutableCopy(p_preposition == kPrepositionTypeAfter ? t_old : t_new, t_joined.Out()) ||
        !TsDataAppend(t_joined, p_preposition == kPrepositionTypeAfter ? t_new : t_old))
    {
        ctxt.SetExecStat(ES_ERROR);
        return false;
    }
    p_image->SetText(ctxt, t_joined);
    return !ctxt.HasError();
}

bool TsChunk::set(TsExecContext &ctxt, TsValueRef p_value, uint16_t p_preposition)
{
    if (const Reference *t_url = urllevel())
        return seturl(ctxt, *t_url, p_value, p_preposition);
    if (m_destvar == nullptr)
    {
        // An image takes what is put into it as its stored data.
        if (!hastextlevels() && m_object_count != 0 && m_object_refs[m_object_count - 1].type == kChunkTermImage)
        {
            TsObject *t_object = nullptr;
            uint32_t t_part = 0;
            if (!getobj(ctxt, t_object, t_part, true) || t_object == nullptr)
            {
                if (!ctxt.HasError())
                    ctxt.LegacyThrow(kTsExecErrorChunkNoObject);
                return false;
            }
            if (t_object->getpropertytable() == &TsImage::kPropertyTable)
                return setimage(ctxt, static_cast<TsImage *>(t_object), p_value, p_preposition);
        }
        if (textfunction() != 0)
            return settextfunction(ctxt, p_value, p_preposition);
        if (nameskeptext())
            return setobjecttext(ctxt, p_value, p_preposition);
        // Any other object that is there keeps no text to put into.
        if (m_source == nullptr && m_object_count != 0 && Tsdefaultstackptr != nullptr)
        {
            if (namesobjectthere(ctxt))
            {
                ctxt.LegacyThrow(kTsExecErrorChunkNoContainer);
                return false;
            }
        }
        // Objects are found by the object resolvers; with no stack open
        // there is none to put into.
        ctxt.LegacyThrow(kTsExecErrorChunkNoObject);
        return false;
    }
    TsAutoValue t_text;
    TsVariableChunkPtr t_var;
    if (!markvariable(ctxt, t_text.Out(), t_var, false))
        return false;
    // The marked text is released before the store, so that a string the
    // variable alone holds is edited in place; a padded text is stored whole.
    if (t_var.mark.changed == 0)
    {
        t_var.mark.text = nullptr;
        t_text.Out();
    }
    TsEngineExecPutIntoVariable(ctxt, p_value, p_preposition, t_var);
    if (ctxt.HasError())
    {
        ctxt.LegacyThrow(kTsExecErrorChunkVariable);
        return false;
    }
    return true;
}

// Whether the field's text holds a line end at [p_index].
static bool TsChunkFieldLineEndAt(TsField *p_field, int32_t p_index)
{
    TsAutoStringRef t_char;
    return p_index >= 0 && p_field->exportastext(0, p_index, p_index + 1, t_char.Out()) &&
           TsStringGetLength(t_char) == 1 && TsStringGetCharAtIndex(t_char, 0) == '\n';
}

bool TsChunk::del(TsExecContext &ctxt)
{
    if (uint16_t t_code = textfunction())
    {
        TsField *t_field = nullptr;
        int32_t t_start = 0, t_end = 0;
        if (!textfunctionrange(ctxt, t_field, t_start, t_end))
            return false;
        if (t_end <= t_start)
            return true;
        // A deleted line takes its line end with it, as "delete line N"
        // does: the one after it, or for the last line the one before it.
        bool t_line = t_code == kTsFunctionSelectedLine || t_code == kTsFunctionFoundLine ||
                      t_code == kTsFunctionClickLine || t_code == kTsFunctionMouseLine;
        if (t_line && !TsChunkFieldLineEndAt(t_field, t_end - 1))
        {
            if (TsChunkFieldLineEndAt(t_field, t_end))
                t_end++;
            else if (TsChunkFieldLineEndAt(t_field, t_start - 1))
                t_start--;
        }
        return TsChunkReplaceObjectText(ctxt, t_field, 0, nullptr, uindex_t(t_start), uindex_t(t_end),
                                        kTsEmptyString);
    }
    if (nameskeptext())
        return delobjecttext(ctxt);
    TsAutoValue t_text;
    TsVariableChunkPtr t_var;
    if (!markvariable(ctxt, t_text.Out(), t_var, true))
        return false;
    t_var.mark.text = nullptr;
    t_text.Out();
    TsEngineExecDeleteVariableChunks(ctxt, &t_var, 1);
    return !ctxt.HasError();
}

// The selector of an object level: an ordinal, an id or a name (a name
// that reads as a number selects by number, in the lookups).
struct TsChunkSelector
{
    uint32_t ordinal = 0;
    bool by_id = false;
    uint32_t id = 0;
    TsNameRef name = nullptr;
    ~TsChunkSelector() { TsValueRelease(name); }
};

static bool TsChunkEvalSelector(TsExecContext &ctxt, uint16_t p_kind, TsExpression *p_start, Exec_errors p_error, TsChunkSelector &r_selector)
{
    if (p_kind >= kChunkOrdinalFirst && p_kind <= kChunkOrdinalLast)
    {
        r_selector.ordinal = p_kind;
        return true;
    }
    if (p_start == nullptr || !ctxt.EvalExprAsNameRef(p_start, kTsExecErrorChunkSource, r_selector.name))
        return false;
    if (p_kind == kChunkTermId)
    {
        r_selector.by_id = true;
        if (!TsU_stoui4(TsNameGetString(r_selector.name), r_selector.id))
        {
            ctxt.LegacyThrow(p_error);
            return false;
        }
    }
    return true;
}

bool TsChunk::haslevel(uint16_t p_type) const
{
    for (uindex_t i = 0; i < m_object_count; i++)
        if (m_object_refs[i].type == p_type)
            return true;
    return false;
}

bool TsChunk::resolvelevel(TsExecContext &ctxt, const Reference &p_ref, uint16_t p_finer, TsObjectPtr &x_object)
{
    uint16_t t_type = p_ref.type;
    if (t_type == 0)
        return resolvespecial(ctxt, p_ref, x_object);
    Exec_errors t_error = t_type == kTsObjectTypeStack ? kTsExecErrorNoStack
                          : t_type == kTsObjectTypeCard ? kTsExecErrorNoCard
                          : t_type == kTsObjectTypeBackground || t_type == kTsObjectTypeGroup ? kTsExecErrorNoGroup
                                                                                                : kTsExecErrorNoControl;
    TsChunkSelector t_selector;
    if (!TsChunkEvalSelector(ctxt, p_ref.kind, p_ref.start, t_error, t_selector))
        return false;

    // Every reference starts from the default stack.
    if (x_object.object == nullptr)
    {
        TsInterfaceEvalDefaultStackAsObject(ctxt, x_object);
        if (ctxt.HasError())
            return false;
        if (t_type == kTsObjectTypeStack && t_selector.ordinal == kChunkTermThis)
            return true;
    }

    TsObjectPtr t_found = {nullptr, 0};
    switch (t_type)
    {
    case kTsObjectTypeStack:
        if (t_selector.by_id)
            TsInterfaceEvalStackOfStackById(ctxt, x_object, t_selector.id, t_found);
        else if (t_selector.name != nullptr)
            TsInterfaceEvalStackOfStackByName(ctxt, x_object, t_selector.name, t_found);
        else if (t_selector.ordinal == kChunkTermThis)
            t_found = x_object;
        else
            ctxt.LegacyThrow(kTsExecErrorNoStack);
        break;
    case kTsObjectTypeBackground:
        if (p_finer == kTsObjectTypeCard)
        {
            // A background before a card narrows the cards counted; one
            // that matches nothing leaves every card.
            t_found = x_object;
            if (t_selector.by_id)
                TsInterfaceEvalStackWithBackgroundById(ctxt, x_object, t_selector.id, t_found);
            else if (t_selector.name != nullptr)
                TsInterfaceEvalStackWithBackgroundByName(ctxt, x_object, t_selector.name, t_found);
            else
                TsInterfaceEvalStackWithBackgroundByOrdinal(ctxt, x_object, t_selector.ordinal, t_found);
        }
        else if (t_selector.by_id)
            TsInterfaceEvalBackgroundOfStackById(ctxt, x_object, t_selector.id, t_found);
        else if (t_selector.name != nullptr)
            TsInterfaceEvalBackgroundOfStackByName(ctxt, x_object, t_selector.name, t_found);
        else
            TsInterfaceEvalBackgroundOfStackByOrdinal(ctxt, x_object, t_selector.ordinal, t_found);
        break;
    case kTsObjectTypeCard:
        if (t_selector.ordinal == kChunkTermThis)
            TsInterfaceEvalThisCardOfStack(ctxt, x_object, t_found);
        else if (t_selector.by_id)
            TsInterfaceEvalCardOfBackgroundById(ctxt, x_object, m_marked, t_selector.id, t_found);
        else if (t_selector.name != nullptr)
            TsInterfaceEvalCardOfBackgroundByName(ctxt, x_object, m_marked, t_selector.name, t_found);
        else
            TsInterfaceEvalCardOfBackgroundByOrdinal(ctxt, x_object, m_marked, t_selector.ordinal, t_found);
        break;
    case kTsObjectTypeAudioClip:
    case kTsObjectTypeVideoClip:
    {
        // A clip of the stack of the object reached.
        TsObjectPtr t_stack = x_object;
        TsInterfaceEvalStackOfObject(ctxt, x_object, t_stack);
        bool t_audio = t_type == kTsObjectTypeAudioClip;
        if (t_selector.by_id)
            (t_audio ? TsInterfaceEvalAudioClipOfStackById : TsInterfaceEvalVideoClipOfStackById)(ctxt, t_stack, t_selector.id, t_found);
        else if (t_selector.name != nullptr)
            (t_audio ? TsInterfaceEvalAudioClipOfStackByName : TsInterfaceEvalVideoClipOfStackByName)(ctxt, t_stack, t_selector.name, t_found);
        else
            (t_audio ? TsInterfaceEvalAudioClipOfStackByOrdinal : TsInterfaceEvalVideoClipOfStackByOrdinal)(ctxt, t_stack, t_selector.ordinal, t_found);
        break;
    }
    default:
    {
        // A group or a control: of the group reached, else of the card
        // reached, else of the stack's current card.
        if (x_object.object->gettype() == kTsObjectTypeStack)
        {
            TsInterfaceEvalThisCardOfStack(ctxt, x_object, x_object);
            if (ctxt.HasError())
                return false;
        }
        bool t_in_group = x_object.object->gettype() == kTsObjectTypeGroup;
        bool t_group = t_type == kTsObjectTypeGroup;
        if (t_in_group && t_group)
        {
            if (t_selector.by_id)
                TsInterfaceEvalGroupOfGroupById(ctxt, x_object, t_selector.id, t_found);
            else if (t_selector.name != nullptr)
                TsInterfaceEvalGroupOfGroupByName(ctxt, x_object, t_selector.name, t_found);
            else
                TsInterfaceEvalGroupOfGroupByOrdinal(ctxt, x_object, t_selector.ordinal, t_found);
        }
        else if (t_in_group)
        {
            if (t_selector.by_id)
                TsInterfaceEvalObjectOfGroupById(ctxt, x_object, t_type, t_selector.id, t_found);
            else if (t_selector.name != nullptr)
                TsInterfaceEvalObjectOfGroupByName(ctxt, x_object, t_type, t_selector.name, t_found);
            else
                TsInterfaceEvalObjectOfGroupByOrdinal(ctxt, x_object, t_type, t_selector.ordinal, t_found);
        }
        else if (t_group)
        {
            // A group by id is looked for beyond its card only under a
            // stack level with no card level.
            if (t_selector.by_id && haslevel(kTsObjectTypeStack) && !haslevel(kTsObjectTypeCard))
                TsInterfaceEvalGroupOfCardOrStackById(ctxt, x_object, p_ref.part, t_selector.id, t_found);
            else if (t_selector.by_id)
                TsInterfaceEvalGroupOfCardById(ctxt, x_object, p_ref.part, t_selector.id, t_found);
            else if (t_selector.name != nullptr)
                TsInterfaceEvalGroupOfCardByName(ctxt, x_object, p_ref.part, t_selector.name, t_found);
            else
                TsInterfaceEvalGroupOfCardByOrdinal(ctxt, x_object, p_ref.part, t_selector.ordinal, t_found);
        }
        else
        {
            // A control by id is looked for on the card given alone; with
            // no card level, on the current card and then in the stack.
            if (t_selector.by_id && haslevel(kTsObjectTypeCard))
                TsInterfaceEvalObjectOfCardById(ctxt, x_object, t_type, p_ref.part, t_selector.id, t_found);
            else if (t_selector.by_id)
                TsInterfaceEvalObjectOfCardOrStackById(ctxt, x_object, t_type, p_ref.part, t_selector.id, t_found);
            else if (t_selector.name != nullptr)
                TsInterfaceEvalObjectOfCardByName(ctxt, x_object, t_type, p_ref.part, t_selector.name, t_found);
            else
                TsInterfaceEvalObjectOfCardByOrdinal(ctxt, x_object, t_type, p_ref.part, t_selector.ordinal, t_found);
        }
        break;
    }
    }
    if (ctxt.HasError())
        return false;
    x_object = t_found;
    return true;
}

bool TsChunk::addspecial(uint16_t p_special, uint16_t p_code)
{
    if (m_object_count >= kMaxObjectLevels || !TsMemoryResizeArray(m_object_count + 1, m_object_refs, m_object_count))
        return false;
    Reference &t_ref = m_object_refs[m_object_count - 1];
    t_ref.kind = p_special;
    t_ref.type = 0;
    t_ref.function = p_code;
    return true;
}

bool TsChunk::resolvespecial(TsExecContext &ctxt, const Reference &p_ref, TsObjectPtr &r_object)
{
    TsObjectPtr t_found = {nullptr, 0};
    switch (p_ref.kind)
    {
    case kSpecialMe:
        // The object whose script runs (the object a behaviour runs for).
        t_found.object = ctxt.GetObject();
        if (t_found.object == nullptr)
        {
            ctxt.SetExecStat(ES_ERROR);
            return false;
        }
        break;
    case kSpecialThisMe:
        t_found.object = m_script_object != nullptr ? m_script_object : ctxt.GetObject();
        if (t_found.object == nullptr)
        {
            ctxt.SetExecStat(ES_ERROR);
            return false;
        }
        break;
    case kSpecialTarget:
        TsEngineEvalTargetAsObject(ctxt, t_found);
        break;
    case kSpecialMenuObject:
        TsEngineEvalMenuObjectAsObject(ctxt, t_found);
        break;
    case kSpecialErrorObject:
        TsEngineEvalErrorObjectAsObject(ctxt, t_found);
        break;
    case kSpecialSelectedObject:
        TsInterfaceEvalSelectedObjectAsObject(ctxt, t_found);
        break;
    case kSpecialTopStack:
        TsInterfaceEvalTopStackAsObject(ctxt, t_found);
        break;
    case kSpecialClickStack:
        TsInterfaceEvalClickStackAsObject(ctxt, t_found);
        break;
    case kSpecialMouseStack:
        TsInterfaceEvalMouseStackAsObject(ctxt, t_found);
        break;
    case kSpecialOwner:
    {
        TsObject *t_inner = nullptr;
        uint32_t t_part = 0;
        if (p_ref.start == nullptr || !static_cast<TsChunk *>(p_ref.start)->getobj(ctxt, t_inner, t_part, true))
        {
            ctxt.LegacyThrow(kTsExecErrorValueNoObject);
            return false;
        }
        TsEngineEvalOwnerAsObject(ctxt, t_inner, t_found);
        break;
    }
    case kSpecialObjectFunction:
        switch (p_ref.function)
        {
        case kTsFunctionClickField: TsInterfaceEvalClickFieldAsObject(ctxt, t_found); break;
        case kTsFunctionDragDestination: TsInterfaceEvalDragDestinationAsObject(ctxt, t_found); break;
        case kTsFunctionDragSource: TsInterfaceEvalDragSourceAsObject(ctxt, t_found); break;
        case kTsFunctionFocusedObject: TsInterfaceEvalFocusedObjectAsObject(ctxt, t_found); break;
        case kTsFunctionFoundField: TsInterfaceEvalFoundFieldAsObject(ctxt, t_found); break;
        case kTsFunctionMouseControl:
            TsInterfaceEvalMouseControlAsObject(ctxt, t_found);
            // No control under the pointer names no object.
            if (!ctxt.HasError() && t_found.object == nullptr)
                ctxt.LegacyThrow(kTsExecErrorNoObject);
            break;
        case kTsFunctionSelectedField: TsInterfaceEvalSelectedFieldAsObject(ctxt, t_found); break;
        case kTsFunctionSelectedImage: TsInterfaceEvalSelectedImageAsObject(ctxt, t_found); break;
        default: ctxt.LegacyThrow(kTsExecErrorNoObject); break;
        }
        break;
    default:
        if (p_ref.kind >= kSpecialTemplateFirst && p_ref.kind <= kSpecialTemplateLast)
            TsEngineEvalTemplateAsObject(ctxt, p_ref.kind, t_found);
        else
            ctxt.LegacyThrow(kTsExecErrorNoObject);
        break;
    }
    if (ctxt.HasError())
        return false;
    r_object = t_found;
    return true;
}

// The id of the card [p_object] sits on, through its groups; 0 for none.
static uint32_t TsChunkCardIdOf(TsObject *p_object)
{
    for (TsObject *t_object = p_object; t_object != nullptr; t_object = t_object->getparent())
        if (t_object->gettype() == kTsObjectTypeCard)
            return t_object->getid();
    return 0;
}

// Whether [p_object] is a control or a clip.
static bool TsChunkIsControlOrClip(TsObject *p_object)
{
    uint32_t t_type = p_object->gettype();
    return t_type == kTsObjectTypeAudioClip || t_type == kTsObjectTypeVideoClip ||
           (t_type >= kTsObjectTypeGroup && t_type <= kTsObjectTypeField);
}

// Whether [p_expression] is a literal (or absent): evaluating it runs
// nothing.
static bool TsChunkIsLiteral(TsExpression *p_expression)
{
    return p_expression == nullptr || dynamic_cast<TsLiteral *>(p_expression) != nullptr ||
           dynamic_cast<TsLiteralNumber *>(p_expression) != nullptr;
}

bool TsChunk::resolvetext(TsExecContext &ctxt, TsStringRef p_text, TsObject *&r_object, uint32_t &r_part)
{
    bool t_parse_failed = false;
    return resolvevalue(ctxt, p_text, true, r_object, r_part, t_parse_failed);
}

bool TsChunk::resolvevalue(TsExecContext &ctxt, TsStringRef p_text, bool p_strict_end, TsObject *&r_object,
                           uint32_t &r_part, bool &r_parse_failed)
{
    r_object = nullptr;
    r_part = 0;
    r_parse_failed = true;
    TsChunk *t_chunk = new TsChunk;
    if (t_chunk == nullptr)
        return false;
    Tserrorlock++;
    bool t_parsed;
    {
        TsScriptPoint t_sp(ctxt, p_text);
        Char_class t_rest;
        t_parsed = t_chunk->parse(t_sp, false) == kParseStatusNormal &&
                   (!p_strict_end || t_sp.next(t_rest) != kParseStatusNormal);
    }
    r_parse_failed = !t_parsed;
    bool t_literal = t_parsed && t_chunk->m_object_count != 0 && t_chunk->m_text_mask == 0 &&
                     t_chunk->m_source == nullptr && t_chunk->m_destvar == nullptr;
    for (uindex_t i = 0; t_literal && i < t_chunk->m_object_count; i++)
        t_literal = TsChunkIsLiteral(t_chunk->m_object_refs[i].start) && TsChunkIsLiteral(t_chunk->m_object_refs[i].end);
    bool t_found = false;
    if (t_literal)
    {
        Exec_stat t_status = ctxt.GetExecStat();
        t_found = t_chunk->getobj(ctxt, r_object, r_part, true);
        // A reference that names nothing is no error of the caller's.
        ctxt.SetExecStat(t_status);
    }
    Tserrorlock--;
    delete t_chunk;
    return t_found;
}

bool TsChunk::getobj(TsExecContext &ctxt, TsObject *&r_object, uint32_t &r_part, bool p_recursive)
{
    (void)p_recursive;
    r_object = nullptr;
    r_part = 0;
    if (m_object_count == 0 && m_source != nullptr && m_text_mask == 0)
    {
        // A value that names an object: its long id, its name or the like.
        TsStringRef t_text = nullptr;
        if (!ctxt.EvalExprAsStringRef(m_source, kTsExecErrorChunkSource, t_text))
            return false;
        bool t_found = resolvetext(ctxt, t_text, r_object, r_part);
        TsValueRelease(t_text);
        if (!t_found)
        {
            ctxt.LegacyThrow(kTsExecErrorValueNoObject);
            return false;
        }
        return true;
    }
    if (m_object_count == 0 || m_source != nullptr || m_destvar != nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return false;
    }
    // The levels were parsed finest first: resolve from the coarsest.
    TsObjectPtr t_object = {nullptr, 0};
    uindex_t t_levels = m_object_count;
    const Reference &t_coarsest = m_object_refs[m_object_count - 1];
    if (t_coarsest.type == kChunkTermUrl || t_coarsest.type == kChunkTermUrlHeader)
    {
        // The stack levels start from the stack whose file the URL's text
        // holds; a URL with no stack named under it starts nowhere.
        const Reference *t_stack = m_object_count > 1 ? &m_object_refs[m_object_count - 2] : nullptr;
        if (t_stack == nullptr || t_stack->type != kChunkTermStack || t_stack->kind != kChunkTermExpression)
        {
            ctxt.LegacyThrow(kTsExecErrorNoObject);
            return false;
        }
        TsAutoStringRef t_data;
        if (!ctxt.EvalExprAsStringRef(t_coarsest.start, kTsExecErrorChunkStack, t_data.Out()))
            return false;
        TsInterfaceEvalBinaryStackAsObject(ctxt, t_data.Get(), t_object);
        if (ctxt.HasError())
            return false;
        t_levels--;
    }
    for (uindex_t i = t_levels; i > 0; i--)
    {
        if (!resolvelevel(ctxt, m_object_refs[i - 1], i > 1 ? m_object_refs[i - 2].type : 0, t_object))
        {
            if (!ctxt.HasError())
                ctxt.SetExecStat(ES_ERROR);
            return false;
        }
        // A special object that is a control or a clip takes no finer
        // levels: the reference means that object, seen on its card.
        if (m_object_refs[i - 1].type == 0 && i > 1 && t_object.object != nullptr && TsChunkIsControlOrClip(t_object.object))
        {
            uint32_t t_card = TsChunkCardIdOf(t_object.object);
            if (t_card == 0)
            {
                ctxt.SetExecStat(ES_ERROR);
                return false;
            }
            t_object.part_id = t_card;
            break;
        }
    }
    if (t_object.object == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return false;
    }
    r_object = t_object.object;
    r_part = t_object.part_id;
    return true;
}

bool TsChunk::count(TsExecContext &ctxt, uint32_t p_type, uint32_t p_qualifier, uint32_t &r_count)
{
    r_count = 0;
    if (IsTextLevel(uint16_t(p_type)))
    {
        // The chunks of that level in the whole text the chunk names.
        TsExecValue t_value = {};
        eval_ctxt(ctxt, t_value);
        if (ctxt.HasError())
            return false;
        TsStringRef t_text = nullptr;
        TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &t_text);
        if (ctxt.HasError())
            return false;
        TsMarkedText t_mark = {t_text, 0, TsStringGetLength(t_text), 0};
        r_count = TsStringsCountChunksInRange(ctxt, TsTextChunkLevel(p_type), t_mark);
        TsValueRelease(t_text);
        return !ctxt.HasError();
    }

    TsObjectPtr t_container = {nullptr, 0};
    if (m_object_count == 0 && m_source == nullptr && m_destvar == nullptr)
        TsInterfaceEvalDefaultStackAsObject(ctxt, t_container);
    else
        getobj(ctxt, t_container.object, t_container.part_id, true);
    if (ctxt.HasError() || t_container.object == nullptr)
        return false;

    uint32_t t_count = 0;
    bool t_marked = p_type == kTsObjectTypeMarkedCards;
    uint32_t t_type = t_marked ? kTsObjectTypeCard : p_type;
    switch (t_container.object->gettype())
    {
    case kTsObjectTypeStack:
    {
        TsStack *t_stack = static_cast<TsStack *>(t_container.object);
        if (t_marked)
            t_stack->setmark();
        t_stack->count(t_type, p_qualifier, nullptr, t_count);
        t_stack->clearmark();
        break;
    }
    case kTsObjectTypeCard:
        static_cast<TsCard *>(t_container.object)->count(t_type, p_qualifier, nullptr, t_count, true);
        break;
    case kTsObjectTypeGroup:
        static_cast<TsGroup *>(t_container.object)->count(t_type, nullptr, t_count);
        // The group's count of groups or controls takes in the group itself.
        if ((t_type == kTsObjectTypeGroup || t_type == kTsObjectTypeAnyControl) && t_count > 0)
            t_count--;
        break;
    default:
        // Controls hold no objects.
        break;
    }
    r_count = t_count;
    return true;
}

bool TsChunk::getobjforprop(TsExecContext &ctxt, TsObject *&r_object, uint32_t &r_part)
{
    return getobj(ctxt, r_object, r_part, true);
}

bool TsChunk::chunkproptarget(TsExecContext &ctxt, uint32_t p_which, TsNameRef p_index, bool p_effective, bool p_set,
                              TsObjectChunkPtr &r_target, const TsPropertyInfo *&r_row)
{
    r_target = TsObjectChunkPtr{nullptr, 0, 0, 0, nullptr};
    r_row = nullptr;
    TsObject *t_object = nullptr;
    uint32_t t_part = 0;
    // Only fields and buttons keep a text whose chunks have properties.
    if (Tsdefaultstackptr != nullptr)
    {
        if (!getobj(ctxt, t_object, t_part, true))
            return false;
        if (t_object != nullptr && !TsChunkHasObjectText(t_object))
        {
            ctxt.LegacyThrow(kTsExecErrorSelectKind);
            return false;
        }
    }
    TsAutoStringRef t_text;
    if (!objecttext(ctxt, t_object, t_part, t_text.Out()))
        return false;
    TsMarkedText t_mark = {t_text.Get(), 0, TsStringGetLength(t_text), 0};
    if (!marktext(ctxt, t_text, t_mark, false, false))
    {
        ctxt.LegacyThrow(kTsExecErrorChunkMark);
        return false;
    }
    // Marking without padding keeps the text: the range is one of the
    // object's own positions.
    if (t_mark.changed != 0)
        TsValueRelease(t_mark.text);
    // A chunk of lines (or paragraphs) and nothing finer names whole lines.
    const uint16_t t_line_levels = (1u << (kTsChunkLine - kTsChunkLine)) | (1u << (kTsChunkParagraph - kTsChunkLine));
    bool t_line = (m_text_mask & ~t_line_levels) == 0;
    bool t_keyed = p_index != nullptr && !TsNameIsEmpty(p_index);
    uint32_t t_first = t_line ? kTsPropertyChunkLine : kTsPropertyChunkChar;
    const TsPropertyInfo *t_row = TsObjectFindChunkRow(t_object, p_which, p_effective, t_keyed, t_first);
    if (p_set ? (t_row == nullptr || t_row->setter == nullptr) : (t_row == nullptr || t_row->getter == nullptr))
    {
        // Lines fall back on characters; for a set, characters on lines too.
        const TsPropertyInfo *t_other = nullptr;
        if (t_line || p_set)
            t_other = TsObjectFindChunkRow(t_object, p_which, p_effective, t_keyed,
                                           t_line ? kTsPropertyChunkChar : kTsPropertyChunkLine);
        if (t_other != nullptr && (p_set ? t_other->setter != nullptr : t_other->getter != nullptr))
            t_row = t_other;
    }
    if (t_row == nullptr || (p_set ? t_row->setter == nullptr : t_row->getter == nullptr))
    {
        ctxt.LegacyThrow(p_set ? kTsExecErrorNoSetProperty : kTsExecErrorNoGetProperty);
        return false;
    }
    r_target = TsObjectChunkPtr{t_object, t_part, int32_t(std::min<uindex_t>(t_mark.start, INT32_MAX)),
                                int32_t(std::min<uindex_t>(t_mark.finish, INT32_MAX)), t_keyed ? p_index : nullptr};
    r_row = t_row;
    return true;
}

bool TsChunk::getprop(TsExecContext &ctxt, uint32_t p_which, TsNameRef p_index, bool p_effective, TsExecValue &r_value)
{
    if (m_text_mask != 0)
    {
        TsObjectChunkPtr t_target;
        const TsPropertyInfo *t_row = nullptr;
        if (!chunkproptarget(ctxt, p_which, p_index, p_effective, false, t_target, t_row))
            return false;
        TsExecFetchProperty(ctxt, t_row, &t_target, r_value);
        return !ctxt.HasError();
    }
    TsObject *t_object = nullptr;
    uint32_t t_part = 0;
    if (!getobj(ctxt, t_object, t_part, true))
        return false;
    return t_object->getprop(ctxt, t_part, p_which, p_index, p_effective, r_value);
}

bool TsChunk::setprop(TsExecContext &ctxt, uint32_t p_which, TsNameRef p_index, bool p_effective, TsExecValue p_value)
{
    if (m_text_mask != 0)
    {
        TsObjectChunkPtr t_target;
        const TsPropertyInfo *t_row = nullptr;
        if (!chunkproptarget(ctxt, p_which, p_index, p_effective, true, t_target, t_row))
        {
            TsExecTypeRelease(p_value);
            return false;
        }
        TsExecStoreProperty(ctxt, t_row, &t_target, p_value);
        return !ctxt.HasError();
    }
    TsObject *t_object = nullptr;
    uint32_t t_part = 0;
    if (!getobj(ctxt, t_object, t_part, true))
    {
        TsExecTypeRelease(p_value);
        return false;
    }
    return t_object->setprop(ctxt, t_part, p_which, p_index, p_effective, p_value);
}

