// The encrypt, decrypt and filter commands: block ciphers and RSA through
// the Security module, and keeping or dropping the lines or items of a text
// that match a pattern through the Strings module.

#include "commands/commands.h"
#include "commands/command_parse.h"

#include "exec/exec_legacy.h"
#include "exec/exec_security.h"
#include "exec/exec_strings.h"
#include "functions/chunk.h"
#include "interface/exec_interface_images.h"
#include "objects/object.h"
#include "script/chunk_terms.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/keyword_codes.h"
#include "script/keywords.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"

namespace
{
using TsCommandParse::Fail;
using TsCommandParse::SkipWord;

// The same for a row of [p_table] with code [p_code].
bool SkipRow(TsScriptPoint &sp, Script_point p_table, uint16_t p_code)
{
    // The row has to match both the table and the code. A token that does not match is pushed
    // back, so callers can try one word after another on the same token. If no token could be
    // read, nothing is pushed back.
    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal)
        return false;
    const LT *t_row = nullptr;
    if (sp.lookup(p_table, t_row) == kParseStatusNormal && t_row != nullptr && t_row->code == p_code)
        return true;
    sp.backup();
    return false;
}

// Whether the tokens from [sp] hold, outside parentheses and before the line
// ends, "and" followed by one of the encryption table's words [p_stops];
// [r_before] then stands just before that "and".
bool FindAndClause(const TsScriptPoint &sp, const uint16_t *p_stops, uindex_t p_count, TsScriptPoint &r_before)
{
    // The search runs on a copy, so the caller's point does not move. Only r_before reports a
    // position, and it is written only when a clause is found.
    TsScriptPoint t_scan(sp);
    uindex_t t_depth = 0;
    for (;;)
    {
        // Taken before each token is read, so that when the token is "and" there is a point
        // standing in front of it to hand back.
        TsScriptPoint t_before(t_scan);
        Char_class t_type;
        if (t_scan.next(t_type) != kParseStatusNormal)
            return false;
        if (t_type == kCharClassLeftParen || t_type == kCharClassLeftBracket)
            t_depth++;
        else if ((t_type == kCharClassRightParen || t_type == kCharClassRightBracket) && t_depth > 0)
            t_depth--;
        else if (t_depth == 0 && t_type == kCharClassIdentifier && t_scan.token_is_cstring("and"))
        {
            // A further copy reads the word after "and". If that word is no stop, the scan goes on
            // right behind the "and": in "a and b and iv v" the first "and" is passed over because
            // b is no stop, and the second one matches.
            TsScriptPoint t_word(t_scan);
            // A failed SkipRow steps back, so each stop word is tested against the same token.
            for (uindex_t i = 0; i < p_count; i++)
                if (SkipRow(t_word, encryption_table, p_stops[i]))
                {
                    r_before = t_before;
                    return true;
                }
        }
    }
}

// An operand that an "and" clause of the command may follow ("with key k
// and iv v"): the expression parser would take that "and" as the boolean
// operator, so when such a clause follows, the operand ends before it.
Parse_status ParseOperandBeforeAnd(TsScriptPoint &sp, const uint16_t *p_stops, uindex_t p_count, TsExpression *&r_exp)
{
    TsScriptPoint t_before(sp);
    // With no such clause ahead, each "and" in the text belongs to the expression, and it is
    // parsed in the ordinary way.
    if (!FindAndClause(sp, p_stops, p_count, t_before))
        return sp.parseexp(false, true, r_exp);
    // The trial parse deliberately runs past the operand into the clause's word, so it is done
    // under the error lock. The lock is a count and is lowered straight after the parse, before a
    // return can be taken.
    Tserrorlock++;
    Parse_status t_status = sp.parseexp(false, true, r_exp);
    Tserrorlock--;
    // The clause's word became the right operand of a top-level "and".
    if (t_status != kParseStatusNormal || r_exp == nullptr || r_exp->getrank() != kFactorRankAnd ||
        r_exp->getleft() == nullptr)
        return kParseStatusError;
    // For "k and iv v" the tree is an "and" with k on its left and the clause word on its right.
    // Only the left side is the operand. For "a and b and iv v" the left side is the whole of "a
    // and b".
    TsExpression *t_operand = r_exp->getleft();
    // The operand is detached before the "and" node is deleted, so that it outlives the node. The
    // node and the unwanted right side go together.
    r_exp->setleft(nullptr);
    delete r_exp;
    // The operand's parent was the node just deleted, so the link is cleared before the operand
    // becomes a root of its own.
    t_operand->setparent(nullptr);
    r_exp = t_operand;
    // The point goes back in front of the "and", so the caller reads that word and the clause
    // after it itself.
    sp = t_before;
    return kParseStatusNormal;
}

// The largest bit count a cipher is asked for.
constexpr uint32_t kMaxCipherBits = 65535;
} // namespace

// [SECTION] encrypt and decrypt

TsEncryptionOp::TsEncryptionOp(bool p_decrypt) : m_decrypt(p_decrypt)
{
}

TsEncryptionOp::~TsEncryptionOp()
{
    // The statement owns its operand expressions. A parse that fails part way leaves the ones
    // already read in their members, and they are released here; those never reached are null,
    // which delete accepts.
    delete m_source;
    delete m_cipher;
    delete m_key;
    delete m_bits;
    delete m_salt;
    delete m_iv;
    delete m_rsa_key;
    delete m_passphrase;
}

// Two forms are read after the source and "using": "rsa with private|public key k [and passphrase
// p]", or "c with [password|key] k [and salt s] [and iv v] [at n bit]". A failure returns at once
// and leaves the operands parsed so far to the destructor.
Parse_status TsEncryptionOp::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    if (sp.parseexp(false, true, m_source) != kParseStatusNormal)
        return Fail(sp, kTsParseErrorEncryptSource);
    if (!SkipRow(sp, encryption_table, kTsEncryptionWordUsing))
        return Fail(sp, kTsParseErrorEncryptUsing);

    // The word is tested before the cipher expression is parsed; otherwise the expression parser
    // would take it as a cipher operand.
    if (SkipRow(sp, encryption_table, kTsEncryptionWordRsa))
    {
        m_rsa = true;
        if (!SkipWord(sp, "with"))
            return Fail(sp, kTsParseErrorEncryptWith);
        if (SkipRow(sp, encryption_table, kTsEncryptionWordPrivate))
            m_rsa_key_kind = kTsRsaKeyPrivate;
        else if (SkipRow(sp, encryption_table, kTsEncryptionWordPublic))
            m_rsa_key_kind = kTsRsaKeyPublic;
        else
            return Fail(sp, kTsParseErrorEncryptForm);
        if (!SkipRow(sp, encryption_table, kTsEncryptionWordKey))
            return Fail(sp, kTsParseErrorEncryptForm);
        // Only "passphrase" ends the key here, so an "and" followed by another word stays a
        // boolean operator inside the key expression.
        static const uint16_t kPassphraseStop[] = {kTsEncryptionWordPassphrase};
        if (ParseOperandBeforeAnd(sp, kPassphraseStop, 1, m_rsa_key) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorEncryptKey);
        if (SkipWord(sp, "and"))
        {
            if (!SkipRow(sp, encryption_table, kTsEncryptionWordPassphrase))
                return Fail(sp, kTsParseErrorEncryptForm);
            if (sp.parseexp(false, true, m_passphrase) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorEncryptKey);
        }
        // The RSA form is complete at this point. Salt, IV and bit count belong to the block
        // cipher form and are not read.
        return kParseStatusNormal;
    }

    if (sp.parseexp(false, true, m_cipher) != kParseStatusNormal)
        return Fail(sp, kTsParseErrorEncryptCipher);
    if (!SkipWord(sp, "with"))
        return Fail(sp, kTsParseErrorEncryptWith);
    // "key" selects the raw key form. Without it the operand is a password.
    if (SkipRow(sp, encryption_table, kTsEncryptionWordKey))
        m_password = false;
    else
    {
        m_password = true;
        // The result is ignored because the word is optional: "with p" and "with password p" parse
        // alike.
        SkipRow(sp, encryption_table, kTsEncryptionWordPassword);
    }
    // "salt" is a stop in key mode too, although no salt is allowed there. "with key k and salt s"
    // therefore ends the key at k and fails with the form error in the loop below, instead of
    // being read as a boolean expression.
    static const uint16_t kKeyStops[] = {kTsEncryptionWordSalt, kTsEncryptionWordIv};
    if (ParseOperandBeforeAnd(sp, kKeyStops, 2, m_key) != kParseStatusNormal)
        return Fail(sp, kTsParseErrorEncryptKey);

    // True for a password until one salt has been read, which rules out both a salt in key mode
    // and a second salt.
    bool t_salt_allowed = m_password;
    // For "with password p and salt s and iv v" the first pass reads the salt and continues, and
    // the second reads the IV and leaves the loop. Since the IV ends the loop, a salt has to come
    // before it.
    while (SkipWord(sp, "and"))
    {
        if (t_salt_allowed && SkipRow(sp, encryption_table, kTsEncryptionWordSalt))
        {
            // After a salt only an IV may follow, so "iv" is the one word that ends the salt
            // operand.
            static const uint16_t kSaltStops[] = {kTsEncryptionWordIv};
            if (ParseOperandBeforeAnd(sp, kSaltStops, 1, m_salt) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorEncryptSalt);
            t_salt_allowed = false;
            continue;
        }
        // A salt in key mode, a second salt or anything but the IV.
        if (m_iv != nullptr || !SkipRow(sp, encryption_table, kTsEncryptionWordIv))
            return Fail(sp, kTsParseErrorEncryptForm);
        // No "and" clause may follow the IV, so a plain expression parse is enough, and a later
        // "and" is part of the IV expression.
        if (sp.parseexp(false, true, m_iv) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorEncryptIv);
        break;
    }

    // The bit count is optional, but once "at" is read both the number and the closing "bit" are
    // required.
    if (SkipWord(sp, "at"))
    {
        if (sp.parseexp(false, true, m_bits) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorEncryptBits);
        if (!SkipRow(sp, encryption_table, kTsEncryptionWordBit))
            return Fail(sp, kTsParseErrorEncryptBit);
    }
    return kParseStatusNormal;
}

// Operands are evaluated one by one and the first failure returns before the cipher operation is
// called. The operation is picked from three facts fixed when the statement was built or parsed:
// RSA or block cipher, password or key, encrypt or decrypt.
void TsEncryptionOp::exec_ctxt(TsExecContext &ctxt)
{
    ctxt.SetLineAndColumn(m_line, m_column);
    // Cleared before the operands are evaluated, so a failure among them does not leave the result
    // of an earlier command standing.
    ctxt.SetTheResultToEmpty();
    if (m_rsa)
    {
        // A missing passphrase becomes the empty string, so both RSA calls get a string whether or
        // not the clause was written.
        TsAutoStringRef t_key, t_passphrase, t_data;
        if (!ctxt.EvalExprAsStringRef(m_rsa_key, kTsExecErrorEncryptOperand, t_key.Out()) ||
            !ctxt.EvalOptionalExprAsStringRef(m_passphrase, kTsEmptyString, kTsExecErrorEncryptOperand,
                                              t_passphrase.Out()) ||
            !ctxt.EvalExprAsStringRef(m_source, kTsExecErrorEncryptOperand, t_data.Out()))
            return;
        // A key kind other than private counts as public.
        bool t_public = m_rsa_key_kind != kTsRsaKeyPrivate;
        if (m_decrypt)
            TsSecurityExecRsaDecrypt(ctxt, t_data, t_public, t_key, t_passphrase);
        else
            TsSecurityExecRsaEncrypt(ctxt, t_data, t_public, t_key, t_passphrase);
        return;
    }

    TsAutoNameRef t_cipher;
    TsAutoStringRef t_key;
    // Zero stands for "no bit count given" and is passed on as such to the cipher operation.
    uint32_t t_bits = 0;
    if (!ctxt.EvalExprAsNameRef(m_cipher, kTsExecErrorEncryptOperand, t_cipher.Out()) ||
        !ctxt.EvalExprAsStringRef(m_key, kTsExecErrorEncryptOperand, t_key.Out()) ||
        !ctxt.EvalOptionalExprAsUInt(m_bits, 0, kTsExecErrorEncryptOperand, t_bits))
        return;
    // No cipher takes a key this long: an error, and "it" holds no output of
    // an earlier operation that could be mistaken for this one's.
    if (t_bits > kMaxCipherBits)
    {
        // The limit itself is still accepted: 65535 goes on to the cipher, 65536 ends here with
        // the value attached to the error.
        ctxt.SetItToEmpty();
        ctxt.LegacyThrow(kTsExecErrorEncryptOperand, t_bits);
        return;
    }
    // The salt and IV strings are filled only when their clauses were written; otherwise they are
    // passed on unset.
    TsAutoStringRef t_salt, t_iv, t_data;
    if (m_password && m_salt != nullptr &&
        !ctxt.EvalExprAsStringRef(m_salt, kTsExecErrorEncryptOperand, t_salt.Out()))
        return;
    if (m_iv != nullptr && !ctxt.EvalExprAsStringRef(m_iv, kTsExecErrorEncryptOperand, t_iv.Out()))
        return;
    // The source is evaluated last, after the cipher, key, bits, salt and IV, and a failure here
    // has its own error code.
    if (!ctxt.EvalExprAsStringRef(m_source, kTsExecErrorEncryptSource, t_data.Out()))
        return;
    TsStringRef t_cipher_text = TsNameGetString(t_cipher);
    // Only the password calls take a salt; the key calls go without one, in line with the parser,
    // which refuses a salt after "key".
    if (m_password)
    {
        if (m_decrypt)
            TsSecurityExecBlockDecryptWithPassword(ctxt, t_data, t_cipher_text, t_key, t_salt, t_iv, t_bits);
        else
            TsSecurityExecBlockEncryptWithPassword(ctxt, t_data, t_cipher_text, t_key, t_salt, t_iv, t_bits);
    }
    else
    {
        if (m_decrypt)
            TsSecurityExecBlockDecryptWithKey(ctxt, t_data, t_cipher_text, t_key, t_iv, t_bits);
        else
            TsSecurityExecBlockEncryptWithKey(ctxt, t_data, t_cipher_text, t_key, t_iv, t_bits);
    }
}

// [SECTION] filter

TsFilter::~TsFilter()
{
    // The container and the source are alternatives: parse clears one before it fills the other,
    // so no node is released twice.
    delete m_container;
    delete m_source;
    delete m_pattern;
    delete m_target;
}

// Reads "[lines|menuitems|items of] text", then the keep or drop word, the kind of pattern, the
// pattern, and an optional "into" target. Whether the text was a container or a plain expression
// decides later where the output goes.
Parse_status TsFilter::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    // Records whether a chunk word was read, because "of" is required only after one. With no
    // chunk word, m_lines keeps the value it had.
    bool t_chunk_word = true;
    // "menuitems" is treated exactly as "lines".
    if (SkipWord(sp, "lines") || SkipWord(sp, "menuitems"))
        m_lines = true;
    else if (SkipWord(sp, "items"))
        m_lines = false;
    else
        t_chunk_word = false;
    if (t_chunk_word && !SkipWord(sp, "of"))
        return Fail(sp, kTsParseErrorFilter);

    // A container first, quietly; an expression when it is none.
    TsScriptPoint t_start(sp);
    // Parsed as a chunk first because a container can take the filtered text back, which an
    // expression cannot.
    m_container = new TsChunk(true);
    Tserrorlock++;
    // Parsing as a chunk is not enough: it also has to name a variable or an object, so that there
    // is something to write to.
    bool t_container = m_container != nullptr && m_container->parse(sp, false) == kParseStatusNormal &&
                       (m_container->isvariable() || m_container->hasobjectlevels());
    Tserrorlock--;
    if (!t_container)
    {
        // The pointer is cleared as well as freed. exec_ctxt takes a non-null container as the
        // source and default destination, and the destructor deletes it.
        delete m_container;
        m_container = nullptr;
        // The failed attempt may have read any number of tokens, so the expression is parsed again
        // from the saved start.
        sp = t_start;
        if (sp.parseexp(false, true, m_source) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorFilter);
    }

    // "with" and "matching" keep what matches; "without" and "not matching" drop it. One of these
    // is required, as it separates the text from the pattern.
    if (SkipWord(sp, "with") || SkipWord(sp, "matching"))
        m_without = false;
    else if (SkipWord(sp, "without"))
        m_without = true;
    else if (SkipWord(sp, "not"))
    {
        if (!SkipWord(sp, "matching"))
            return Fail(sp, kTsParseErrorFilterMatching);
        m_without = true;
    }
    else
        return Fail(sp, kTsParseErrorFilterMatching);

    // Wildcard is the form used when neither word is given. "wildcard" and "pattern" are optional,
    // so "with p", "with wildcard p" and "with wildcard pattern p" all parse alike.
    if (SkipWord(sp, "regex"))
        m_regex = true;
    else
        SkipWord(sp, "wildcard");
    SkipWord(sp, "pattern");
    if (sp.parseexp(false, true, m_pattern) != kParseStatusNormal)
        return Fail(sp, kTsParseErrorFilterPattern);

    if (SkipWord(sp, "into"))
    {
        // The target must parse as a chunk. Unlike the source, it has no fallback to an
        // expression.
        m_target = new TsChunk(true);
        if (m_target == nullptr || m_target->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorFilter);
    }
    return kParseStatusNormal;
}

// The source and pattern are both evaluated before the destination is touched, so filtering a
// container into itself works from a string already read.
void TsFilter::exec_ctxt(TsExecContext &ctxt)
{
    ctxt.SetLineAndColumn(m_line, m_column);
    TsAutoStringRef t_source, t_pattern;
    // The cast gives both branches of the conditional one type, as a chunk pointer and an
    // expression pointer are mixed here.
    TsExpression *t_source_node = m_container != nullptr ? static_cast<TsExpression *>(m_container) : m_source;
    if (!ctxt.EvalExprAsStringRef(t_source_node, kTsExecErrorFilterSource, t_source.Out()) ||
        !ctxt.EvalExprAsStringRef(m_pattern, kTsExecErrorFilterPattern, t_pattern.Out()))
        return;

    // An "into" target wins over the container. Without one, the container is both source and
    // destination: "filter lines of x with p" replaces the content of x, while adding "into y"
    // writes to y instead.
    TsChunk *t_destination = m_target != nullptr ? m_target : m_container;
    if (t_destination == nullptr)
    {
        // An expression with nowhere to go back to: the text goes into "it".
        if (m_regex)
            TsStringsExecFilterRegexIntoIt(ctxt, t_source, t_pattern, m_without, m_lines);
        else
            TsStringsExecFilterWildcardIntoIt(ctxt, t_source, t_pattern, m_without, m_lines);
        if (ctxt.HasError())
            ctxt.LegacyThrow(kTsExecErrorFilterStore);
        return;
    }

    TsAutoStringRef t_output;
    if (m_regex)
        TsStringsExecFilterRegex(ctxt, t_source, t_pattern, m_without, m_lines, t_output.Out());
    else
        TsStringsExecFilterWildcard(ctxt, t_source, t_pattern, m_without, m_lines, t_output.Out());
    // The tests run left to right, so set is reached only when the filter raised no error and gave
    // an output. After a failed filter the destination keeps its old content.
    if (ctxt.HasError() || t_output.Get() == nullptr ||
        !t_destination->set(ctxt, t_output, kPrepositionTypeInto))
        ctxt.LegacyThrow(kTsExecErrorFilterStore);
}

// [SECTION] import and export

namespace
{
// The export format of raw data in a custom layout; no word of the export
// table has it.
constexpr uint16_t kKindRawCustom = 26;

// The range test relies on the codes from raw to BGRA being consecutive, with no other format
// between them. The custom layout code lies outside the table's words and is tested separately.
bool IsRawFormat(uint16_t p_format)
{
    return (p_format >= kTsExportWordRaw && p_format <= kTsExportWordBgra) || p_format == kKindRawCustom;
}

// Reads a word of the export table into [r_code]; steps back when it is none.
bool ReadExportWord(TsScriptPoint &sp, uint16_t &r_code)
{
    // r_code is written only on a match. TsExport::parse depends on that: when an object comes
    // first, m_kind keeps its earlier value.
    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal)
        return false;
    const LT *t_row = nullptr;
    if (sp.lookup(export_table, t_row) == kParseStatusNormal && t_row != nullptr)
    {
        r_code = t_row->code;
        return true;
    }
    sp.backup();
    return false;
}

// Both the type and the code of the row are compared, since a code alone identifies a chunk term
// only among rows of the chunk type.
bool SkipStackWord(TsScriptPoint &sp)
{
    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal)
        return false;
    const LT *t_row = nullptr;
    if (sp.lookup(factor_table, t_row) == kParseStatusNormal && t_row != nullptr && t_row->type == kTokenTypeChunk &&
        t_row->code == kChunkTermStack)
        return true;
    sp.backup();
    return false;
}

// Matches by token type, not by spelling. The answer tells the snapshot parser whether a source
// follows the rectangle.
bool SkipOf(TsScriptPoint &sp)
{
    return sp.skip_token(factor_table, kTokenTypeOf) == kParseStatusNormal;
}

// "with" or "without" "effects" after a snapshot's object; [r_handled]
// false when neither word follows (or "with" belongs to "metadata").
Parse_status ParseEffects(TsScriptPoint &sp, Parse_errors p_error, bool &x_with_effects)
{
    // Saved because two words may have to be given back, not just one.
    TsScriptPoint t_before(sp);
    bool t_with = SkipWord(sp, "with");
    // With neither word present, x_with_effects keeps the caller's value.
    if (!t_with && !SkipWord(sp, "without"))
        return kParseStatusNormal;
    if (SkipWord(sp, "effects"))
    {
        x_with_effects = t_with;
        return kParseStatusNormal;
    }
    if (t_with && SkipWord(sp, "metadata"))
    {
        // Both words are returned unread, so that the metadata clause in TsExport::parse finds its
        // "with". Only "with metadata" gets this treatment; "without metadata" is an error.
        sp = t_before;
        return kParseStatusNormal;
    }
    return Fail(sp, p_error);
}

// The caller owns the chunk it gets. On a failed parse the chunk is deleted here and null is
// returned, so a member assigned from this call never holds a half-parsed one.
TsChunk *ParseObject(TsScriptPoint &sp)
{
    TsChunk *t_chunk = new TsChunk(false);
    if (t_chunk != nullptr && t_chunk->parse(sp, false) != kParseStatusNormal)
    {
        delete t_chunk;
        return nullptr;
    }
    return t_chunk;
}

// The rest of a snapshot after its kind, shared by import and export:
// "from" [rect[angle] R [of]] (stack S [of] [display D] | object [with[out]
// effects]), then "at size Z". [p_form_error] is what a bad rectangle or
// display reports; the other failures are the snapshot's own.
Parse_status ParseSnapshotSource(TsScriptPoint &sp, Parse_errors p_form_error, TsExpression *&r_rect,
                                 TsExpression *&r_stack, TsExpression *&r_display, TsChunk *&r_object,
                                 bool &x_with_effects, TsExpression *&r_size)
{
    // The whole "from" part is optional. Without it the rectangle, stack, display and object stay
    // as they were, which at run time means a snapshot of the screen.
    if (SkipWord(sp, "from"))
    {
        // A source is required after "from" unless a rectangle came first with no "of" after it:
        // "from rect r" takes an area of the screen, "from rect r of stack s" an area of a stack.
        bool t_source = true;
        if (SkipWord(sp, "rect") || SkipWord(sp, "rectangle"))
        {
            if (sp.parseexp(false, true, r_rect) != kParseStatusNormal)
                return Fail(sp, p_form_error);
            t_source = SkipOf(sp);
        }
        if (t_source)
        {
            if (SkipStackWord(sp))
            {
                if (sp.parseexp(false, true, r_stack) != kParseStatusNormal)
                    return Fail(sp, kTsParseErrorImportSnapshot);
                // The "of" before the display is optional, so its result is ignored.
                SkipOf(sp);
                // The operand is parsed only once "display" has been read, so leaving the display
                // out is no error.
                if (SkipRow(sp, export_table, kTsExportWordDisplay) &&
                    sp.parseexp(false, true, r_display) != kParseStatusNormal)
                    return Fail(sp, p_form_error);
            }
            else
            {
                // Anything that does not begin with the stack word has to parse as an object, and
                // only that branch accepts an effects clause. Object and stack are therefore never
                // both set.
                if ((r_object = ParseObject(sp)) == nullptr)
                    return Fail(sp, kTsParseErrorImportSnapshot);
                if (ParseEffects(sp, kTsParseErrorImportSnapshot, x_with_effects) != kParseStatusNormal)
                    return kParseStatusError;
            }
        }
    }
    if (SkipWord(sp, "at"))
    {
        if (!SkipWord(sp, "size") || sp.parseexp(false, true, r_size) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorImportSnapshot);
    }
    return kParseStatusNormal;
}
} // namespace

TsImport::~TsImport()
{
    // Two members serve two forms: for a snapshot they hold the rectangle and the stack, for other
    // kinds the file and the mask. Each still holds one expression, so one delete is enough.
    delete m_rect_or_file;
    delete m_stack_or_mask;
    delete m_display;
    delete m_object;
    delete m_size;
}

Parse_status TsImport::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    Char_class t_type;
    // Reads a token and puts it back, only to give a missing kind a different error from an
    // unknown one.
    if (sp.next(t_type) != kParseStatusNormal)
        return Fail(sp, kTsParseErrorImportNoToken);
    sp.backup();
    if (!ReadExportWord(sp, m_kind))
        return Fail(sp, kTsParseErrorImportKind);

    // The snapshot form has its own grammar and ends the parse here; the file form below never
    // sees it.
    if (m_kind == kTsExportWordSnapshot)
        return ParseSnapshotSource(sp, kTsParseErrorImportSnapshot, m_rect_or_file, m_stack_or_mask, m_display,
                                   m_object, m_with_effects, m_size);

    if (!SkipWord(sp, "from"))
        return Fail(sp, kTsParseErrorImportFrom);
    const LT *t_row = nullptr;
    // A word from the open table must stand before the file name, but which one it was is not
    // kept.
    if (sp.next(t_type) != kParseStatusNormal || sp.lookup(open_table, t_row) != kParseStatusNormal || t_row == nullptr)
        return Fail(sp, kTsParseErrorImportFileWord);
    if (sp.parseexp(false, true, m_rect_or_file) != kParseStatusNormal)
        return Fail(sp, kTsParseErrorImportSnapshot);
    // The mask word may be any word of the export table. Its code is read only to move past it.
    if (SkipWord(sp, "with"))
    {
        uint16_t t_mask_kind = 0;
        if (!ReadExportWord(sp, t_mask_kind))
            return Fail(sp, kTsParseErrorImportMaskWord);
        if (sp.parseexp(false, true, m_stack_or_mask) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorImportMaskFile);
    }
    // The target object is optional and may be introduced by "in" or by a preposition.
    if (sp.skip_token(factor_table, kTokenTypeIn) == kParseStatusNormal ||
        sp.skip_token(factor_table, kTokenTypePreposition) == kParseStatusNormal)
    {
        if ((m_object = ParseObject(sp)) == nullptr)
            return Fail(sp, kTsParseErrorTargetObject);
    }
    return kParseStatusNormal;
}

// A snapshot is handled completely in the first branch. The other kinds take a file, and the kind
// then chooses the operation.
void TsImport::exec_ctxt(TsExecContext &ctxt)
{
    ctxt.SetLineAndColumn(m_line, m_column);
    if (m_kind == kTsExportWordSnapshot)
    {
        TsRectangle t_rect_value;
        // The pointer starts at local storage and the default passed is nullptr, so that a missing
        // rectangle can be told from a real one. The size is handled the same way.
        TsRectangle *t_rect = &t_rect_value;
        TsPoint t_size_value;
        TsPoint *t_size = &t_size_value;
        if (!ctxt.EvalOptionalExprAsRectangle(m_rect_or_file, nullptr, kTsExecErrorImportOperand, t_rect) ||
            !ctxt.EvalOptionalExprAsPoint(m_size, nullptr, kTsExecErrorImportSize, t_size))
            return;
        // The source is looked for in the order object, stack, screen. The parser sets at most one
        // of the first two, and the screen is what remains when neither was given.
        if (m_object != nullptr)
        {
            TsObject *t_object = nullptr;
            uint32_t t_part = 0;
            if (!m_object->getobj(ctxt, t_object, t_part, true) || t_object == nullptr)
            {
                ctxt.LegacyThrow(kTsExecErrorImportOperand);
                return;
            }
            TsInterfaceExecImportSnapshotOfObject(ctxt, t_object, t_rect, m_with_effects, t_size);
            return;
        }
        if (m_stack_or_mask != nullptr)
        {
            TsAutoStringRef t_stack, t_display;
            if (!ctxt.EvalExprAsStringRef(m_stack_or_mask, kTsExecErrorImportOperand, t_stack.Out()) ||
                !ctxt.EvalOptionalExprAsNullableStringRef(m_display, kTsExecErrorImportOperand, t_display.Out()))
                return;
            TsInterfaceExecImportSnapshotOfStack(ctxt, t_stack, t_display, t_rect, t_size);
            return;
        }
        TsInterfaceExecImportSnapshotOfScreen(ctxt, t_rect, t_size);
        return;
    }

    TsAutoStringRef t_file;
    if (!ctxt.EvalOptionalExprAsNullableStringRef(m_rect_or_file, kTsExecErrorImportOperand, t_file.Out()))
        return;
    // The four kinds named here use the file alone. A mask or target object parsed with them is
    // not evaluated.
    switch (m_kind)
    {
    case kTsExportWordAudioClip:
        TsInterfaceExecImportAudioClip(ctxt, t_file);
        return;
    case kTsExportWordEps:
        TsLegacyExecImportEps(ctxt, t_file);
        return;
    case kTsExportWordStack:
        TsLegacyExecImportHypercardStack(ctxt, t_file);
        return;
    case kTsExportWordVideoClip:
        TsInterfaceExecImportVideoClip(ctxt, t_file);
        return;
    default:
        break;
    }
    // Every other word imports an image, into a group or card when named.
    TsObject *t_target = nullptr;
    // Without a target clause t_target stays null and is passed on like that. A named target has
    // to resolve to a group or a card, and this is checked before the mask is evaluated.
    if (m_object != nullptr)
    {
        uint32_t t_part = 0;
        if (!m_object->getobj(ctxt, t_target, t_part, true) || t_target == nullptr ||
            (t_target->gettype() != kTsObjectTypeGroup && t_target->gettype() != kTsObjectTypeCard))
        {
            ctxt.LegacyThrow(kTsExecErrorTargetObject);
            return;
        }
    }
    TsAutoStringRef t_mask;
    if (!ctxt.EvalOptionalExprAsNullableStringRef(m_stack_or_mask, kTsExecErrorImportOperand, t_mask.Out()))
        return;
    TsInterfaceExecImportImage(ctxt, t_file, t_mask, t_target);
}

TsExport::~TsExport()
{
    // Which operands are set depends on the form of the command; file and destination are
    // alternatives. The rest are null and cost nothing to delete.
    delete m_rect;
    delete m_stack;
    delete m_display;
    delete m_file;
    delete m_mask_file;
    delete m_palette;
    delete m_color_count;
    delete m_object;
    delete m_destination;
    delete m_size;
    delete m_metadata;
}

Parse_status TsExport::parsesnapshot(TsScriptPoint &sp)
{
    return ParseSnapshotSource(sp, kTsParseErrorExportForm, m_rect, m_stack, m_display, m_object, m_with_effects,
                               m_size);
}

Parse_status TsExport::parseformat(TsScriptPoint &sp)
{
    // Overwrites the format that parse took from the kind word, so "as" has the last say.
    if (!ReadExportWord(sp, m_format))
        return Fail(sp, kTsParseErrorExportForm);
    if (m_format == kTsExportWordRaw)
    {
        uint16_t t_order = 0;
        // The next export word is used only if it is a byte order from ARGB to BGRA. Another word
        // is given back for the clauses that follow.
        TsScriptPoint t_before(sp);
        if (ReadExportWord(sp, t_order))
        {
            if (t_order >= kTsExportWordArgb && t_order <= kTsExportWordBgra)
                m_format = t_order;
            else
                sp = t_before;
        }
    }
    // Only GIF, PNG and the raw formats take a palette clause. After another format the "with" is
    // left unread.
    if ((m_format == kTsExportWordGif || m_format == kTsExportWordPng || IsRawFormat(m_format)) && SkipWord(sp, "with"))
    {
        if (SkipWord(sp, "palette"))
        {
            if (sp.parseexp(false, true, m_palette) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorExportPalette);
            // The palette kinds are matched by the switch in exec_ctxt: 0 is no palette, 1 the
            // standard one, 2 an optimized one, 3 a list of colours from the script.
            m_palette_kind = 3;
            // Only raw without a byte order changes to the custom layout. "raw with palette p"
            // becomes 26, while raw with a named byte order keeps that order's code.
            if (m_format == kTsExportWordRaw)
                m_format = kKindRawCustom;
        }
        else if (SkipWord(sp, "standard"))
        {
            if (!SkipWord(sp, "palette"))
                return Fail(sp, kTsParseErrorExportPalette);
            m_palette_kind = 1;
        }
        else if (SkipWord(sp, "optimized"))
        {
            if (!SkipWord(sp, "palette"))
                return Fail(sp, kTsParseErrorExportPalette);
            m_palette_kind = 2;
        }
        else
        {
            // The count is read as a single operand, so the parser stops before "color". "with 16
            // color palette" and "with 16 color optimized palette" mean the same: kind 2 with a
            // count of 16.
            if (sp.parseexp(true, false, m_color_count) != kParseStatusNormal || !SkipWord(sp, "color"))
                return Fail(sp, kTsParseErrorExportPalette);
            SkipWord(sp, "optimized");
            if (!SkipWord(sp, "palette"))
                return Fail(sp, kTsParseErrorExportPalette);
            m_palette_kind = 2;
        }
    }
    // A bare raw with no custom palette is ARGB.
    if (m_format == kTsExportWordRaw)
        m_format = kTsExportWordArgb;
    return kParseStatusNormal;
}

// The clauses come in a fixed order: a kind word or an object, the snapshot's source, metadata,
// "to" with a file or container, a mask, and "as" with a format. Only "to" and its target are
// required after the start.
Parse_status TsExport::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal)
        return Fail(sp, kTsParseErrorExportNoToken);
    sp.backup();
    // A kind word is also the default format when no "as" clause follows. If the first token is no
    // export word, it starts the object to export.
    if (ReadExportWord(sp, m_kind))
        m_format = m_kind;
    else if ((m_object = ParseObject(sp)) == nullptr)
        return Fail(sp, kTsParseErrorExportForm);

    if (m_kind == kTsExportWordSnapshot && parsesnapshot(sp) != kParseStatusNormal)
        return kParseStatusError;

    // Saved so that "with" or "and" can be given back when "metadata" does not follow.
    TsScriptPoint t_before(sp);
    if (SkipWord(sp, "with") || SkipWord(sp, "and"))
    {
        if (SkipWord(sp, "metadata"))
        {
            if (sp.parseexp(false, true, m_metadata) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorImportSnapshot);
        }
        else
            sp = t_before;
    }

    if (sp.skip_token(factor_table, kTokenTypeTo) != kParseStatusNormal)
        return Fail(sp, kTsParseErrorExportTo);
    const LT *t_row = nullptr;
    // A word from the open table means a file name follows. Otherwise the token just read is the
    // beginning of the container, so the point is restored before the chunk is parsed.
    TsScriptPoint t_target(sp);
    if (sp.next(t_type) == kParseStatusNormal && sp.lookup(open_table, t_row) == kParseStatusNormal &&
        t_row != nullptr)
    {
        if (sp.parseexp(false, true, m_file) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorExportFile);
    }
    else
    {
        sp = t_target;
        m_destination = new TsChunk(true);
        if (m_destination == nullptr || m_destination->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorExportDestination);
    }

    if (SkipWord(sp, "with"))
    {
        // As in the import command, any export word is accepted before the mask file and its code
        // is not used.
        uint16_t t_mask_kind = 0;
        if (!ReadExportWord(sp, t_mask_kind))
            return Fail(sp, kTsParseErrorExportMaskWord);
        if (sp.parseexp(false, true, m_mask_file) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorExportMaskFile);
    }
    if (SkipWord(sp, "as"))
        return parseformat(sp);
    return kParseStatusNormal;
}

// Operands and the object come first, then the palette settings, then the export itself. Once the
// settings exist, the later steps fall through to their release instead of returning early.
void TsExport::exec_ctxt(TsExecContext &ctxt)
{
    ctxt.SetLineAndColumn(m_line, m_column);
    TsAutoStringRef t_file, t_mask;
    TsAutoValueRef<__TsArray> t_metadata;
    if (!ctxt.EvalOptionalExprAsNullableStringRef(m_file, kTsExecErrorExportFile, t_file.Out()) ||
        !ctxt.EvalOptionalExprAsNullableStringRef(m_mask_file, kTsExecErrorExportFile, t_mask.Out()) ||
        !ctxt.EvalOptionalExprAsArrayRef(m_metadata, kTsEmptyArray, kTsExecErrorExportOperand, t_metadata.Out()))
        return;
    // Stays null when no object was named and is passed to the export operation in that form.
    TsObject *t_object = nullptr;
    if (m_object != nullptr)
    {
        uint32_t t_part = 0;
        if (!m_object->getobj(ctxt, t_object, t_part, true) || t_object == nullptr)
        {
            ctxt.LegacyThrow(kTsExecErrorExportOperand);
            return;
        }
    }

    TsInterfaceImagePaletteSettings t_palette;
    switch (m_palette_kind)
    {
    case 1:
        TsInterfaceMakeWebSafeImagePaletteSettings(ctxt, t_palette);
        break;
    case 2:
    {
        // Zero means no count was given, and the settings are then made with a null count. A
        // script that writes 0 gets the same treatment as one that leaves the number out.
        uint32_t t_count = 0;
        if (!ctxt.EvalOptionalExprAsUInt(m_color_count, 0, kTsExecErrorExportColorCount, t_count))
            return;
        TsInterfaceMakeOptimalImagePaletteSettings(ctxt, t_count != 0 ? &t_count : nullptr, t_palette);
        break;
    }
    case 3:
    {
        TsAutoStringRef t_text;
        if (!ctxt.EvalExprAsStringRef(m_palette, kTsExecErrorExportPaletteColors, t_text.Out()))
            return;
        TsColor *t_colors = nullptr;
        uindex_t t_count = 0;
        // An empty text is refused before it is parsed, so a custom palette always comes from a
        // list with some text in it.
        if (TsStringIsEmpty(t_text) || !TsImageParseColourList(t_text, t_colors, t_count))
        {
            ctxt.LegacyThrow(kTsExecErrorExportPaletteColors);
            return;
        }
        TsInterfaceMakeCustomImagePaletteSettings(ctxt, t_colors, t_count, t_palette);
        // The parsed colour array belongs to this block and is released once the settings have
        // been made from it.
        TsMemoryDeleteArray(t_colors);
        break;
    }
    default:
        break;
    }

    TsAutoValueRef<__TsData> t_data;
    // Making the palette settings may have raised an error. The export is then skipped, but
    // control still reaches the release below.
    if (!ctxt.HasError())
    {
        TsInterfaceExportRequest t_request;
        t_request.format = m_format;
        // The export sees a palette only when the command had a palette clause; the default-built
        // settings are not passed on.
        t_request.palette = m_palette_kind != 0 ? &t_palette : nullptr;
        t_request.metadata = t_metadata;
        t_request.file = t_file;
        t_request.mask_file = t_mask;
        if (m_kind == kTsExportWordSnapshot)
        {
            TsRectangle t_rect_value;
            TsRectangle *t_rect = &t_rect_value;
            TsPoint t_size_value;
            TsPoint *t_size = &t_size_value;
            TsAutoStringRef t_stack, t_display;
            // A failed evaluation stops the chain and skips the export without a return, so that
            // the palette settings are still released.
            if (ctxt.EvalOptionalExprAsRectangle(m_rect, nullptr, kTsExecErrorImportOperand, t_rect) &&
                ctxt.EvalOptionalExprAsPoint(m_size, nullptr, kTsExecErrorExportOperand, t_size) &&
                ctxt.EvalOptionalExprAsNullableStringRef(m_stack, kTsExecErrorExportOperand, t_stack.Out()) &&
                ctxt.EvalOptionalExprAsNullableStringRef(m_display, kTsExecErrorExportOperand, t_display.Out()))
                TsInterfaceExecExportSnapshot(ctxt, t_stack, t_display, t_object, t_rect, m_with_effects, t_size,
                                              t_request, t_data.Out());
        }
        else
            TsInterfaceExecExportImage(ctxt, t_object, t_request, t_data.Out());
    }
    // Placed after the request has been used, because the request holds a pointer to these
    // settings.
    TsInterfaceImagePaletteSettingsFree(t_palette);
    // Without a destination the export went to a file and nothing is left to store. An error or
    // missing data also ends here, which leaves the container unchanged.
    if (ctxt.HasError() || t_data.Get() == nullptr || m_destination == nullptr)
        return;
    if (!m_destination->set(ctxt, t_data, kPrepositionTypeInto))
        ctxt.LegacyThrow(kTsExecErrorExportStore);
}

// [SECTION] Factory

namespace
{
} // namespace

// Gives a new statement for the caller to own, or null for a code that belongs to another group of
// commands.
TsStatement *TsCommandsCreateData(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementDecrypt:
        return new TsCipherDecrypt;
    case kTsStatementEncrypt:
        return new TsCipherEncrypt;
    case kTsStatementFilter:
        return new TsFilter;
    case kTsStatementImport:
        return new TsImport;
    case kTsStatementExport:
        return new TsExport;
    default:
        return nullptr;
    }
}

