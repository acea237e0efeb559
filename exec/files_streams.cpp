// The Files module's streams: the open-file table, opening and closing
// files, serial ports and processes, writing text and numbers to them and to
// the standard streams, positioning files and signalling processes. Soft
// failures leave fixed texts in the result; the bytes move through the
// system layer's file handles.

#include "exec/exec_files.h"

#include "objects/registries.h"
#include "script/error_codes.h"
#include "script/globals.h"
#include "startup/engine_globals.h"
#include "system/system.h"

#include <cmath>
#include <csignal>
#include <cstring>
#include <string>

// [SECTION] The tables

static bool TsFilesNamesMatch(TsNameRef p_left, TsNameRef p_right)
{
    return p_left == p_right ||
           TsStringIsEqualTo(TsNameGetString(p_left), TsNameGetString(p_right), kTsUnicodeCompareOptionCaseless);
}

int TsFilesFindFile(TsNameRef p_name)
{
    for (uint16_t i = Tsnfiles; i > 0; i--)
        if (TsFilesNamesMatch(Tsfiles[i - 1].name, p_name))
            return i - 1;
    return -1;
}

int TsFilesFindProcess(TsNameRef p_name)
{
    IO_cleanprocesses();
    for (uint16_t i = Tsnprocesses; i > 0; i--)
        if (TsFilesNamesMatch(Tsprocesses[i - 1].name, p_name))
            return i - 1;
    return -1;
}

void TsFilesCloseFileAt(uint16_t p_index)
{
    if (p_index >= Tsnfiles)
        return;
    _Streamnode &t_entry = Tsfiles[p_index];
    // In update mode both are one handle.
    if (t_entry.ihandle != nullptr)
        TsS_close(t_entry.ihandle);
    else if (t_entry.ohandle != nullptr)
        TsS_close(t_entry.ohandle);
    TsValueRelease(t_entry.name);
    memmove(&Tsfiles[p_index], &Tsfiles[p_index + 1], sizeof(_Streamnode) * (Tsnfiles - p_index - 1));
    Tsnfiles--;
}

void TsFilesCloseAllFiles()
{
    while (Tsnfiles > 0)
        TsFilesCloseFileAt(uint16_t(Tsnfiles - 1));
    TsMemoryDeallocate(Tsfiles);
    Tsfiles = nullptr;
}

static bool TsFilesAppendFile(TsNameRef p_name, uint32_t p_mode, uint32_t p_encoding, TsSystemFileHandle *p_input, TsSystemFileHandle *p_output)
{
    void *t_block = nullptr;
    if (Tsnfiles == UINT16_MAX || !TsMemoryReallocate(Tsfiles, sizeof(_Streamnode) * (size_t(Tsnfiles) + 1), t_block))
        return false;
    Tsfiles = static_cast<_Streamnode *>(t_block);
    _Streamnode &t_entry = Tsfiles[Tsnfiles++];
    memset(&t_entry, 0, sizeof(t_entry));
    t_entry.name = TsValueRetain(p_name);
    t_entry.mode = p_mode;
    t_entry.encoding = p_encoding;
    t_entry.ihandle = p_input;
    t_entry.ohandle = p_output;
    return true;
}

// [SECTION] Opening and closing

static void TsFilesExecPerformOpen(TsExecContext &ctxt, TsNameRef p_name, int p_mode, int p_encoding, bool p_driver)
{
    if (!ctxt.EnsureDiskAccessIsAllowed())
        return;
    int t_open = TsFilesFindFile(p_name);
    if (t_open >= 0)
        TsFilesCloseFileAt(uint16_t(t_open));

    TsStringRef t_path = TsNameGetString(p_name);
    uint32_t t_encoding = uint32_t(p_encoding);
    if (t_encoding == kTsFileEncodingTypeBinary && p_driver)
        t_encoding = kTsFileEncodingTypeNative;
    else if (t_encoding == kTsFileEncodingTypeBinary)
    {
        // The mark is only looked at: it is read later as the first character.
        t_encoding = kTsFileEncodingTypeNative;
        TsSystemFileHandle *t_probe = TsS_open(t_path, kTsOpenModeRead, false, false, 0);
        if (t_probe != nullptr)
        {
            t_encoding = TsS_resolve_BOM(t_probe);
            TsS_close(t_probe);
        }
    }

    TsSystemFileHandle *t_input = nullptr, *t_output = nullptr;
    switch (p_mode)
    {
    case kTsFilesModeAppend:
        t_output = TsS_open(t_path, kTsOpenModeAppend, false, p_driver, 0);
        break;
    case kTsFilesModeRead:
        t_input = TsS_open(t_path, kTsOpenModeRead, Tsmmap, p_driver, 0);
        break;
    case kTsFilesModeWrite:
        t_output = TsS_open(t_path, kTsOpenModeWrite, false, p_driver, 0);
        break;
    case kTsFilesModeUpdate:
        t_input = t_output = TsS_open(t_path, kTsOpenModeUpdate, false, p_driver, 0);
        break;
    default:
        break;
    }
    // Scripts read files a line or a character at a time: a file read from
    // is read ahead. A serial port cannot give back what it sent, so it is
    // read as it comes.
    if (t_input != nullptr && !p_driver)
    {
        t_input = TsS_readahead(t_input);
        if (t_output != nullptr)
            t_output = t_input;
    }
    if (t_input == nullptr && t_output == nullptr)
    {
        ctxt.SetTheResultToStaticCString("can't open that file");
        return;
    }
    if (!TsFilesAppendFile(p_name, uint32_t(p_mode), t_encoding, t_input, t_output))
    {
        TsS_close(t_input != nullptr ? t_input : t_output);
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsFilesExecOpenFile(TsExecContext &ctxt, TsNameRef p_name, int p_mode, int p_encoding)
{
    TsFilesExecPerformOpen(ctxt, p_name, p_mode, p_encoding, false);
}

void TsFilesExecOpenDriver(TsExecContext &ctxt, TsNameRef p_name, int p_mode, int p_encoding)
{
    TsFilesExecPerformOpen(ctxt, p_name, p_mode, p_encoding, true);
}

// Leaves the system layer's text for a process start in the result.
static void TsFilesTakeSystemResult(TsExecContext &ctxt)
{
    const char *t_text = TsS_takeresulttext();
    if (t_text == nullptr)
        return;
    if (t_text[0] == '\0')
        ctxt.SetTheResultToEmpty();
    else
        ctxt.SetTheResultToStaticCString(t_text);
}

static void TsFilesExecPerformOpenProcess(TsExecContext &ctxt, TsNameRef p_name, int p_mode, int p_encoding, bool p_elevated)
{
    if (!ctxt.EnsureProcessIsAllowed())
        return;
    if (TsFilesFindProcess(p_name) >= 0)
    {
        ctxt.SetTheResultToStaticCString("process is already open");
        return;
    }
    uint16_t t_count = Tsnprocesses;
    TsS_startprocess(p_name, nullptr, uint32_t(p_mode), p_elevated);
    TsFilesTakeSystemResult(ctxt);
    if (Tsnprocesses > t_count)
        Tsprocesses[Tsnprocesses - 1].encoding = p_encoding == 0 ? kTsFileEncodingTypeNative : uint32_t(p_encoding);
}

void TsFilesExecOpenProcess(TsExecContext &ctxt, TsNameRef p_name, int p_mode, int p_encoding)
{
    TsFilesExecPerformOpenProcess(ctxt, p_name, p_mode, p_encoding, false);
}

void TsFilesExecOpenElevatedProcess(TsExecContext &ctxt, TsNameRef p_name, int p_mode, int p_encoding)
{
    TsFilesExecPerformOpenProcess(ctxt, p_name, p_mode, p_encoding, true);
}

void TsFilesExecCloseFile(TsExecContext &ctxt, TsNameRef p_name)
{
    int t_index = TsFilesFindFile(p_name);
    if (t_index < 0)
    {
        ctxt.SetTheResultToStaticCString("file is not open");
        return;
    }
    TsFilesCloseFileAt(uint16_t(t_index));
    ctxt.SetTheResultToEmpty();
}

void TsFilesExecCloseDriver(TsExecContext &ctxt, TsNameRef p_name)
{
    TsFilesExecCloseFile(ctxt, p_name);
}

void TsFilesExecCloseProcess(TsExecContext &ctxt, TsNameRef p_name)
{
    int t_index = TsFilesFindProcess(p_name);
    if (t_index < 0)
    {
        ctxt.SetTheResultToStaticCString("process is not open");
        return;
    }
    TsS_closeprocess(uint16_t(t_index));
}

// [SECTION] Writing

static bool TsFilesWriteBigEndian(TsSystemFileHandle *p_handle, uint64_t p_value, int p_bytes)
{
    uint8_t t_bytes[8];
    for (int i = 0; i < p_bytes; i++)
        t_bytes[i] = uint8_t(p_value >> (8 * (p_bytes - 1 - i)));
    return p_handle->Write(t_bytes, uint32_t(p_bytes));
}

static bool TsFilesUnitIsText(int p_unit)
{
    return p_unit == kTsFilesUnitCharacter || p_unit == kTsFilesUnitItem || p_unit == kTsFilesUnitLine || p_unit == kTsFilesUnitWord;
}

static bool TsFilesStringEncodingOf(uint32_t p_encoding, TsStringEncoding &r_encoding)
{
    switch (p_encoding)
    {
    case kTsFileEncodingTypeNative:
    case 9: r_encoding = kTsStringEncodingNative; return true;
    case kTsFileEncodingTypeUTF8: r_encoding = kTsStringEncodingUTF8; return true;
    case kTsFileEncodingTypeUTF16: r_encoding = kTsStringEncodingUTF16; return true;
    case kTsFileEncodingTypeUTF16LE: r_encoding = kTsStringEncodingUTF16LE; return true;
    case kTsFileEncodingTypeUTF16BE: r_encoding = kTsStringEncodingUTF16BE; return true;
    case kTsFileEncodingTypeUTF32: r_encoding = kTsStringEncodingUTF32; return true;
    case kTsFileEncodingTypeUTF32LE: r_encoding = kTsStringEncodingUTF32LE; return true;
    case kTsFileEncodingTypeUTF32BE: r_encoding = kTsStringEncodingUTF32BE; return true;
    default: return false;
    }
}

IO_stat TsFilesExecWriteToStream(TsExecContext &ctxt, TsSystemFileHandle *p_handle, TsStringRef p_text, int p_unit, uint32_t p_encoding)
{
    if (TsFilesUnitIsText(p_unit))
    {
        TsStringEncoding t_encoding;
        if (!TsFilesStringEncodingOf(p_encoding, t_encoding))
            return IO_ERROR;
        TsAutoValueRef<__TsData> t_bytes;
        if (!TsStringEncode(p_text, t_encoding, false, t_bytes.Out()))
            return IO_ERROR;
        return p_handle->Write(TsDataGetBytePtr(t_bytes), TsDataGetLength(t_bytes)) ? IO_NORMAL : IO_ERROR;
    }

    uindex_t t_length = TsStringGetLength(p_text);
    uindex_t t_start = 0;
    while (t_start <= t_length)
    {
        uindex_t t_comma = t_length;
        if (!TsStringFirstIndexOfChar(p_text, ',', t_start, kTsUnicodeCompareOptionExact, t_comma))
            t_comma = t_length;
        TsAutoStringRef t_piece;
        double t_value = 0;
        if (!TsStringCopySubstring(p_text, TsRangeMake(t_start, t_comma - t_start), t_piece.Out()) ||
            !ctxt.ConvertToReal(t_piece, t_value))
        {
            ctxt.LegacyThrow(kTsExecErrorWriteNotNumber, t_piece.Get());
            return IO_ERROR;
        }
        t_start = t_comma + 1;
        // Out-of-range values wrap as the C conversions did, without
        // undefined behaviour.
        int64_t t_integer = std::isfinite(t_value) && std::fabs(t_value) < 9.2e18 ? int64_t(t_value) : 0;
        bool t_done = false;
        switch (p_unit)
        {
        case kTsFilesUnitInt1:
        case kTsFilesUnitUInt1: t_done = TsFilesWriteBigEndian(p_handle, uint64_t(t_integer), 1); break;
        case kTsFilesUnitInt2:
        case kTsFilesUnitUInt2: t_done = TsFilesWriteBigEndian(p_handle, uint64_t(t_integer), 2); break;
        case kTsFilesUnitInt4:
        case kTsFilesUnitUInt4: t_done = TsFilesWriteBigEndian(p_handle, uint64_t(t_integer), 4); break;
        case kTsFilesUnitInt8:
            t_done = TsFilesWriteBigEndian(p_handle, t_integer < 0 ? 0xFFFFFFFFu : 0, 4) &&
                     TsFilesWriteBigEndian(p_handle, uint64_t(t_integer), 4);
            break;
        case kTsFilesUnitUInt8:
            t_done = TsFilesWriteBigEndian(p_handle, 0, 4) && TsFilesWriteBigEndian(p_handle, uint64_t(t_integer), 4);
            break;
        case kTsFilesUnitReal4:
        {
            float t_float = float(t_value);
            t_done = p_handle->Write(&t_float, 4);
            break;
        }
        case kTsFilesUnitReal8: t_done = p_handle->Write(&t_value, 8); break;
        default: return IO_ERROR;
        }
        if (!t_done)
            return IO_ERROR;
        if (t_comma == t_length)
            break;
    }
    return IO_NORMAL;
}

static bool TsFilesModeWrites(uint32_t p_mode)
{
    return p_mode == kTsFilesModeAppend || p_mode == kTsFilesModeWrite || p_mode == kTsFilesModeUpdate;
}

// The open file's output handle ready for writing, or null with the result
// set. [p_where] 0 here, 1 at [p_offset], 2 at the end.
static TsSystemFileHandle *TsFilesPrepareWrite(TsExecContext &ctxt, TsNameRef p_name, int p_where, int64_t p_offset, uint32_t &r_encoding)
{
    int t_index = TsFilesFindFile(p_name);
    if (t_index < 0 || !TsFilesModeWrites(Tsfiles[t_index].mode) || Tsfiles[t_index].ohandle == nullptr)
    {
        ctxt.SetTheResultToStaticCString("file is not open for write");
        return nullptr;
    }
    TsSystemFileHandle *t_handle = Tsfiles[t_index].ohandle;
    IO_stat t_seek = IO_NORMAL;
    if (p_where == 1)
        t_seek = p_offset < 0 ? TsS_seek_end(t_handle, p_offset) : TsS_seek_set(t_handle, p_offset);
    else if (p_where == 2)
        t_seek = TsS_seek_end(t_handle, 0);
    if (t_seek != IO_NORMAL)
    {
        ctxt.SetTheResultToStaticCString("error seeking in file");
        return nullptr;
    }
    r_encoding = Tsfiles[t_index].encoding;
    return t_handle;
}

static void TsFilesWriteToFile(TsExecContext &ctxt, TsNameRef p_name, TsStringRef p_text, int p_unit, int p_where, int64_t p_offset)
{
    uint32_t t_encoding = 0;
    TsSystemFileHandle *t_handle = TsFilesPrepareWrite(ctxt, p_name, p_where, p_offset, t_encoding);
    if (t_handle == nullptr)
        return;
    // Line feed is the native line ending of Linux text files: text goes out
    // as the script holds it.
    IO_stat t_status = TsFilesExecWriteToStream(ctxt, t_handle, p_text, p_unit, t_encoding);
    // A write that the flush cannot take to the file did not happen.
    if (t_status == IO_NORMAL && !t_handle->Flush())
        t_status = IO_ERROR;
    if (ctxt.HasError())
        return;
    if (t_status != IO_NORMAL)
        ctxt.SetTheResultToStaticCString("error writing file");
    else
        ctxt.SetTheResultToEmpty();
}

void TsFilesExecWriteToFileOrDriver(TsExecContext &ctxt, TsNameRef p_name, TsStringRef p_text, int p_unit)
{
    TsFilesWriteToFile(ctxt, p_name, p_text, p_unit, 0, 0);
}

void TsFilesExecWriteToFileOrDriverAt(TsExecContext &ctxt, TsNameRef p_name, TsStringRef p_text, int p_unit, int64_t p_offset)
{
    TsFilesWriteToFile(ctxt, p_name, p_text, p_unit, 1, p_offset);
}

void TsFilesExecWriteToFileOrDriverAtEnd(TsExecContext &ctxt, TsNameRef p_name, TsStringRef p_text, int p_unit)
{
    TsFilesWriteToFile(ctxt, p_name, p_text, p_unit, 2, 0);
}

static void TsFilesWriteToStandard(TsExecContext &ctxt, TsSystemFileHandle *p_handle, TsStringRef p_text, int p_unit)
{
    // Text takes the standard streams' encoding: UTF-8 under a UTF-8 locale.
    IO_stat t_status = p_handle == nullptr ? IO_ERROR
                                           : TsFilesExecWriteToStream(ctxt, p_handle, p_text, p_unit, TsS_standardtextencoding());
    if (ctxt.HasError())
        return;
    if (t_status != IO_NORMAL)
        ctxt.SetTheResultToStaticCString("error writing file");
    else
        ctxt.SetTheResultToEmpty();
}

void TsFilesExecWriteToStdout(TsExecContext &ctxt, TsStringRef p_text, int p_unit)
{
    TsFilesWriteToStandard(ctxt, IO_stdout, p_text, p_unit);
}

void TsFilesExecWriteToStderr(TsExecContext &ctxt, TsStringRef p_text, int p_unit)
{
    TsFilesWriteToStandard(ctxt, IO_stderr, p_text, p_unit);
}

void TsFilesExecWriteToProcess(TsExecContext &ctxt, TsNameRef p_name, TsStringRef p_text, int p_unit)
{
    int t_index = TsFilesFindProcess(p_name);
    if (t_index < 0 || !TsFilesModeWrites(Tsprocesses[t_index].mode) || Tsprocesses[t_index].ohandle == nullptr)
    {
        ctxt.SetTheResultToStaticCString("process is not open for write");
        return;
    }
    _Streamnode &t_entry = Tsprocesses[t_index];
    // The end-of-file character ends the process's input after the text
    // before it, whatever the unit: numbers before it are written, and
    // nothing before it writes nothing.
    uindex_t t_eof = 0;
    bool t_has_eof = TsStringFirstIndexOfChar(p_text, 4, 0, kTsUnicodeCompareOptionExact, t_eof);
    TsAutoStringRef t_text;
    if (!TsStringCopySubstring(p_text, TsRangeMake(0, t_has_eof ? t_eof : TsStringGetLength(p_text)), t_text.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    IO_stat t_status = IO_NORMAL;
    if (!t_has_eof || TsFilesUnitIsText(p_unit) || !TsStringIsEmpty(t_text))
        t_status = TsFilesExecWriteToStream(ctxt, t_entry.ohandle, t_text, p_unit, t_entry.encoding);
    if (t_status == IO_NORMAL && !t_entry.ohandle->Flush())
        t_status = IO_ERROR;
    if (t_has_eof)
    {
        if (t_entry.ohandle != t_entry.ihandle)
            TsS_close(t_entry.ohandle);
        t_entry.ohandle = nullptr;
        t_entry.mode = t_entry.mode == kTsFilesModeUpdate ? kTsFilesModeRead : kTsFilesModeNeither;
    }
    if (ctxt.HasError())
        return;
    if (t_status != IO_NORMAL)
        ctxt.SetTheResultToStaticCString("error writing to process");
    else
        ctxt.SetTheResultToEmpty();
}

// [SECTION] Seeking

static void TsFilesExecSeekInFile(TsExecContext &ctxt, TsNameRef p_name, int p_how, int64_t p_offset)
{
    int t_index = TsFilesFindFile(p_name);
    TsSystemFileHandle *t_handle = nullptr;
    if (t_index >= 0)
        t_handle = Tsfiles[t_index].ihandle != nullptr ? Tsfiles[t_index].ihandle : Tsfiles[t_index].ohandle;
    if (t_handle == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorSeekNotOpen, TsNameGetString(p_name));
        return;
    }
    IO_stat t_status;
    if (p_how == 0)
        t_status = TsS_seek_end(t_handle, p_offset);
    else if (p_how == 1)
        t_status = TsS_seek_cur(t_handle, p_offset);
    else
        t_status = p_offset < 0 ? TsS_seek_end(t_handle, p_offset) : TsS_seek_set(t_handle, p_offset);
    if (t_status != IO_NORMAL)
        ctxt.LegacyThrow(kTsExecErrorSeekFailed, TsNameGetString(p_name));
}

void TsFilesExecSeekToEofInFile(TsExecContext &ctxt, TsNameRef p_name)
{
    TsFilesExecSeekInFile(ctxt, p_name, 0, 0);
}

void TsFilesExecSeekAbsoluteInFile(TsExecContext &ctxt, int64_t p_offset, TsNameRef p_name)
{
    TsFilesExecSeekInFile(ctxt, p_name, 2, p_offset);
}

void TsFilesExecSeekRelativeInFile(TsExecContext &ctxt, int64_t p_offset, TsNameRef p_name)
{
    TsFilesExecSeekInFile(ctxt, p_name, 1, p_offset);
}

// [SECTION] Signals

int TsFilesSignalNumber(TsStringRef p_signal)
{
    if (p_signal == nullptr || TsStringIsEmpty(p_signal))
        return SIGTERM;
    int32_t t_number = 0;
    if (TsStringToInteger(p_signal, t_number))
        return t_number == INT32_MIN ? INT32_MAX : std::abs(t_number);
    static const struct
    {
        const char *name;
        int signal;
    } s_signals[] = {
        {"hup", SIGHUP}, {"int", SIGINT}, {"quit", SIGQUIT}, {"ill", SIGILL}, {"trap", SIGTRAP},
        {"abrt", SIGABRT}, {"bus", SIGBUS}, {"fpe", SIGFPE}, {"kill", SIGKILL}, {"usr1", SIGUSR1},
        {"segv", SIGSEGV}, {"usr2", SIGUSR2}, {"pipe", SIGPIPE}, {"alrm", SIGALRM}, {"term", SIGTERM},
        {"chld", SIGCHLD}, {"cont", SIGCONT}, {"stop", SIGSTOP}, {"tstp", SIGTSTP}, {"ttin", SIGTTIN},
        {"ttou", SIGTTOU}, {"urg", SIGURG}, {"xcpu", SIGXCPU}, {"xfsz", SIGXFSZ}, {"vtalrm", SIGVTALRM},
        {"prof", SIGPROF}, {"winch", SIGWINCH}, {"io", SIGIO}, {"sys", SIGSYS},
    };
    for (const auto &t_row : s_signals)
        if (TsStringIsEqualToCString(p_signal, t_row.name, kTsUnicodeCompareOptionCaseless))
            return t_row.signal;
    return SIGTERM;
}

void TsFilesExecKillProcess(TsExecContext &ctxt, TsStringRef p_process, TsStringRef p_signal)
{
    if (!ctxt.EnsureProcessIsAllowed())
        return;
    int t_signal = TsFilesSignalNumber(p_signal);
    TsAutoNameRef t_name;
    if (!TsNameCreate(p_process, t_name.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    int t_index = TsFilesFindProcess(t_name);
    if (t_index < 0)
    {
        int32_t t_pid = 0;
        if (TsStringToInteger(p_process, t_pid) && t_pid > 0 && uint32_t(t_pid) != TsS_getpid())
            TsS_kill(t_pid, t_signal);
        return;
    }
    bool t_ends = t_signal == SIGKILL || t_signal == SIGTERM;
    if (t_ends)
        TsS_closeprocess(uint16_t(t_index));
    TsS_kill(Tsprocesses[t_index].pid, t_signal);
    if (!t_ends)
        return;
    for (int i = 0; Tsprocesses[t_index].pid != 0; i++)
    {
        if (i == 19)
        {
            ctxt.SetTheResultToStaticCString("process didn't die");
            Tsprocesses[t_index].pid = 0;
            break;
        }
        TsS_poll(0.05, 0);
        TsS_checkprocesses();
        if (Tsabortscript)
        {
            ctxt.LegacyThrow(kTsExecErrorShellAborted);
            return;
        }
    }
    IO_cleanprocesses();
}
