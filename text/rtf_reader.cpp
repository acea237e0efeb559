// The RTF reader: tokens, the stack of group states, the font, colour,
// list and list override tables, the text accumulator that converts bytes
// from their code page, and the flush that reports runs and paragraphs;
// then the converter that builds field paragraphs from the records.

#include "text/rtf_reader.h"

#include "foundation/foundation-growable.h"

#include "script/exec_context.h"
#include "startup/uidc.h"
#include "system/system.h"
#include "text/block.h"
#include "text/paragraph.h"
#include "text/text_exchange.h"

#include <cstring>

namespace
{

// [SECTION] Control words

enum RtfWord : uint32_t
{
    // Zero is the value for a word missing from the table. The handlers let it fall to their
    // default cases, but it can still matter: after \* in the font table, an unknown word turns
    // the group into skipped text.
    kWordUnknown,
    kWordStar, kWordHeader, kWordStylesheet, kWordInfo, kWordObject, kWordPict, kWordPntext, kWordFonttbl,
    kWordColortbl, kWordListtable, kWordListoverridetable, kWordFldinst, kWordListtext, kWordPar, kWordLine,
    kWordNewline, kWordRow, kWordCell, kWordTab, kWordBullet, kWordLquote, kWordRquote, kWordLdblquote,
    kWordRdblquote, kWordU, kWordUc, kWordB, kWordI, kWordUl, kWordStrike, kWordUp, kWordSuper, kWordDn, kWordSub,
    kWordUlnone, kWordPlain, kWordF, kWordFs, kWordCf, kWordCb, kWordChcbpat, kWordHighlight, kWordAnsi, kWordMac,
    kWordPc, kWordPca, kWordAnsicpg, kWordPard, kWordQl, kWordQc, kWordQr, kWordFi, kWordLi, kWordRi, kWordSb,
    kWordSa, kWordBrdrw, kWordBrdsp, kWordCbpat, kWordBrdrcf, kWordLs, kWordIlvl, kWordDeff, kWordCpg, kWordFname,
    kWordFcharset, kWordRed, kWordGreen, kWordBlue, kWordList, kWordListid, kWordListlevel, kWordLevelnfc,
    kWordLeveltext, kWordListoverride, kWordPnlvl, kWordPnlvlblt, kWordPnlvlbody, kWordPndec, kWordPnlcltr,
    kWordPnlcrm, kWordPnucltr, kWordPnucrm, kWordPntxtb, kWordPntxta, kWordNosupersub, kWordTx, kWordField,
    kWordBin, kWordPn,
    kWordNbsp, kWordNbhyphen,
};

// One table row: the spelling as it follows the backslash, and the token it yields. One-character
// symbols such as * and ~ share the table with the letter words.
struct Keyword
{
    const char *word;
    RtfWord token;
};

// Spellings are matched exactly and with case, so the order of rows decides nothing unless a
// spelling occurs twice. A new word needs a row here and a case in DocumentWord or TableWord.
const Keyword s_keywords[] = {
    {"*", kWordStar}, {"header", kWordHeader}, {"stylesheet", kWordStylesheet}, {"info", kWordInfo},
    {"object", kWordObject}, {"pict", kWordPict}, {"pntext", kWordPntext}, {"fonttbl", kWordFonttbl},
    {"colortbl", kWordColortbl}, {"listtable", kWordListtable}, {"listoverridetable", kWordListoverridetable},
    {"fldinst", kWordFldinst}, {"listtext", kWordListtext}, {"par", kWordPar}, {"line", kWordLine},
    {"\n", kWordNewline}, {"row", kWordRow}, {"cell", kWordCell}, {"tab", kWordTab}, {"bullet", kWordBullet},
    {"lquote", kWordLquote}, {"rquote", kWordRquote}, {"ldblquote", kWordLdblquote}, {"rdblquote", kWordRdblquote},
    {"u", kWordU}, {"uc", kWordUc}, {"b", kWordB}, {"i", kWordI}, {"ul", kWordUl}, {"strike", kWordStrike},
    {"up", kWordUp}, {"super", kWordSuper}, {"dn", kWordDn}, {"sub", kWordSub}, {"ulnone", kWordUlnone},
    {"plain", kWordPlain}, {"f", kWordF}, {"fs", kWordFs}, {"cf", kWordCf}, {"cb", kWordCb},
    {"chcbpat", kWordChcbpat}, {"highlight", kWordHighlight}, {"ansi", kWordAnsi}, {"mac", kWordMac},
    {"pc", kWordPc}, {"pca", kWordPca}, {"ansicpg", kWordAnsicpg}, {"pard", kWordPard}, {"ql", kWordQl},
    {"qc", kWordQc}, {"qr", kWordQr}, {"fi", kWordFi}, {"li", kWordLi}, {"ri", kWordRi}, {"sb", kWordSb},
    {"sa", kWordSa}, {"brdrw", kWordBrdrw}, {"brdsp", kWordBrdsp}, {"cbpat", kWordCbpat}, {"brdrcf", kWordBrdrcf},
    {"ls", kWordLs}, {"ilvl", kWordIlvl}, {"deff", kWordDeff}, {"cpg", kWordCpg}, {"fname", kWordFname},
    {"fcharset", kWordFcharset}, {"red", kWordRed}, {"green", kWordGreen}, {"blue", kWordBlue}, {"list", kWordList},
    {"listid", kWordListid}, {"listlevel", kWordListlevel}, {"levelnfc", kWordLevelnfc},
    {"leveltext", kWordLeveltext}, {"listoverride", kWordListoverride}, {"pnlvl", kWordPnlvl},
    {"pnlvlblt", kWordPnlvlblt}, {"pnlvlbody", kWordPnlvlbody}, {"pndec", kWordPndec}, {"pnlcltr", kWordPnlcltr},
    {"pnlcrm", kWordPnlcrm}, {"pnucltr", kWordPnucltr}, {"pnucrm", kWordPnucrm}, {"pntxtb", kWordPntxtb},
    {"pntxta", kWordPntxta}, {"nosupersub", kWordNosupersub}, {"tx", kWordTx}, {"field", kWordField},
    {"bin", kWordBin}, {"pn", kWordPn},
    // The non-breaking space and hyphen other writers put as control symbols.
    {"~", kWordNbsp}, {"_", kWordNbhyphen},
};

// Searches the table row by row. The word points into the input and has no terminating NUL, so its
// length is passed along and compared first: "u" with length 1 cannot match "ul" or "uc".
RtfWord LookupKeyword(const char *p_word, uint32_t p_length)
{
    for (const Keyword &k : s_keywords)
        if (strlen(k.word) == p_length && memcmp(k.word, p_word, p_length) == 0)
            return k.token;
    return kWordUnknown;
}

// Destinations.
enum RtfDestination : uint32_t
{
    // What the text and words of a group are for. The value sits in RtfState, so a nested group
    // inherits it and closing the group brings back the enclosing one. Parse sends kDestDocument
    // to DocumentText and DocumentWord, and the other values to TableText and TableWord.
    kDestSkip = 0,
    kDestDocument = 1,
    kDestFontTable = 2,
    kDestColorTable = 3,
    kDestLegacyList = 4,
    kDestLegacyListPrefix = 5,
    kDestListTable = 7,
    kDestListLevelText = 8,
    kDestListOverrideTable = 9,
    kDestListText = 10,
    kDestFieldInstruction = 12,
};

// Text encodings: 0 the document default, 1 bytes widened, 4 UTF-16 units,
// 6 symbol (not converted), 1024 MacRoman, 0x10000 + a Windows code page.
constexpr uint32_t kEncodingDefault = 0;
// Codes in this encoding, like UTF-16 units, go straight to m_output in Output and are not held as
// pending bytes.
constexpr uint32_t kEncodingWiden = 1;
constexpr uint32_t kEncodingUTF16 = 4;
// ConvertPending produces no text for bytes in this encoding, it just clears them, so characters
// set in a symbol font leave nothing in the output.
constexpr uint32_t kEncodingSymbol = 6;
constexpr uint32_t kEncodingMacRoman = 1024;
// Added to a code page number to keep it apart from the small values above: code page 932 becomes
// 65536 + 932 = 66468.
constexpr uint32_t kEncodingCodePage = 0x10000;

// Pairs the number of an \fcharset word with the encoding of the bytes written in that font.
struct CharsetEncoding
{
    uint32_t charset;
    uint32_t encoding;
};
// Charset 1 is not listed because CharsetToEncoding maps it to the document's own encoding.
// Numbers found nowhere give kEncodingDefault.
const CharsetEncoding s_charset_mapping[] = {
    {0, kEncodingCodePage + 1252}, {2, kEncodingSymbol},         {77, kEncodingMacRoman},
    {128, kEncodingCodePage + 932}, {129, kEncodingCodePage + 949}, {130, kEncodingCodePage + 1361},
    {134, kEncodingCodePage + 936}, {136, kEncodingCodePage + 950}, {161, kEncodingCodePage + 1253},
    {162, kEncodingCodePage + 1254}, {163, kEncodingCodePage + 1258}, {177, kEncodingCodePage + 1255},
    {178, kEncodingCodePage + 1256}, {186, kEncodingCodePage + 1257}, {204, kEncodingCodePage + 1251},
    {222, kEncodingCodePage + 874}, {238, kEncodingCodePage + 1250}, {254, kEncodingCodePage + 437},
};

// Character style bits of a group.
enum : uint32_t
{
    // These bits are private to the reader. Flush translates them to the font_style and text_shift
    // of a text block, so their values can change without touching the records.
    kStyleItalic = 0x01,
    kStyleBold = 0x02,
    kStyleUnderline = 0x04,
    kStyleSuperscript = 0x08,
    kStyleSubscript = 0x10,
    kStyleStrikeout = 0x20,
    kStyleLink = 0x40,
};

// Names, instructions and font names beyond these lengths are cut: no
// document needs more, and a hostile one cannot make them grow without end.
constexpr uint32_t kMaxFontNameLength = 1024;
// TableText drops the bytes past this count and goes on parsing. An instruction cut before its
// closing quote is then ignored by ProcessField.
constexpr uint32_t kMaxInstructionLength = 65536;
// Levels are counted from 1 to 9 in the list table, while \ilvl and RtfState count them from 0 to
// 8.
constexpr uint32_t kListLevels = 9;

// Everything a group can change and must give back when it closes. States are copied as plain
// memory when a group opens, so each copy on the stack needs its own StateRetain and, when it
// goes, its own StateRelease.
struct RtfState
{
    uint32_t destination;
    // kEncodingDefault here means "ask m_default_encoding when the text arrives", which lets a
    // later \ansicpg still take effect. TextEncoding does that step.
    uint32_t encoding;
    int32_t unicode_fallback;
    // The pointer stays good for the life of the reader: entries are added to m_fonts but taken
    // out nowhere before the destructor, which frees the names.
    const char *font_name; // borrowed from the font table
    uint32_t style;
    int32_t font_size; // half-points
    uint32_t text_color;
    uint32_t background_color;
    // Counted from 0 and kept within 0 to 8 by the words that set it. FillParagraph indexes
    // ListEntry::styles with this value plus 1 and makes no range check of its own.
    int32_t list_level;
    // The number from \ls, matched against OverrideEntry::override_number. Zero means the
    // paragraph is in no list.
    int32_t list_override;
    // Filled from a \pn group, or with the skip style when a \listtext group held nothing but
    // spaces. Once a list table was seen, FillParagraph uses just the skip value from it.
    uint32_t list_style;
    uint32_t text_align;
    int32_t border_width, padding, first_indent, left_indent, right_indent, space_above, space_below; // twips
    uint32_t paragraph_background;
    uint32_t border_color;
    TsStringRef char_metadata;      // one reference
    TsStringRef paragraph_metadata; // one reference
    TsNameRef link;                 // one reference
};

// Sets up a state from raw memory, without releasing what it held, so it must not be run on a
// state that owns references.
void StateInit(RtfState &r_state)
{
    memset(&r_state, 0, sizeof(r_state));
    r_state.destination = kDestDocument;
    r_state.unicode_fallback = 1;
    // Zero is a real colour, black, so the cleared memory cannot stand for "no colour" and the
    // marker is written explicitly.
    r_state.text_color = r_state.background_color = kTsTextColorNone;
    r_state.paragraph_background = r_state.border_color = kTsTextColorNone;
    // The three references start as retained empty values and not as null, which lets StateRetain
    // and StateRelease work on them without a test.
    r_state.char_metadata = TsValueRetain(kTsEmptyString);
    r_state.paragraph_metadata = TsValueRetain(kTsEmptyString);
    r_state.link = TsValueRetain(kTsEmptyName);
}

// Call this once after a state was copied bytewise, so the copy owns references of its own.
void StateRetain(RtfState &x_state)
{
    TsValueRetain(x_state.char_metadata);
    TsValueRetain(x_state.paragraph_metadata);
    TsValueRetain(x_state.link);
}

// Leaves the pointers in place, so the state must be dropped or overwritten next and not released
// again.
void StateRelease(RtfState &x_state)
{
    TsValueRelease(x_state.char_metadata);
    TsValueRelease(x_state.paragraph_metadata);
    TsValueRelease(x_state.link);
}

// Tells GroupEnd whether closing a group changes the paragraph format. Metadata is compared by
// pointer: two strings with equal text but different objects count as different, which costs an
// additional flush. Character attributes are left out because Flush compares those itself.
bool SameParagraphAttrs(const RtfState &a, const RtfState &b)
{
    return a.list_style == b.list_style && a.list_level == b.list_level && a.list_override == b.list_override &&
           a.text_align == b.text_align && a.border_width == b.border_width && a.padding == b.padding &&
           a.first_indent == b.first_indent && a.left_indent == b.left_indent && a.right_indent == b.right_indent &&
           a.space_above == b.space_above && a.space_below == b.space_below &&
           a.paragraph_background == b.paragraph_background && a.border_color == b.border_color &&
           a.paragraph_metadata == b.paragraph_metadata;
}

// The reader's arrays: the foundation's growable array, each kept under
// 2 GB so that its bytes fit the text block's lengths.
template <typename T> struct Array : TsGrowableArray<T>
{
    // The limit is a count of elements, so it shrinks with their size: for two-byte UTF-16 units
    // it is 0x7FFFFFF0 / 2 = 1073741816.
    Array() : TsGrowableArray<T>(0x7FFFFFF0u / sizeof(T)) {}
    // The limit given in the constructor keeps the count inside 32 bits, so the cast loses
    // nothing.
    uint32_t count() const { return uint32_t(this->Count()); }
    // The pointer refers to the array's own storage and must not be kept across a Push.
    T *LastOrNull() { return this->IsEmpty() ? nullptr : &this->Last(); }
};

// One closed entry of the font table. RtfState::font_name and the current block point to the name,
// so it may be freed only after both are done with.
struct FontEntry
{
    int32_t number;
    char *name; // owned, NUL-terminated
    int32_t charset;
};

// A list of the list table. A style of 0 means nothing has been decided for that level yet. Index
// 0 is unused, so a level counted from 1 can index the array directly.
struct ListEntry
{
    int32_t id;
    uint8_t styles[kListLevels + 1]; // levels 1 to 9
};

// Links the number a paragraph gives with \ls to the id of a list. Both start at -1 and are filled
// in as their words arrive, in either order.
struct OverrideEntry
{
    int32_t override_number;
    int32_t list_id;
};

// Raw bytes, escaped characters and \'xx codes all come out as kTokenText, so the parser need not
// know how a character was written.
enum TokenKind
{
    kTokenEnd,
    kTokenGroupBegin,
    kTokenGroupEnd,
    kTokenText,
    kTokenWord,
    kTokenError,
};

// Which fields hold something depends on the kind: byte for text, word and the parameter pair for
// control words. ParseToken clears the rest to zero.
struct Token
{
    TokenKind kind;
    uint8_t byte;      // text
    RtfWord word;      // control word
    bool has_parameter;
    int32_t parameter;
};

// Parse pulls tokens and hands them to the document or table handlers by the destination of the
// top group. Document bytes gather in m_pending, become UTF-16 in m_output, and leave as a run
// when Flush finds that the format has changed. Table handlers fill the font, colour and list
// arrays that later document words look up. An instance reads one input, since nothing resets its
// tables or stack.
class RtfReader
{
public:
    RtfReader(TsTextConvertCallback p_converter, void *p_context) : m_converter(p_converter), m_context(p_context)
    {
        StateInit(m_default_state);
        // The zeroed block describes text that comes before any formatting word. Its font_style of
        // 0 makes AppendBlock set no style at all.
        memset(&m_block, 0, sizeof(m_block));
        m_block.foreground_color = m_block.background_color = kTsTextColorNone;
    }
    ~RtfReader()
    {
        // The stack is not empty when the input ended inside open groups or parsing stopped on an
        // error, so the states left there give back their references here.
        for (RtfState &t_state : m_states)
            StateRelease(t_state);
        m_states.Reset();
        StateRelease(m_default_state);
        // The states and the current block just borrow these names, so this is the one place where
        // they are freed.
        for (uint32_t i = 0; i < m_fonts.count(); i++)
            TsMemoryDeallocate(m_fonts.Data()[i].name);
        m_fonts.Reset();
        m_colors.Reset();
        m_lists.Reset();
        m_overrides.Reset();
        m_pending.Reset();
        m_output.Reset();
        m_font_name.Reset();
        m_instruction.Reset();
        // Null until Flush first takes over a format that has a link, hence the test.
        if (m_block_link != nullptr)
            TsValueRelease(m_block_link);
        if (m_block_metadata != nullptr)
            TsValueRelease(m_block_metadata);
    }

    // Reads the whole input, then forces out the text still buffered. After a parse error that
    // last flush is not made: records already sent stay sent, but buffered text is not reported. A
    // paragraph opened by a final \par with no text after it is not reported either, because Flush
    // sends a paragraph along with text.
    TsRtfStatus Process(const char *p_text, uint32_t p_length)
    {
        m_input = p_text;
        m_end = p_text + p_length;
        TsRtfStatus t_status = Parse();
        if (t_status == kTsRtfStatusOK && !Flush(true))
            t_status = kTsRtfStatusNoMemory;
        return t_status;
    }

private:
    // [SECTION] State access

    RtfState *State() { return m_states.count() != 0 ? &m_states.Data()[m_states.count() - 1] : nullptr; }
    // The state text reads: the top group's, or the defaults before the
    // first group.
    const RtfState &Current() { return m_states.count() != 0 ? m_states.Data()[m_states.count() - 1] : m_default_state; }
    // Outside all groups the input counts as document text, so DocumentWord can be reached with no
    // state on the stack and has to test for it.
    uint32_t Destination() { return m_states.count() != 0 ? State()->destination : kDestDocument; }

    // Resolves kEncodingDefault at the moment of use, so callers get an encoding that can be
    // converted from.
    uint32_t TextEncoding()
    {
        uint32_t t_encoding = Current().encoding;
        return t_encoding == kEncodingDefault ? m_default_encoding : t_encoding;
    }

    // [SECTION] Tokens

    Token ParseToken()
    {
        Token t;
        memset(&t, 0, sizeof(t));
        // Bytes covered by \bin are passed on unread: a brace or backslash among them has no
        // meaning. The count was cut to the bytes left when it was set, so no end test is needed
        // here.
        if (m_bin_count > 0)
        {
            m_bin_count--;
            t.kind = kTokenText;
            t.byte = uint8_t(*m_input++);
            return t;
        }
        // Line ends in the source are layout and not text. This runs before each token outside
        // binary data, so breaks between two tokens vanish, while one right after a backslash is
        // reached as a control symbol further down.
        while (m_input < m_end && (*m_input == '\r' || *m_input == '\n'))
            m_input++;
        if (m_input >= m_end)
        {
            t.kind = kTokenEnd;
            return t;
        }
        char c = *m_input++;
        if (c == '{')
        {
            t.kind = kTokenGroupBegin;
            return t;
        }
        if (c == '}')
        {
            t.kind = kTokenGroupEnd;
            return t;
        }
        if (c != '\\')
        {
            t.kind = kTokenText;
            t.byte = uint8_t(c);
            return t;
        }
        // A backslash needs a character after it; the end of the input or a NUL there stops the
        // parse.
        if (m_input >= m_end || *m_input == '\0')
            return Error(t, kTsRtfStatusBadControlSymbol);
        c = *m_input;
        if (c == '\\' || c == '{' || c == '}')
        {
            m_input++;
            t.kind = kTokenText;
            t.byte = uint8_t(c);
            return t;
        }
        // Two hex digits give one byte in the current encoding: \'e9 gives 14 << 4 | 9 = 0xE9.
        // Either digit case is accepted, and a missing or wrong digit ends the parse with an
        // error.
        if (c == '\'')
        {
            m_input++;
            int t_high = m_input < m_end ? Nibble(*m_input) : -1;
            if (t_high < 0)
                return Error(t, kTsRtfStatusBadHexDigit);
            m_input++;
            int t_low = m_input < m_end ? Nibble(*m_input) : -1;
            if (t_low < 0)
                return Error(t, kTsRtfStatusBadHexDigit);
            m_input++;
            t.kind = kTokenText;
            t.byte = uint8_t(t_high << 4 | t_low);
            return t;
        }
        // A control symbol is exactly one character long. It takes no parameter and a space after
        // it stays in the text, unlike the letter words below.
        if (!IsLetter(c))
        {
            m_input++;
            t.kind = kTokenWord;
            t.word = LookupKeyword(&c, 1);
            return t;
        }
        const char *t_word = m_input;
        while (m_input < m_end && IsLetter(*m_input))
        {
            // Thirty-one letters are accepted; the error comes when a thirty-second is found.
            if (m_input - t_word == 31)
                return Error(t, kTsRtfStatusControlWordTooLong);
            m_input++;
        }
        t.kind = kTokenWord;
        t.word = LookupKeyword(t_word, uint32_t(m_input - t_word));
        // A digit or minus directly after the letters starts the parameter. A lone minus counts as
        // a parameter of 0.
        if (m_input < m_end && (*m_input == '-' || (*m_input >= '0' && *m_input <= '9')))
        {
            bool t_negative = *m_input == '-';
            const char *t_digits = m_input;
            m_input++;
            while (m_input < m_end && *m_input >= '0' && *m_input <= '9')
            {
                // The count includes the minus sign, so nineteen digits pass without a sign and
                // eighteen with one.
                if (m_input - t_digits == 19)
                    return Error(t, kTsRtfStatusParameterTooLong);
                m_input++;
            }
            // The loop stops adding digits once the value has reached 100000000000, so it can grow
            // to 999999999999 at most, far inside 64 bits yet still beyond the 32-bit clamp.
            int64_t t_value = 0;
            // Nineteen digits can pass the 64-bit range: the value saturates
            // well before that, and is clamped to 32 bits below.
            for (const char *s = t_digits + (t_negative ? 1 : 0); s < m_input; s++)
                if (t_value < 100000000000LL)
                    t_value = t_value * 10 + (*s - '0');
            if (t_negative)
                t_value = -t_value;
            if (t_value > 2147483647)
                t_value = 2147483647;
            // The lower bound mirrors the upper one, so a handler can negate the parameter without
            // leaving the 32-bit range.
            if (t_value < -2147483647)
                t_value = -2147483647;
            t.has_parameter = true;
            t.parameter = int32_t(t_value);
        }
        // One space ends the word and belongs to it. A second space is text.
        if (m_input < m_end && *m_input == ' ')
            m_input++;
        return t;
    }

    // Returns the caller's token marked as an error and puts the reason in m_status, where Parse
    // picks it up.
    Token &Error(Token &x_token, TsRtfStatus p_status)
    {
        x_token.kind = kTokenError;
        m_status = p_status;
        return x_token;
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    // Gives the value 0 to 15 of a hex digit, or -1 for another character, which callers test
    // before they combine digits.
    static int Nibble(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // [SECTION] Text

    // Converts the pending bytes into UTF-16 output.
    bool ConvertPending()
    {
        // Nothing held back means nothing to convert, so callers may call this freely before they
        // read m_output.
        if (m_pending.count() == 0)
            return true;
        uint32_t t_encoding = m_pending_encoding;
        bool t_ok = true;
        // In these encodings one byte gives one UTF-16 unit, so the bytes are mapped one by one
        // with no buffer in between.
        if (t_encoding == kEncodingMacRoman || t_encoding == kEncodingCodePage + 1252 || t_encoding == kEncodingWiden)
        {
            for (uint32_t i = 0; i < m_pending.count() && t_ok; i++)
            {
                char_t b = char_t(m_pending.Data()[i]);
                codepoint_t t_cp = t_encoding == kEncodingMacRoman ? TsUnicodeMapFromNativeSingleton_MacRoman(b)
                                   : t_encoding == kEncodingWiden  ? codepoint_t(b)
                                                                   : TsUnicodeMapFromNativeSingleton_Windows1252(b);
                t_ok = m_output.Push(unichar_t(t_cp));
            }
        }
        else if (t_encoding != kEncodingSymbol)
        {
            // Room for two UTF-16 units per byte and a little more: ten bytes get 10 * 4 + 16 = 56
            // bytes. The sum is done in 64 bits so that a long run cannot wrap before it is
            // tested.
            uint64_t t_capacity = uint64_t(m_pending.count()) * 4 + 16;
            void *t_block = nullptr;
            if (t_capacity > 0x7FFFFFF0u || !TsMemoryAllocate(size_t(t_capacity), t_block))
                return false;
            uint32_t t_used = 0;
            // A conversion that fails drops these bytes and parsing continues; false is returned
            // for lack of memory alone. t_used counts bytes, hence the division by 2 in the loop.
            if (TsSystemTextConvertToUnicode(t_encoding, m_pending.Data(), m_pending.count(), t_block,
                                             uint32_t(t_capacity), t_used))
            {
                const unichar_t *t_units = static_cast<const unichar_t *>(t_block);
                for (uint32_t i = 0; i < t_used / 2 && t_ok; i++)
                    t_ok = m_output.Push(t_units[i]);
            }
            TsMemoryDeallocate(t_block);
        }
        // Cleared on each path that gets here, symbol text included, so a later call does not
        // convert the same bytes twice.
        m_pending.Clear();
        return t_ok;
    }

    // RTFText::Output: one byte in [p_encoding], or one UTF-16 unit.
    bool Output(uint32_t p_code, uint32_t p_encoding)
    {
        // Bytes of another encoding must be converted before this code is added, or the text would
        // come out in the wrong order. Bytes of the same encoding stay together, which matters for
        // double-byte code pages: the two halves of a character arrive as two tokens and have to
        // be converted as a pair.
        if (m_pending.count() != 0 && p_encoding != m_pending_encoding)
            if (!ConvertPending())
                return false;
        // These codes are finished units. m_pending_encoding is never set to either of the two
        // encodings, so the test above has already moved older bytes to m_output.
        if (p_encoding == kEncodingUTF16 || p_encoding == kEncodingWiden)
            return m_output.Push(unichar_t(p_code));
        m_pending_encoding = p_encoding;
        return m_pending.Push(char(p_code));
    }

    // Before a text byte, a tab or a Unicode escape.
    bool BeforeText()
    {
        // The tab of a finished cell is written when more text follows. It goes in before the
        // flush below, so it belongs to the run of the old format.
        if (m_pending_cell)
        {
            m_pending_cell = false;
            if (!Output('\t', kEncodingUTF16))
                return false;
        }
        // Text gathered so far has the previous format, so it must be reported before the next
        // character joins the buffer.
        if (m_attrs_changed)
            return Flush(false);
        return true;
    }

    // [SECTION] Records

    void FillParagraph(TsTextParagraph &r_paragraph)
    {
        // Reads the state on top of the stack at the moment the record is sent, not when the
        // paragraph began. Callers must therefore send it before they pop the group whose
        // attributes it should carry.
        const RtfState &s = Current();
        memset(&r_paragraph, 0, sizeof(r_paragraph));
        r_paragraph.text_align = s.text_align;
        // The file's lengths are twips, 20 to a point. The integer division cuts toward zero: 720
        // gives 36, and 10 gives 0.
        r_paragraph.border_width = s.border_width / 20;
        r_paragraph.padding = s.padding / 20;
        r_paragraph.first_indent = s.first_indent / 20;
        r_paragraph.left_indent = s.left_indent / 20;
        r_paragraph.right_indent = s.right_indent / 20;
        r_paragraph.space_above = s.space_above / 20;
        r_paragraph.space_below = s.space_below / 20;
        r_paragraph.background_color = s.paragraph_background;
        r_paragraph.border_color = s.border_color;
        // Borrowed from the state and not retained here.
        r_paragraph.metadata = s.paragraph_metadata;
        // With no list table in the document, the list comes from the \pn words that GroupEnd
        // copied into the state. The depth counts from 1, so level 0 gives depth 1.
        if (!m_seen_list_table)
        {
            r_paragraph.list_style = s.list_style;
            r_paragraph.list_depth = s.list_style != 0 ? uint32_t(s.list_level + 1) : 0;
            return;
        }
        // An item whose \listtext was blank is kept in the list without a marker, so it wins over
        // whatever the override tables say.
        if (s.list_style == kTsParagraphListStyleSkip)
        {
            r_paragraph.list_style = kTsParagraphListStyleSkip;
            r_paragraph.list_depth = uint32_t(s.list_level + 1);
            return;
        }
        if (s.list_override == 0)
            return;
        // The style is found in two steps: \ls2 finds the override numbered 2, its list_id finds
        // the list, and \ilvl1 then picks styles[2]. A step that finds nothing, or a style of 0,
        // leaves the paragraph with no list. The first matching entry ends each search.
        for (uint32_t i = 0; i < m_overrides.count(); i++)
            if (m_overrides.Data()[i].override_number == s.list_override)
            {
                int32_t t_id = m_overrides.Data()[i].list_id;
                for (uint32_t j = 0; j < m_lists.count(); j++)
                    if (m_lists.Data()[j].id == t_id)
                    {
                        uint32_t t_style = m_lists.Data()[j].styles[s.list_level + 1];
                        if (t_style != 0)
                        {
                            r_paragraph.list_style = t_style;
                            r_paragraph.list_depth = uint32_t(s.list_level + 1);
                        }
                        return;
                    }
                return;
            }
    }

    // Called by Flush ahead of the first run of a paragraph, and by ParagraphBreak for a paragraph
    // with no text. The record lives on the stack, so the pointer handed over is good for the
    // length of the call.
    void SendParagraph()
    {
        TsTextParagraph t_paragraph;
        FillParagraph(t_paragraph);
        m_converter(m_context, &t_paragraph, nullptr);
    }

    // RTFReader::Flush.
    bool Flush(bool p_force)
    {
        // With p_force the buffered text is reported even if the format is the same, as a
        // paragraph end or the end of input needs. Without it, text is reported only where the
        // format really differs.
        if (!p_force && !m_attrs_changed)
            return true;
        // Must come first, since the test for buffered text below looks at m_output and not at the
        // pending bytes.
        if (!ConvertPending())
            return false;
        bool t_differ = false;
        TsTextBlock t_new;
        memset(&t_new, 0, sizeof(t_new));
        const RtfState &s = Current();
        // The new format is built from the state and compared with m_block, the format of the
        // buffered text. If they turn out equal the run simply goes on: in {\b x}{\b y} the
        // letters x and y leave as one bold run.
        if (m_attrs_changed)
        {
            t_new.foreground_color = s.text_color;
            t_new.background_color = s.background_color;
            t_new.font_name = s.font_name;
            // Half-points to whole points: 24 gives 12 and 25 also gives 12. The size is held to
            // 131070 by \fs, so the product fits in 32 bits.
            t_new.font_size = s.font_size > 0 ? uint32_t(s.font_size) * 72 / 144 : 0;
            uint32_t t_style = 85;
            // Italic replaces the starting value while the later styles are added to it, so this
            // test has to stay first. Bold and italic together give 0x155 | 0x57 = 0x157.
            if ((s.style & kStyleItalic) != 0)
                t_style = 0x155;
            if ((s.style & kStyleBold) != 0)
                t_style |= 0x57;
            if ((s.style & kStyleUnderline) != 0)
                t_style |= 0x1000;
            if ((s.style & kStyleStrikeout) != 0)
                t_style |= 0x2000;
            if ((s.style & kStyleLink) != 0)
                t_style |= 0x4000;
            t_new.font_style = t_style;
            // Superscript wins when both bits are set.
            t_new.text_shift = (s.style & kStyleSuperscript) != 0 ? -4 : (s.style & kStyleSubscript) != 0 ? 4 : 0;
            t_new.link = TsNameIsEmpty(s.link) ? nullptr : s.link;
            t_new.metadata = s.char_metadata;
            // Font names are compared by their text, so two table entries with the same name do
            // not split a run. Link and metadata are compared by pointer with the references held
            // in m_block_link and m_block_metadata, because the fields in m_block are kept null.
            t_differ = t_new.foreground_color != m_block.foreground_color ||
                       t_new.background_color != m_block.background_color ||
                       CStringCompare(t_new.font_name, m_block.font_name) != 0 ||
                       t_new.font_size != m_block.font_size || t_new.font_style != m_block.font_style ||
                       t_new.text_shift != m_block.text_shift || t_new.link != m_block_link ||
                       t_new.metadata != m_block_metadata;
        }
        // The run goes out in the old format, m_block, before the new one replaces it further
        // down. Swapping the two steps would give each run the format of the one after it.
        if (m_output.count() != 0 && (t_differ || p_force))
        {
            // The paragraph record waits until its first run is ready, so paragraph words that
            // come before the text still count.
            if (m_paragraph_pending)
            {
                SendParagraph();
                m_paragraph_pending = false;
            }
            TsTextBlock t_block = m_block;
            t_block.link = m_block_link;
            t_block.metadata = m_block_metadata;
            t_block.string_native = false;
            // Points into m_output, which is cleared right after the call, so the converter has to
            // copy the text it wants to keep.
            t_block.text = m_output.Data();
            t_block.text_length = m_output.count();
            m_converter(m_context, nullptr, &t_block);
            m_output.Clear();
        }
        // Taken over even when there was no text to send, so that the next characters are buffered
        // under the right format.
        if (t_differ)
        {
            m_block = t_new;
            // Font names live in the font table, which only grows, and the
            // strings are held here while they are the block's.
            TsNameRef t_link = t_new.link != nullptr ? TsValueRetain(t_new.link) : nullptr;
            TsStringRef t_metadata = t_new.metadata != nullptr ? TsValueRetain(t_new.metadata) : nullptr;
            if (m_block_link != nullptr)
                TsValueRelease(m_block_link);
            if (m_block_metadata != nullptr)
                TsValueRelease(m_block_metadata);
            m_block_link = t_link;
            m_block_metadata = t_metadata;
            // m_block_link and m_block_metadata hold the references, so the plain copies are
            // cleared to leave a single owner. Flush puts them back in the copy it sends.
            m_block.link = nullptr;
            m_block.metadata = nullptr;
        }
        m_attrs_changed = false;
        return true;
    }

    // Like strcmp, but either name may be null: two nulls are equal, and a null differs from any
    // text, even an empty one.
    static int CStringCompare(const char *a, const char *b)
    {
        if (a == nullptr || b == nullptr)
            return a == b ? 0 : (a == nullptr ? -1 : 1);
        return strcmp(a, b);
    }

    // Ends the current paragraph and marks the next as begun but not yet reported. If the mark is
    // still set after the flush, the paragraph had no text and its record is sent alone. So
    // a\par\par b gives three paragraph records: one with a, an empty one, and one with b.
    bool ParagraphBreak()
    {
        if (!Flush(true))
            return false;
        if (m_paragraph_pending)
            SendParagraph();
        m_paragraph_pending = true;
        return true;
    }

    // [SECTION] Groups

    bool GroupBegin()
    {
        // Copied to a local first because Push may move the array that State points into. The
        // first group starts from the defaults.
        RtfState t_state = m_states.count() != 0 ? *State() : m_default_state;
        if (!m_states.Push(t_state))
            return false;
        // Done after the Push has succeeded, so a failed Push leaves the reference counts as they
        // were.
        StateRetain(*State());
        return true;
    }

    // Pops the top state and passes on the results that outlive the group: a \pn list, a blank
    // \listtext, or a field instruction. A closing brace with no open group is an error.
    TsRtfStatus GroupEnd()
    {
        if (m_states.count() == 0)
            return kTsRtfStatusUnbalancedGroup;
        RtfState &t_closing = *State();
        uint32_t t_destination = t_closing.destination;
        const RtfState &t_enclosing = m_states.count() > 1 ? m_states.Data()[m_states.count() - 2] : m_default_state;
        // If the group changed the paragraph format, its text has to be reported while its state
        // is still on the stack, as FillParagraph reads the top state. Afterwards the enclosing
        // attributes would be used.
        if (!SameParagraphAttrs(t_closing, t_enclosing))
            if (!Flush(true))
                return kTsRtfStatusNoMemory;
        uint32_t t_legacy_style = m_legacy_style;
        int32_t t_legacy_level = m_legacy_level;
        // t_closing refers to the array element, so it must not be used once the array is cut.
        StateRelease(t_closing);
        m_states.Truncate(m_states.Count() - 1);
        RtfState *t_state = State();
        // Results go to the enclosing group, if there is one. A group nested in a field
        // instruction inherits that destination, so the instruction is run only when its outermost
        // group closes. The link then sits in the field's own group, and the result group opened
        // after it inherits the link.
        if (t_state != nullptr)
        {
            if (t_destination == kDestLegacyList)
            {
                t_state->list_style = t_legacy_style;
                t_state->list_level = t_legacy_level;
            }
            else if (t_destination == kDestListText && m_list_text_blank)
                t_state->list_style = kTsParagraphListStyleSkip;
            else if (t_destination == kDestFieldInstruction && t_state->destination != kDestFieldInstruction)
                ProcessField();
        }
        // The format may have gone back to that of the enclosing group. Marking it is cheap, since
        // Flush compares before it splits a run.
        m_attrs_changed = true;
        return kTsRtfStatusOK;
    }

    // RTFReader::ProcessField: HYPERLINK, WDANCHOR, WDMETADATA and
    // WDLINEMETADATA with one quoted argument.
    void ProcessField()
    {
        // The scan reads through pointers taken before the Clear below, so it relies on the bytes
        // staying in place, and nothing may be pushed to m_instruction until it ends.
        const char *s = m_instruction.Data();
        const char *t_end = s + m_instruction.count();
        RtfState *t_state = State();
        m_instruction.Clear();
        if (s == nullptr || t_state == nullptr)
            return;
        // Splits the instruction into a name and one quoted argument: HYPERLINK "intro" gives a
        // name of 9 characters and an argument of 5.
        while (s < t_end && (*s == ' ' || *s == '\t'))
            s++;
        const char *t_name = s;
        while (s < t_end && *s != ' ')
            s++;
        uint32_t t_name_length = uint32_t(s - t_name);
        while (s < t_end && (*s == ' ' || *s == '\t'))
            s++;
        // An argument that does not start with a quote, or has no closing one, leaves the state
        // unchanged.
        if (s >= t_end || *s != '"')
            return;
        const char *t_argument = ++s;
        while (s < t_end && *s != '"')
            s++;
        if (s >= t_end)
            return;
        uint32_t t_length = uint32_t(s - t_argument);
        // The lengths are compared first, so a name that merely begins with one of the words does
        // not match.
        auto is = [&](const char *p_word) {
            return strlen(p_word) == t_name_length &&
                   TsNativeCharsEqualCaseless(reinterpret_cast<const char_t *>(t_name), t_name_length,
                                              reinterpret_cast<const char_t *>(p_word), t_name_length);
        };
        if (is("HYPERLINK") || is("WDANCHOR"))
        {
            // The new name is made before the old one is released, so a failure leaves the earlier
            // link in place.
            TsNameRef t_link = nullptr;
            if (!TsNameCreateWithNativeChars(reinterpret_cast<const char_t *>(t_argument), t_length, t_link))
                return;
            TsValueRelease(t_state->link);
            t_state->link = t_link;
            // Both kinds set the target, but just HYPERLINK adds the link style to the text.
            if (is("HYPERLINK"))
                t_state->style |= kStyleLink;
        }
        else if (is("WDMETADATA") || is("WDLINEMETADATA"))
        {
            TsStringRef t_metadata = nullptr;
            if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_argument), t_length, t_metadata))
                return;
            // Selects the field to replace by reference, so the release and the store below serve
            // character and paragraph metadata alike.
            TsStringRef &t_slot = is("WDMETADATA") ? t_state->char_metadata : t_state->paragraph_metadata;
            TsValueRelease(t_slot);
            t_slot = t_metadata;
        }
    }

    // [SECTION] Destinations

    bool DocumentText(uint32_t p_code, uint32_t p_encoding)
    {
        // Pending cell tabs and format changes are dealt with first, so the new character lands
        // behind them.
        if (!BeforeText())
            return false;
        return Output(p_code, p_encoding);
    }

    // An index outside the table gives "no colour". The same value is stored for an empty table
    // entry, so a reference to it also leaves the colour unset.
    uint32_t ColorEntry(int32_t p_index)
    {
        return p_index >= 0 && uint32_t(p_index) < m_colors.count() ? m_colors.Data()[p_index] : kTsTextColorNone;
    }

    // Works in two parts: the first switch holds words that can also act with no open group, and
    // the later one changes the state and needs it to exist. Lookups into the font and colour
    // tables happen when the word is read, so a table must come before the text that uses it.
    bool DocumentWord(const Token &t)
    {
        RtfState *s = State();
        bool p = t.has_parameter;
        int32_t n = t.parameter;
        switch (t.word)
        {
        // A \* group is skipped at first, and TableWord may turn it into a known destination when
        // the next word arrives. Thus {\*\fldinst ...} is still read as an instruction.
        case kWordStar: case kWordHeader: case kWordStylesheet: case kWordInfo: case kWordObject: case kWordPict:
        case kWordPntext:
            if (s != nullptr)
                s->destination = kDestSkip;
            return true;
        case kWordFonttbl:
            if (s != nullptr)
                s->destination = kDestFontTable;
            return true;
        case kWordColortbl:
            if (s != nullptr)
                s->destination = kDestColorTable;
            return true;
        case kWordListtable:
            if (s != nullptr)
            {
                s->destination = kDestListTable;
                // Stays set for the rest of the document. From then on FillParagraph uses the
                // override tables and \pn groups are skipped.
                m_seen_list_table = true;
            }
            return true;
        case kWordListoverridetable:
            if (s != nullptr)
                s->destination = kDestListOverrideTable;
            return true;
        case kWordFldinst:
            if (s != nullptr)
            {
                s->destination = kDestFieldInstruction;
                m_instruction.Clear();
            }
            return true;
        case kWordListtext:
            if (s != nullptr)
            {
                s->destination = kDestListText;
                // Assumed blank until TableText or TableWord meets something other than a space;
                // GroupEnd then reads the result.
                m_list_text_blank = true;
            }
            return true;
        case kWordPar: case kWordLine: case kWordNewline:
            return ParagraphBreak();
        case kWordRow:
            // The last cell of a row needs no tab after it: a\cell b\cell\row yields a, a tab, b
            // and then the paragraph end.
            m_pending_cell = false;
            return ParagraphBreak();
        case kWordCell:
            // Still set from the previous cell means that this cell was empty, and its tab has to
            // be written now to keep the columns in step.
            if (m_pending_cell && !Output('\t', kEncodingUTF16))
                return false;
            if (m_attrs_changed && !Flush(false))
                return false;
            m_pending_cell = true;
            return true;
        case kWordTab:
            return DocumentText('\t', kEncodingUTF16);
        case kWordBullet:
            return Output(0x2022, kEncodingUTF16);
        case kWordLquote:
            return Output(0x2018, kEncodingUTF16);
        case kWordRquote:
            return Output(0x2019, kEncodingUTF16);
        case kWordLdblquote:
            return Output(0x201C, kEncodingUTF16);
        case kWordRdblquote:
            return Output(0x201D, kEncodingUTF16);
        case kWordNbsp:
            return DocumentText(0x00A0, kEncodingUTF16);
        case kWordNbhyphen:
            return DocumentText(0x2011, kEncodingUTF16);
        case kWordU:
        {
            if (!p)
                return true;
            uint32_t t_unit = uint32_t(n) & 0xFFFF;
            // The substitute characters follow the word, so the count is set for the next tokens
            // whichever way this one returns.
            m_skip_count = Current().unicode_fallback;
            // The Unicode line and paragraph separators end the paragraph just as \par does, and
            // do not enter the text.
            if (t_unit == 0x2028 || t_unit == 0x2029)
                return ParagraphBreak();
            return DocumentText(t_unit, kEncodingUTF16);
        }
        case kWordUc:
            if (s != nullptr && p)
                s->unicode_fallback = n < 0 ? 0 : n > 255 ? 255 : n;
            return true;
        default:
            break;
        }
        if (s == nullptr)
        {
            // Before the first group only the encoding words act.
            switch (t.word)
            {
            case kWordAnsi: m_default_encoding = kEncodingCodePage + 1252; break;
            case kWordMac: m_default_encoding = kEncodingMacRoman; break;
            case kWordPc: m_default_encoding = kEncodingCodePage + 437; break;
            case kWordPca: m_default_encoding = kEncodingCodePage + 850; break;
            case kWordAnsicpg:
                if (p)
                    m_default_encoding = kEncodingCodePage + uint32_t(n) + (n < 0 ? kEncodingCodePage : 0);
                break;
            default: break;
            }
            return true;
        }
        // A toggle word with no parameter, or with one other than 0, turns the style on; \b0 turns
        // it off. Only the flag is set here, and the flush waits until text follows.
        auto set_style = [&](uint32_t p_bits) {
            if (p && n == 0)
                s->style &= ~p_bits;
            else
                s->style |= p_bits;
            m_attrs_changed = true;
        };
        switch (t.word)
        {
        case kWordB: set_style(kStyleBold); break;
        case kWordI: set_style(kStyleItalic); break;
        case kWordUl: set_style(kStyleUnderline); break;
        case kWordStrike: set_style(kStyleStrikeout); break;
        case kWordUp: case kWordSuper: set_style(kStyleSuperscript); break;
        case kWordDn: case kWordSub: set_style(kStyleSubscript); break;
        case kWordUlnone:
            s->style &= ~kStyleUnderline;
            m_attrs_changed = true;
            break;
        case kWordPlain:
            s->font_name = nullptr;
            s->style = 0;
            s->font_size = 0;
            m_attrs_changed = true;
            break;
        case kWordF:
            m_attrs_changed = true;
            if (p)
            {
                // A number missing from the table leaves no font name and the Windows 1252
                // encoding. When it is found, its charset also decides how the bytes that follow
                // are converted.
                s->font_name = nullptr;
                s->encoding = kEncodingCodePage + 1252;
                for (uint32_t i = 0; i < m_fonts.count(); i++)
                    if (m_fonts.Data()[i].number == n)
                    {
                        s->font_name = m_fonts.Data()[i].name;
                        s->encoding = CharsetToEncoding(m_fonts.Data()[i].charset);
                        break;
                    }
            }
            break;
        case kWordFs:
            m_attrs_changed = true;
            // The upper bound of 131070 half-points becomes 65535 in Flush, the largest size
            // AppendBlock passes on.
            if (p)
                s->font_size = n < 0 ? 0 : n > 131070 ? 131070 : n;
            break;
        case kWordCf:
            m_attrs_changed = true;
            if (p)
                s->text_color = ColorEntry(n);
            break;
        case kWordCb: case kWordChcbpat: case kWordHighlight:
            m_attrs_changed = true;
            if (p)
                s->background_color = ColorEntry(n);
            break;
        case kWordAnsi: m_default_encoding = kEncodingCodePage + 1252; break;
        case kWordMac: m_default_encoding = kEncodingMacRoman; break;
        case kWordPc: m_default_encoding = kEncodingCodePage + 437; break;
        case kWordPca: m_default_encoding = kEncodingCodePage + 850; break;
        case kWordAnsicpg:
            if (p)
                m_default_encoding = kEncodingCodePage + uint32_t(n) + (n < 0 ? kEncodingCodePage : 0);
            break;
        // Back to the defaults for the paragraph. Paragraph words leave m_attrs_changed alone,
        // since their values are read from the state when the paragraph record is sent.
        case kWordPard:
            s->list_style = 0;
            s->list_level = 0;
            s->list_override = 0;
            s->text_align = 0;
            s->border_width = s->padding = s->first_indent = s->left_indent = s->right_indent = 0;
            s->space_above = s->space_below = 0;
            s->paragraph_background = s->border_color = kTsTextColorNone;
            break;
        case kWordQl: s->text_align = 0; break;
        case kWordQc: s->text_align = 1; break;
        case kWordQr: s->text_align = 2; break;
        case kWordFi: if (p) s->first_indent = n; break;
        case kWordLi: if (p) s->left_indent = n; break;
        case kWordRi: if (p) s->right_indent = n; break;
        case kWordSb: if (p) s->space_above = n; break;
        case kWordSa: if (p) s->space_below = n; break;
        case kWordBrdrw: if (p) s->border_width = n; break;
        case kWordBrdsp: if (p) s->padding = n; break;
        case kWordCbpat: if (p) s->paragraph_background = ColorEntry(n); break;
        case kWordBrdrcf: if (p) s->border_color = ColorEntry(n); break;
        case kWordLs: if (p) s->list_override = n; break;
        // A level outside 0 to 8 is ignored and the old one stays, which keeps the index into
        // ListEntry::styles within its ten entries.
        case kWordIlvl: if (p && n >= 0 && n <= 8) s->list_level = n; break;
        default: break;
        }
        return true;
    }

    // Charset 1 takes the document encoding as it stands when the \f word is read. An unlisted
    // charset gives kEncodingDefault, which is resolved later, when text arrives.
    uint32_t CharsetToEncoding(int32_t p_charset)
    {
        if (p_charset == 1)
            return m_default_encoding;
        for (const CharsetEncoding &e : s_charset_mapping)
            if (int32_t(e.charset) == p_charset)
                return e.encoding;
        return kEncodingDefault;
    }

    // The bullet style of a level text character.
    static uint32_t BulletStyle(uint32_t p_unit)
    {
        // Two characters are told apart as a square and a circle; the others all count as a disc.
        if (p_unit == 0x25AA)
            return kTsParagraphListStyleSquare;
        if (p_unit == 0x25E6)
            return kTsParagraphListStyleCircle;
        return kTsParagraphListStyleDisc;
    }

    // One text byte of a table destination as one UTF-16 unit.
    uint32_t ByteToUnit(uint8_t p_byte)
    {
        // Converts a byte on its own, which is enough for list markers. Bytes below 0x80 are taken
        // as ASCII without a conversion.
        uint32_t t_encoding = TextEncoding();
        if (p_byte < 0x80 || t_encoding == kEncodingWiden)
            return p_byte;
        if (t_encoding == kEncodingMacRoman)
            return TsUnicodeMapFromNativeSingleton_MacRoman(char_t(p_byte));
        if (t_encoding == kEncodingCodePage + 1252)
            return TsUnicodeMapFromNativeSingleton_Windows1252(char_t(p_byte));
        unichar_t t_unit = 0;
        uint32_t t_used = 0;
        // The buffer holds one unit, and exactly two bytes of result are accepted. Half of a
        // double-byte character cannot be read alone and gives U+FFFD.
        if (TsSystemTextConvertToUnicode(t_encoding, &p_byte, 1, &t_unit, sizeof(t_unit), t_used) && t_used == 2)
            return t_unit;
        return 0xFFFD;
    }

    // Gives the list being read, or null before the first \list, and the level as an index into
    // styles. The counter is held to 1 to 9, so words before the first \listlevel act on level 1
    // and a tenth level acts on level 9.
    ListEntry *CountedLevel(uint32_t &r_level)
    {
        ListEntry *t_list = m_lists.LastOrNull();
        int32_t t_level = m_list_level_counter;
        r_level = t_level < 1 ? 1 : t_level > int32_t(kListLevels) ? kListLevels : uint32_t(t_level);
        return t_list;
    }

    // Takes the text bytes of the groups that are not document text. Skipped groups, and tables
    // that consist of words alone, reach the default case, where the byte is dropped.
    bool TableText(uint8_t p_byte)
    {
        switch (Destination())
        {
        case kDestFontTable:
            if (p_byte == ';')
            {
                // A semicolon closes an entry only if \f opened one, so a stray semicolon adds no
                // font.
                if (m_font_open)
                {
                    char *t_name = nullptr;
                    if (!TsCStringCloneSubstring(m_font_name.Data() != nullptr ? m_font_name.Data() : "",
                                                 m_font_name.count(), t_name))
                        return false;
                    // The table owns the name once the Push succeeds. If it fails, the copy is
                    // freed here because nobody else knows of it.
                    if (!m_fonts.Push(FontEntry{m_font_number, t_name, m_font_charset}))
                    {
                        TsMemoryDeallocate(t_name);
                        return false;
                    }
                    m_font_open = false;
                }
                m_font_name.Clear();
            }
            else if (m_font_name.count() < kMaxFontNameLength && p_byte != 0)
                return m_font_name.Push(char(p_byte));
            return true;
        case kDestColorTable:
            if (p_byte == ';')
            {
                // Red is in the low byte: \red255\green128\blue0 gives 0x0080FF. An entry with no
                // component word, such as the empty first one many tables have, is stored as "no
                // colour". It must still be pushed, since \cf refers to entries by position.
                uint32_t t_color = m_color_given ? (m_red | m_green << 8 | m_blue << 16) : kTsTextColorNone;
                m_color_given = false;
                return m_colors.Push(t_color);
            }
            return true;
        case kDestListLevelText:
            // Bytes below 32 are the length and level placeholders of a level text, not visible
            // characters, and the semicolon ends it.
            if (p_byte >= 32 && p_byte != ';')
                LevelTextChar(ByteToUnit(p_byte));
            return true;
        case kDestLegacyListPrefix:
            // Each character replaces the choice made by the one before, so the last one of the
            // prefix decides.
            if (p_byte != 0)
                m_legacy_style = BulletStyle(ByteToUnit(p_byte));
            return true;
        case kDestListText:
            if (p_byte != ' ')
                m_list_text_blank = false;
            return true;
        case kDestFieldInstruction:
            if (m_instruction.count() < kMaxInstructionLength)
                return m_instruction.Push(char(p_byte));
            return true;
        default:
            return true;
        }
    }

    void LevelTextChar(uint32_t p_unit)
    {
        uint32_t t_level;
        ListEntry *t_list = CountedLevel(t_level);
        // A level that \levelnfc already made a numbered one keeps its style, so the punctuation
        // around its number does not turn it into a bullet. The comparison relies on the bullet
        // styles having lower values than the decimal one.
        if (t_list != nullptr && t_list->styles[t_level] < kTsParagraphListStyleDecimal)
            t_list->styles[t_level] = uint8_t(BulletStyle(p_unit));
    }

    // Handles words inside a group that is not document text. Changing s->destination affects this
    // group and those opened in it later; the enclosing group goes on as before.
    bool TableWord(const Token &t)
    {
        RtfState *s = State();
        if (s == nullptr)
            return true;
        bool p = t.has_parameter;
        int32_t n = t.parameter;
        switch (s->destination)
        {
        // A skipped group can still become a useful one, mostly because \* came just before the
        // word. Words not named here leave it skipped.
        case kDestSkip:
            if (t.word == kWordPn)
            {
                // The old \pn form counts only while no list table was seen; otherwise the group
                // stays skipped.
                if (!m_seen_list_table)
                {
                    m_legacy_style = 0;
                    m_legacy_level = 0;
                    s->destination = kDestLegacyList;
                }
            }
            else if (t.word == kWordListtable)
            {
                s->destination = kDestListTable;
                m_seen_list_table = true;
            }
            else if (t.word == kWordListoverridetable)
                s->destination = kDestListOverrideTable;
            else if (t.word == kWordFldinst)
            {
                s->destination = kDestFieldInstruction;
                m_instruction.Clear();
            }
            return true;
        case kDestFontTable:
            // The word right after \* decides: \fname lets the group go on in the font table, and
            // another word has it skipped, so that its text does not end up in the font name.
            if (m_font_star)
            {
                m_font_star = false;
                if (t.word != kWordFname)
                    s->destination = kDestSkip;
                return true;
            }
            if (t.word == kWordStar)
                m_font_star = true;
            else if (t.word == kWordF && p)
            {
                // Starts an entry, which TableText stores when the semicolon arrives. Name and
                // charset are reset so that nothing is carried over from the entry before.
                m_font_open = true;
                m_font_number = n;
                m_font_charset = 0;
                m_font_name.Clear();
            }
            else if (t.word == kWordFcharset && p)
                m_font_charset = n;
            return true;
        case kDestColorTable:
            if (t.word == kWordStar)
                s->destination = kDestSkip;
            else if ((t.word == kWordRed || t.word == kWordGreen || t.word == kWordBlue) && p)
            {
                // Keeps the low eight bits, so that a component cannot spill into its neighbour
                // when the three are packed.
                uint32_t t_value = uint32_t(n) & 0xFF;
                if (t.word == kWordRed)
                    m_red = t_value;
                else if (t.word == kWordGreen)
                    m_green = t_value;
                else
                    m_blue = t_value;
                m_color_given = true;
            }
            return true;
        case kDestListTable:
            if (t.word == kWordList)
            {
                ListEntry t_entry;
                memset(&t_entry, 0, sizeof(t_entry));
                // The id is not known yet, as \listid may follow the levels. The level counter
                // starts again with each list.
                t_entry.id = -1;
                m_list_level_counter = 0;
                return m_lists.Push(t_entry);
            }
            if (t.word == kWordListid && p && m_lists.LastOrNull() != nullptr)
                m_lists.LastOrNull()->id = n;
            else if (t.word == kWordListlevel)
                m_list_level_counter++;
            else if (t.word == kWordLevelnfc && p)
            {
                uint32_t t_level;
                ListEntry *t_list = CountedLevel(t_level);
                // Formats with no counterpart here give 0, which leaves the level open for its
                // \leveltext to choose a bullet.
                uint32_t t_style = n == 0 || n == 22 ? kTsParagraphListStyleDecimal
                                   : n == 1          ? kTsParagraphListStyleUpperRoman
                                   : n == 2          ? kTsParagraphListStyleLowerRoman
                                   : n == 3          ? kTsParagraphListStyleUpperLatin
                                   : n == 4          ? kTsParagraphListStyleLowerLatin
                                                     : 0;
                // The first style found for a level is kept, and a later number format does not
                // replace it.
                if (t_list != nullptr && t_list->styles[t_level] == 0)
                    t_list->styles[t_level] = uint8_t(t_style);
            }
            else if (t.word == kWordLeveltext)
                s->destination = kDestListLevelText;
            return true;
        case kDestListLevelText:
            if (t.word == kWordU && p)
            {
                LevelTextChar(uint32_t(n) & 0xFFFF);
                m_skip_count = s->unicode_fallback;
            }
            return true;
        case kDestListOverrideTable:
            if (t.word == kWordListoverride)
                return m_overrides.Push(OverrideEntry{-1, -1});
            if (t.word == kWordListid && p && m_overrides.LastOrNull() != nullptr)
                m_overrides.LastOrNull()->list_id = n;
            else if (t.word == kWordLs && p && m_overrides.LastOrNull() != nullptr)
                m_overrides.LastOrNull()->override_number = n;
            return true;
        case kDestLegacyList:
            switch (t.word)
            {
            case kWordPnlvl:
                if (p)
                    m_legacy_level = (n < 1 ? 1 : n > 9 ? 9 : n) - 1;
                break;
            case kWordPnlvlblt:
                m_legacy_style = kTsParagraphListStyleDisc;
                m_legacy_level = 0;
                break;
            case kWordPnlvlbody:
                m_legacy_style = kTsParagraphListStyleDecimal;
                m_legacy_level = 0;
                break;
            case kWordPndec: m_legacy_style = kTsParagraphListStyleDecimal; break;
            case kWordPnlcltr: m_legacy_style = kTsParagraphListStyleLowerLatin; break;
            case kWordPnlcrm: m_legacy_style = kTsParagraphListStyleLowerRoman; break;
            case kWordPnucltr: m_legacy_style = kTsParagraphListStyleUpperLatin; break;
            case kWordPnucrm: m_legacy_style = kTsParagraphListStyleUpperRoman; break;
            // The text before the marker can name a bullet, so it is read; the text after it is
            // dropped. The styles gather in m_legacy_style and m_legacy_level until GroupEnd
            // closes the \pn group.
            case kWordPntxtb: s->destination = kDestLegacyListPrefix; break;
            case kWordPntxta: s->destination = kDestSkip; break;
            default: break;
            }
            return true;
        case kDestLegacyListPrefix:
            if (t.word == kWordU && p)
            {
                // A zero unit says nothing about the bullet, so the style found earlier stays.
                if ((uint32_t(n) & 0xFFFF) != 0)
                    m_legacy_style = BulletStyle(uint32_t(n) & 0xFFFF);
                m_skip_count = s->unicode_fallback;
            }
            return true;
        case kDestListText:
            if (t.word == kWordU && p)
            {
                // Text other than a space shows that the item has a marker, so GroupEnd will not
                // set the skip style.
                if ((uint32_t(n) & 0xFFFF) != ' ')
                    m_list_text_blank = false;
                m_skip_count = s->unicode_fallback;
            }
            return true;
        case kDestFieldInstruction:
            // Other control words inside an instruction are ignored, and only text enters
            // m_instruction.
            if (t.word == kWordStar)
                s->destination = kDestSkip;
            return true;
        default:
            return true;
        }
    }

    // [SECTION] The parse

    TsRtfStatus Parse()
    {
        // Runs until the end of input or the first error. Groups left open at the end are no
        // error.
        while (true)
        {
            Token t = ParseToken();
            if (t.kind == kTokenError)
                return m_status;
            if (m_skip_count > 0)
            {
                if (t.kind == kTokenText || (t.kind == kTokenWord && t.word != kWordBin))
                {
                    m_skip_count--;
                    continue;
                }
                if (t.kind == kTokenWord && t.word == kWordBin)
                {
                    m_skip_count--;
                    SkipBinary(t);
                    continue;
                }
                // A brace or the end of input stops the skipping early. The token itself must
                // still be handled, or the group stack would lose its balance.
                m_skip_count = 0;
            }
            bool t_ok = true;
            switch (t.kind)
            {
            case kTokenEnd:
                return kTsRtfStatusOK;
            case kTokenGroupBegin:
                t_ok = GroupBegin();
                break;
            case kTokenGroupEnd:
            {
                TsRtfStatus t_status = GroupEnd();
                if (t_status != kTsRtfStatusOK)
                    return t_status;
                break;
            }
            case kTokenText:
                if (Destination() == kDestDocument)
                    t_ok = DocumentText(t.byte, TextEncoding());
                else
                    t_ok = TableText(t.byte);
                break;
            case kTokenWord:
                if (t.word == kWordBin)
                {
                    if (t.has_parameter && t.parameter > 0)
                    {
                        uint64_t t_left = uint64_t(m_end - m_input);
                        // Cut to the bytes that are left, which ParseToken relies on when it reads
                        // without an end test. The data then arrives as text tokens, and a skipped
                        // picture group drops them one by one.
                        m_bin_count = uint64_t(t.parameter) < t_left ? uint32_t(t.parameter) : uint32_t(t_left);
                    }
                    break;
                }
                if (Destination() == kDestDocument)
                    t_ok = DocumentWord(t);
                else
                    t_ok = TableWord(t);
                break;
            default:
                break;
            }
            // The handlers return false for one reason, a failed allocation, so a single status
            // covers them all.
            if (!t_ok)
                return kTsRtfStatusNoMemory;
        }
    }

    // Steps over the data in one move, because those bytes belong to a skipped token and must not
    // be seen as tokens themselves. A missing, zero or negative count skips nothing, and a count
    // past the end stops at the end.
    void SkipBinary(const Token &t)
    {
        if (!t.has_parameter || t.parameter <= 0)
            return;
        uint64_t t_left = uint64_t(m_end - m_input);
        m_input += uint64_t(t.parameter) < t_left ? uint64_t(t.parameter) : t_left;
    }

    TsTextConvertCallback m_converter;
    void *m_context;
    const char *m_input = nullptr;
    const char *m_end = nullptr;
    // Bytes of \bin data that ParseToken has still to hand out as plain text.
    uint32_t m_bin_count = 0;
    int32_t m_skip_count = 0;
    TsRtfStatus m_status = kTsRtfStatusOK;

    // Bytes waiting for conversion, all in m_pending_encoding.
    Array<char> m_pending;
    uint32_t m_pending_encoding = kEncodingCodePage + 1252;
    // Converted text not yet reported. It has the format in m_block, not the one in the top state.
    Array<unichar_t> m_output;

    Array<RtfState> m_states;
    // Not changed after the constructor. It stands in wherever no group is open.
    RtfState m_default_state;
    Array<FontEntry> m_fonts;
    Array<uint32_t> m_colors;
    Array<ListEntry> m_lists;
    Array<OverrideEntry> m_overrides;
    bool m_seen_list_table = false;

    // What kEncodingDefault stands for. It is global to the document, so closing a group does not
    // restore it.
    uint32_t m_default_encoding = kEncodingCodePage + 1252;
    // Set when the character format may differ from m_block, and cleared by Flush after the
    // comparison.
    bool m_attrs_changed = false;
    // The format of the text in m_output. Its link and metadata stay null, and the two members
    // below hold those references.
    TsTextBlock m_block;
    TsNameRef m_block_link = nullptr;
    TsStringRef m_block_metadata = nullptr;
    // True while a paragraph has begun but its record is not sent. It starts true because the
    // first text needs a paragraph too.
    bool m_paragraph_pending = true;
    // Set by \cell: a tab is due if more cells or text follow in the row.
    bool m_pending_cell = false;

    bool m_font_open = false;
    // Set between \* and the next word in the font table.
    bool m_font_star = false;
    int32_t m_font_number = 0;
    int32_t m_font_charset = 0;
    Array<char> m_font_name;
    uint32_t m_red = 0, m_green = 0, m_blue = 0;
    bool m_color_given = false;
    // How many \listlevel words the current list has had.
    int32_t m_list_level_counter = 0;
    uint32_t m_legacy_style = 0;
    int32_t m_legacy_level = 0;
    bool m_list_text_blank = false;
    Array<char> m_instruction;
};

// [SECTION] The paragraph converter

struct RtfBuild
{
    // Any member of a circular list, in practice its first paragraph, so list->prev() is the last
    // one, to which text is added.
    TsParagraph *list;
    TsField *owner;
    // The reader does not look at what the converter returns, so this is how a failure to build
    // paragraphs reaches TsFieldImportRtf.
    bool failed;
};

// Widens 8-bit components to 16 bits. Multiplying by 257 repeats the byte, so 0xFF becomes 0xFFFF
// and 0x80 becomes 0x8080.
TsColor RecordColor(uint32_t p_color)
{
    TsColor t_color = {};
    t_color.red = uint16_t((p_color & 0xFF) * 257);
    t_color.green = uint16_t(((p_color >> 8) & 0xFF) * 257);
    t_color.blue = uint16_t(((p_color >> 16) & 0xFF) * 257);
    return t_color;
}

// Swaps red and blue and makes the colour opaque: the record 0x0080FF becomes 0xFFFF8000.
uint32_t RecordPixel(uint32_t p_color)
{
    return 0xFF000000u | ((p_color & 0xFF) << 16) | (p_color & 0xFF00) | ((p_color >> 16) & 0xFF);
}

// Appends one run of text, which holds no paragraph end, to the last
// paragraph.
bool AppendBlock(RtfBuild &x, const TsTextBlock *p_block)
{
    TsParagraph *t_last = x.list->prev();
    {
        // An empty run, or one that would take the paragraph past its maximum length, is left out
        // without an error. The sum is done in 64 bits so that it cannot wrap.
        if (p_block->text_length == 0 || t_last->gettextlength() >= 0x7FFFFFFF ||
            uint64_t(t_last->gettextlength()) + p_block->text_length > uint64_t(kTsParagraphMaxLength))
            return true;
        TsStringRef t_string = nullptr;
        bool t_made = p_block->string_native
                          ? TsStringCreateWithNativeChars(static_cast<const char_t *>(p_block->text),
                                                          p_block->text_length, t_string)
                          : TsStringCreateWithChars(static_cast<const unichar_t *>(p_block->text), p_block->text_length,
                                                    t_string);
        if (!t_made)
        {
            x.failed = true;
            return false;
        }
        TsBlock *t_block = t_last->AppendText(t_string);
        // The reference made above is given back here, before the result is tested, so both
        // outcomes release it.
        TsValueRelease(t_string);
        if (t_block == nullptr)
        {
            x.failed = true;
            return false;
        }
        TsExecContext t_ctxt;
        // Attributes the record leaves unset are not set on the block either.
        if (p_block->foreground_color != kTsTextColorNone)
        {
            TsColor t_color = RecordColor(p_block->foreground_color);
            TsUIDC::alloccolor(t_color);
            t_block->setcolor(&t_color);
        }
        if (p_block->background_color != kTsTextColorNone)
        {
            TsColor t_color = RecordColor(p_block->background_color);
            TsUIDC::alloccolor(t_color);
            t_block->setbackcolor(&t_color);
        }
        if (p_block->text_shift != 0)
            t_block->setshift(int16_t(p_block->text_shift));
        if (p_block->link != nullptr)
            t_block->SetLinktext(t_ctxt, TsNameGetString(p_block->link));
        // The reader sends an empty string, not null, where there is no metadata, so both are
        // tested.
        if (p_block->metadata != nullptr && !TsStringIsEmpty(p_block->metadata))
            t_block->SetMetadata(t_ctxt, p_block->metadata);
        TsStringRef t_font = nullptr;
        // If the string cannot be made, the run just goes without a font name; that does not count
        // as a failure.
        if (p_block->font_name != nullptr && *p_block->font_name != '\0' &&
            TsStringCreateWithCString(p_block->font_name, t_font))
        {
            t_block->SetTextFont(t_ctxt, t_font);
            TsValueRelease(t_font);
        }
        if (p_block->font_size != 0)
        {
            uint32_t t_size = p_block->font_size > 65535 ? 65535 : p_block->font_size;
            t_block->SetTextSize(t_ctxt, &t_size);
        }
        if (p_block->font_style != 0)
            t_block->SetTextStyle(t_ctxt, uint16_t(p_block->font_style));
        return true;
    }
}

// Called with either a text block or a paragraph record. A block is added to the last paragraph,
// and a record ends that paragraph and starts a new one.
bool ConvertToParagraphs(void *p_context, const TsTextParagraph *p_paragraph, const TsTextBlock *p_block)
{
    RtfBuild &x = *static_cast<RtfBuild *>(p_context);
    TsParagraph *t_last = x.list->prev();
    if (p_block != nullptr && !p_block->string_native)
    {
        // A line feed or paragraph separator in the text ends the paragraph:
        // paragraph texts never hold one. The new paragraph takes the
        // attributes of the one it ends.
        const unichar_t *t_units = static_cast<const unichar_t *>(p_block->text);
        TsTextBlock t_piece = *p_block;
        uint32_t t_from = 0;
        // Runs one step past the last unit so that the piece after the final break is added too.
        // For ab, a line feed and cd, the pieces start at 0 and 3, each two units long. Adjacent
        // breaks give empty pieces, which AppendBlock ignores while the paragraphs are still made.
        for (uint32_t i = 0; i <= p_block->text_length; i++)
        {
            if (i < p_block->text_length && t_units[i] != 0x0A && t_units[i] != 0x2029)
                continue;
            t_piece.text = t_units + t_from;
            t_piece.text_length = i - t_from;
            if (!AppendBlock(x, &t_piece))
                return false;
            if (i < p_block->text_length)
            {
                // Taken before the import, because afterwards prev() is the new paragraph and the
                // old one is still needed as the source of the attributes.
                TsParagraph *t_ended = x.list->prev();
                t_ended->defrag();
                if (!TsFieldImportParagraph(x.owner, x.list, nullptr))
                {
                    x.failed = true;
                    return false;
                }
                x.list->prev()->copyattrs(*t_ended);
                // The new paragraph must not keep a list index copied from the one it continues.
                x.list->prev()->setlistindex(0);
            }
            t_from = i + 1;
        }
        return true;
    }
    if (p_block != nullptr)
        return AppendBlock(x, p_block);
    // The last paragraph is complete once a new record arrives, so its blocks are tidied now. For
    // the first record it is the empty paragraph made by TsFieldImportRtf.
    t_last->defrag();
    TsFieldParagraphStyle t_style;
    memset(&t_style, 0, sizeof(t_style));
    bool t_any = false;
    if (p_paragraph != nullptr)
    {
        const TsTextParagraph &r = *p_paragraph;
        // Values outside the field's range are held to its ends: 40000 is stored as 32767 in 16
        // bits, and -3 as 0 in 8 bits.
        auto clamp16 = [](int32_t v) { return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
        auto clamp8 = [](int32_t v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
        // A value other than 0 is stored, held to its field's width, with its flag.
        auto put16 = [&](int32_t v, uint32_t p_flag, int16_t &x_field) {
            if (v != 0)
            {
                t_style.flags |= p_flag;
                x_field = clamp16(v);
            }
        };
        auto put8 = [&](int32_t v, uint32_t p_flag, uint8_t &x_field) {
            if (v != 0)
            {
                t_style.flags |= p_flag;
                x_field = clamp8(v);
            }
        };
        if (r.text_align != 0)
            t_style.flags |= kTsFieldParagraphStyleHasTextAlign | ((r.text_align & 3) << kTsFieldParagraphStyleTextAlignShift);
        put8(r.border_width, kTsFieldParagraphStyleHasBorderWidth, t_style.border_width);
        put8(r.padding, kTsFieldParagraphStyleHasPadding, t_style.padding);
        put16(r.first_indent, kTsFieldParagraphStyleHasFirstIndent, t_style.first_indent);
        put16(r.left_indent, kTsFieldParagraphStyleHasLeftIndent, t_style.left_indent);
        put16(r.right_indent, kTsFieldParagraphStyleHasRightIndent, t_style.right_indent);
        put16(r.space_above, kTsFieldParagraphStyleHasSpaceAbove, t_style.space_above);
        put16(r.space_below, kTsFieldParagraphStyleHasSpaceBelow, t_style.space_below);
        if (r.background_color != kTsTextColorNone)
        {
            t_style.flags |= kTsFieldParagraphStyleHasBackgroundColor;
            t_style.background_color = RecordPixel(r.background_color);
        }
        if (r.border_color != kTsTextColorNone)
        {
            t_style.flags |= kTsFieldParagraphStyleHasBorderColor;
            t_style.border_color = RecordPixel(r.border_color);
        }
        if (r.metadata != nullptr && !TsStringIsEmpty(r.metadata))
        {
            t_style.flags |= kTsFieldParagraphStyleHasMetadata;
            t_style.metadata = r.metadata;
        }
        // Values above the skip style are not known styles, and shifting them in would spill into
        // other flag bits.
        if (r.list_style != 0 && r.list_style <= kTsParagraphListStyleSkip)
        {
            t_style.flags |= kTsFieldParagraphStyleHasListStyle | (r.list_style << kTsFieldParagraphStyleListStyleShift);
            // Held to 1 to 16 before it is packed into the flags.
            uint32_t t_depth = r.list_depth < 1 ? 1 : r.list_depth > 16 ? 16 : r.list_depth;
            t_style.flags = TsFieldParagraphStylePackListDepth(t_style.flags, t_depth);
        }
        t_any = (t_style.flags & 0x3FFFF) != 0;
    }
    // A record that sets nothing passes no style at all, which gives a paragraph with default
    // attributes.
    if (!TsFieldImportParagraph(x.owner, x.list, t_any ? &t_style : nullptr))
    {
        x.failed = true;
        return false;
    }
    return true;
}

} // namespace

// The reader lives for this one call, and with it the font names and strings its records point to.
// A converter must copy what it wants to keep.
TsRtfStatus TsRtfRead(const char *p_text, uint32_t p_length, TsTextConvertCallback p_converter, void *p_context)
{
    RtfReader t_reader(p_converter, p_context);
    return t_reader.Process(p_text, p_length);
}

// Builds a list of paragraphs that the caller receives, or returns null when building them failed.
// A syntax error in the input does not give null.
TsParagraph *TsFieldImportRtf(TsField *p_owner, const char *p_bytes, uint32_t p_count)
{
    RtfBuild x = {nullptr, p_owner, false};
    // An empty paragraph is made first so that the converter has a list whose prev() it can use
    // from the first record on.
    if (!TsFieldImportParagraph(p_owner, x.list, nullptr))
        return nullptr;
    TsParagraph *t_anchor = x.list;
    // What was read before an error is kept.
    TsRtfRead(p_bytes != nullptr ? p_bytes : "", p_bytes != nullptr ? p_count : 0, ConvertToParagraphs, &x);
    // Set for failures while building, where the list may be incomplete, so the whole of it is
    // freed.
    if (x.failed)
    {
        TsFieldFreeParagraphList(x.list);
        return nullptr;
    }
    // When records arrived, the starting paragraph is an empty extra and is taken out. When none
    // did, it stays and is the result, so the list is never empty.
    if (t_anchor->next() != t_anchor)
    {
        TsDLlist *t_ring = x.list;
        // remove gets the list head by reference and may change it, so x.list is read back from
        // t_ring afterwards.
        t_anchor->remove(t_ring);
        delete t_anchor;
        x.list = static_cast<TsParagraph *>(t_ring);
    }
    // Each earlier paragraph was tidied when the next one began; the last has no successor and is
    // done here.
    x.list->prev()->defrag();
    return x.list;
}
