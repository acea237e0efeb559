// The engine's side of the system dialogs: what a type description, a
// legacy filter and an initial path mean, the dialog begun on the backend,
// and the poll that turns the engine's wait until the user has closed it.

#include "platform/dialogs.h"

#include "exec/exec_dialog.h"
#include "objects/stack.h"
#include "objects/stack_list.h"

#include "platform/platform-private.h"
#include "script/globals.h"
#include "script/variable.h"
#include "startup/uidc.h"
#include "system/system.h"

#include <string>
#include <vector>

namespace
{

// The longest one wait between two polls of a dialog lasts, in seconds.
constexpr double kTsDialogPollSeconds = 10.0;

std::string DialogUtf8(TsStringRef p_string)
{
    if (p_string == nullptr)
        return std::string();
    TsAutoValueRef<__TsData> t_data;
    if (!TsStringEncode(p_string, kTsStringEncodingUTF8, false, t_data.Out()))
        return std::string();
    return std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(t_data)), TsDataGetLength(t_data));
}

bool DialogString(const std::string &p_utf8, TsStringRef &r_string)
{
    return TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_utf8.data()), uindex_t(p_utf8.size()),
                                   kTsStringEncodingUTF8, false, r_string);
}

std::vector<std::string> DialogSplit(const std::string &p_text, char p_delimiter)
{
    std::vector<std::string> t_parts;
    size_t t_start = 0;
    for (;;)
    {
        size_t t_end = p_text.find(p_delimiter, t_start);
        t_parts.push_back(p_text.substr(t_start, t_end == std::string::npos ? std::string::npos : t_end - t_start));
        if (t_end == std::string::npos)
            return t_parts;
        t_start = t_end + 1;
    }
}

// A type description read: "label|extensions|types". A description without
// "|" shows every file. The file types are four-character codes this
// platform's files do not carry: a description that names no extension
// shows every file rather than none.
struct DialogType
{
    std::string label;
    std::vector<std::string> extensions;
};

DialogType DialogParseType(const std::string &p_description)
{
    DialogType t_type;
    std::vector<std::string> t_parts = DialogSplit(p_description, '|');
    if (t_parts.size() == 1)
    {
        t_type.extensions.push_back("*");
        return t_type;
    }
    t_type.label = t_parts[0];
    for (const std::string &t_extension : DialogSplit(t_parts[1], ','))
        if (!t_extension.empty())
            t_type.extensions.push_back(t_extension);
    if (t_type.extensions.empty())
        t_type.extensions.push_back("*");
    return t_type;
}

bool DialogJoinAsString(const std::vector<std::string> &p_parts, TsStringRef &r_string)
{
    std::string t_joined;
    for (size_t i = 0; i < p_parts.size(); i++)
        t_joined += (i != 0 ? "," : "") + p_parts[i];
    return DialogString(t_joined, r_string);
}

// Waits for the user while [p_dialog] is open: the engine's wait when there
// is a screen, so that scripts, timers and sockets go on meanwhile. A run
// that is ending (a signal, or quit from a script meanwhile) takes the
// dialog down as cancelled, since no wait waits any more then.
void DialogWait(TsPlatformDialog *p_dialog)
{
    if (Tsscreen != nullptr)
        (void)Tsscreen->wait(kTsDialogPollSeconds, true, true); // an interrupted wait polls the dialog sooner
    else
        (void)TsPlatformWaitForEvent(kTsDialogPollSeconds, false); // likewise
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (Tsquit && t_backend != nullptr && t_backend->cancel_dialog != nullptr)
        t_backend->cancel_dialog(p_dialog);
}

// The window a dialog asked for as a sheet shows over: the default
// stack's when it is shown, else the topmost stack's, else none (the
// dialog is modal for the application).
TsPlatformWindow *DialogOwner(uint32_t p_options)
{
    if ((p_options & kTsDialogOptionSheet) == 0)
        return nullptr;
    TsStack *t_candidates[] = {TsStackFromObject(Tsdefaultstackptr), Tstopstackptr};
    for (TsStack *t_stack : t_candidates)
        if (t_stack != nullptr && t_stack->getwindow() != nullptr && TsPlatformIsWindowVisible(t_stack->getwindow()))
            return t_stack->getwindow();
    return nullptr;
}

} // namespace

bool TsPlatformHasDialogs()
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    return t_backend != nullptr && t_backend->begin_file_dialog != nullptr;
}

bool TsPlatformDialogFilterToTypes(TsStringRef p_filter, TsStringRef &r_description)
{
    r_description = nullptr;
    std::string t_filter = DialogUtf8(p_filter);
    // Whole characters, not bytes, make the groups.
    uindex_t t_length = p_filter != nullptr ? TsStringGetLength(p_filter) : 0;
    if (t_length < 4)
        return true;
    std::string t_description = "||";
    for (uindex_t i = 0; i + 4 <= t_length; i += 4)
    {
        TsAutoStringRef t_group;
        if (!TsStringCopySubstring(p_filter, TsRange{i, 4}, t_group.Out()))
            return false;
        t_description += (i != 0 ? "," : "") + DialogUtf8(t_group);
    }
    return DialogString(t_description, r_description);
}

bool TsPlatformDialogSplitInitialPath(TsStringRef p_initial, bool p_save, TsStringRef &r_folder, TsStringRef &r_name)
{
    r_folder = nullptr;
    r_name = nullptr;
    std::string t_initial = DialogUtf8(p_initial);
    if (t_initial.empty())
        return true;
    bool t_is_folder = false;
    if (t_initial.find('/') != std::string::npos)
    {
        TsAutoStringRef t_path;
        if (t_initial[0] == '/')
            t_path.Reset(TsValueRetain(p_initial));
        else if (!TsS_resolvepath(p_initial, t_path.Out()))
            return false;
        std::string t_resolved = DialogUtf8(t_path);
        t_is_folder = TsS_exists(t_path, false);
        if (t_is_folder)
        {
            if (!DialogString(t_resolved, r_folder))
                return false;
        }
        else
        {
            size_t t_slash = t_resolved.rfind('/');
            if (t_slash != std::string::npos &&
                !DialogString(t_slash == 0 ? std::string("/") : t_resolved.substr(0, t_slash), r_folder))
                return false;
        }
    }
    if (p_save && !t_is_folder)
    {
        size_t t_slash = t_initial.rfind('/');
        std::string t_name = t_slash == std::string::npos ? t_initial : t_initial.substr(t_slash + 1);
        if (!t_name.empty() && !DialogString(t_name, r_name))
        {
            TsValueRelease(r_folder);
            r_folder = nullptr;
            return false;
        }
    }
    return true;
}

bool TsPlatformDialogDescribeType(TsStringRef p_description, TsStringRef &r_label, TsStringRef &r_extensions)
{
    DialogType t_type = DialogParseType(DialogUtf8(p_description));
    if (!DialogString(t_type.label, r_label))
        return false;
    if (!DialogJoinAsString(t_type.extensions, r_extensions))
    {
        TsValueRelease(r_label);
        r_label = nullptr;
        return false;
    }
    return true;
}

uint32_t TsPlatformRunFileDialog(TsPlatformFileDialogKind p_kind, TsStringRef p_title, TsStringRef p_prompt,
                                 const TsStringRef *p_types, uindex_t p_count, TsStringRef p_initial,
                                 uint32_t p_options, TsStringRef &r_paths, TsStringRef &r_type)
{
    r_paths = nullptr;
    r_type = nullptr;
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (!TsPlatformHasDialogs())
        return kTsPlatformDialogStateCancelled;

    TsAutoStringRef t_folder, t_name;
    if (!TsPlatformDialogSplitInitialPath(p_initial, p_kind == kTsPlatformFileDialogKindSave, t_folder.Out(),
                                          t_name.Out()))
        return kTsPlatformDialogStateCancelled;

    // The filters and the strings they borrow live until the dialog ends.
    std::vector<DialogType> t_types;
    for (uindex_t i = 0; i < p_count; i++)
        t_types.push_back(DialogParseType(DialogUtf8(p_types[i])));
    std::vector<std::vector<TsStringRef>> t_extensions(t_types.size());
    std::vector<TsPlatformFileFilter> t_filters;
    std::vector<TsAutoStringRef> t_labels(t_types.size());
    std::vector<std::vector<TsAutoStringRef>> t_extension_strings(t_types.size());
    for (size_t i = 0; i < t_types.size(); i++)
    {
        if (!DialogString(t_types[i].label, t_labels[i].Out()))
            return kTsPlatformDialogStateCancelled;
        t_extension_strings[i] = std::vector<TsAutoStringRef>(t_types[i].extensions.size());
        for (size_t k = 0; k < t_types[i].extensions.size(); k++)
        {
            if (!DialogString(t_types[i].extensions[k], t_extension_strings[i][k].Out()))
                return kTsPlatformDialogStateCancelled;
            t_extensions[i].push_back(t_extension_strings[i][k]);
        }
        t_filters.push_back(TsPlatformFileFilter{t_labels[i], t_extensions[i].data(), uindex_t(t_extensions[i].size())});
    }

    TsPlatformFileDialogRequest t_request = {p_kind, DialogOwner(p_options), p_title, p_prompt, t_folder, t_name,
                                             t_filters.data(), uindex_t(t_filters.size())};
    TsPlatformDialog *t_dialog = nullptr;
    if (!t_backend->begin_file_dialog(t_request, t_dialog))
        return kTsPlatformDialogStateCancelled;
    uint32_t t_state;
    while ((t_state = t_backend->end_file_dialog(t_dialog, r_paths, r_type)) == kTsPlatformDialogStateOpen)
        DialogWait(t_dialog);
    if (t_state != kTsPlatformDialogStateConfirmed)
    {
        TsValueRelease(r_paths);
        TsValueRelease(r_type);
        r_paths = nullptr;
        r_type = nullptr;
    }
    return t_state;
}

// [SECTION] The engine's dialog functions

namespace
{

// The type descriptions of a legacy filter: none, or the one it makes.
uint32_t DialogWithFilter(TsPlatformFileDialogKind p_kind, TsStringRef p_title, TsStringRef p_prompt,
                          TsStringRef p_filter, TsStringRef p_initial, uint32_t p_options, TsStringRef &r_paths,
                          TsStringRef &r_type)
{
    TsAutoStringRef t_description;
    if (!TsPlatformDialogFilterToTypes(p_filter, t_description.Out()))
    {
        r_paths = nullptr;
        r_type = nullptr;
        return 0;
    }
    TsStringRef t_types[1] = {t_description};
    TsStringRef t_type = nullptr;
    // The paths say what was chosen: none is a cancel, as is a dialog that cannot show.
    (void)TsPlatformRunFileDialog(p_kind, p_title, p_prompt, t_types, t_description != nullptr ? 1 : 0, p_initial,
                                  p_options, r_paths, t_type);
    // A legacy filter names no type to hand back.
    TsValueRelease(t_type);
    r_type = nullptr;
    return 0;
}

TsPlatformFileDialogKind DialogOpenKind(uint32_t p_options)
{
    return (p_options & kTsDialogOptionMultiple) != 0 ? kTsPlatformFileDialogKindOpenMultiple
                                                      : kTsPlatformFileDialogKindOpen;
}

} // namespace

uint32_t TsA_folder(TsStringRef p_title, TsStringRef p_prompt, TsStringRef p_initial, uint32_t p_options,
                    TsStringRef &r_folder, TsStringRef &r_type)
{
    TsStringRef t_type = nullptr;
    // The paths say what was chosen: none is a cancel, as is a dialog that cannot show.
    (void)TsPlatformRunFileDialog(kTsPlatformFileDialogKindFolder, p_title, p_prompt, nullptr, 0, p_initial, p_options,
                                  r_folder, t_type);
    TsValueRelease(t_type);
    r_type = nullptr;
    return 0;
}

uint32_t TsA_file(TsStringRef p_title, TsStringRef p_prompt, TsStringRef p_filter, TsStringRef p_initial,
                  uint32_t p_options, TsStringRef &r_paths, TsStringRef &r_type)
{
    return DialogWithFilter(DialogOpenKind(p_options), p_title, p_prompt, p_filter, p_initial, p_options, r_paths,
                            r_type);
}

uint32_t TsA_file_with_types(TsStringRef p_title, TsStringRef p_prompt, const TsStringRef *p_types, uindex_t p_count,
                             TsStringRef p_initial, uint32_t p_options, TsStringRef &r_paths, TsStringRef &r_type)
{
    // The paths say what was chosen: none is a cancel, as is a dialog that cannot show.
    (void)TsPlatformRunFileDialog(DialogOpenKind(p_options), p_title, p_prompt, p_types, p_count, p_initial, p_options,
                                  r_paths, r_type);
    return 0;
}

uint32_t TsA_ask_file(TsStringRef p_title, TsStringRef p_prompt, TsStringRef p_filter, TsStringRef p_initial,
                      uint32_t p_options, TsStringRef &r_path, TsStringRef &r_type)
{
    return DialogWithFilter(kTsPlatformFileDialogKindSave, p_title, p_prompt, p_filter, p_initial, p_options, r_path,
                            r_type);
}

uint32_t TsA_ask_file_with_types(TsStringRef p_title, TsStringRef p_prompt, const TsStringRef *p_types,
                                 uindex_t p_count, TsStringRef p_initial, uint32_t p_options, TsStringRef &r_path,
                                 TsStringRef &r_type)
{
    // The paths say what was chosen: none is a cancel, as is a dialog that cannot show.
    (void)TsPlatformRunFileDialog(kTsPlatformFileDialogKindSave, p_title, p_prompt, p_types, p_count, p_initial,
                                  p_options, r_path, r_type);
    return 0;
}

bool TsA_color(TsStringRef p_title, const TsColor &p_initial, bool p_sheet, bool &r_chosen, TsColor &r_color)
{
    r_chosen = false;
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    TsPlatformDialog *t_dialog = nullptr;
    uint32_t t_state = kTsPlatformDialogStateCancelled;
    TsColor t_color = p_initial;
    if (TsPlatformHasDialogs() && t_backend->begin_color_dialog(p_title, p_initial, t_dialog))
        while ((t_state = t_backend->end_color_dialog(t_dialog, t_color)) == kTsPlatformDialogStateOpen)
            DialogWait(t_dialog);
    if (t_state == kTsPlatformDialogStateConfirmed)
    {
        r_chosen = true;
        r_color = t_color;
        if (Tsresult != nullptr)
            Tsresult->clear();
    }
    else if (Tsresult != nullptr)
    {
        TsAutoStringRef t_cancel;
        if (TsStringCreateWithCString("Cancel", t_cancel.Out()))
            (void)Tsresult->setvalueref(t_cancel); // short of memory the result stays as it was
    }
    return true;
}

// [SECTION] The Dialog module's hooks

namespace
{

bool DialogHasColorDialog()
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    return t_backend != nullptr && t_backend->begin_color_dialog != nullptr;
}

const TsDialogSystemHooks s_dialog_hooks = {
    TsPlatformHasDialogs, DialogHasColorDialog, TsA_file, TsA_file_with_types, TsA_folder, TsA_ask_file,
    TsA_ask_file_with_types, TsA_color,
};

} // namespace

void TsPlatformInstallDialogHooks()
{
    Tsdialogsystemhooks = &s_dialog_hooks;
}
