// make-stack: writes a stack file from a folder of scripts, with the
// engine's own stack writer.
//
//     make-stack FOLDER OUTPUT [--cards N] [--buttons-per-card M]
//                [--background-buttons M] [--button-family F]
//                [--hilite CARD:BUTTON]... [--bg-hilite CARD:BUTTON]...
//
// The stack is named after FOLDER (its last component, without an
// extension). FOLDER/stack.script, when present, is the stack's script;
// FOLDER/card1.script, card2.script ... (numbered from 1 with no gap) are
// the scripts of its cards in that order; any other ".script" file in
// FOLDER (a "Stack.script", a "card01.script", a gap in the numbers) is
// refused, since it would be left out unseen. FOLDER/substacks/NAME.script
// makes a substack NAME of one card with that script (in the order of
// the names). A stack gets at least one card,
// or N with --cards; --buttons-per-card gives every card M buttons of its
// own (named "Button 1" ...), for generated test projects;
// --background-buttons puts a background group "Background" holding M
// buttons ("Bkgnd Button 1" ...) on every card. --button-family puts every
// one of these buttons in radio family F; --hilite hilites card button
// BUTTON of card CARD, --bg-hilite background button BUTTON on card CARD
// (numbers from 1). --add-substacks DIALOGS adds a substack NAME of one
// card for each DIALOGS/NAME.script unless the stack already is or has a
// stack of that name. Given a stack file in place of FOLDER, make-stack
// reads that stack and writes it to OUTPUT with the substacks
// --add-substacks adds (no other option applies then). Pack the result
// into a project with make_capsule.py.

#include "foundation/foundation.h"
#include "commands/engine_hooks.h"
#include "objects/card.h"
#include "objects/card_data.h"
#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "script/variable.h"
#include "startup/dispatch.h"
#include "startup/lifecycle.h"
#include "system/system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

bool ReadText(const std::string &p_path, std::string &r_text)
{
    std::ifstream t_in(p_path, std::ios::binary);
    if (!t_in)
        return false;
    std::ostringstream t_buffer;
    t_buffer << t_in.rdbuf();
    r_text = t_buffer.str();
    return true;
}

TsStringRef NewString(const std::string &p_text)
{
    TsStringRef t_string = nullptr;
    if (!TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_text.data()), uindex_t(p_text.size()),
                                 kTsStringEncodingUTF8, false, t_string))
        return nullptr;
    return t_string;
}

void SetScript(TsObject *p_object, const std::string &p_text)
{
    TsAutoStringRef t_script(NewString(p_text));
    if (t_script.Get() != nullptr)
        p_object->setscript(t_script.Get());
}

// The number N of a card script's name "cardN.script" written as make-stack
// reads it (lower case, N from 1 without leading zeros), else 0.
long CardScriptNumber(const std::string &p_name)
{
    const std::string t_prefix = "card", t_suffix = ".script";
    if (p_name.size() <= t_prefix.size() + t_suffix.size() || p_name.compare(0, t_prefix.size(), t_prefix) != 0 ||
        p_name.compare(p_name.size() - t_suffix.size(), t_suffix.size(), t_suffix) != 0)
        return 0;
    std::string t_digits = p_name.substr(t_prefix.size(), p_name.size() - t_prefix.size() - t_suffix.size());
    if (t_digits.size() > 6 || t_digits[0] == '0' ||
        !std::all_of(t_digits.begin(), t_digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return strtol(t_digits.c_str(), nullptr, 10);
}

// Checks the ".script" files of [p_folder]: each must be stack.script or a
// card script, and the card scripts numbered 1, 2 ... with no gap. False
// after one line on the error stream naming the first file at fault.
bool CheckScriptNames(const std::string &p_folder, long &r_card_scripts)
{
    DIR *t_dir = opendir(p_folder.c_str());
    if (t_dir == nullptr)
    {
        fprintf(stderr, "make-stack: %s: cannot list the folder: %s\n", p_folder.c_str(), strerror(errno));
        return false;
    }
    std::vector<std::string> t_names;
    while (dirent *t_entry = readdir(t_dir))
        t_names.push_back(t_entry->d_name);
    closedir(t_dir);
    std::sort(t_names.begin(), t_names.end());
    std::vector<long> t_numbers;
    for (const std::string &t_name : t_names)
    {
        std::string t_lower = t_name;
        std::transform(t_lower.begin(), t_lower.end(), t_lower.begin(),
                       [](char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
        if (t_lower.size() < 7 || t_lower.compare(t_lower.size() - 7, 7, ".script") != 0 || t_name == "stack.script")
            continue;
        std::string t_path = p_folder + "/" + t_name;
        if (t_lower == "stack.script")
        {
            fprintf(stderr, "make-stack: %s: the stack's script must be named stack.script\n", t_path.c_str());
            return false;
        }
        long t_number = CardScriptNumber(t_name);
        if (t_number == 0)
        {
            fprintf(stderr,
                    "make-stack: %s: not a name make-stack reads (stack.script, card1.script, card2.script ...)\n",
                    t_path.c_str());
            return false;
        }
        t_numbers.push_back(t_number);
    }
    std::sort(t_numbers.begin(), t_numbers.end());
    for (size_t i = 0; i < t_numbers.size(); i++)
        if (t_numbers[i] != long(i + 1))
        {
            fprintf(stderr, "make-stack: %s/card%ld.script: there is no card%ld.script (cards are numbered from 1 "
                            "with no gap)\n",
                    p_folder.c_str(), t_numbers[i], long(i + 1));
            return false;
        }
    r_card_scripts = long(t_numbers.size());
    return true;
}

// Reads the script file [p_path] that is there into [r_text]; false after
// one line on the error stream when it cannot be read.
bool ReadScript(const std::string &p_path, std::string &r_text)
{
    if (ReadText(p_path, r_text))
        return true;
    fprintf(stderr, "make-stack: %s: cannot read it: %s\n", p_path.c_str(), strerror(errno));
    return false;
}

int Usage()
{
    fprintf(stderr, "usage: make-stack FOLDER OUTPUT [--cards N] [--buttons-per-card M] [--background-buttons M]\n"
                    "                  [--button-family F] [--hilite CARD:BUTTON]... [--bg-hilite CARD:BUTTON]...\n"
                    "                  [--add-substacks DIALOGS]\n"
                    "       make-stack STACKFILE OUTPUT --add-substacks DIALOGS\n");
    return 2;
}

// The result's text, for a failed save.
std::string ResultText()
{
    TsValueRef t_value = Tsresult != nullptr ? Tsresult->getvalueref() : nullptr;
    TsAutoStringRef t_text;
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (t_value == nullptr || !TsValueConvertToStringForSave(t_value, t_text.Out()) ||
        !TsStringConvertToUTF8(t_text.Get(), t_utf8, t_count))
        return "";
    std::string t_result(t_utf8, t_count);
    TsMemoryDeallocate(t_utf8);
    return t_result;
}

// The names of the NAME.script files in [p_folder], sorted.
std::vector<std::string> ScriptNames(const std::string &p_folder)
{
    std::vector<std::string> t_names;
    if (DIR *t_dir = opendir(p_folder.c_str()))
    {
        while (dirent *t_entry = readdir(t_dir))
        {
            std::string t_file = t_entry->d_name;
            if (t_file.size() > 7 && t_file.compare(t_file.size() - 7, 7, ".script") == 0)
                t_names.push_back(t_file.substr(0, t_file.size() - 7));
        }
        closedir(t_dir);
    }
    std::sort(t_names.begin(), t_names.end());
    return t_names;
}

// Adds to [p_stack] a substack of one card for each [p_folder]/NAME.script
// unless [p_stack] already is or has a stack NAME, unless
// [p_only_missing] is false.
void AddSubstacks(TsStack *p_stack, const std::string &p_folder, bool p_only_missing)
{
    std::string t_text;
    for (const std::string &t_sub_name : ScriptNames(p_folder))
    {
        if (p_only_missing)
        {
            TsAutoNameRef t_name;
            if (!TsNameCreateWithCString(t_sub_name.c_str(), t_name.Out()) ||
                p_stack->findsubstackname(t_name.Get()) != nullptr)
                continue;
        }
        TsStack *t_sub = new TsStack;
        t_sub->setname_cstring(t_sub_name.c_str());
        if (ReadText(p_folder + "/" + t_sub_name + ".script", t_text))
            SetScript(t_sub, t_text);
        TsCard *t_card = new TsCard;
        t_card->setid(t_sub->newid());
        t_sub->appendcard(t_card);
        p_stack->appendsubstack(t_sub);
    }
}

// The stack of the stack file [p_path], read by the engine's reader; null
// with the reason on the error stream.
TsStack *ReadStack(const std::string &p_path)
{
    TsAutoStringRef t_path(NewString(p_path));
    TsSystemFileHandle *t_file = t_path.Get() != nullptr ? Tssystem->OpenFile(t_path.Get(), kTsOpenModeRead, false)
                                                         : nullptr;
    if (t_file == nullptr)
    {
        fprintf(stderr, "make-stack: %s: cannot be read\n", p_path.c_str());
        return nullptr;
    }
    TsObject *t_read = nullptr;
    IO_stat t_stat = Tsdispatcher->readfile(t_path.Get(), nullptr, t_file, t_read);
    t_file->Close();
    TsStack *t_stack = t_stat == IO_NORMAL ? TsStackFromObject(t_read) : nullptr;
    if (t_stack == nullptr)
        fprintf(stderr, "make-stack: %s: no stack file: %s\n", p_path.c_str(), ResultText().c_str());
    return t_stack;
}

} // namespace

int main(int argc, char *argv[])
{
    TsEngineInstallHooks();
    if (argc < 3)
        return Usage();
    std::string t_folder = argv[1], t_output = argv[2];
    long t_cards = 1, t_buttons = 0, t_bg_buttons = 0, t_family = 0;
    std::vector<std::pair<long, long>> t_hilites, t_bg_hilites;
    std::string t_add_folder;
    bool t_building = false; // an option that builds the stack was given
    for (int i = 3; i < argc; i++)
    {
        if (i + 1 >= argc)
            return Usage();
        if (strcmp(argv[i], "--add-substacks") == 0)
        {
            t_add_folder = argv[++i];
            continue;
        }
        t_building = true;
        if (strcmp(argv[i], "--hilite") == 0 || strcmp(argv[i], "--bg-hilite") == 0)
        {
            long t_card = 0, t_button = 0;
            char t_extra = 0;
            if (sscanf(argv[i + 1], "%ld:%ld%c", &t_card, &t_button, &t_extra) != 2 || t_card < 1 || t_button < 1)
                return Usage();
            (argv[i][2] == 'h' ? t_hilites : t_bg_hilites).push_back({t_card, t_button});
            i++;
            continue;
        }
        char *t_end = nullptr;
        long t_value = strtol(argv[i + 1], &t_end, 10);
        if (*t_end != '\0' || t_value < 0 || t_value > 1000000)
            return Usage();
        if (strcmp(argv[i], "--cards") == 0)
            t_cards = t_value;
        else if (strcmp(argv[i], "--buttons-per-card") == 0)
            t_buttons = t_value;
        else if (strcmp(argv[i], "--background-buttons") == 0)
            t_bg_buttons = t_value;
        else if (strcmp(argv[i], "--button-family") == 0 && t_value <= 15)
            t_family = t_value;
        else
            return Usage();
        i++;
    }
    while (t_folder.size() > 1 && t_folder.back() == '/')
        t_folder.pop_back();
    // A folder that is not there (or no folder) would make an empty stack
    // that looks like a success.
    struct stat t_folder_info;
    bool t_from_file = !t_add_folder.empty() && stat(t_folder.c_str(), &t_folder_info) == 0 &&
                       S_ISREG(t_folder_info.st_mode);
    if (t_from_file && t_building)
        return Usage();
    struct stat t_add_info;
    if (!t_add_folder.empty() && (stat(t_add_folder.c_str(), &t_add_info) != 0 || !S_ISDIR(t_add_info.st_mode)))
    {
        fprintf(stderr, "make-stack: %s: not a folder\n", t_add_folder.c_str());
        return 1;
    }
    if (!t_from_file && (stat(t_folder.c_str(), &t_folder_info) != 0 || !S_ISDIR(t_folder_info.st_mode)))
    {
        fprintf(stderr, "make-stack: %s: not a folder\n", t_folder.c_str());
        return 1;
    }
    long t_card_script_count = 0;
    if (!t_from_file && !CheckScriptNames(t_folder, t_card_script_count))
        return 1;
    std::string t_stack_script;
    struct stat t_script_info;
    bool t_has_stack_script = stat((t_folder + "/stack.script").c_str(), &t_script_info) == 0;
    if (t_has_stack_script && !ReadScript(t_folder + "/stack.script", t_stack_script))
        return 1;
    std::vector<std::string> t_card_scripts;
    for (long i = 1; i <= t_card_script_count; i++)
    {
        std::string t_card_script;
        if (!ReadScript(t_folder + "/card" + std::to_string(i) + ".script", t_card_script))
            return 1;
        t_card_scripts.push_back(t_card_script);
    }
    std::string t_name = t_folder.substr(t_folder.find_last_of('/') == std::string::npos ? 0 : t_folder.find_last_of('/') + 1);
    if (t_name.find('.') != std::string::npos && t_name.find('.') > 0)
        t_name = t_name.substr(0, t_name.find('.'));

    if (!TsInitialize())
        return 1;
    // The engine without a project: only its stack writer is wanted.
    TsStartupProjectHook = []() -> uint32_t { return 0; };
    char t_arg0[] = "make-stack";
    char *t_argv[] = {t_arg0, nullptr};
    char *t_env[] = {nullptr};
    if (!X_init(1, t_argv, t_env))
    {
        fprintf(stderr, "make-stack: cannot start the engine\n");
        return 1;
    }

    if (t_from_file)
    {
        TsStack *t_read = ReadStack(t_folder);
        uint32_t t_read_stat = 1;
        if (t_read != nullptr)
        {
            AddSubstacks(t_read, t_add_folder, true);
            TsAutoStringRef t_out_path(NewString(t_output));
            t_read_stat = Tsdispatcher->savestack(t_read, t_out_path.Get());
            if (t_read_stat != 0)
                fprintf(stderr, "make-stack: %s: %s\n", t_output.c_str(), ResultText().c_str());
        }
        X_close();
        TsFinalize();
        return t_read_stat == 0 ? 0 : 1;
    }

    TsStack *t_stack = new TsStack;
    t_stack->setparent(Tsdispatcher);
    t_stack->setname_cstring(t_name.c_str());
    if (t_has_stack_script)
        SetScript(t_stack, t_stack_script);
    std::string t_text;
    long t_card_count = t_cards > long(t_card_scripts.size()) ? t_cards : long(t_card_scripts.size());
    if (t_card_count < 1)
        t_card_count = 1;
    // The background buttons, shared by every card.
    TsGroup *t_background = nullptr;
    std::vector<TsOpaqueButton *> t_bg_list;
    if (t_bg_buttons > 0)
    {
        t_background = new TsGroup;
        t_background->setid(t_stack->newid());
        t_background->setname_cstring("Background");
        t_background->setflag(false, kTsGroupFlagGroupOnly);
        t_stack->appendcontrol(t_background);
        t_background->setparent(t_stack);
        for (long b = 0; b < t_bg_buttons; b++)
        {
            TsOpaqueButton *t_button = new TsOpaqueButton;
            t_button->setid(t_stack->newid());
            t_button->setname_cstring(("Bkgnd Button " + std::to_string(b + 1)).c_str());
            t_button->setrect(TsRectangle{int16_t(10 + (b % 10) * 40), int16_t(300 + (b / 10) * 30), 36, 24});
            t_button->setfamily(uint8_t(t_family));
            t_background->appendcontrol(t_button);
            t_bg_list.push_back(t_button);
        }
    }
    std::vector<std::vector<TsOpaqueButton *>> t_card_buttons;
    std::vector<TsCard *> t_card_list;
    for (long c = 0; c < t_card_count; c++)
    {
        TsCard *t_card = new TsCard;
        t_card->setid(t_stack->newid());
        t_stack->appendcard(t_card);
        t_card_list.push_back(t_card);
        if (size_t(c) < t_card_scripts.size())
            SetScript(t_card, t_card_scripts[size_t(c)]);
        if (t_background != nullptr)
            t_card->newcontrol(t_background);
        t_card_buttons.emplace_back();
        for (long b = 0; b < t_buttons; b++)
        {
            TsOpaqueButton *t_button = new TsOpaqueButton;
            t_button->setid(t_stack->newid());
            t_button->setname_cstring(("Button " + std::to_string(b + 1)).c_str());
            t_button->setrect(TsRectangle{int16_t(10 + (b % 10) * 40), int16_t(10 + (b / 10) * 30), 36, 24});
            t_button->setfamily(uint8_t(t_family));
            t_stack->appendcontrol(t_button);
            t_button->setparent(t_card);
            t_card->newcontrol(t_button);
            t_card_buttons.back().push_back(t_button);
        }
    }
    if (t_background != nullptr)
        t_stack->checksharedgroups();
    // Each hilite is a per-card record of the button, set.
    for (int t_which = 0; t_which < 2; t_which++)
        for (const auto &t_hilite : t_which == 0 ? t_hilites : t_bg_hilites)
        {
            size_t t_card = size_t(t_hilite.first - 1), t_button = size_t(t_hilite.second - 1);
            if (t_card >= t_card_list.size())
                return Usage();
            const std::vector<TsOpaqueButton *> &t_row = t_which == 0 ? t_card_buttons[t_card] : t_bg_list;
            if (t_button >= t_row.size())
                return Usage();
            TsCdata *t_data = new TsCdata(t_card_list[t_card]->getid());
            t_data->setset(true);
            t_row[t_button]->appendcarddata(t_data);
        }

    AddSubstacks(t_stack, t_folder + "/substacks", false);
    if (!t_add_folder.empty())
        AddSubstacks(t_stack, t_add_folder, true);

    TsAutoStringRef t_path(NewString(t_output));
    uint32_t t_stat = Tsdispatcher->savestack(t_stack, t_path.Get());
    if (t_stat != 0)
        fprintf(stderr, "make-stack: %s: %s\n", t_output.c_str(), ResultText().c_str());
    t_stack->destroy();
    X_close();
    TsFinalize();
    return t_stat == 0 ? 0 : 1;
}
