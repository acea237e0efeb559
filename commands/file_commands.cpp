// The stream commands: open, close, read, write and seek over files, serial
// drivers, child processes, the standard streams and sockets; kill (a
// signal to a process) and secure (SSL over an open socket); launch and
// rename. Each parses its words once and runs one operation of the Files,
// Network or Security module, which reports soft failures in the result.

#include "commands/commands.h"
#include "commands/command_parse.h"

#include "exec/exec_files.h"
#include "exec/exec_legacy.h"
#include "exec/exec_network.h"
#include "exec/exec_printing.h"
#include "exec/exec_security.h"
#include "exec/exec_strings.h"
#include "functions/chunk.h"
#include "interface/exec_interface_navigation.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "commands/statement_factory.h"
#include "script/globals.h"
#include "script/keyword_codes.h"
#include "script/keywords.h"
#include "script/statement.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"
#include "script/varref.h"
#include "system/system.h"

#include <cmath>
#include <typeinfo>

namespace
{
using TsCommandParse::Fail;
using TsCommandParse::SkipWord;


// [SECTION] Shared words and helpers

// The rows of the open keyword table: the kinds of stream.
enum TsStreamKind : uint16_t
{
    // The kinds take the codes of the open keyword table, so a parse can store a row's code
    // straight in m_kind and exec_ctxt can switch on it without a mapping. A new kind must keep
    // its value apart from that of kTsStreamStack, which no word produces.
    kTsStreamDirectory = kTsOpenWordFolder,
    kTsStreamDriver = kTsOpenWordDriver,
    kTsStreamFile = kTsOpenWordFile,
    kTsStreamStack = 4, // no word: close's default
    kTsStreamPrinting = kTsOpenWordPrinting,
    kTsStreamProcess = kTsOpenWordProcess,
    kTsStreamSocket = kTsOpenWordSocket,
    kTsStreamStderr = kTsOpenWordStandardError,
    kTsStreamStdin = kTsOpenWordStandardInput,
    kTsStreamStdout = kTsOpenWordStandardOutput,
};

// The time unit of a read with no "in" clause: seconds.
constexpr uint16_t kTsTimeUnitSeconds = 0;
// The time-out of a read with no "in" clause.
constexpr double kTsReadDefaultTimeout = 4294967295.0;

// The end-of-file character, the script constant eof.
constexpr unichar_t kTsEofCharacter = 4;

// The word that may stand between "with" and a callback message.
bool SkipMessageWord(TsScriptPoint &sp)
{
    // The alternatives stop at the first match, so at most one word is taken. Callers ignore the
    // answer, which makes the word optional.
    return SkipWord(sp, "callback") || SkipWord(sp, "empty") || SkipWord(sp, "keyword") || SkipWord(sp, "message") ||
           SkipWord(sp, "new");
}

bool SkipMessageBoxWord(TsScriptPoint &sp)
{
    // As in SkipMessageWord, one word at most is taken and its absence is no error.
    return SkipWord(sp, "message") || SkipWord(sp, "msg") || SkipWord(sp, "box");
}

// The current token's row in [p_table], or null.
const LT *LookupRow(TsScriptPoint &sp, Script_point p_table)
{
    const LT *t_row = nullptr;
    // A token that is not in the table is an ordinary outcome here, not an error: nothing is
    // reported, and the caller decides whether to fail, back up or try another table.
    if (sp.lookup(p_table, t_row) != kParseStatusNormal)
        return nullptr;
    return t_row;
}

// Parses one expression and reports [p_error] if there is none. [r_exp] is overwritten, so it must
// own nothing beforehand. Whatever it holds after a failure belongs to the caller: members are
// freed by the statement's destructor, a local must be deleted by hand.
Parse_status ParseExpression(TsScriptPoint &sp, TsExpression *&r_exp, Parse_errors p_error)
{
    if (sp.parseexp(false, true, r_exp) != kParseStatusNormal)
        return Fail(sp, p_error);
    return kParseStatusNormal;
}

// The optional "with verification [for host <h>]" and "without
// verification" clauses of a socket that is (or becomes) secure. [p_word] is
// reported when "verification" is missing after either word, [p_host_word]
// when "host" is missing after "for", [p_host] when the host is no
// expression.
Parse_status ParseVerification(TsScriptPoint &sp, bool &x_verify, TsExpression *&r_host, Parse_errors p_word,
                               Parse_errors p_host_word, Parse_errors p_host)
{
    // Both clauses are optional, and [x_verify] is left alone when neither is there, so the
    // caller's starting value is the default. If both are written, "without" is read last and
    // decides.
    if (SkipWord(sp, "with"))
    {
        if (!SkipWord(sp, "verification"))
            return Fail(sp, p_word);
        x_verify = true;
        if (SkipWord(sp, "for"))
        {
            if (!SkipWord(sp, "host"))
                return Fail(sp, p_host_word);
            if (ParseExpression(sp, r_host, p_host) != kParseStatusNormal)
                return kParseStatusError;
        }
    }
    if (SkipWord(sp, "without"))
    {
        if (!SkipWord(sp, "verification"))
            return Fail(sp, p_word);
        x_verify = false;
    }
    return kParseStatusNormal;
}

// Whether [p_text] is the end-of-file character or the word "eof", the
// positions that stand for the end of a file.
bool TextIsEof(TsStringRef p_text)
{
    // Only the first character is tested, so longer text that starts with the end-of-file
    // character counts as well. The length test keeps empty text from being indexed.
    if (TsStringGetLength(p_text) > 0 && TsStringGetCharAtIndex(p_text, 0) == kTsEofCharacter)
        return true;
    return TsStringIsEqualToCString(p_text, "eof", kTsUnicodeCompareOptionCaseless);
}

// The number [p_text] holds, truncated toward zero; false for other text.
bool TextToOffset(TsExecContext &ctxt, TsStringRef p_text, int64_t &r_offset)
{
    bool t_converted = false;
    double t_value = 0;
    // Two things can go wrong, the call itself or the conversion it reports in the flag; either
    // way the text is no offset and no error is thrown here. The callers choose how to report it.
    if (!ctxt.TryToConvertToReal(p_text, t_converted, t_value) || !t_converted)
        return false;
    // For example "3.7" becomes 3 and "-2.9" becomes -2.
    t_value = std::trunc(t_value);
    // Offsets beyond what a file can hold are no position.
    if (!std::isfinite(t_value) || std::fabs(t_value) > 9.0e18)
        return false;
    // The bound above lies just under the largest int64_t, about 9.22e18, so this cast cannot
    // overflow. The test for finite values is needed too, because a NaN would pass the comparison.
    r_offset = int64_t(t_value);
    return true;
}

// [SECTION] open

class TsOpen : public TsStatement
{
public:
    ~TsOpen() override
    {
        // A parse that stopped half way leaves the expressions it did not reach at null, and
        // deleting null does nothing, so a partly parsed statement can be destroyed as well.
        delete m_name;
        delete m_message;
        delete m_encoding;
        delete m_options;
        delete m_host;
        TsValueRelease(m_destination);
        delete m_go;
    }

    // Reads an optional modifier, the kind word, the name, then the optional "for", "with" and
    // verification clauses, in that order. Printing and the stack form branch off to parsers of
    // their own. What it stores is evaluated anew each time exec_ctxt runs.
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        Char_class t_class;
        if (sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorOpenNothing);
        // One modifier at most is taken, so the three flags exclude each other. exec_ctxt looks at
        // m_secure and m_datagram for sockets and at m_elevated for processes.
        if (sp.token_is_cstring("secure"))
            m_secure = true;
        else if (sp.token_is_cstring("datagram") || sp.token_is_cstring("datagrams"))
            m_datagram = true;
        else if (sp.token_is_cstring("elevated"))
            m_elevated = true;
        // After a modifier the kind word is still to come, so another token is needed. Without
        // one, the current token is already the kind word and must not be skipped.
        if ((m_secure || m_datagram || m_elevated) && sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorOpenNothing);

        const LT *t_kind = LookupRow(sp, open_table);
        // Must come before any use of the row: a word that is no stream kind, such as "stack", has
        // none.
        if (t_kind == nullptr)
            return parsego(sp);
        m_kind = t_kind->code;
        if (m_kind == kTsStreamPrinting)
            return parseprinting(sp);

        if (ParseExpression(sp, m_name, kTsParseErrorOpenName) != kParseStatusNormal)
            return kParseStatusError;

        // parsemode runs only after "for". Without that clause m_mode, m_text and m_encoding keep
        // their defaults: update mode, text, no encoding.
        if (SkipWord(sp, "for") && parsemode(sp) != kParseStatusNormal)
            return kParseStatusError;

        // The first "with" always starts the message clause; verification
        // clauses can only follow it.
        if (SkipWord(sp, "with"))
        {
            SkipMessageWord(sp);
            if (ParseExpression(sp, m_message, kTsParseErrorOpenMessage) != kParseStatusNormal)
                return kParseStatusError;
        }
        return ParseVerification(sp, m_verify, m_host, kTsParseErrorOpenMessage, kTsParseErrorOpenHostWord,
                                 kTsParseErrorOpenHost);
    }

    // Runs the form that parse chose. The operands are evaluated before the operation, and a
    // failed one returns at once, so nothing is opened on half of the operands.
    void exec_ctxt(TsExecContext &ctxt) override
    {
        // The stack form is left wholly to the go statement, and this returns before the result is
        // cleared, so the result is that statement's business.
        if (m_go != nullptr)
        {
            m_go->exec_ctxt(ctxt);
            return;
        }
        ctxt.SetTheResultToEmpty();
        // Printing is split off before the name is evaluated, because plain "open printing" and
        // the dialog form have no name expression.
        if (m_kind == kTsStreamPrinting)
        {
            execprinting(ctxt);
            return;
        }

        TsAutoNameRef t_name;
        if (!ctxt.EvalExprAsNameRef(m_name, kTsExecErrorEncryptOperand, t_name.Out()))
            return;
        uint32_t t_encoding = 0;
        // The encoding is worked out for every remaining kind, also for sockets, which do not use
        // it, so an encoding that cannot be used stops those opens as well.
        if (!evalencoding(ctxt, t_encoding))
            return;

        switch (m_kind)
        {
        case kTsStreamDriver:
            TsFilesExecOpenDriver(ctxt, t_name, m_mode, int(t_encoding));
            break;
        case kTsStreamFile:
            TsFilesExecOpenFile(ctxt, t_name, m_mode, int(t_encoding));
            break;
        case kTsStreamProcess:
            // The elevated form takes the same operands as the plain one; the flag only selects
            // the operation.
            if (m_elevated)
                TsFilesExecOpenElevatedProcess(ctxt, t_name, m_mode, int(t_encoding));
            else
                TsFilesExecOpenProcess(ctxt, t_name, m_mode, int(t_encoding));
            break;
        case kTsStreamSocket:
        {
            TsAutoNameRef t_message, t_host;
            // The two missing operands differ on purpose of the callee's arguments: no message
            // gives a null name, while no host gives the empty name.
            if (!ctxt.EvalOptionalExprAsNullableNameRef(m_message, kTsExecErrorOpenMessage, t_message.Out()))
                return;
            if (!ctxt.EvalOptionalExprAsNameRef(m_host, kTsEmptyName, kTsExecErrorOpenHost, t_host.Out()))
                return;
            // m_verify reaches only the secure form. The other two open calls have no argument for
            // it, so a verification clause changes nothing for them.
            if (m_datagram)
                TsNetworkExecOpenDatagramSocket(ctxt, t_name, t_message, t_host);
            else if (m_secure)
                TsNetworkExecOpenSecureSocket(ctxt, t_name, t_message, t_host, m_verify);
            else
                TsNetworkExecOpenSocket(ctxt, t_name, t_message, t_host);
            break;
        }
        default:
            // Folders and the standard streams need no opening.
            break;
        }
    }

private:
    // Open printing: with a dialog, to a destination, or on the printer.
    void execprinting(TsExecContext &ctxt)
    {
        // No destination word means the dialog form or the bare form; parseprinting does not let a
        // dialog and a destination be given together.
        if (m_destination == nullptr)
        {
            if (m_dialog)
                TsPrintingExecOpenPrintingWithDialog(ctxt, m_sheet);
            else
                TsPrintingExecOpenPrinting(ctxt);
            return;
        }
        TsAutoStringRef t_file;
        // Once a destination is set, m_name is set too, since parseprinting demands a file
        // expression right after the destination word.
        if (!ctxt.EvalExprAsStringRef(m_name, kTsExecErrorEncryptOperand, t_file.Out()))
            return;
        TsAutoValueRef<__TsArray> t_options; // none without "with options"
        if (m_options != nullptr && !ctxt.EvalExprAsArrayRef(m_options, kTsExecErrorOpenOptions, t_options.Out()))
            return;
        TsPrintingExecOpenPrintingToDestination(ctxt, TsNameGetString(m_destination), t_file, t_options);
    }

    // A word of no stream kind: the rest is a go statement (open stack ...).
    Parse_status parsego(TsScriptPoint &sp)
    {
        // The word already read is given back, so the go statement sees its whole text: for "open
        // stack x" it starts at "stack".
        sp.backup();
        m_go = TsN_new_statement(kTsStatementGo);
        if (m_go == nullptr)
            return Fail(sp, kTsParseErrorOpenStack);
        // The lock is raised only around the nested parse and lowered before the status is looked
        // at, so it is balanced on success and on failure. A failure is then reported under the
        // open command's own error.
        Tserrorlock++;
        Parse_status t_status = m_go->parse(sp);
        Tserrorlock--;
        if (t_status != kParseStatusNormal)
            return Fail(sp, kTsParseErrorOpenStack);
        return kParseStatusNormal;
    }

    // Accepts three forms: nothing more, "with dialog [as sheet]", or "to" a destination word and
    // a file, with optional "with options". The dialog form returns at once, which keeps it apart
    // from the destination form.
    Parse_status parseprinting(TsScriptPoint &sp)
    {
        if (SkipWord(sp, "with"))
        {
            if (!(SkipWord(sp, "dialog") || SkipWord(sp, "dialogs") || SkipWord(sp, "error")))
                return Fail(sp, kTsParseErrorOpenPrintingOptions);
            m_dialog = true;
            if (SkipWord(sp, "as"))
            {
                if (!SkipWord(sp, "sheet"))
                    return Fail(sp, kTsParseErrorOpenPrintingOptions);
                m_sheet = true;
            }
            return kParseStatusNormal;
        }
        if (!SkipWord(sp, "to"))
            return kParseStatusNormal;
        // The destination is the next token taken as it is written.
        Char_class t_class;
        if (sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorOpenPrintingDestination);
        // The statement takes a reference of its own, because the scanner moves on to other tokens
        // while the word is needed at run time. The destructor gives it back.
        m_destination = TsValueRetain(sp.gettoken_nameref());
        if (ParseExpression(sp, m_name, kTsParseErrorOpenPrintingFile) != kParseStatusNormal)
            return kParseStatusError;
        if (SkipWord(sp, "with"))
        {
            if (!SkipWord(sp, "options"))
                return Fail(sp, kTsParseErrorOpenPrintingOptions);
            if (ParseExpression(sp, m_options, kTsParseErrorOpenPrintingOptions) != kParseStatusNormal)
                return kParseStatusError;
        }
        return kParseStatusNormal;
    }

    // "for" [encoding] ["text" | "binary"] mode.
    Parse_status parsemode(TsScriptPoint &sp)
    {
        Char_class t_class;
        if (sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorOpenForEnd);
        // The next token is tried as a mode word first. Only if it is none does it become the
        // start of an encoding: in for "UTF-8" text read the quoted text is the encoding, "text"
        // sets m_text and "read" is the mode.
        const LT *t_mode = LookupRow(sp, mode_table);
        if (t_mode == nullptr)
        {
            sp.backup();
            if (sp.parseexp(true, false, m_encoding) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorOpenEncoding);
            if (sp.next(t_class) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorOpenMode);
            t_mode = LookupRow(sp, mode_table);
            if (t_mode == nullptr)
                return Fail(sp, kTsParseErrorOpenMode);
        }
        if (t_mode->code == kTsModeWordText || t_mode->code == kTsModeWordBinary)
        {
            // Binary means that no text encoding applies, so an encoding written before it is
            // refused at parse time.
            if (t_mode->code == kTsModeWordBinary && m_encoding != nullptr)
                return Fail(sp, kTsParseErrorOpenEncodingBinary);
            // evalencoding reads this only when no encoding was given; with one, the expression
            // decides.
            m_text = t_mode->code == kTsModeWordText;
            if (sp.next(t_class) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorOpenForEnd);
            t_mode = LookupRow(sp, mode_table);
            // A second "text" or "binary" is refused, so the code stored in m_mode is that of a
            // real mode and not of one of these two words.
            if (t_mode == nullptr || t_mode->code == kTsModeWordText || t_mode->code == kTsModeWordBinary)
                return Fail(sp, kTsParseErrorOpenMode);
        }
        m_mode = t_mode->code;
        return kParseStatusNormal;
    }

    // The file encoding of the open: text (0, from the file's byte-order
    // mark), binary (9), or the one the encoding expression names.
    bool evalencoding(TsExecContext &ctxt, uint32_t &r_encoding)
    {
        // Without an encoding expression the choice was already made by the parse: 0 for text,
        // which is also the default, and 9 for "binary".
        if (m_encoding == nullptr)
        {
            r_encoding = m_text ? 0 : 9;
            return true;
        }
        TsAutoStringRef t_text;
        if (!ctxt.EvalExprAsStringRef(m_encoding, kTsExecErrorOpenEncoding, t_text.Out()))
            return false;
        // "binary" given as the value of an expression has the same effect as the keyword. It is
        // tested before the text encodings are looked up, because it is a file mode and not an
        // encoding name.
        if (TsStringIsEqualToCString(t_text, "binary", kTsUnicodeCompareOptionCaseless))
        {
            r_encoding = 9;
            return true;
        }
        TsStringEncoding t_encoding;
        // An unknown name throws here and returns false; exec_ctxt then stops before anything is
        // opened.
        if (!TsStringsEvalTextEncoding(t_text, t_encoding))
        {
            ctxt.LegacyThrow(kTsExecErrorOpenEncoding);
            return false;
        }
        // Turns the string encoding into the file layer's own code; the two sets are separate
        // enumerations, so the value cannot be passed on as it is.
        switch (t_encoding)
        {
        case kTsStringEncodingNative: r_encoding = kTsFileEncodingTypeNative; return true;
        case kTsStringEncodingUTF8: r_encoding = kTsFileEncodingTypeUTF8; return true;
        case kTsStringEncodingUTF16: r_encoding = kTsFileEncodingTypeUTF16; return true;
        case kTsStringEncodingUTF16LE: r_encoding = kTsFileEncodingTypeUTF16LE; return true;
        case kTsStringEncodingUTF16BE: r_encoding = kTsFileEncodingTypeUTF16BE; return true;
        case kTsStringEncodingUTF32: r_encoding = kTsFileEncodingTypeUTF32; return true;
        case kTsStringEncodingUTF32LE: r_encoding = kTsFileEncodingTypeUTF32LE; return true;
        case kTsStringEncodingUTF32BE: r_encoding = kTsFileEncodingTypeUTF32BE; return true;
        default:
            // ASCII, Windows-1252 and ISO 8859-1 have no file form.
            ctxt.LegacyThrow(kTsExecErrorOpenEncodingNoFile);
            return false;
        }
    }

    // Null for plain printing and for the stack form; for printing to a destination it is the
    // output file.
    TsExpression *m_name = nullptr;
    TsExpression *m_message = nullptr;
    TsExpression *m_encoding = nullptr;
    TsExpression *m_options = nullptr;
    TsExpression *m_host = nullptr;
    TsNameRef m_destination = nullptr; // the printing destination word
    TsStatement *m_go = nullptr;       // the stack form
    uint16_t m_kind = 0;
    // The mode of an open that has no "for" clause.
    uint16_t m_mode = kTsFilesModeUpdate;
    bool m_dialog = false;
    bool m_sheet = false;
    bool m_datagram = false;
    bool m_secure = false;
    // Verification is on unless the script says "without verification".
    bool m_verify = true;
    bool m_text = true;
    bool m_elevated = false;
};

// [SECTION] close

class TsClose : public TsStatement
{
public:
    ~TsClose() override
    {
        delete m_name;
        delete m_object;
    }

    // Tells apart three things that can be closed: a stream named by a kind word, the default
    // stack through a visual-effect word, and a stack given by an object reference. The last two
    // leave m_kind at its default, kTsStreamStack.
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        Char_class t_class;
        if (sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorCloseNothing);
        if (const LT *t_kind = LookupRow(sp, open_table))
        {
            m_kind = t_kind->code;
            if (m_kind == kTsStreamPrinting)
                return kParseStatusNormal;
            return ParseExpression(sp, m_name, kTsParseErrorCloseName);
        }
        // "close card" or "close card window" (any visual-effect word): the default stack.
        if (LookupRow(sp, visual_table) != nullptr)
        {
            SkipWord(sp, "window");
            return kParseStatusNormal;
        }
        // The word is given back so that the chunk parser reads the object reference from its
        // first word.
        sp.backup();
        m_object = new TsChunk(false);
        if (m_object == nullptr)
            return kParseStatusError;
        if (m_object->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorCloseObject);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        // Handled before the name is evaluated, because printing and the stack forms leave m_name
        // null. The directory and standard stream kinds return here with nothing to do.
        switch (m_kind)
        {
        case kTsStreamPrinting:
            TsPrintingExecClosePrinting(ctxt);
            return;
        case kTsStreamStack:
            execstack(ctxt);
            return;
        case kTsStreamDirectory:
        case kTsStreamStderr:
        case kTsStreamStdin:
        case kTsStreamStdout:
            return;
        default:
            break;
        }
        TsAutoNameRef t_name;
        if (!ctxt.EvalExprAsNameRef(m_name, kTsExecErrorCloseName, t_name.Out()))
            return;
        // Four kinds are left after the first switch, and each passes the same name to the
        // operation that matches it.
        switch (m_kind)
        {
        case kTsStreamDriver: TsFilesExecCloseDriver(ctxt, t_name); break;
        case kTsStreamFile: TsFilesExecCloseFile(ctxt, t_name); break;
        case kTsStreamProcess: TsFilesExecCloseProcess(ctxt, t_name); break;
        case kTsStreamSocket: TsNetworkExecCloseSocket(ctxt, t_name); break;
        default: break;
        }
    }

private:
    void execstack(TsExecContext &ctxt)
    {
        // Starts from the default stack; a parsed reference replaces it below.
        TsObject *t_object = Tsdefaultstackptr;
        if (m_object != nullptr)
        {
            uint32_t t_part = 0;
            if (!m_object->getobj(ctxt, t_object, t_part, true))
                return;
            // A reference may resolve to a card or a control. Closing applies to stacks alone, so
            // anything else throws and does not fall back to the object's stack.
            if (t_object == nullptr || t_object->gettype() != kTsObjectTypeStack)
            {
                ctxt.LegacyThrow(kTsExecErrorCloseNotStack);
                return;
            }
        }
        // The default stack, when there is one; a stack whose destroyStack
        // is set goes once it is closed.
        if (t_object == nullptr || t_object->gettype() != kTsObjectTypeStack)
            return;
        TsInterfaceExecCloseStack(ctxt, static_cast<TsStack *>(t_object));
    }

    // Doubles as the mark of the stack forms: parse changes it only when it finds a row in the
    // open table.
    uint16_t m_kind = kTsStreamStack;
    TsExpression *m_name = nullptr;
    TsChunk *m_object = nullptr;
};

// [SECTION] read

class TsRead : public TsStatement
{
public:
    ~TsRead() override
    {
        delete m_name;
        delete m_amount;
        delete m_timeout;
        delete m_where;
        TsValueRelease(m_last_text);
        TsValueRelease(m_last_name);
        TsValueRelease(m_fixed_delimiter);
    }

    // Reads "from", the kind, the name, an optional "at" position, then the condition with its
    // amount, unit, time limit and message. Position and message end up in the same member,
    // m_where, which exec_ctxt reads by kind: a message for sockets, a position for files and
    // drivers.
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (!SkipWord(sp, "from"))
            return Fail(sp, kTsParseErrorReadFrom);
        Char_class t_class;
        if (sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorReadKindEnd);
        const LT *t_kind = LookupRow(sp, open_table);
        if (t_kind == nullptr)
            return Fail(sp, kTsParseErrorReadKind);
        m_kind = t_kind->code;
        // Standard input is the one kind without a name, so m_name stays null for it, and
        // exec_ctxt must skip evalname in the same case.
        if (m_kind != kTsStreamStdin && ParseExpression(sp, m_name, kTsParseErrorReadName) != kParseStatusNormal)
            return kParseStatusError;
        if (SkipWord(sp, "at") && ParseExpression(sp, m_where, kTsParseErrorReadPosition) != kParseStatusNormal)
            return kParseStatusError;

        // The condition is not optional: a read that ends after its name or position fails here.
        if (sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorReadCondition);
        const LT *t_condition = LookupRow(sp, repeat_table);
        if (t_condition == nullptr)
            return Fail(sp, kTsParseErrorReadConditionWord);

        if (t_condition->code == kTsRepeatWordWith)
        {
            // Sockets read what arrives and send it in the message; other
            // streams cannot.
            m_condition = m_kind == kTsStreamSocket ? kTsRepeatWordUntil : kTsRepeatWordWith;
            SkipMessageBoxWord(sp);
            // No amount is parsed on this path. A socket read becomes an "until" with m_amount
            // null, so exec_ctxt passes a null delimiter together with the message.
            return parsewhere(sp, kTsParseErrorReadMessage);
        }

        m_condition = t_condition->code;
        // "no" or "not" leaves m_amount null. For "until" that means no delimiter; for "for"
        // exec_ctxt throws.
        if (SkipWord(sp, "no") || SkipWord(sp, "not"))
            SkipMessageWord(sp);
        else if (ParseExpression(sp, m_amount, kTsParseErrorReadAmount) != kParseStatusNormal)
            return kParseStatusError;
        // The null test must come first, since typeid on a dereferenced null pointer throws. The
        // types are compared exactly, so a class derived from TsConstant or TsLiteral does not
        // count as fixed.
        m_amount_is_fixed = m_amount != nullptr && (typeid(*m_amount) == typeid(TsConstant) || typeid(*m_amount) == typeid(TsLiteral));
        if (m_condition == kTsRepeatWordFor)
        {
            // The unit is optional. In "for 5 lines" the 5 is m_amount and "lines" sets m_unit; a
            // token that is no unit is given back for the clauses that follow, and the unit stays
            // characters.
            if (sp.next(t_class) == kParseStatusNormal)
            {
                if (const LT *t_unit = LookupRow(sp, unit_table))
                    m_unit = t_unit->code;
                else
                    sp.backup();
            }
        }

        // Reads the optional time limit, filling the expression and its unit together; m_timeout
        // stays null when there is none.
        if (gettime(sp, m_timeout, m_time_unit) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorReadTime);

        if (SkipWord(sp, "with"))
        {
            SkipMessageBoxWord(sp);
            return parsewhere(sp, kTsParseErrorReadMessage);
        }
        return kParseStatusNormal;
    }

    // Settles the operands in steps: time limit, name, message, position, then delimiter or count.
    // It then picks the read operation by condition, kind and position.
    void exec_ctxt(TsExecContext &ctxt) override
    {
        double t_timeout = kTsReadDefaultTimeout;
        // Evaluated before the result is cleared, so a time limit that fails leaves the earlier
        // result standing.
        if (!ctxt.EvalOptionalExprAsDouble(m_timeout, kTsReadDefaultTimeout, kTsExecErrorReadTime, t_timeout))
            return;
        // The default limit is in seconds, so its unit must be used with it whenever no limit was
        // given.
        int t_time_unit = m_timeout != nullptr ? m_time_unit : kTsTimeUnitSeconds;
        ctxt.SetTheResultToEmpty();

        // Kinds that cannot be read parse without complaint and do nothing here, leaving the
        // result empty. The five that pass are the ones the switches below rely on.
        if (m_kind != kTsStreamDriver && m_kind != kTsStreamFile && m_kind != kTsStreamProcess &&
            m_kind != kTsStreamSocket && m_kind != kTsStreamStdin)
            return;

        TsAutoNameRef t_name;
        if (m_kind != kTsStreamStdin && !evalname(ctxt, t_name.Out()))
            return;

        TsAutoNameRef t_message;
        // m_where is taken as a message for sockets alone. For a file or driver the same
        // expression is evaluated further down as a position.
        if (m_kind == kTsStreamSocket &&
            !ctxt.EvalOptionalExprAsNullableNameRef(m_where, kTsExecErrorWriteOperand, t_message.Out()))
            return;

        // Only "for" and "until" read: the other conditions parse but fail
        // here, before a position is looked at.
        if (m_condition != kTsRepeatWordFor && m_condition != kTsRepeatWordUntil)
        {
            Tsshellfd = -1;
            ctxt.LegacyThrow(kTsExecErrorReadCondition);
            return;
        }

        // Where a file read starts: here, at a byte from the start, or at a
        // byte counted from the end.
        int t_position = kTsFilesReadHere;
        int64_t t_offset = 0;
        // Drivers take positions just as files do and share their operations; [t_driver] below
        // tells the callee which one it has.
        bool t_file = m_kind == kTsStreamDriver || m_kind == kTsStreamFile;
        if (t_file && m_where != nullptr)
        {
            TsAutoStringRef t_text;
            if (!ctxt.EvalExprAsStringRef(m_where, kTsExecErrorEncryptSource, t_text.Out()))
                return;
            // The end-of-file text is tested before the number, since "eof" is no number. Here
            // [t_offset] stays 0, the end itself, while a negative position such as -5 keeps its
            // -5 and is also counted from the end.
            if (TextIsEof(t_text))
                t_position = kTsFilesReadAtEnd;
            else if (!TextToOffset(ctxt, t_text, t_offset))
            {
                // Text that is no position is a soft failure: it is put in the result and the
                // script goes on, whereas an expression that cannot be evaluated returns through
                // the test above.
                ctxt.SetTheResultToStaticCString("error seeking in file");
                return;
            }
            else if (t_offset < 0)
                t_position = kTsFilesReadAtEnd;
            else
            {
                // Read positions count from 1.
                t_position = kTsFilesReadAt;
                // Turns the position into a byte offset from the start: "at 1" gives 0 and "at 11"
                // gives 10.
                t_offset -= 1;
            }
        }

        if (m_condition == kTsRepeatWordUntil)
        {
            TsAutoStringRef t_delimiter;
            // Without an amount the delimiter is left null and passed on as such; the evaluation
            // is skipped because evaldelimiter needs m_amount.
            if (m_amount != nullptr && !evaldelimiter(ctxt, t_delimiter.Out()))
            {
                Tsshellfd = -1;
                return;
            }
            bool t_driver = m_kind == kTsStreamDriver;
            switch (m_kind)
            {
            case kTsStreamDriver:
            case kTsStreamFile:
                // The position chosen above selects one of three operations; the plain one takes
                // no offset and goes on from where the stream stands.
                if (t_position == kTsFilesReadAt)
                    TsFilesExecReadFromFileOrDriverAtUntil(ctxt, t_driver, t_name, t_offset, t_delimiter, t_timeout, t_time_unit);
                else if (t_position == kTsFilesReadAtEnd)
                    TsFilesExecReadFromFileOrDriverAtEndUntil(ctxt, t_driver, t_name, t_offset, t_delimiter, t_timeout, t_time_unit);
                else
                    TsFilesExecReadFromFileOrDriverUntil(ctxt, t_driver, t_name, t_delimiter, t_timeout, t_time_unit);
                break;
            case kTsStreamProcess:
                TsFilesExecReadFromProcessUntil(ctxt, t_name, t_delimiter, t_timeout, t_time_unit);
                break;
            case kTsStreamSocket:
                // The socket form takes the message in place of a time limit, so a limit that was
                // parsed is not passed on here.
                TsNetworkExecReadFromSocketUntil(ctxt, t_name, t_delimiter, t_message);
                break;
            default:
                // Standard input is what remains, since the test on kinds above let only five
                // through. A new readable kind needs its own case before this one.
                TsFilesExecReadFromStdinUntil(ctxt, t_delimiter, t_timeout, t_time_unit);
                break;
            }
            return;
        }

        // "for no" leaves no amount to read: an error, as a failed amount.
        uint32_t t_count = 0;
        if (m_amount == nullptr)
        {
            Tsshellfd = -1;
            ctxt.LegacyThrow(kTsExecErrorReadAmount);
            return;
        }
        // The count is unsigned, so an amount that does not convert to such a number throws and
        // nothing is read.
        if (!ctxt.EvalExprAsUInt(m_amount, kTsExecErrorReadAmount, t_count))
        {
            Tsshellfd = -1;
            return;
        }
        bool t_driver = m_kind == kTsStreamDriver;
        // Mirrors the switch for "until", with a count and a unit in place of the delimiter. A
        // change to the kinds or positions in one belongs in the other too.
        switch (m_kind)
        {
        case kTsStreamDriver:
        case kTsStreamFile:
            if (t_position == kTsFilesReadAt)
                TsFilesExecReadFromFileOrDriverAtFor(ctxt, t_driver, t_name, t_offset, t_count, m_unit, t_timeout, t_time_unit);
            else if (t_position == kTsFilesReadAtEnd)
                TsFilesExecReadFromFileOrDriverAtEndFor(ctxt, t_driver, t_name, t_offset, t_count, m_unit, t_timeout, t_time_unit);
            else
                TsFilesExecReadFromFileOrDriverFor(ctxt, t_driver, t_name, t_count, m_unit, t_timeout, t_time_unit);
            break;
        case kTsStreamProcess:
            TsFilesExecReadFromProcessFor(ctxt, t_name, t_count, m_unit, t_timeout, t_time_unit);
            break;
        case kTsStreamSocket:
            TsNetworkExecReadFromSocketFor(ctxt, t_name, t_count, m_unit, t_message);
            break;
        default:
            TsFilesExecReadFromStdinFor(ctxt, t_count, m_unit, t_timeout, t_time_unit);
            break;
        }
    }

private:
    // The position and the message share one operand: the last clause that
    // gives one holds.
    Parse_status parsewhere(TsScriptPoint &sp, Parse_errors p_error)
    {
        // The earlier operand is freed and the member set to null before parsing, so a failed
        // parse cannot leave a dangling pointer for the destructor. After "at 5 ... with message
        // x" only x is left.
        delete m_where;
        m_where = nullptr;
        return ParseExpression(sp, m_where, p_error);
    }

    // The delimiter of "until". A constant or a quoted text gives the same
    // text every time and evaluating it has no effect: its text is kept
    // from the first pass (a constant with a number is evaluated each time,
    // since its text follows the number format).
    bool evaldelimiter(TsExecContext &ctxt, TsStringRef &r_delimiter)
    {
        if (m_fixed_delimiter != nullptr)
        {
            // The kept text is retained for the caller, whose holder releases one reference;
            // without this each pass would take one away from the cache.
            r_delimiter = TsValueRetain(m_fixed_delimiter);
            return true;
        }
        // Any other expression, such as a variable, may change between passes and is evaluated
        // afresh.
        if (!m_amount_is_fixed)
            return ctxt.EvalExprAsStringRef(m_amount, kTsExecErrorReadDelimiter, r_delimiter);
        TsAutoValue t_value;
        if (!ctxt.EvalExprAsValueRef(m_amount, kTsExecErrorReadDelimiter, t_value.Out()))
            return false;
        TsValueTypeCode t_code = TsValueGetTypeCode(t_value.Get());
        if (t_code != kTsValueTypeCodeString && t_code != kTsValueTypeCodeName)
        {
            // A number or other value is not kept. Clearing the flag sends later passes straight
            // to the plain evaluation above, and only this first one evaluates the constant twice.
            m_amount_is_fixed = false;
            return ctxt.EvalExprAsStringRef(m_amount, kTsExecErrorReadDelimiter, r_delimiter);
        }
        if (!ctxt.ConvertToString(t_value.Get(), r_delimiter))
        {
            ctxt.LegacyThrow(kTsExecErrorReadDelimiter);
            return false;
        }
        // Mutable text could be changed after it was kept, so it is returned for this pass but not
        // stored.
        if (!TsStringIsMutable(r_delimiter))
            m_fixed_delimiter = TsValueRetain(r_delimiter);
        return true;
    }

    // The stream's name. A loop reads one stream through one text again and
    // again: the same immutable text as the last time gives the same name
    // without looking it up again, and a plain variable still holding that
    // text gives it without being evaluated.
    bool evalname(TsExecContext &ctxt, TsNameRef &r_name)
    {
        // The number form test is what makes the cast to TsVarref valid, and the cached text must
        // exist for the comparison to mean anything.
        if (m_last_text != nullptr && m_name->getnumberform() == kTsExpressionNumberFormVarref)
        {
            TsVariable *t_variable = static_cast<TsVarref *>(m_name)->plainvar(ctxt);
            // Compares addresses, not characters. This holds because m_last_text is immutable and
            // retained: its content cannot change, and its address cannot be given to another text
            // meanwhile.
            if (t_variable != nullptr && t_variable->peekvalueref() == m_last_text)
            {
                r_name = TsValueRetain(m_last_name);
                return true;
            }
        }
        TsAutoValue t_value;
        if (!ctxt.EvalExprAsValueRef(m_name, kTsExecErrorEncryptOperand, t_value.Out()))
            return false;
        TsValueRef t_text = t_value.Get();
        // The same comparison for names that had to be evaluated, such as an expression that
        // returns the same stored text again; it saves the conversion to a name.
        if (t_text != nullptr && t_text == m_last_text)
        {
            r_name = TsValueRetain(m_last_name);
            return true;
        }
        // Reached when the text is new or was not kept last time. On failure [r_name] is not set
        // for the caller, and the old pair stays as it was.
        if (!ctxt.ConvertToName(t_text, r_name))
        {
            ctxt.LegacyThrow(kTsExecErrorEncryptOperand);
            return false;
        }
        // Only immutable strings are kept. A value that is a name already, a number or a mutable
        // string is converted on every pass.
        if (TsValueGetTypeCode(t_text) == kTsValueTypeCodeString && !TsStringIsMutable(static_cast<TsStringRef>(t_text)))
        {
            TsValueRelease(m_last_text);
            TsValueRelease(m_last_name);
            // Text and name are replaced together, each with a reference of its own, so
            // m_last_name is the name of m_last_text whenever either is set.
            m_last_text = TsValueRetain(t_text);
            m_last_name = TsValueRetain(r_name);
        }
        return true;
    }

    uint16_t m_kind = 0;
    uint16_t m_condition = 0;
    // The unit when the script names none.
    uint16_t m_unit = kTsFilesUnitCharacter;
    uint16_t m_time_unit = 0;
    TsExpression *m_name = nullptr;
    TsExpression *m_amount = nullptr;  // the count or the delimiter
    TsExpression *m_timeout = nullptr;
    TsExpression *m_where = nullptr;   // the position or the message
    TsValueRef m_last_text = nullptr;  // the last immutable text of the name, and its name
    TsNameRef m_last_name = nullptr;
    bool m_amount_is_fixed = false;        // the amount is a constant or a quoted text
    TsStringRef m_fixed_delimiter = nullptr; // its text, once read as a delimiter
};

// [SECTION] write

class TsWrite : public TsStatement
{
public:
    ~TsWrite() override
    {
        delete m_data;
        delete m_name;
        delete m_where;
    }

    // Reads the data, "to", the kind, the name, then one optional clause, "at" or "with", and an
    // optional unit. As in TsRead, position and message share m_where, but here the two clauses
    // exclude each other.
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (ParseExpression(sp, m_data, kTsParseErrorWriteData) != kParseStatusNormal)
            return kParseStatusError;
        if (sp.skip_token(factor_table, kTokenTypeTo) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorWriteTo);
        Char_class t_class;
        if (sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorWriteKindEnd);
        const LT *t_kind = LookupRow(sp, open_table);
        if (t_kind == nullptr)
            return Fail(sp, kTsParseErrorWriteKind);
        m_kind = t_kind->code;
        // The two standard output streams have no name, so m_name stays null for them, and
        // exec_ctxt returns for both before it is evaluated.
        if (m_kind != kTsStreamStderr && m_kind != kTsStreamStdout &&
            ParseExpression(sp, m_name, kTsParseErrorWriteName) != kParseStatusNormal)
            return kParseStatusError;

        if (SkipWord(sp, "at"))
        {
            if (ParseExpression(sp, m_where, kTsParseErrorWriteMessage) != kParseStatusNormal)
                return kParseStatusError;
        }
        else if (SkipWord(sp, "with"))
        {
            SkipMessageBoxWord(sp);
            if (ParseExpression(sp, m_where, kTsParseErrorWriteMessage) != kParseStatusNormal)
                return kParseStatusError;
        }

        // "as" (or another preposition) and a unit word.
        if (sp.next(t_class) != kParseStatusNormal)
            return kParseStatusNormal;
        const LT *t_word = LookupRow(sp, factor_table);
        // The prepositions listed cannot introduce a unit. One of them, or a word that is no
        // preposition, is given back to whatever parses the rest of the line.
        if (t_word == nullptr || t_word->type != kTokenTypePreposition || t_word->code == kPrepositionTypeFrom ||
            t_word->code == kPrepositionTypeIn || t_word->code == kPrepositionTypeOf ||
            t_word->code == kPrepositionTypeOn || t_word->code == kPrepositionTypeTo)
        {
            sp.backup();
            return kParseStatusNormal;
        }
        if (sp.next(t_class) != kParseStatusNormal)
            return kParseStatusNormal;
        if (const LT *t_unit = LookupRow(sp, unit_table))
            m_unit = t_unit->code;
        else
            sp.backup();
        return kParseStatusNormal;
    }

    // The data is evaluated first for every kind; after that each kind returns from its own
    // branch, so files and drivers are what is left at the end.
    void exec_ctxt(TsExecContext &ctxt) override
    {
        ctxt.SetTheResultToEmpty();
        TsAutoStringRef t_data;
        if (!ctxt.EvalExprAsStringRef(m_data, kTsExecErrorWriteOperand, t_data.Out()))
            return;
        if (m_kind == kTsStreamStdout)
        {
            TsFilesExecWriteToStdout(ctxt, t_data, m_unit);
            return;
        }
        if (m_kind == kTsStreamStderr)
        {
            TsFilesExecWriteToStderr(ctxt, t_data, m_unit);
            return;
        }
        // The remaining kinds cannot be written to. They return here with an empty result and
        // without evaluating the name.
        if (m_kind != kTsStreamDriver && m_kind != kTsStreamFile && m_kind != kTsStreamProcess && m_kind != kTsStreamSocket)
            return;

        TsAutoNameRef t_name;
        if (!ctxt.EvalExprAsNameRef(m_name, kTsExecErrorWriteOperand, t_name.Out()))
            return;
        if (m_kind == kTsStreamSocket)
        {
            TsAutoNameRef t_message;
            if (!ctxt.EvalOptionalExprAsNullableNameRef(m_where, kTsExecErrorWriteOperand, t_message.Out()))
                return;
            // The socket operation takes no unit; the message is null when no clause gave one.
            TsNetworkExecWriteToSocket(ctxt, t_name, t_data, t_message);
            return;
        }
        if (m_kind == kTsStreamProcess)
        {
            TsFilesExecWriteToProcess(ctxt, t_name, t_data, m_unit);
            return;
        }
        // Without a position the write goes wherever the stream stands, through an operation that
        // takes no offset.
        if (m_where == nullptr)
        {
            TsFilesExecWriteToFileOrDriver(ctxt, t_name, t_data, m_unit);
            return;
        }
        // For files the message clause is the position too. A write
        // position is a byte offset from 0, unlike a read's.
        TsAutoStringRef t_where;
        if (!ctxt.EvalExprAsStringRef(m_where, kTsExecErrorWriteOperand, t_where.Out()))
            return;
        int64_t t_offset = 0;
        // The end-of-file text is tested first, as in TsRead. A number goes on unchanged: "at 10"
        // writes at offset 10, where a read "at 10" starts at offset 9. Other text is a soft
        // failure in the result.
        if (TextIsEof(t_where))
            TsFilesExecWriteToFileOrDriverAtEnd(ctxt, t_name, t_data, m_unit);
        else if (TextToOffset(ctxt, t_where, t_offset))
            TsFilesExecWriteToFileOrDriverAt(ctxt, t_name, t_data, m_unit, t_offset);
        else
            ctxt.SetTheResultToStaticCString("error seeking in file");
    }

private:
    uint16_t m_kind = 0;
    uint16_t m_unit = kTsFilesUnitCharacter;
    TsExpression *m_data = nullptr;
    TsExpression *m_name = nullptr;
    TsExpression *m_where = nullptr; // the position or the message
};

// [SECTION] seek

class TsSeek : public TsStatement
{
public:
    ~TsSeek() override
    {
        delete m_position;
        delete m_file;
    }

    // Reads a direction word, the position, "in", the word "file" and the file name. Every part is
    // required.
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        Char_class t_class;
        if (sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorSeekNothing);
        const LT *t_word = LookupRow(sp, factor_table);
        if (t_word == nullptr || !((t_word->type == kTokenTypeTo) || (t_word->type == kTokenTypeFrom)))
            return Fail(sp, kTsParseErrorSeekFrom);
        // The row's code is kept rather than its token type, because exec_ctxt tells "to" from the
        // other directions by the code.
        m_direction = t_word->code; // a Preposition_type: to, relative or from
        if (ParseExpression(sp, m_position, kTsParseErrorSeekPosition) != kParseStatusNormal)
            return kParseStatusError;
        if (sp.skip_token(factor_table, kTokenTypeIn) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorSeekIn);
        if (sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorSeekFileEnd);
        if (!sp.token_is_cstring("file"))
            return Fail(sp, kTsParseErrorSeekFileWord);
        return ParseExpression(sp, m_file, kTsParseErrorSeekFile);
    }

    // The file name is evaluated before the position, although it comes later in the script; an
    // error in the name is therefore the one reported when both are wrong.
    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoNameRef t_name;
        if (!ctxt.EvalExprAsNameRef(m_file, kTsExecErrorSeekName, t_name.Out()))
            return;
        TsAutoStringRef t_position;
        if (!ctxt.EvalExprAsStringRef(m_position, kTsExecErrorUnnumbered, t_position.Out()))
            return;
        int64_t t_offset = 0;
        // The end-of-file text moves to the end whatever the direction word was. Text that is
        // neither this nor a number throws, unlike in read and write, which put such a failure in
        // the result.
        if (TextIsEof(t_position))
            TsFilesExecSeekToEofInFile(ctxt, t_name);
        else if (!TextToOffset(ctxt, t_position, t_offset))
            ctxt.LegacyThrow(kTsExecErrorSeekFailed);
        else if (m_direction == kPrepositionTypeTo)
            TsFilesExecSeekAbsoluteInFile(ctxt, t_offset, t_name);
        else
            TsFilesExecSeekRelativeInFile(ctxt, t_offset, t_name);
    }

private:
    uint16_t m_direction = kPrepositionTypeTo;
    TsExpression *m_position = nullptr;
    TsExpression *m_file = nullptr;
};

// [SECTION] kill

class TsKill : public TsStatement
{
public:
    ~TsKill() override
    {
        delete m_signal;
        delete m_process;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // If "process" comes first there is no signal: "kill process 812" leaves m_signal null,
        // while "kill 15 process 812" stores 15 and then demands the word.
        if (!SkipWord(sp, "process"))
        {
            if (ParseExpression(sp, m_signal, kTsParseErrorKillProcessWord) != kParseStatusNormal)
                return kParseStatusError;
            if (!SkipWord(sp, "process"))
                return Fail(sp, kTsParseErrorKillProcessWord);
        }
        return ParseExpression(sp, m_process, kTsParseErrorKillProcessExpression);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoStringRef t_signal, t_process;
        // A missing signal arrives as a null string, and the choice of a default is left to
        // TsFilesExecKillProcess.
        if (!ctxt.EvalOptionalExprAsNullableStringRef(m_signal, kTsExecErrorKillSignal, t_signal.Out()))
            return;
        if (!ctxt.EvalExprAsStringRef(m_process, kTsExecErrorKillProcess, t_process.Out()))
            return;
        TsFilesExecKillProcess(ctxt, t_process, t_signal);
    }

private:
    TsExpression *m_signal = nullptr;
    TsExpression *m_process = nullptr;
};

// [SECTION] secure

class TsSecure : public TsStatement
{
public:
    ~TsSecure() override
    {
        delete m_socket;
        delete m_host;
    }

    // The verification clauses are read by the same function as those of open, with error codes of
    // this command's own.
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (!SkipWord(sp, "socket"))
            return Fail(sp, kTsParseErrorSecureSocketWord);
        if (ParseExpression(sp, m_socket, kTsParseErrorSecureSocket) != kParseStatusNormal)
            return kParseStatusError;
        return ParseVerification(sp, m_verify, m_host, kTsParseErrorSecureVerification, kTsParseErrorSecureHostWord,
                                 kTsParseErrorSecureHost);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoNameRef t_socket, t_host;
        if (!ctxt.EvalExprAsNameRef(m_socket, kTsExecErrorSecureSocket, t_socket.Out()))
            return;
        // Without "for host" this is a null name, where TsOpen passes the empty name for the same
        // clause.
        if (!ctxt.EvalOptionalExprAsNullableNameRef(m_host, kTsExecErrorSecureHost, t_host.Out()))
            return;
        TsSecurityExecSecureSocket(ctxt, t_socket, m_verify, t_host);
    }

private:
    TsExpression *m_socket = nullptr;
    TsExpression *m_host = nullptr;
    // Stays true when no verification clause is written.
    bool m_verify = true;
};

// [SECTION] launch and rename

class TsLaunch : public TsStatement
{
public:
    ~TsLaunch() override
    {
        delete m_application;
        delete m_document;
    }

    // Accepts "document" or "url" with one operand, a lone application, or a document "with" an
    // application. m_url is set on the path that leaves m_application null, so exec_ctxt can tell
    // the forms apart by what is set.
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (SkipWord(sp, "document"))
            return ParseExpression(sp, m_document, kTsParseErrorLaunch);
        if (SkipWord(sp, "url"))
        {
            m_url = true;
            return ParseExpression(sp, m_document, kTsParseErrorLaunch);
        }
        // Held in a local because its role is not known yet: in "launch a with b" a is the
        // document and b the application, but in "launch a" a is the application.
        TsExpression *t_first = nullptr;
        if (ParseExpression(sp, t_first, kTsParseErrorLaunch) != kParseStatusNormal)
        {
            // Not yet owned by a member, so the destructor would not free what a failed parse left
            // behind.
            delete t_first;
            return kParseStatusError;
        }
        if (!SkipWord(sp, "with"))
        {
            m_application = t_first;
            return kParseStatusNormal;
        }
        m_document = t_first;
        return ParseExpression(sp, m_application, kTsParseErrorLaunch);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoNameRef t_application;
        TsAutoStringRef t_document;
        if (!ctxt.EvalOptionalExprAsNullableNameRef(m_application, kTsExecErrorLaunch, t_application.Out()))
            return;
        if (!ctxt.EvalOptionalExprAsNullableStringRef(m_document, kTsExecErrorLaunch, t_document.Out()))
            return;
        // An application takes precedence and gets the document along, null if there was none.
        // Only without one does m_url decide between the address and the document form.
        if (t_application.Get() != nullptr)
            TsFilesExecLaunchApp(ctxt, t_application, t_document);
        else if (m_url)
            TsFilesExecLaunchUrl(ctxt, t_document);
        else if (t_document.Get() != nullptr)
            TsFilesExecLaunchDocument(ctxt, t_document);
    }

private:
    TsExpression *m_application = nullptr;
    TsExpression *m_document = nullptr;
    bool m_url = false;
};

// The same operation serves files and folders: the words that name the kind are skipped and not
// stored.
class TsRename : public TsStatement
{
public:
    ~TsRename() override
    {
        delete m_source;
        delete m_destination;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // Each of these words is optional, and so is the choice between "folder" and "directory";
        // the expression that follows is parsed the same way in every case.
        SkipWord(sp, "file");
        if (!SkipWord(sp, "folder"))
            SkipWord(sp, "directory");
        if (ParseExpression(sp, m_source, kTsParseErrorRename) != kParseStatusNormal)
            return kParseStatusError;
        // The status is ignored, so a missing "to" is no error as long as a second expression
        // follows.
        sp.skip_token(factor_table, kTokenTypeTo);
        return ParseExpression(sp, m_destination, kTsParseErrorRename);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoStringRef t_source, t_destination;
        // Both paths must evaluate before the rename is tried; each has its own error, so the
        // script can tell which one failed.
        if (!ctxt.EvalExprAsStringRef(m_source, kTsExecErrorRenameSource, t_source.Out()))
            return;
        if (!ctxt.EvalExprAsStringRef(m_destination, kTsExecErrorRenameDestination, t_destination.Out()))
            return;
        TsFilesExecRename(ctxt, t_source, t_destination);
    }

private:
    TsExpression *m_source = nullptr;
    TsExpression *m_destination = nullptr;
};

// "compact stack": the stack drops per-card data its cards no longer use.
class TsCompact : public TsStatement
{
public:
    ~TsCompact() override { delete m_stack; }

    // Parses the object reference alone; whether it is a stack can be known only at run time, so
    // exec_ctxt checks that.
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        m_stack = new TsChunk(false);
        if (m_stack == nullptr || m_stack->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorCompact);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        // The null test is needed besides the return value, because the type of the object is read
        // next.
        if (!m_stack->getobj(ctxt, t_object, t_part, true) || t_object == nullptr)
        {
            ctxt.LegacyThrow(kTsExecErrorCompactObject);
            return;
        }
        // A card or control is refused and not replaced by the stack it belongs to.
        if (t_object->gettype() != kTsObjectTypeStack)
        {
            ctxt.LegacyThrow(kTsExecErrorCompactNotStack);
            return;
        }
        TsLegacyExecCompactStack(ctxt, t_object);
    }

private:
    TsChunk *m_stack = nullptr;
};

} // namespace

// Makes the empty statement for a code; the caller owns it and parses it before running it. Codes
// that are not handled here go on to TsCommandsCreateFindSort, so a new statement of this group
// needs a case here to be reached.
TsStatement *TsCommandsCreateFile(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementClose: return new TsClose;
    case kTsStatementCompact: return new TsCompact;
    case kTsStatementKill: return new TsKill;
    case kTsStatementLaunch: return new TsLaunch;
    case kTsStatementOpen: return new TsOpen;
    case kTsStatementRead: return new TsRead;
    case kTsStatementRename: return new TsRename;
    case kTsStatementSecure: return new TsSecure;
    case kTsStatementSeek: return new TsSeek;
    case kTsStatementWrite: return new TsWrite;
    default: return TsCommandsCreateFindSort(p_code);
    }
}
