// Fuzz target: the installer's payload commands over the input as a payload
// archive written to a file: open, list, then for every item describe,
// extract into "it" and extract to a file named by a destination folder and
// the item's name, and patch the first item with the second into a file
// named after the third. Before the script runs, the check that item names
// stay inside the destination must agree with the plain rule that holds in
// a folder without symbolic links (not absolute, no ".." part, no NUL); and
// after it, nothing may have been written beside the destination. Seed it
// with tests/data/zip/*.zip and tests/data/installer/*.zip.

#include "fuzz_support.h"

#include "commands/statement_factory.h"
#include "script/handler.h"
#include "script/handlerlist.h"
#include "startup/installer_commands.h"
#include "startup/mini_zip.h"
#include "startup/mode_hooks.h"

#include "script/parameter.h"

#include <cerrno>
#include <dirent.h>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const char *const kScript = "function f pZip, pDest\n"
                            "  _internal payload open pZip\n"
                            "  if the result is not empty then return empty\n"
                            "  _internal payload list\n"
                            "  put it into tItems\n"
                            "  set the itemDelimiter to numToChar(4)\n"
                            "  repeat for each item tItem in tItems\n"
                            "    _internal payload describe tItem\n"
                            "    _internal payload extract tItem\n"
                            "    _internal payload extract tItem to pDest & \"/\" & tItem\n"
                            "  end repeat\n"
                            "  _internal payload patch item 1 of tItems to item 2 of tItems into pDest & \"/\" & item 3 of tItems\n"
                            "  _internal payload close\n"
                            "end f\n";

std::string s_root, s_dest, s_zip;
TsHandlerlist *s_list = nullptr;
TsHandler *s_handler = nullptr;

void Setup()
{
    if (s_list != nullptr)
        return;
    Tsnewcommandhook = TsModeNewCommand;
    char t_template[] = "/tmp/ts-fuzz-installer-XXXXXX";
    if (mkdtemp(t_template) == nullptr)
        abort();
    s_root = t_template;
    s_dest = s_root + "/dest";
    s_zip = s_root + "/payload.zip";
    s_list = new TsHandlerlist;
    TsStringRef t_text = nullptr;
    if (!TsStringCreateWithCString(kScript, t_text) || !s_list->parse(nullptr, t_text) ||
        s_list->findhandler(HT_FUNCTION, TsNAME("f"), s_handler) != ES_NORMAL)
        abort();
    TsValueRelease(t_text);
}

std::string Text(TsStringRef p_string)
{
    std::string t_text;
    for (uindex_t i = 0; i < TsStringGetLength(p_string); i++)
        t_text += char(TsStringGetNativeCharAtIndex(p_string, i));
    return t_text;
}

// Where there are no symbolic links, a name stays inside its folder exactly
// when it is relative, has no ".." part and no NUL, and names more than the
// folder itself (a part other than "." and empty ones).
bool PlainRule(const std::string &p_name)
{
    if (p_name.find('\0') != std::string::npos || (!p_name.empty() && p_name[0] == '/'))
        return false;
    bool t_something = false;
    std::string t_rest = p_name + "/";
    for (size_t t_at = 0, t_slash; (t_slash = t_rest.find('/', t_at)) != std::string::npos; t_at = t_slash + 1)
    {
        std::string t_part = t_rest.substr(t_at, t_slash - t_at);
        if (t_part == "..")
            return false;
        if (!t_part.empty() && t_part != ".")
            t_something = true;
    }
    return t_something;
}

// A path the system cannot take whole (a part or the whole too long) may be
// refused even when the rule allows it.
bool TooLong(const std::string &p_name)
{
    if (s_dest.size() + 1 + p_name.size() >= 4000)
        return true;
    std::string t_rest = p_name + "/";
    for (size_t t_at = 0, t_slash; (t_slash = t_rest.find('/', t_at)) != std::string::npos; t_at = t_slash + 1)
        if (t_slash - t_at > 255)
            return true;
    return false;
}

int RemoveEntry(const char *p_path, const struct stat *, int, struct FTW *)
{
    return remove(p_path);
}

void RemoveAll(const std::string &p_path)
{
    if (nftw(p_path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS) != 0 && errno != ENOENT)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    Setup();
    RemoveAll(s_dest);
    if (mkdir(s_dest.c_str(), 0755) != 0)
        abort();
    FILE *t_file = fopen(s_zip.c_str(), "wb");
    if (t_file == nullptr || fwrite(p_data, 1, p_size, t_file) != p_size || fclose(t_file) != 0)
        abort();

    // Every item's name is judged before anything is written for it.
    TsMiniZip *t_archive = nullptr;
    if (TsMiniZipOpen(p_data, p_size, t_archive))
    {
        for (uint32_t i = 0; i < t_archive->item_count; i++)
        {
            TsStringRef t_name = t_archive->items[i].name;
            std::string t_text = Text(t_name);
            TsAutoStringRef t_target;
            if (!TsStringFormat(t_target.Out(), "%s/%@", s_dest.c_str(), t_name))
                abort();
            bool t_safe = TsInstallerItemTargetIsSafe(t_name, t_target);
            if (t_safe && !PlainRule(t_text))
                abort(); // a name that would leave the folder passed
            if (!t_safe && PlainRule(t_text) && !TooLong(t_text))
                abort(); // a name that stays inside was refused
        }
        TsMiniZipClose(t_archive);
    }

    fuzz_support::Reset();
    fuzz_support::s_screen->reset(10000);
    TsAutoStringRef t_zip, t_dest;
    if (!TsStringCreateWithCString(s_zip.c_str(), t_zip.Out()) || !TsStringCreateWithCString(s_dest.c_str(), t_dest.Out()))
        abort();
    TsParameter t_first, t_second;
    t_first.setvalueref_argument(t_zip);
    t_second.setvalueref_argument(t_dest);
    t_first.setnext(&t_second);
    TsExecContext t_ctxt(nullptr, s_list, s_handler);
    s_handler->exec(t_ctxt, &t_first);
    t_first.setnext(nullptr);
    TsInstallerPayloadClose();

    // Nothing lands beside the destination.
    DIR *t_dir = opendir(s_root.c_str());
    if (t_dir == nullptr)
        abort();
    while (dirent *t_entry = readdir(t_dir))
    {
        std::string t_name = t_entry->d_name;
        if (t_name != "." && t_name != ".." && t_name != "dest" && t_name != "payload.zip")
            abort();
    }
    closedir(t_dir);
    fuzz_support::Reset();
    return 0;
}
