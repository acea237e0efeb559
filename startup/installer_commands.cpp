// The installer's internal commands: the verb table of "_internal" and one
// statement for each row. The payload verbs open one zip archive at a time
// (mapped from a file, or a copy read into memory), list, describe and
// extract its items and apply its patch items, each setting the result
// (empty on success, else why not); the others ask the system services
// whether a file or key may be deleted, which processes use a module, and
// for the user's attention. Every command reports through the result and
// "it", never through a dialog.
//
// [SECTION] The payload
// [SECTION] Where items may be written
// [SECTION] Why an item was not written
// [SECTION] Payload statements
// [SECTION] The other verbs
// [SECTION] The verb table

#include "startup/installer_commands.h"

#include "startup/engine_globals.h"
#include "startup/internal.h"
#include "startup/mini_zip.h"
#include "startup/patch_applier.h"

#include "objects/object.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/expression.h"
#include "script/globals.h"
#include "script/keywords.h"
#include "script/tokenizer.h"
#include "system/installer_services.h"
#include "system/replacement_file.h"
#include "system/system.h"

#include <cerrno>
#include <cstring>
#include <memory>

// [SECTION] The payload

// The open payload, one at a time: the archive over either a file handle
// that maps the file or a copy of the file read into memory. Main thread.
static TsMiniZip *s_payload_minizip = nullptr;
static TsSystemFileHandle *s_payload_mapped_file = nullptr; // keeps the mapping alive; owned
static const void *s_payload_mapped_data = nullptr;
static size_t s_payload_mapped_size = 0;
static void *s_payload_loaded_data = nullptr; // owned
// Extractions and patches under way: a payloadProgress handler may ask to
// close the payload, which must then wait until they end.
static uint32_t s_payload_busy = 0;
static bool s_payload_close_pending = false;

static void TsPayloadForgetData()
{
    if (s_payload_mapped_file != nullptr)
        s_payload_mapped_file->Close();
    TsMemoryDeallocate(s_payload_loaded_data);
    s_payload_mapped_file = nullptr;
    s_payload_mapped_data = nullptr;
    s_payload_mapped_size = 0;
    s_payload_loaded_data = nullptr;
}

void TsInstallerPayloadClose()
{
    if (s_payload_busy > 0)
    {
        s_payload_close_pending = s_payload_minizip != nullptr;
        return;
    }
    TsMiniZipClose(s_payload_minizip);
    s_payload_minizip = nullptr;
    s_payload_close_pending = false;
    TsPayloadForgetData();
}

bool TsInstallerPayloadIsOpen()
{
    return s_payload_minizip != nullptr;
}

// Marks a use of the open archive for the length of a scope; a close asked
// for meanwhile happens when the last use ends.
class TsPayloadUse
{
public:
    TsPayloadUse() { s_payload_busy++; }
    ~TsPayloadUse()
    {
        if (--s_payload_busy == 0 && s_payload_close_pending)
            TsInstallerPayloadClose();
    }
};

// Loads the file [p_path] as the payload's bytes: mapped when the engine may
// map files and the system can, else read whole into a new block.
static bool TsPayloadMapFromFile(TsStringRef p_path, const void *&r_bytes, size_t &r_size)
{
    TsPayloadForgetData();
    TsSystemFileHandle *t_file = TsSystemOpenPlainFile(p_path, Tsmmap);
    if (t_file == nullptr)
        return false;
    int64_t t_size = t_file->GetFileSize();
    TsMemoryFileHandle *t_mapped = dynamic_cast<TsMemoryFileHandle *>(t_file);
    if (t_mapped != nullptr && t_size > 0)
    {
        s_payload_mapped_file = t_file;
        s_payload_mapped_data = t_mapped->GetFilePointer();
        s_payload_mapped_size = size_t(t_size);
        r_bytes = s_payload_mapped_data;
        r_size = s_payload_mapped_size;
        return true;
    }
    // The archive's offsets are 32-bit: a larger file is no payload.
    void *t_block = nullptr;
    if (t_size < 0 || t_size > int64_t(UINT32_MAX) || !TsMemoryNew(size_t(t_size) + 1, t_block))
    {
        t_file->Close();
        return false;
    }
    IO_stat t_read = t_size == 0 ? IO_NORMAL : TsS_readfixed(t_block, uint32_t(t_size), t_file);
    t_file->Close();
    if (t_read != IO_NORMAL)
    {
        TsMemoryDeallocate(t_block);
        return false;
    }
    s_payload_loaded_data = t_block;
    r_bytes = t_block;
    r_size = size_t(t_size);
    return true;
}

// The default payload: the file "payload" in the engine's folder.
static bool TsPayloadDefaultPath(TsStringRef &r_path)
{
    TsStringRef t_engine = Tscmd != nullptr ? Tscmd : kTsEmptyString;
    uindex_t t_length = TsStringGetLength(t_engine);
    uindex_t t_end = t_length;
    while (t_end > 0 && TsStringGetCharAtIndex(t_engine, t_end - 1) != '/')
        t_end--;
    TsRange t_range = TsRangeMake(0, t_end == 0 ? t_length : t_end - 1);
    return TsStringFormat(r_path, "%*@/payload", &t_range, t_engine);
}

// [SECTION] Where items may be written

// True when [p_name] is fit to be part of a path below a folder: not
// absolute, no ".." part, no NUL, and some part other than "." (a name of
// nothing but "." and "/" names the folder itself).
static bool TsPayloadItemNameIsRelative(TsStringRef p_name)
{
    uindex_t t_length = TsStringGetLength(p_name);
    if (t_length > 0 && TsStringGetCharAtIndex(p_name, 0) == '/')
        return false;
    bool t_names_something = false;
    uindex_t t_part = 0;
    for (uindex_t i = 0; i <= t_length; i++)
    {
        unichar_t t_char = i < t_length ? TsStringGetCharAtIndex(p_name, i) : '/';
        if (t_char == 0)
            return false;
        if (t_char != '/')
            continue;
        bool t_dot = i - t_part == 1 && TsStringGetCharAtIndex(p_name, t_part) == '.';
        if (i - t_part == 2 && TsStringGetCharAtIndex(p_name, t_part) == '.' &&
            TsStringGetCharAtIndex(p_name, t_part + 1) == '.')
            return false;
        if (i > t_part && !t_dot)
            t_names_something = true;
        t_part = i + 1;
    }
    return t_names_something;
}

// The folder a target made of a folder and the item's name [p_name] must
// stay in: that folder (the current one for a bare name), or null into
// [r_folder] when [p_target] does not end in the name, and must then stay in
// its own folder.
static bool TsInstallerItemFolder(TsStringRef p_name, TsStringRef p_target, TsStringRef &r_folder)
{
    r_folder = nullptr;
    uindex_t t_name_length = TsStringGetLength(p_name);
    uindex_t t_target_length = TsStringGetLength(p_target);
    if (t_target_length < t_name_length ||
        !TsStringSubstringIsEqualTo(p_target, TsRangeMake(t_target_length - t_name_length, t_name_length), p_name,
                                    kTsUnicodeCompareOptionExact))
        return true;
    uindex_t t_folder_length = t_target_length - t_name_length;
    if (t_folder_length > 0 && TsStringGetCharAtIndex(p_target, t_folder_length - 1) != '/')
        return true;
    if (t_folder_length == 0)
        return TsStringCreateWithCString(".", r_folder);
    return TsStringCopySubstring(p_target, TsRangeMake(0, t_folder_length), r_folder);
}

bool TsInstallerItemTargetIsSafe(TsStringRef p_name, TsStringRef p_target)
{
    // Item names come from the archive: a name that climbs out of wherever
    // it is put is refused outright.
    if (!TsPayloadItemNameIsRelative(p_name))
        return false;
    // A target made of a folder and the item's name must land inside that
    // folder even when a part of the path is a symbolic link; any other
    // target stays in its own folder, since its final part is never
    // followed (TsS_openreplacement).
    TsAutoStringRef t_folder;
    if (!TsInstallerItemFolder(p_name, p_target, t_folder.Out()))
        return false;
    return t_folder.Get() == nullptr || TsS_pathstayswithin(p_target, t_folder);
}

// Opens the new file for the item [p_name] at [p_target] into
// [r_replacement], checked on the folder's descriptor to lie where
// TsInstallerItemTargetIsSafe judged it would.
static bool TsInstallerOpenItemTarget(TsStringRef p_name, TsStringRef p_target, TsSystemReplacement &r_replacement)
{
    TsAutoStringRef t_folder;
    r_replacement = TsSystemReplacement{nullptr, nullptr, nullptr};
    return TsInstallerItemFolder(p_name, p_target, t_folder.Out()) &&
           TsS_openreplacement(p_target, r_replacement, t_folder.Get());
}

// Opens the new file for the result of patching the base item [p_base] with
// the patch item [p_patch] at [p_target]: checked to lie in the folder the
// base's name shows, else the patch's, else in its own.
static bool TsInstallerOpenPatchTarget(TsStringRef p_base, TsStringRef p_patch, TsStringRef p_target,
                                       TsSystemReplacement &r_replacement)
{
    TsAutoStringRef t_folder;
    r_replacement = TsSystemReplacement{nullptr, nullptr, nullptr};
    if (!TsInstallerItemFolder(p_base, p_target, t_folder.Out()))
        return false;
    if (t_folder.Get() == nullptr && !TsInstallerItemFolder(p_patch, p_target, t_folder.Out()))
        return false;
    return TsS_openreplacement(p_target, r_replacement, t_folder.Get());
}

// [SECTION] Why an item was not written

// The result becomes [p_what], then ": " and the text made of [p_format]
// with [p_path] and [p_detail].
static void TsPayloadSetReason(TsExecContext &ctxt, const char *p_what, const char *p_format, TsStringRef p_path,
                               const char *p_detail)
{
    TsAutoStringRef t_reason, t_text;
    if (TsStringFormat(t_reason.Out(), p_format, p_path, p_detail) &&
        TsStringFormat(t_text.Out(), "%s: %@", p_what, t_reason.Get()))
        ctxt.SetTheResultToValue(t_text);
    else
        ctxt.SetTheResultToStaticCString(p_what);
}

// Why the new file for [p_target] could not be made, from the system's
// error number [p_errno], after "could not open file".
// The folder part of [p_target]: up to its last "/", or "." when it has none.
static bool TsPayloadTargetFolder(TsStringRef p_target, TsStringRef &r_folder)
{
    uindex_t t_slash = 0;
    if (!TsStringLastIndexOfChar(p_target, '/', TsStringGetLength(p_target), kTsUnicodeCompareOptionExact, t_slash))
        return TsStringCreateWithCString(".", r_folder);
    return TsStringCopySubstring(p_target, TsRangeMake(0, t_slash == 0 ? 1 : t_slash), r_folder);
}

// 0 when the folder part of [p_target] is there as a folder; else ENOTDIR
// when it is a file, ENOENT when nothing is there.
static int TsPayloadTargetFolderState(TsStringRef p_target)
{
    TsAutoStringRef t_folder, t_native;
    if (!TsPayloadTargetFolder(p_target, t_folder.Out()) || !TsS_pathtonative(t_folder, t_native.Out()) ||
        Tssystem == nullptr || Tssystem->FolderExists(t_native))
        return 0;
    return Tssystem->FileExists(t_native) ? ENOTDIR : ENOENT;
}

static void TsPayloadSetOpenReason(TsExecContext &ctxt, TsStringRef p_target, int p_errno)
{
    const char *t_what = "could not open file";
    TsAutoStringRef t_folder;
    if (!TsPayloadTargetFolder(p_target, t_folder.Out()))
        return ctxt.SetTheResultToStaticCString(t_what);
    const char *t_error = p_errno != 0 ? strerror(p_errno) : "unknown error";
    switch (p_errno)
    {
    case ENOENT:
        return TsPayloadSetReason(ctxt, t_what, "the folder %@ does not exist", t_folder, t_error);
    case ENOTDIR:
        return TsPayloadSetReason(ctxt, t_what, "%@ is not a folder", t_folder, t_error);
    case EACCES:
    case EPERM:
    case EROFS:
        return TsPayloadSetReason(ctxt, t_what, "the folder %@ is not writable (%s)", t_folder, t_error);
    case EISDIR:
        return TsPayloadSetReason(ctxt, t_what, "%@ is a folder", p_target, t_error);
    default:
        return TsPayloadSetReason(ctxt, t_what, "%@: %s", p_target, t_error);
    }
}

// [SECTION] Payload statements

// The parse of an optional trailing expression: none when the line ends.
static Parse_status TsInternalParseOptional(TsScriptPoint &sp, TsExpression *&r_expression)
{
    Char_class t_type;
    Parse_status t_status = sp.next(t_type);
    if (t_status == kParseStatusEndOfLine || t_status == kParseStatusEndOfFile)
        return kParseStatusNormal;
    if (t_status != kParseStatusNormal)
        return kParseStatusError;
    sp.backup();
    return sp.parseexp(false, true, r_expression);
}

static Parse_status TsInternalFail(TsScriptPoint &sp, Parse_errors p_code)
{
    Tsperror->add(p_code, sp);
    return kParseStatusError;
}

// "payload open [path]".
class TsInternalPayloadOpen : public TsStatement
{
public:
    ~TsInternalPayloadOpen() override { delete m_path; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        return TsInternalParseOptional(sp, m_path);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        ctxt.SetLineAndColumn(getline(), getcolumn());
        // A payload already open stays the one open.
        if (s_payload_minizip != nullptr)
        {
            ctxt.SetTheResultToEmpty();
            return;
        }
        TsAutoStringRef t_path;
        if (m_path != nullptr)
        {
            if (!ctxt.EvalExprAsStringRef(m_path, kTsExecErrorUnnumbered, t_path.Out()))
                return;
        }
        else if (!TsPayloadDefaultPath(t_path.Out()))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        if (!ctxt.EnsureDiskAccessIsAllowed())
            return;
        const void *t_bytes = nullptr;
        size_t t_size = 0;
        if (!TsPayloadMapFromFile(t_path, t_bytes, t_size))
        {
            ctxt.SetTheResultToStaticCString(m_path != nullptr ? "could not load paylod from file" : "could not find payload");
            return;
        }
        if (!TsMiniZipOpen(t_bytes, t_size, s_payload_minizip))
        {
            s_payload_minizip = nullptr;
            TsPayloadForgetData();
            ctxt.SetTheResultToStaticCString("could not open payload");
            return;
        }
        ctxt.SetTheResultToEmpty();
    }

private:
    TsExpression *m_path = nullptr;
};

// "payload close".
class TsInternalPayloadClose : public TsStatement
{
public:
    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsInstallerPayloadClose();
        ctxt.SetTheResultToEmpty();
    }
};

// "payload list": the item names in directory order, joined by the byte 4.
class TsInternalPayloadList : public TsStatement
{
public:
    void exec_ctxt(TsExecContext &ctxt) override
    {
        ctxt.SetLineAndColumn(getline(), getcolumn());
        if (s_payload_minizip == nullptr)
        {
            ctxt.SetTheResultToStaticCString("payload not open");
            return;
        }
        TsAutoStringRef t_list;
        if (!TsStringCreateMutable(0, t_list.Out()) || !TsMiniZipListItems(s_payload_minizip, list_items, t_list.Get()))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        ctxt.SetItToValue(t_list);
        ctxt.SetTheResultToEmpty();
    }

private:
    static bool list_items(void *p_context, TsStringRef p_item_name)
    {
        TsStringRef t_list = static_cast<TsStringRef>(p_context);
        return (TsStringIsEmpty(t_list) || TsStringAppendNativeChar(t_list, 4)) && TsStringAppend(t_list, p_item_name);
    }
};

// "payload describe item": ",crc,size,,compressed size," into it.
class TsInternalPayloadDescribe : public TsStatement
{
public:
    ~TsInternalPayloadDescribe() override { delete m_item; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (sp.parseexp(false, true, m_item) != kParseStatusNormal)
            return TsInternalFail(sp, kTsParseErrorPutExpression);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        ctxt.SetLineAndColumn(getline(), getcolumn());
        TsAutoStringRef t_item;
        if (!ctxt.EvalExprAsStringRef(m_item, kTsExecErrorPutSource, t_item.Out()))
            return;
        if (s_payload_minizip == nullptr)
        {
            ctxt.SetTheResultToStaticCString("payload not open");
            return;
        }
        TsMiniZipItemInfo t_info;
        if (!TsMiniZipDescribeItem(s_payload_minizip, t_item, t_info))
        {
            ctxt.SetTheResultToStaticCString("describe failed");
            return;
        }
        TsAutoStringRef t_text;
        if (!TsStringFormat(t_text.Out(), ",%u,%u,,%u,", unsigned(t_info.checksum), unsigned(t_info.uncompressed_size),
                            unsigned(t_info.compressed_size)))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        ctxt.SetItToValue(t_text);
        ctxt.SetTheResultToEmpty();
    }

private:
    TsExpression *m_item = nullptr;
};

// "payload extract item [to file]": into the file, or into it as text.
class TsInternalPayloadExtract : public TsStatement
{
public:
    ~TsInternalPayloadExtract() override
    {
        delete m_item;
        delete m_target;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (sp.parseexp(false, true, m_item) != kParseStatusNormal)
            return TsInternalFail(sp, kTsParseErrorPutExpression);
        if (sp.skip_token(factor_table, kTokenTypeTo, kPrepositionTypeTo) == kParseStatusNormal &&
            sp.parseexp(false, true, m_target) != kParseStatusNormal)
            return TsInternalFail(sp, kTsParseErrorPutExpression);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override;

private:
    // Where the chunks of one extraction go.
    struct Sink
    {
        TsSystemFileHandle *file; // the new file, or null: the bytes go to "it"
        char_t *text;             // the item's bytes for "it", the item's size; owned
        uint32_t text_size;
        TsStringRef name;         // the item's name, for payloadProgress
        TsObjectHandle *target;   // the object told of the progress
        int write_errno;          // why a chunk could not be written; 0 when all were
    };

    static bool extract_item(void *p_context, const void *p_bytes, uint32_t p_length, uint32_t p_offset, uint32_t p_total);

    TsExpression *m_item = nullptr;
    TsExpression *m_target = nullptr;
};

bool TsInternalPayloadExtract::extract_item(void *p_context, const void *p_bytes, uint32_t p_length, uint32_t p_offset,
                                           uint32_t p_total)
{
    Sink &t_sink = *static_cast<Sink *>(p_context);
    if (t_sink.file != nullptr)
    {
        TsS_clearerrno();
        if (TsS_write(p_bytes, 1, p_length, t_sink.file) != IO_NORMAL)
        {
            t_sink.write_errno = TsS_geterrno() != 0 ? TsS_geterrno() : EIO;
            return false;
        }
    }
    else
    {
        if (t_sink.text == nullptr)
        {
            // The block takes the size the directory gives (and room for the
            // string's terminator); the reader never delivers more.
            void *t_block = nullptr;
            if (!TsMemoryNew(size_t(p_total) + 1, t_block))
                return false;
            t_sink.text = static_cast<char_t *>(t_block);
            t_sink.text_size = p_total;
        }
        if (p_offset > t_sink.text_size || p_length > t_sink.text_size - p_offset)
            return false;
        memcpy(t_sink.text + p_offset, p_bytes, p_length);
    }
    if (t_sink.target != nullptr && t_sink.target->Exists())
    {
        TsAutoNumberRef t_done, t_total;
        if (TsNumberCreateWithUnsignedInteger(p_offset + p_length, t_done.Out()) &&
            TsNumberCreateWithUnsignedInteger(p_total, t_total.Out()))
            t_sink.target->Get()->message_with_valueref_args(TsNAME("payloadProgress"), t_sink.name, t_done, t_total);
    }
    return true;
}

void TsInternalPayloadExtract::exec_ctxt(TsExecContext &ctxt)
{
    ctxt.SetLineAndColumn(getline(), getcolumn());
    TsAutoStringRef t_item, t_target;
    if (!ctxt.EvalExprAsStringRef(m_item, kTsExecErrorPutSource, t_item.Out()) ||
        !ctxt.EvalOptionalExprAsStringRef(m_target, kTsEmptyString, kTsExecErrorPutSource, t_target.Out()))
        return;
    if (s_payload_minizip == nullptr)
    {
        ctxt.SetTheResultToStaticCString("payload not open");
        return;
    }
    bool t_to_file = !TsStringIsEmpty(t_target);
    if (t_to_file && !ctxt.EnsureDiskAccessIsAllowed())
        return;

    TsPayloadUse t_use;
    // Progress goes to the target while it lives; with none it goes nowhere.
    TsObjectHandle *t_handle = Tstargetptr != nullptr ? Tstargetptr->gethandle() : nullptr;

    // The item is written to a new file that takes the target's name only
    // when the whole item arrived with its checksum right: a failure leaves
    // an old file as it was.
    TsSystemReplacement t_output = {nullptr, nullptr, nullptr};
    Sink t_sink = {nullptr, nullptr, 0, t_item, t_handle, 0};
    ctxt.SetItToEmpty();
    bool t_done = false;
    TsS_clearerrno();
    // A folder that is not there is said as such: no path through it can
    // be judged to stay where it belongs.
    int t_folder_state = t_to_file ? TsPayloadTargetFolderState(t_target) : 0;
    if (t_to_file && !TsPayloadItemNameIsRelative(t_item))
        TsPayloadSetReason(ctxt, "extract failed", "the item's name %@ is absolute or climbs out of its folder", t_item,
                           "");
    else if (t_folder_state != 0)
        TsPayloadSetOpenReason(ctxt, t_target, t_folder_state);
    else if (t_to_file && !TsInstallerItemTargetIsSafe(t_item, t_target))
        TsPayloadSetReason(ctxt, "extract failed", "%@ would lie outside the folder the item's name places it in",
                           t_target, "");
    else if (t_to_file && !TsInstallerOpenItemTarget(t_item, t_target, t_output))
        TsPayloadSetOpenReason(ctxt, t_target, TsS_geterrno());
    else
    {
        t_sink.file = t_output.handle;
        (void)TsMiniZipThrow(kTsMiniZipErrorNone); // clears the last failure; always answers false
        t_done = TsMiniZipExtractItem(s_payload_minizip, t_item, extract_item, &t_sink);
        // Why not: the sink's write, else the reader's own fault.
        const char *t_why = nullptr;
        if (!t_done)
            t_why = t_sink.write_errno != 0 ? strerror(t_sink.write_errno) : TsMiniZipDescribeError(TsMiniZipCatch());
        if (t_done && t_to_file)
        {
            TsS_clearerrno();
            t_done = TsS_commitreplacement(t_output);
            if (!t_done)
                t_why = TsS_geterrno() != 0 ? strerror(TsS_geterrno()) : "the new file could not take its name";
        }
        else if (t_done && t_sink.text_size > 0)
        {
            TsAutoStringRef t_text;
            t_done = TsStringCreateWithNativeCharsAndRelease(t_sink.text, t_sink.text_size, t_text.Out());
            if (t_done)
            {
                t_sink.text = nullptr;
                ctxt.SetItToValue(t_text);
            }
        }
        TsS_discardreplacement(t_output);
        if (t_done)
            ctxt.SetTheResultToEmpty();
        else if (t_why != nullptr)
            TsPayloadSetReason(ctxt, "extract failed", "%@%s", kTsEmptyString, t_why);
        else
            ctxt.SetTheResultToStaticCString("extract failed");
    }
    TsMemoryDeallocate(t_sink.text);
    if (t_handle != nullptr)
        t_handle->Release();
}

// "payload patch patch item to base item into file".
class TsInternalPayloadPatch : public TsStatement
{
public:
    ~TsInternalPayloadPatch() override
    {
        delete m_patch;
        delete m_base;
        delete m_output;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (sp.parseexp(false, true, m_patch) != kParseStatusNormal ||
            sp.skip_token(factor_table, kTokenTypeTo, kPrepositionTypeTo) != kParseStatusNormal ||
            sp.parseexp(false, true, m_base) != kParseStatusNormal ||
            sp.skip_token(factor_table, kTokenTypePreposition, kPrepositionTypeInto) != kParseStatusNormal ||
            sp.parseexp(false, true, m_output) != kParseStatusNormal)
            return kParseStatusError;
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        ctxt.SetLineAndColumn(getline(), getcolumn());
        // All three are evaluated, each failure reported with its own
        // number; the command then still says why it did nothing.
        TsAutoStringRef t_patch, t_base, t_output;
        TsExpression *t_expressions[3] = {m_patch, m_base, m_output};
        const Exec_errors t_errors[3] = {kTsExecErrorPayloadPatchItem, kTsExecErrorPayloadPatchBase,
                                         kTsExecErrorPayloadPatchOutput};
        TsAutoStringRef *t_values[3] = {std::addressof(t_patch), std::addressof(t_base), std::addressof(t_output)};
        bool t_evaluated = true;
        for (int i = 0; i < 3; i++)
            if (!ctxt.EvalExprAsStringRef(t_expressions[i], t_errors[i], t_values[i]->Out()))
            {
                t_evaluated = false;
                ctxt.IgnoreLastError();
            }
        if (s_payload_minizip == nullptr || !t_evaluated)
        {
            ctxt.SetTheResultToStaticCString(s_payload_minizip == nullptr ? "payload not open" : "patch failed");
            if (!t_evaluated)
                ctxt.SetExecStat(ES_ERROR);
            return;
        }
        if (!ctxt.EnsureDiskAccessIsAllowed())
            return;

        TsPayloadUse t_use;
        void *t_patch_bytes = nullptr;
        void *t_base_bytes = nullptr;
        uint32_t t_patch_size = 0;
        uint32_t t_base_size = 0;
        TsSystemReplacement t_file = {nullptr, nullptr, nullptr};
        // The output is built in a new file renamed over the old one only
        // when the whole patch applied: a failure leaves the old file. Its
        // folder is the one the base's name, else the patch's, says it is in.
        bool t_done = TsInstallerItemTargetIsSafe(t_base, t_output) && TsInstallerItemTargetIsSafe(t_patch, t_output) &&
                      TsMiniZipExtractItemsToMemory(s_payload_minizip, t_base, t_patch, t_base_bytes, t_base_size,
                                                    t_patch_bytes, t_patch_size) &&
                      TsInstallerOpenPatchTarget(t_base, t_patch, t_output, t_file);
        if (t_done)
        {
            TsBsDiffMemoryInputStream t_patch_stream(t_patch_bytes, t_patch_size);
            TsBsDiffMemoryInputStream t_base_stream(t_base_bytes, t_base_size);
            TsBsDiffFileOutputStream t_output_stream(t_file.handle);
            t_done = TsBsDiffApply(&t_patch_stream, &t_base_stream, &t_output_stream) && TsS_commitreplacement(t_file);
        }
        TsS_discardreplacement(t_file);
        TsMemoryDeallocate(t_patch_bytes);
        TsMemoryDeallocate(t_base_bytes);
        if (t_done)
            ctxt.SetTheResultToEmpty();
        else
            ctxt.SetTheResultToStaticCString("patch failed");
    }

private:
    TsExpression *m_patch = nullptr;
    TsExpression *m_base = nullptr;
    TsExpression *m_output = nullptr;
};

// [SECTION] The other verbs

// A statement of one expression evaluated as a string with [t_error].
class TsInternalOneArgument : public TsStatement
{
public:
    ~TsInternalOneArgument() override { delete m_argument; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        return sp.parseexp(false, true, m_argument);
    }

protected:
    bool EvalArgument(TsExecContext &ctxt, Exec_errors p_error, TsStringRef &r_value)
    {
        ctxt.SetLineAndColumn(getline(), getcolumn());
        return ctxt.EvalExprAsStringRef(m_argument, p_error, r_value);
    }

private:
    TsExpression *m_argument = nullptr;
};

// "listTasksWithModule module": the processes using the module, one a line
// ("%@,%@" of the lister's two texts); none are listed here.
class TsInternalListTasksWithModule : public TsInternalOneArgument
{
public:
    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoStringRef t_module, t_list;
        if (!EvalArgument(ctxt, kTsExecErrorListTasksModule, t_module.Out()))
            return;
        Search t_search = {t_module, nullptr, false};
        if (!TsStringCreateMutable(0, t_search.list))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        t_list.Reset(t_search.list);
        (void)TsSystemListProcesses(ListProcessCallback, &t_search); // no process list finds no task
        ctxt.SetTheResultToValue(t_list);
    }

private:
    struct Search
    {
        TsStringRef module;
        TsStringRef list;
        bool found; // the process being walked uses the module
    };

    static bool ListProcessModulesCallback(void *p_context, TsStringRef p_path)
    {
        Search &t_search = *static_cast<Search *>(p_context);
        t_search.found = TsStringIsEqualTo(p_path, t_search.module, kTsUnicodeCompareOptionCaseless);
        return !t_search.found;
    }

    static bool ListProcessCallback(void *p_context, uint32_t p_id, TsStringRef p_path, TsStringRef p_description)
    {
        Search &t_search = *static_cast<Search *>(p_context);
        t_search.found = false;
        (void)TsSystemListProcessModules(p_id, ListProcessModulesCallback, &t_search); // none listed: none found
        if (!t_search.found)
            return true;
        return (TsStringIsEmpty(t_search.list) || TsStringAppendNativeChar(t_search.list, '\n')) &&
               TsStringAppendFormat(t_search.list, "%@,%@", p_path, p_description);
    }
};

// "canDeleteKey key": always false here.
class TsInternalCanDeleteKey : public TsInternalOneArgument
{
public:
    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoStringRef t_key;
        if (!EvalArgument(ctxt, kTsExecErrorCanDeleteKeyKey, t_key.Out()))
            return;
        ctxt.SetTheResultToStaticCString(TsSystemCanDeleteKey(t_key) ? "true" : "false");
    }
};

// "canDeleteFile path": whether the file's folder lets the user remove it.
class TsInternalCanDeleteFile : public TsInternalOneArgument
{
public:
    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoStringRef t_path;
        if (!EvalArgument(ctxt, kTsExecErrorCanDeleteFilePath, t_path.Out()))
            return;
        ctxt.SetTheResultToStaticCString(TsSystemCanDeleteFile(t_path) ? "true" : "false");
    }
};

// "bounce" and "bounceCancel": ask for and withdraw the user's attention.
class TsInternalRequestUserAttention : public TsStatement
{
public:
    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsSystemCancelRequestUserAttention();
        TsSystemRequestUserAttention();
    }
};

class TsInternalCancelRequestUserAttention : public TsStatement
{
public:
    void exec_ctxt(TsExecContext &ctxt) override { TsSystemCancelRequestUserAttention(); }
};

// "showBalloon title message": no notification area here.
class TsInternalBalloonNotification : public TsStatement
{
public:
    ~TsInternalBalloonNotification() override
    {
        delete m_title;
        delete m_message;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (sp.parseexp(false, true, m_title) != kParseStatusNormal || sp.parseexp(false, true, m_message) != kParseStatusNormal)
            return kParseStatusError;
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        ctxt.SetLineAndColumn(getline(), getcolumn());
        TsAutoStringRef t_title, t_message;
        if (!ctxt.EvalOptionalExprAsNullableStringRef(m_title, kTsExecErrorUnnumbered, t_title.Out()) ||
            !ctxt.EvalOptionalExprAsNullableStringRef(m_message, kTsExecErrorUnnumbered, t_message.Out()))
            return;
        TsSystemBalloonNotification(t_title, t_message);
    }

private:
    TsExpression *m_title = nullptr;
    TsExpression *m_message = nullptr;
};

// [SECTION] The verb table

template <typename T>
static TsStatement *class_factory()
{
    return new T;
}

const TsInternalVerb Tsinternalverbs[] = {
    {"payload", "open", class_factory<TsInternalPayloadOpen>},
    {"payload", "close", class_factory<TsInternalPayloadClose>},
    {"payload", "list", class_factory<TsInternalPayloadList>},
    {"payload", "describe", class_factory<TsInternalPayloadDescribe>},
    {"payload", "extract", class_factory<TsInternalPayloadExtract>},
    {"payload", "patch", class_factory<TsInternalPayloadPatch>},
    {"listTasksWithModule", nullptr, class_factory<TsInternalListTasksWithModule>},
    {"canDeleteKey", nullptr, class_factory<TsInternalCanDeleteKey>},
    {"canDeleteFile", nullptr, class_factory<TsInternalCanDeleteFile>},
    {"bounce", nullptr, class_factory<TsInternalRequestUserAttention>},
    {"bounceCancel", nullptr, class_factory<TsInternalCancelRequestUserAttention>},
    {"showBalloon", nullptr, class_factory<TsInternalBalloonNotification>},
    {nullptr, nullptr, nullptr},
};
