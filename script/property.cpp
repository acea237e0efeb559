// Property references: parsing every form (global, modifier and function
// forms, keyed, effective, custom and variable-named), evaluating them
// through the global table, and assigning through it.
//
// [SECTION] Construction
// [SECTION] Lookup
// [SECTION] Parsing
// [SECTION] Evaluation
// [SECTION] Assignment

#include "script/property.h"

#include "foundation/foundation-unicode.h"
#include "script/chunk_terms.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/expression_parser.h"
#include "script/function_codes.h"
#include "script/globals.h"
#include "script/hooks.h"
#include "script/keywords.h"
#include "script/tokenizer.h"
#include "script/varref.h"


namespace
{
// Count forms: the plurals up to the fields are object types, the rest text
// chunk types; "card" and "background" qualify the plurals of controls.
constexpr uint32_t kTsCountLastObject = kChunkTermField;
constexpr uint32_t kTsCountFirstControl = kChunkTermControl;
constexpr uint32_t kTsCountCard = kChunkTermCard;
constexpr uint32_t kTsCountBackground = kChunkTermBackground;
constexpr uint32_t kTsCountMarked = kChunkTermMarked;
// Ids at and above this one need an object when "of" is left out.
constexpr uint32_t kPropFirstObjectOnly = kTsPropertyCustomKeys;
} // namespace

// [SECTION] Construction

const TsPropertyTable TsProperty::kModePropertyTable = {nullptr, 0, nullptr};

TsProperty::TsProperty()
    : m_target(nullptr), m_counted(0), m_qualifier(0), m_which(0), m_function(0), m_variable(nullptr), m_custom_name(nullptr), m_index(nullptr), m_effective(false)
{
}

TsProperty::~TsProperty()
{
    delete m_target;
    delete m_variable;
    delete m_index;
    TsValueRelease(m_custom_name);
}

// [SECTION] Lookup

TsPropertySyntaxClass TsPropertyGetSyntaxClass(uint32_t p_property)
{
    const TsPropertySyntaxClassRow *t_classes = Tsscripthooks.property_syntax_classes;
    uint32_t t_count = t_classes != nullptr ? Tsscripthooks.property_syntax_class_count : 0;
    uint32_t t_low = 0, t_high = t_count;
    while (t_low < t_high)
    {
        uint32_t t_middle = t_low + (t_high - t_low) / 2;
        if (t_classes[t_middle].property < p_property)
            t_low = t_middle + 1;
        else
            t_high = t_middle;
    }
    if (t_low < t_count && t_classes[t_low].property == p_property)
        return t_classes[t_low].syntax;
    return kTsPropertySyntaxObject;
}

const TsPropertyInfo *TsPropertyFindGlobalRow(uint32_t p_property, bool p_effective, bool p_keyed)
{
    const TsPropertyInfo *t_row =
        Tsscripthooks.property_table == nullptr
            ? nullptr
            : TsPropertyIndex::Find(Tsscripthooks.property_table, Tsscripthooks.property_table_size, p_property, p_effective,
                              p_keyed);
    if (t_row == nullptr && TsProperty::kModePropertyTable.size != 0)
        t_row = TsPropertyIndex::Find(TsProperty::kModePropertyTable.table, TsProperty::kModePropertyTable.size,
                                      p_property, p_effective, p_keyed, true);
    return t_row;
}

// [SECTION] Parsing

static Parse_status TsPropertyFail(TsScriptPoint &sp, uint16_t p_code)
{
    Tsperror->add(p_code, sp);
    return kParseStatusError;
}

// True when the next token is [p_class] (consumed); otherwise nothing is
// consumed.
static bool TsPropertySkipClass(TsScriptPoint &sp, Char_class p_class)
{
    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal)
        return false;
    if (t_type == p_class)
        return true;
    sp.backup();
    return false;
}

// True when the next token is the property keyword [p_code] (consumed).
static bool TsPropertySkipProperty(TsScriptPoint &sp, uint32_t p_code)
{
    return sp.skip_token(factor_table, kTokenTypeProperty, uint16_t(p_code)) == kParseStatusNormal;
}

// The grammar of a property reference, one function a rule below:
//
//   property  := ["effective"] ( keyword | named )
//   named     := ( custom-name [ "[" index "]" ] | variable ) "of" target
//                                                (after "the" only)
//   keyword   := word [ "folder" ] [ modifier ] form
//   word      := property-keyword | "marked"
//   modifier  := [ "system" | "english" | "working" | "internet" ]
//                ( date-function | screen-function | "owner" | "name" | "id" )
//                                                (after a modifier word)
//   form      := [ "(" ")" ] | [ "[" index "]" ] (a global, by the word's
//                                                 syntax class)
//              | [ "[" index "]" ] object
//   object    := ( "(" | "of" ) ( count | target ) [ ")" ]
//              | bare-word                       (no "the", no "of")
//   count     := plural [ ( "of" | "in" ) target ]  (after "number")
//   target    := chunk
//
// A rule that finds the reference complete says so through [done]; the
// rules after it are then not tried.

// index := expression "]"   (after the "[")
Parse_status TsProperty::parseindex(TsScriptPoint &sp, uint16_t p_error_expression, uint16_t p_error_bracket)
{
    if (sp.parseexp(false, true, m_index) != kParseStatusNormal)
        return TsPropertyFail(sp, p_error_expression);
    if (!TsPropertySkipClass(sp, kCharClassRightBracket))
        return TsPropertyFail(sp, p_error_bracket);
    return kParseStatusNormal;
}

// property := ["effective"] ( keyword | named )
Parse_status TsProperty::parse(TsScriptPoint &sp, bool p_the)
{
    initpoint(sp);

    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal)
        return TsPropertyFail(sp, kTsParseErrorPropertyNothing);
    const LT *t_row = nullptr;
    if (t_type == kCharClassIdentifier && sp.lookup(factor_table, t_row) == kParseStatusNormal &&
        t_row->type == kTokenTypeProperty && t_row->code == kTsPropertyEffective)
    {
        m_effective = true;
        if (sp.next(t_type) != kParseStatusNormal)
            return TsPropertyFail(sp, kTsParseErrorPropertyNothing);
    }
    // Where the bare word form steps back to.
    TsScriptPoint t_at_word(sp);

    t_row = nullptr;
    bool t_keyword = (t_type == kCharClassIdentifier || t_type == kCharClassOperator) &&
                     sp.lookup(factor_table, t_row) == kParseStatusNormal;
    if (!t_keyword)
        return parsenamed(sp, t_type, p_the);
    return parsekeyword(sp, t_row, p_the, t_at_word);
}

// named := ( custom-name [ "[" index "]" ] | variable ) "of" target
// A custom property, or a variable naming the property; both need "the"
// and "of", and fail quietly otherwise so that the words can be read
// another way.
Parse_status TsProperty::parsenamed(TsScriptPoint &sp, Char_class p_type, bool p_the)
{
    if (p_type != kCharClassIdentifier)
        return kParseStatusError;
    TsVarref *t_varref = nullptr;
    if (TsScriptPointFindVar(sp, sp.gettoken_nameref(), t_varref) == kParseStatusNormal)
    {
        m_variable = t_varref;
        m_which = kTsPropertyIdVariableNamed;
        if (!m_variable->parsearray(sp))
        {
            m_variable = nullptr;
            return kParseStatusError;
        }
    }
    else
    {
        m_which = kTsPropertyIdCustom;
        m_custom_name = TsValueRetain(sp.gettoken_nameref());
        if (TsPropertySkipClass(sp, kCharClassLeftBracket) &&
            parseindex(sp, kTsParseErrorPropertyIndex, kTsParseErrorPropertyIndex) != kParseStatusNormal)
            return kParseStatusError;
    }
    if (!p_the || sp.skip_token(factor_table, kTokenTypeOf) != kParseStatusNormal)
        return kParseStatusError;
    return parsetarget(sp);
}

// keyword := word [ "folder" ] [ modifier ] form
// [row] is the word's row; [at_word] the point before it, for the bare
// word form.
Parse_status TsProperty::parsekeyword(TsScriptPoint &sp, const LT *p_row, bool p_the, const TsScriptPoint &p_at_word)
{
    if (parseword(sp, p_row) != kParseStatusNormal)
        return kParseStatusError;
    bool t_done = false;
    if (parsemodifier(sp, t_done) != kParseStatusNormal)
        return kParseStatusError;
    if (t_done)
        return kParseStatusNormal;
    if (parseglobalform(sp, t_done) != kParseStatusNormal)
        return kParseStatusError;
    if (t_done)
        return kParseStatusNormal;

    if (TsPropertySkipClass(sp, kCharClassLeftBracket) &&
        parseindex(sp, kTsParseErrorPropertyIndex, kTsParseErrorPropertyIndex) != kParseStatusNormal)
        return kParseStatusError;
    return parseobject(sp, p_the, p_at_word);
}

// word := property-keyword | "marked", with "folder" after the folder
// words (engine, temporary, documents, desktop, home)
Parse_status TsProperty::parseword(TsScriptPoint &sp, const LT *p_row)
{
    if (p_row->type == kTokenTypeClass && p_row->code == kChunkTermMarked)
        m_which = kTsPropertyMark;
    else if (p_row->type != kTokenTypeProperty)
        return TsPropertyFail(sp, kTsParseErrorPropertyNotProperty);
    else
        m_which = p_row->code;

    if (m_which == kTsPropertyEngine || m_which == kTsPropertyTemporary || m_which == kTsPropertyDocuments || m_which == kTsPropertyDesktop ||
        m_which == kTsPropertyHome)
    {
        Char_class t_type;
        if (sp.next(t_type) != kParseStatusNormal)
            return TsPropertyFail(sp, kTsParseErrorPropertyModifierEnd);
        const LT *t_folder = nullptr;
        if (sp.lookup(factor_table, t_folder) != kParseStatusNormal || t_folder->type != kTokenTypeProperty ||
            t_folder->code != kTsPropertyDefaultFolder)
            return TsPropertyFail(sp, kTsParseErrorPropertyModifierWord);
    }
    return kParseStatusNormal;
}

// modifier := [ "system" | "english" | "working" | "internet" ]
//             ( date-function | screen-function | "owner" | "name" | "id" )
// After short, abbreviated, long, internet, english, system and working.
// The modifiers add 1000 (english, working) or 2000 (system) to the id, and
// short, abbreviated and long add the id of the property they modify; a
// function ends the reference ([done]).
Parse_status TsProperty::parsemodifier(TsScriptPoint &sp, bool &r_done)
{
    bool t_modified = m_which == kTsPropertyShort || m_which == kTsPropertyAbbreviated || m_which == kTsPropertyLong ||
                      m_which == kTsPropertyInternet || m_which == kTsPropertyEnglish || m_which == kTsPropertySystem ||
                      m_which == kTsPropertyWorking;
    if (m_which == kTsPropertyMark || !t_modified)
        return kParseStatusNormal;

    if (m_which == kTsPropertySystem)
        m_which = 2000 + kTsPropertySystem;
    else if (TsPropertySkipProperty(sp, kTsPropertySystem))
        m_which += 2000;
    else if (m_which == kTsPropertyEnglish)
        m_which = 1000 + kTsPropertyEnglish;
    else if (TsPropertySkipProperty(sp, kTsPropertyEnglish))
        m_which += 1000;
    else if (m_which == kTsPropertyWorking)
        m_which = 1000 + kTsPropertyWorking;
    else if (TsPropertySkipProperty(sp, kTsPropertyWorking))
        m_which += 1000;
    else if (TsPropertySkipProperty(sp, kTsPropertyInternet))
        m_which = kTsPropertyInternet;

    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal)
        return TsPropertyFail(sp, kTsParseErrorPropertyModifierEnd);
    const LT *t_word = nullptr;
    if (sp.lookup(factor_table, t_word) != kParseStatusNormal)
        return TsPropertyFail(sp, kTsParseErrorPropertyModifierWord);
    if (t_word->type == kTokenTypeFunction)
        return parsemodifiedfunction(sp, t_word->code, r_done);
    if (t_word->type != kTokenTypeProperty)
        return TsPropertyFail(sp, kTsParseErrorPropertyModifierWord);
    if (t_word->code != kTsPropertyName && t_word->code != kTsPropertyId && t_word->code != kTsPropertyOwner)
        return TsPropertyFail(sp, kTsParseErrorPropertyModifierProperty);
    if (m_which >= kTsPropertyShort && m_which <= kTsPropertyLong)
        m_which += t_word->code;
    return kParseStatusNormal;
}

// date-function   := "date" | "dateFormat" | "directories" | "files" | ...
// screen-function := "screenRect" | "screenRects"   (after "working")
// The function of [code] after a modifier; "owner" goes on as an object
// property.
Parse_status TsProperty::parsemodifiedfunction(TsScriptPoint &sp, uint32_t p_code, bool &r_done)
{
    switch (p_code)
    {
    case kTsFunctionDate:
    case kTsFunctionDateFormat:
    case kTsFunctionDirectories:
    case kTsFunctionFiles:
    case kTsFunctionMilliseconds:
    case kTsFunctionMonthNames:
    case kTsFunctionSeconds:
    case kTsFunctionTicks:
    case kTsFunctionTime:
    case kTsFunctionWeekDayNames:
        if (m_which == kTsPropertyInternet && p_code != kTsFunctionDate)
            return TsPropertyFail(sp, kTsParseErrorArgumentBadExpression);
        m_function = p_code;
        r_done = true;
        return kParseStatusNormal;
    case kTsFunctionScreenRect:
    case kTsFunctionScreenRects:
        if (m_which != 1000 + kTsPropertyWorking)
            return TsPropertyFail(sp, kTsParseErrorArgumentBadExpression);
        if (p_code == kTsFunctionScreenRects)
            m_which = 1000 + kTsPropertyLong;
        m_function = kTsFunctionScreenRect;
        r_done = true;
        return kParseStatusNormal;
    case kTsFunctionOwner:
        if (m_which >= kTsPropertyShort && m_which <= kTsPropertyLong)
            m_which += kTsPropertyOwner;
        return kParseStatusNormal;
    default:
        return TsPropertyFail(sp, kTsParseErrorPropertyFunctionNoModifier);
    }
}

// form := [ "(" ")" ]          (a tool property)
//       | [ "[" index "]" ]    (a keyed global)
//       | nothing              (a global, or a global-or-object one not
//                               followed by "of")
// The property's syntax class decides whether an object may follow; when
// none may, the reference is complete ([done]).
Parse_status TsProperty::parseglobalform(TsScriptPoint &sp, bool &r_done)
{
    if (m_which == kTsPropertyMark)
        return kParseStatusNormal;
    TsPropertySyntaxClass t_class = m_which >= 1000 ? kTsPropertySyntaxObject : TsPropertyGetSyntaxClass(m_which);
    if (t_class == kTsPropertySyntaxTool)
    {
        if (TsPropertySkipClass(sp, kCharClassLeftParen))
        {
            r_done = true;
            if (!TsPropertySkipClass(sp, kCharClassRightParen))
                return TsPropertyFail(sp, kTsParseErrorArgumentBadEnd);
            return kParseStatusNormal;
        }
        t_class = kTsPropertySyntaxGlobalOrObject;
    }
    switch (t_class)
    {
    case kTsPropertySyntaxGlobal:
        r_done = true;
        return kParseStatusNormal;
    case kTsPropertySyntaxGlobalKeyed:
        r_done = true;
        if (TsPropertySkipClass(sp, kCharClassLeftBracket))
            return parseindex(sp, kTsParseErrorTooManySubscripts, kTsParseErrorBadSubscriptEnd);
        return kParseStatusNormal;
    case kTsPropertySyntaxGlobalOrObject:
    {
        Char_class t_type;
        if (sp.next(t_type) != kParseStatusNormal)
        {
            r_done = true;
            return kParseStatusNormal;
        }
        const LT *t_of = nullptr;
        bool t_is_of = sp.lookup(factor_table, t_of) == kParseStatusNormal && t_of->type == kTokenTypeOf;
        sp.backup();
        r_done = m_which < kPropFirstObjectOnly && !t_is_of;
        return kParseStatusNormal;
    }
    default:
        return kParseStatusNormal;
    }
}

// object := ( "(" | "of" ) ( count | target ) [ ")" ]
//         | bare-word
// "of" may be left out after "the". Without "the", "(" or "of" the word is
// its own text, an unquoted literal, read again from [at_word].
Parse_status TsProperty::parseobject(TsScriptPoint &sp, bool p_the, const TsScriptPoint &p_at_word)
{
    bool t_paren = TsPropertySkipClass(sp, kCharClassLeftParen);
    bool t_of = !t_paren && sp.skip_token(factor_table, kTokenTypeOf) == kParseStatusNormal;
    if (!t_paren && !t_of && !p_the)
    {
        delete m_index;
        m_index = nullptr;
        sp = p_at_word;
        TsVarref *t_varref = nullptr;
        if (TsScriptPointFindUqlVar(sp, sp.gettoken_nameref(), t_varref) != kParseStatusNormal)
            return TsPropertyFail(sp, kTsParseErrorPropertyUnquotedLiteral);
        m_variable = t_varref;
        return kParseStatusNormal;
    }

    TsScriptPoint t_before_target(sp);
    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal)
        return TsPropertyFail(sp, kTsParseErrorPropertyOfEnd);
    uint32_t t_plural = 0;
    if (m_which == kTsPropertyNumber && t_type == kCharClassIdentifier &&
        parseplural(sp, t_plural) != kParseStatusNormal)
        return kParseStatusError;
    if (t_plural != 0)
    {
        if (parsecount(sp, t_plural) != kParseStatusNormal)
            return kParseStatusError;
    }
    else
    {
        sp = t_before_target;
        if (parsetarget(sp) != kParseStatusNormal)
            return kParseStatusError;
    }
    if (t_paren)
        TsPropertySkipClass(sp, kCharClassRightParen);
    return kParseStatusNormal;
}

// plural := class-word | ( "card" | "background" ) control-class-word
// The word just read after "number of", when it is a plural, into
// [plural] (0 when it is not: it is then a target).
Parse_status TsProperty::parseplural(TsScriptPoint &sp, uint32_t &r_plural)
{
    const LT *t_word = nullptr;
    if (sp.lookup(factor_table, t_word) != kParseStatusNormal)
        return kParseStatusNormal;
    if (t_word->type == kTokenTypeClass)
        r_plural = t_word->code;
    else if (t_word->type == kTokenTypeChunk && (t_word->code == kTsCountCard || t_word->code == kTsCountBackground))
    {
        // "card buttons", "background fields": a qualified plural.
        Char_class t_next_type;
        const LT *t_next = nullptr;
        if (sp.next(t_next_type) != kParseStatusNormal)
            return TsPropertyFail(sp, kTsParseErrorPropertyOfEnd);
        if (t_next_type == kCharClassIdentifier && sp.lookup(factor_table, t_next) == kParseStatusNormal &&
            t_next->type == kTokenTypeClass && t_next->code >= kTsCountFirstControl)
        {
            m_qualifier = t_word->code;
            r_plural = t_next->code;
        }
    }
    return kParseStatusNormal;
}

// count := plural [ ( "of" | "in" ) target ]
Parse_status TsProperty::parsecount(TsScriptPoint &sp, uint32_t p_plural)
{
    m_counted = p_plural;
    bool t_object_type = p_plural <= kTsCountLastObject;
    if (p_plural == kTsCountMarked)
    {
        // "marked cards": the plural after it is read with it.
        TsScriptPoint t_after(sp);
        Char_class t_type;
        const LT *t_word = nullptr;
        if (!(sp.next(t_type) == kParseStatusNormal && t_type == kCharClassIdentifier &&
              sp.lookup(factor_table, t_word) == kParseStatusNormal && t_word->type == kTokenTypeClass &&
              t_word->code == kTsCountCard))
            sp = t_after;
    }
    TsScriptPoint t_before(sp);
    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal)
    {
        if (!t_object_type)
            return TsPropertyFail(sp, kTsParseErrorPropertyCountEnd);
        // The count applies through the default stack.
        m_target = TsScriptNewChunk(false);
        return m_target != nullptr ? kParseStatusNormal : kParseStatusError;
    }
    const LT *t_word = nullptr;
    bool t_in = t_type == kCharClassIdentifier && sp.lookup(factor_table, t_word) == kParseStatusNormal &&
                (t_word->type == kTokenTypeOf || t_word->type == kTokenTypeIn);
    if (!t_in)
    {
        if (!t_object_type)
            return TsPropertyFail(sp, kTsParseErrorPropertyCountWord);
        sp = t_before;
        m_target = TsScriptNewChunk(false);
        return m_target != nullptr ? kParseStatusNormal : kParseStatusError;
    }
    // A "the" after "of" stays for the chunk to read: before a chunk word it
    // belongs to the reference, before anything else it starts the value
    // counted in ("the number of lines of the openStacks").
    m_target = TsScriptNewChunk(false);
    if (m_target == nullptr)
        return kParseStatusError;
    if (m_target->parse(sp, false) != kParseStatusNormal)
        return TsPropertyFail(sp, kTsParseErrorPropertyChunk);
    return kParseStatusNormal;
}

// target := chunk   (the object or the value a property is of)
Parse_status TsProperty::parsetarget(TsScriptPoint &sp)
{
    m_target = TsScriptNewChunk(false);
    if (m_target == nullptr)
        return kParseStatusError;
    if (m_target->parse(sp, false) != kParseStatusNormal)
        return TsPropertyFail(sp, kTsParseErrorPropertyChunk);
    return kParseStatusNormal;
}

// [SECTION] Evaluation

bool TsProperty::findglobalrow(TsExecContext &ctxt, const TsPropertyInfo *&r_row, TsNameRef &r_key)
{
    r_key = nullptr;
    if (m_index != nullptr)
    {
        TsNameRef t_key = nullptr;
        if (!ctxt.EvalExprAsNameRef(m_index, kTsExecErrorPropertyIndex, t_key))
            return false;
        if (TsNameIsEmpty(t_key))
            TsValueRelease(t_key);
        else
            r_key = t_key;
    }
    r_row = TsPropertyFindGlobalRow(m_which, m_effective, r_key != nullptr);
    return true;
}

void TsProperty::evalglobal(TsExecContext &ctxt, TsExecValue &r_value)
{
    const TsPropertyInfo *t_row = nullptr;
    TsNameRef t_key = nullptr;
    if (!findglobalrow(ctxt, t_row, t_key))
        return;
    if (t_row == nullptr || t_row->getter == nullptr)
    {
        // No row, or one whose accessor is not built: no value.
        TsValueRelease(t_key);
        ctxt.LegacyThrow(kTsExecErrorPropertyGet);
        return;
    }
    TsExecFetchProperty(ctxt, t_row, const_cast<void *>(static_cast<const void *>(t_key)), r_value);
    TsValueRelease(t_key);
}

void TsProperty::evalfunction(TsExecContext &ctxt, TsExecValue &r_value)
{
    if (Tsscripthooks.eval_function_property == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorPropertyGet);
        return;
    }
    Tsscripthooks.eval_function_property(ctxt, m_function, m_which, m_effective, r_value);
}

void TsProperty::eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
{
    ctxt.SetLineAndColumn(getline(), getcolumn());
    if (m_variable != nullptr && m_which != kTsPropertyIdVariableNamed)
    {
        m_variable->eval_ctxt(ctxt, r_value);
        return;
    }
    if (m_function != 0)
    {
        evalfunction(ctxt, r_value);
        return;
    }
    if (m_target == nullptr)
    {
        evalglobal(ctxt, r_value);
        return;
    }
    if (m_counted != 0)
    {
        evalcount(ctxt, r_value);
        return;
    }
    evalobject(ctxt, r_value);
}

void TsProperty::evalcount(TsExecContext &ctxt, TsExecValue &r_value)
{
    uint32_t t_count = 0;
    if (!Tsscripthooks.chunk_count(ctxt, m_target, m_counted, m_qualifier, t_count))
    {
        if (!ctxt.HasError())
            ctxt.SetExecStat(ES_ERROR);
        return;
    }
    r_value.uint_value = t_count;
    r_value.type = kTsExecValueTypeUInt;
}

bool TsProperty::resolve(TsExecContext &ctxt, uint32_t &r_which, TsNameRef &r_first, TsNameRef &r_second)
{
    r_which = m_which;
    r_first = nullptr;
    r_second = nullptr;
    if (m_which == kTsPropertyIdCustom)
        r_first = TsValueRetain(m_custom_name);
    else if (m_which == kTsPropertyIdVariableNamed)
    {
        TsStringRef t_text = nullptr;
        if (!ctxt.EvalExprAsStringRef(m_variable, kTsExecErrorPropertyIndex, t_text))
            return false;
        // One property keyword and nothing else is that property.
        TsScriptPoint t_sp(t_text);
        Char_class t_type;
        const LT *t_row = nullptr;
        if (t_sp.next(t_type) == kParseStatusNormal && t_sp.lookup(factor_table, t_row) == kParseStatusNormal &&
            t_row->type == kTokenTypeProperty && t_sp.next(t_type) != kParseStatusNormal)
        {
            r_which = t_row->code;
            TsValueRelease(t_text);
            return true;
        }
        r_which = kTsPropertyIdCustom;
        uindex_t t_length = TsStringGetLength(t_text);
        uindex_t t_bracket = 0;
        bool t_ok;
        if (TsStringFirstIndexOfChar(t_text, '[', 0, kTsUnicodeCompareOptionExact, t_bracket))
        {
            TsStringRef t_set = nullptr, t_key = nullptr;
            uindex_t t_key_start = t_bracket + 1;
            uindex_t t_key_end = t_length > t_key_start ? t_length - 1 : t_key_start;
            t_ok = TsStringCopySubstring(t_text, TsRangeMake(0, t_bracket), t_set) &&
                   TsStringCopySubstring(t_text, TsRangeMake(t_key_start, t_key_end - t_key_start), t_key) &&
                   TsNameCreate(t_set, r_first) && TsNameCreate(t_key, r_second);
            TsValueRelease(t_set);
            TsValueRelease(t_key);
        }
        else
            t_ok = TsNameCreate(t_text, r_first);
        TsValueRelease(t_text);
        if (!t_ok)
        {
            TsValueRelease(r_first);
            TsValueRelease(r_second);
            r_first = r_second = nullptr;
            ctxt.SetExecStat(ES_ERROR);
        }
        return t_ok;
    }
    if (m_index != nullptr && !ctxt.EvalExprAsNameRef(m_index, kTsExecErrorPropertyIndex, r_second))
    {
        TsValueRelease(r_first);
        r_first = nullptr;
        return false;
    }
    return true;
}

void TsProperty::evalobject(TsExecContext &ctxt, TsExecValue &r_value)
{
    uint32_t t_which;
    TsNameRef t_first, t_second;
    bool t_done = false;
    if (resolve(ctxt, t_which, t_first, t_second))
    {
        if (t_which == kTsPropertyIdCustom)
        {
            TsObject *t_object = nullptr;
            uint32_t t_part = 0;
            if (Tsscripthooks.chunk_object_for_property(ctxt, m_target, t_object, t_part))
                t_done = Tsscripthooks.object_get_custom_property(
                    ctxt, t_object, t_second != nullptr ? t_first : Tsscripthooks.object_default_property_set(t_object),
                    t_second != nullptr ? t_second : t_first, r_value);
        }
        else
            t_done = Tsscripthooks.chunk_get_property(ctxt, m_target, t_which,
                                                      t_second != nullptr ? t_second : kTsEmptyName, m_effective,
                                                      r_value);
    }
    TsValueRelease(t_first);
    TsValueRelease(t_second);
    if (!t_done)
    {
        ctxt.SetLineAndColumn(getline(), getcolumn());
        ctxt.LegacyThrow(kTsExecErrorPropertyGet);
    }
}

// [SECTION] Assignment

void TsProperty::setglobal(TsExecContext &ctxt, TsExecValue p_value)
{
    const TsPropertyInfo *t_row = nullptr;
    TsNameRef t_key = nullptr;
    if (!findglobalrow(ctxt, t_row, t_key))
    {
        TsExecTypeRelease(p_value);
        return;
    }
    if (t_row == nullptr || t_row->setter == nullptr)
    {
        // No row, a read-only one, or one whose accessor is not built.
        TsValueRelease(t_key);
        TsExecTypeRelease(p_value);
        ctxt.LegacyThrow(kTsExecErrorPropertySet);
        return;
    }
    TsExecStoreProperty(ctxt, t_row, const_cast<void *>(static_cast<const void *>(t_key)), p_value);
    TsValueRelease(t_key);
}

void TsProperty::set(TsExecContext &ctxt, TsExecValue p_value)
{
    ctxt.SetLineAndColumn(getline(), getcolumn());
    if (m_variable != nullptr && m_which != kTsPropertyIdVariableNamed)
    {
        if (!m_variable->give_value(ctxt, p_value))
            ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (m_function != 0)
    {
        TsExecTypeRelease(p_value);
        ctxt.LegacyThrow(kTsExecErrorPropertySet);
        return;
    }
    if (m_target == nullptr)
    {
        setglobal(ctxt, p_value);
        return;
    }
    setobject(ctxt, p_value);
}

void TsProperty::setobject(TsExecContext &ctxt, TsExecValue p_value)
{
    uint32_t t_which;
    TsNameRef t_first, t_second;
    if (!resolve(ctxt, t_which, t_first, t_second))
    {
        TsExecTypeRelease(p_value);
        return;
    }
    bool t_done = false;
    if (t_which == kTsPropertyIdCustom)
    {
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        if (Tsscripthooks.chunk_object_for_property(ctxt, m_target, t_object, t_part))
            t_done = Tsscripthooks.object_set_custom_property(
                ctxt, t_object, t_second != nullptr ? t_first : Tsscripthooks.object_default_property_set(t_object),
                t_second != nullptr ? t_second : t_first, p_value);
        else
            TsExecTypeRelease(p_value);
    }
    else
        t_done = Tsscripthooks.chunk_set_property(ctxt, m_target, t_which, t_second != nullptr ? t_second : kTsEmptyName,
                                                  m_effective, p_value);
    TsValueRelease(t_first);
    TsValueRelease(t_second);
    if (!t_done)
    {
        ctxt.SetLineAndColumn(getline(), getcolumn());
        ctxt.LegacyThrow(kTsExecErrorPropertySetObject);
    }
}
