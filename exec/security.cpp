// The Security module: the exec-layer face of the engine's cryptography.
// The crypto layer (network/crypt.h) does the work over the security
// library; here its output goes into "it", its error texts into the result
// and its error numbers become execution errors.

#include "exec/exec_security.h"

#include "exec/exec_settings.h"
#include "network/crypt.h"
#include "script/error_codes.h"
#include "startup/engine_globals.h"

// Success can still come with an error text: the names are returned and the text goes into the
// result. On failure ES_ERROR is raised and the text is dropped.
void TsSecurityEvalCipherNames(TsExecContext &ctxt, TsStringRef &r_names)
{
    TsAutoStringRef t_error;
    if (!SSL_ciphernames(r_names, t_error.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (t_error.Get() != nullptr)
        ctxt.SetTheResultToValue(t_error);
}

void TsSecurityEvalRandomBytes(TsExecContext &ctxt, uint32_t p_count, TsDataRef &r_bytes)
{
    // The library must be ready before bytes are drawn. If it is not, this throws and leaves
    // r_bytes unassigned.
    if (!InitSSLCrypt())
    {
        ctxt.LegacyThrow(kTsExecErrorSecurityLibrary);
        return;
    }
    if (TsS_random_bytes(p_count, r_bytes))
    {
        ctxt.SetTheResultToEmpty();
        return;
    }
    // Failing to draw the bytes raises no execution error: the script goes on with empty data and
    // can tell only from the result, which success empties.
    r_bytes = TsValueRetain(kTsEmptyData);
    ctxt.SetTheResultToStaticCString("error: could not get random bytes");
}

// Hands an operation's outcome to the script: the output into "it", an
// error text into the result, else the error number raised.
static void TsSecurityFinishOperation(TsExecContext &ctxt, bool p_done, TsStringRef p_output, TsStringRef p_error,
                                      uint16_t p_error_number)
{
    // The first case that matches wins. With a text and number 5 the script sees the text and
    // nothing is thrown; with number 5 alone that error is thrown; with neither, ES_ERROR keeps
    // the failure from passing unnoticed. "It" changes only on success.
    if (p_done)
        ctxt.SetItToValue(p_output);
    else if (p_error != nullptr)
        ctxt.SetTheResultToValue(p_error);
    else if (p_error_number != 0)
        ctxt.LegacyThrow(Exec_errors(p_error_number));
    else
        ctxt.SetExecStat(ES_ERROR);
}

void TsSecurityExecRsaOperation(TsExecContext &ctxt, bool p_decrypt, TsStringRef p_data, bool p_is_public, TsStringRef p_key,
                                TsStringRef p_passphrase)
{
    // Emptied first because TsSecurityFinishOperation touches the result only for an error text;
    // otherwise a success would leave an earlier text standing.
    ctxt.SetTheResultToEmpty();
    TsAutoStringRef t_output, t_error;
    uint16_t t_number = 0;
    // This call's first flag means encrypt, so p_decrypt is inverted; SSL_encode below takes it
    // unchanged.
    bool t_done = TsCrypt_rsa_op(!p_decrypt, p_is_public, p_data, p_key, p_passphrase, t_output.Out(), t_error.Out(), t_number);
    TsSecurityFinishOperation(ctxt, t_done, t_output, t_error, t_number);
}

void TsSecurityExecRsaEncrypt(TsExecContext &ctxt, TsStringRef p_data, bool p_is_public, TsStringRef p_key,
                              TsStringRef p_passphrase)
{
    TsSecurityExecRsaOperation(ctxt, false, p_data, p_is_public, p_key, p_passphrase);
}

void TsSecurityExecRsaDecrypt(TsExecContext &ctxt, TsStringRef p_data, bool p_is_public, TsStringRef p_key,
                              TsStringRef p_passphrase)
{
    TsSecurityExecRsaOperation(ctxt, true, p_data, p_is_public, p_key, p_passphrase);
}

// With p_is_password set, p_key carries the password and the salt is passed on; with a plain key
// the salt is replaced by null. The bit count is clamped because a bare cast would wrap: 65792
// (65536 + 256) would turn into 256, a plausible key length, while the clamp gives 65535.
void TsSecurityExecBlockOperation(TsExecContext &ctxt, bool p_decrypt, TsStringRef p_data, TsStringRef p_cipher,
                                  TsStringRef p_key, bool p_is_password, TsStringRef p_salt, TsStringRef p_iv,
                                  uint32_t p_bits)
{
    ctxt.SetTheResultToEmpty();
    // Any count past 16 bits is far above the 2048 the layer allows.
    uint16_t t_bits = p_bits > UINT16_MAX ? uint16_t(UINT16_MAX) : uint16_t(p_bits);
    TsAutoStringRef t_output, t_error;
    uint16_t t_number = 0;
    bool t_done = SSL_encode(p_decrypt, p_cipher, p_data, p_key, p_is_password, p_is_password ? p_salt : nullptr, p_iv, t_bits,
                             t_output.Out(), t_error.Out(), t_number);
    TsSecurityFinishOperation(ctxt, t_done, t_output, t_error, t_number);
}

void TsSecurityExecBlockEncryptWithKey(TsExecContext &ctxt, TsStringRef p_data, TsStringRef p_cipher, TsStringRef p_key,
                                       TsStringRef p_iv, uint32_t p_bits)
{
    TsSecurityExecBlockOperation(ctxt, false, p_data, p_cipher, p_key, false, nullptr, p_iv, p_bits);
}

void TsSecurityExecBlockDecryptWithKey(TsExecContext &ctxt, TsStringRef p_data, TsStringRef p_cipher, TsStringRef p_key,
                                       TsStringRef p_iv, uint32_t p_bits)
{
    TsSecurityExecBlockOperation(ctxt, true, p_data, p_cipher, p_key, false, nullptr, p_iv, p_bits);
}

void TsSecurityExecBlockEncryptWithPassword(TsExecContext &ctxt, TsStringRef p_data, TsStringRef p_cipher,
                                            TsStringRef p_password, TsStringRef p_salt, TsStringRef p_iv, uint32_t p_bits)
{
    TsSecurityExecBlockOperation(ctxt, false, p_data, p_cipher, p_password, true, p_salt, p_iv, p_bits);
}

void TsSecurityExecBlockDecryptWithPassword(TsExecContext &ctxt, TsStringRef p_data, TsStringRef p_cipher,
                                            TsStringRef p_password, TsStringRef p_salt, TsStringRef p_iv, uint32_t p_bits)
{
    TsSecurityExecBlockOperation(ctxt, true, p_data, p_cipher, p_password, true, p_salt, p_iv, p_bits);
}

void TsSecurityGetSslCertificates(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingCString(ctxt, Tssslcertificates, r_value);
}

// Replaces the global text that SocketSslStart in exec/sockets.cpp passes on when it creates an
// SSL session.
void TsSecuritySetSslCertificates(TsExecContext &ctxt, TsStringRef p_value)
{
    char *t_text = nullptr;
    // Converted before the old text is freed, so a failed conversion leaves the setting as it was.
    // Null is stored as an empty string.
    if (!TsStringConvertToCString(p_value != nullptr ? p_value : kTsEmptyString, t_text))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsMemoryDeallocate(Tssslcertificates);
    // The global now owns this block and the next call frees it, so it must hold only memory that
    // TsMemoryDeallocate can release.
    Tssslcertificates = t_text;
}
