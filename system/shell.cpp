// Shell commands, started programs, the privileged helper and the openers
// of documents and URLs. Children are started with posix_spawn from an
// argument vector and a cleaned environment built before the start, so
// nothing but the spawn itself runs between fork and exec; they are reaped
// on the main thread (CheckProcesses).

#include "system/system-private.h"

#include "foundation/foundation-growable.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Starts child processes for the engine: a shell command whose output is collected whole, a
// program tied to the engine by pipes, a detached opener or application, and a program run with
// administrator rights through a helper. Children with pipes get a process table entry before the
// spawn and their pid after it; CheckProcesses later clears that pid and stores the exit code.
// Detached children go into a separate launcher list that the same call reaps. Both ends of the
// helper's exchange are here: StartProcess sends the argument vector, and the helper reads it,
// answers with its pid and becomes the program. Shell reports failure by its return value and
// s_shell_error, the other starts through the result text.
extern char **environ;

// Why the last Shell call failed. Shell resets it on entry and TsS_takeshellerror clears it on
// reading, so one failure is reported once.
static TsShellError s_shell_error = kTsShellErrorNone;
// Raised before each use, so the first id given out is 0x20000001, far above the pids Linux hands
// out.
static int32_t s_made_up_pid = 0x20000000;

// Bounds of the helper's argument vector: outside input from a pipe.
static const uint32_t kTsElevatedMaxArguments = 4096;
// 1048576 bytes, the ending zero byte included. The length is checked against this before memory
// is asked for, so a corrupt four-byte length cannot request gigabytes.
static const uint32_t kTsElevatedMaxArgumentLength = 1 << 20;

// [SECTION] Environment and arguments

// The environment a child gets: only the first of several entries with one
// name. The strings stay those of the engine's environment.
static std::vector<char *> TsSystemCleanEnvironment()
{
    // Holds borrowed pointers, so the result is good only while the engine's environment stays
    // unchanged; the callers build it just before a spawn.
    std::vector<char *> t_result;
    for (char **t_entry = environ; t_entry != nullptr && *t_entry != nullptr; t_entry++)
    {
        // An entry without an equals sign counts as a name in full.
        const char *t_equals = strchr(*t_entry, '=');
        size_t t_name_length = t_equals != nullptr ? size_t(t_equals - *t_entry) : strlen(*t_entry);
        bool t_seen = false;
        // The character after the compared name must end the kept name too. With PATH=/a kept,
        // PATH=/b matches over four characters and finds the equals sign at index 4, so it is
        // dropped; a kept PATHX=/c has an X there and does not match.
        for (char *t_kept : t_result)
            if (strncmp(t_kept, *t_entry, t_name_length) == 0 && (t_kept[t_name_length] == '=' || t_kept[t_name_length] == '\0'))
            {
                t_seen = true;
                break;
            }
        if (!t_seen)
            t_result.push_back(*t_entry);
    }
    // posix_spawn finds the end of the vector by this null pointer.
    t_result.push_back(nullptr);
    return t_result;
}

// Splits in place: zero bytes are written into [p_name] and the returned pointers lead into it.
// The caller must keep that buffer alive as long as the vector and free only the array, not the
// words. The outputs are set only on success; blank input succeeds with a count of 0.
bool TsS_split_arguments(char *p_name, char **&r_argv, uint32_t &r_argc)
{
    std::vector<char *> t_words;
    char *t_cursor = p_name;
    while (*t_cursor != '\0')
    {
        while (*t_cursor == ' ' || *t_cursor == '\t' || *t_cursor == '\n' || *t_cursor == '\r')
            t_cursor++;
        if (*t_cursor == '\0')
            break;
        char *t_word;
        if (*t_cursor == '"')
        {
            // A quote opens a quoted word only at the word's start, and there is no escape for it.
            // The text "my dir" -l gives my dir and -l, while a"b c" gives a"b and c". A quote
            // left open takes the rest of the text.
            t_word = ++t_cursor;
            while (*t_cursor != '\0' && *t_cursor != '"')
                t_cursor++;
        }
        else
        {
            t_word = t_cursor;
            while (*t_cursor != '\0' && *t_cursor != ' ' && *t_cursor != '\t' && *t_cursor != '\n' && *t_cursor != '\r')
                t_cursor++;
        }
        // The separator or closing quote becomes the word's end. At the end of the text the cursor
        // must stay on the zero byte, or the outer loop would run past the buffer.
        if (*t_cursor != '\0')
            *t_cursor++ = '\0';
        t_words.push_back(t_word);
    }
    char **t_argv = nullptr;
    if (!TsMemoryNewArray(uindex_t(t_words.size() + 1), t_argv))
        return false;
    for (size_t i = 0; i < t_words.size(); i++)
        t_argv[i] = t_words[i];
    t_argv[t_words.size()] = nullptr;
    r_argv = t_argv;
    r_argc = uint32_t(t_words.size());
    return true;
}

// [SECTION] The process table

static int TsSystemProcessAppend(TsNameRef p_name, uint32_t p_mode)
{
    void *t_block = nullptr;
    // Growing the table can move it, so a pointer or reference to an entry is stale after this
    // call; callers keep the index instead. The count is 16 bits wide, hence the limit.
    if (Tsnprocesses == UINT16_MAX || !TsMemoryReallocate(Tsprocesses, sizeof(_Streamnode) * (size_t(Tsnprocesses) + 1), t_block))
        return -1;
    Tsprocesses = static_cast<_Streamnode *>(t_block);
    _Streamnode &t_entry = Tsprocesses[Tsnprocesses];
    // A zero pid makes CheckProcesses pass over the entry until a spawn has filled it in.
    memset(&t_entry, 0, sizeof(t_entry));
    // The entry holds its own reference to the name, which KillAll releases.
    t_entry.name = static_cast<TsNameRef>(TsValueRetain(p_name));
    t_entry.mode = p_mode;
    return Tsnprocesses++;
}

// Close-on-exec keeps the engine's pipe ends out of children. A shell that inherited the write end
// of its own input would never see that input end. The copies made by dup2 in the spawn actions do
// not carry the flag.
static bool TsSystemPipe(int r_fds[2])
{
    return pipe2(r_fds, O_CLOEXEC) == 0;
}

// Slots at -1 are skipped, so a half-filled array can be passed, and a caller keeps a descriptor
// open by setting its slot to -1 first.
static void TsSystemCloseAll(int *p_fds, int p_count)
{
    for (int i = 0; i < p_count; i++)
        if (p_fds[i] >= 0)
        {
            close(p_fds[i]);
            p_fds[i] = -1;
        }
}

// [SECTION] Launchers

// Openers of documents and URLs: started, never waited for in place, reaped
// with the table's children.
static std::vector<pid_t> s_launchers;

void TsSystemReapLaunchers()
{
    // The index advances only past a launcher that is still running, since erasing moves the next
    // one into the same slot.
    for (size_t i = 0; i < s_launchers.size();)
    {
        // Only 0 means still running. A pid means it has just been reaped and -1 that there is
        // nothing to wait for; both drop the entry.
        if (waitpid(s_launchers[i], nullptr, WNOHANG) != 0)
            s_launchers.erase(s_launchers.begin() + long(i));
        else
            i++;
    }
}

// Starts [p_argv] searched along PATH without a table entry; its standard
// streams are the engine's. Gives the pid or -1.
static pid_t TsSystemSpawnDetached(char *const p_argv[])
{
    std::vector<char *> t_environment = TsSystemCleanEnvironment();
    pid_t t_pid = -1;
    // posix_spawnp returns the error number itself, so anything but zero is a failure.
    if (posix_spawnp(&t_pid, p_argv[0], nullptr, nullptr, p_argv, t_environment.data()) != 0)
        return -1;
    // Without this record the ended child would stay a zombie, as no table entry knows it.
    s_launchers.push_back(t_pid);
    return t_pid;
}

// True means only that the opener was started; whether it could show the target is not known here.
static bool TsSystemOpenWith(const char *p_target)
{
    char t_opener[] = "xdg-open";
    char *t_argv[] = {t_opener, const_cast<char *>(p_target), nullptr};
    return TsSystemSpawnDetached(t_argv) > 0;
}

void TsLinuxDesktop::LaunchDocument(TsStringRef p_document)
{
    TsSystemAutoUTF8 t_path;
    struct stat t_info;
    // The file is looked for first because a failure inside the opener would not be reported back.
    if (!t_path.Set(p_document) || stat(t_path.Get(), &t_info) != 0)
    {
        TsSystemResultSetCString("can't open file");
        return;
    }
    if (TsSystemOpenWith(t_path.Get()))
        TsSystemResultClear();
    else
        TsSystemResultSetCString("request failed");
}

void TsLinuxDesktop::LaunchUrl(TsStringRef p_url)
{
    TsSystemAutoUTF8 t_url;
    // An empty or unconvertible URL leaves the previous result text as it was.
    if (!t_url.Set(p_url) || t_url.Get()[0] == '\0')
        return;
    const char *t_target = t_url.Get();
    // The scheme is matched in any case and cut off: file:/tmp/a is passed on as /tmp/a.
    if (strncasecmp(t_target, "file:", 5) == 0)
        t_target += 5;
    if (TsSystemOpenWith(t_target))
        TsSystemResultClear();
    else
        TsSystemResultSetCString("request failed");
}

// [SECTION] The shell

// Reads the shell's output until it ends. IO_ERROR when the user
// interrupts (Tsabortscript), or when the output outgrows what a data value
// holds or the memory there is.
static IO_stat TsSystemReadShellOutput(int p_fd, TsGrowableArray<char> &r_output)
{
    // Makes Poll watch the shell's output too, so a wait ends as soon as data arrives. It is reset
    // on the way out, before the caller closes the descriptor.
    Tsshellfd = p_fd;
    IO_stat t_status = IO_NORMAL;
    char t_buffer[16384];
    for (;;)
    {
        // The descriptor must be non-blocking; a blocking read would keep the abort flag from
        // being looked at.
        ssize_t t_read = read(p_fd, t_buffer, sizeof(t_buffer));
        if (t_read > 0)
        {
            if (!r_output.Append(t_buffer, size_t(t_read)))
            {
                t_status = IO_ERROR;
                break;
            }
            continue;
        }
        // Zero comes once the last holder of the write end has closed it, so a background job that
        // kept the shell's output open prolongs the loop. The status stays normal here and what
        // was read is kept.
        if (t_read == 0 || (errno != EAGAIN && errno != EINTR))
            break;
        if (Tsabortscript)
        {
            t_status = IO_ERROR;
            break;
        }
        // Waits at most 50 ms. The flag is tested again afterwards because Poll carries out
        // pending signals, which may have raised it.
        Tssystem->Poll(0.05, 0);
        if (Tsabortscript)
        {
            t_status = IO_ERROR;
            break;
        }
    }
    Tsshellfd = -1;
    return t_status;
}

static void TsSystemKillAndReap(_Streamnode &x_entry)
{
    // kill() with 0 would signal the engine's own process group, and with -1 every process it may
    // signal.
    if (x_entry.pid <= 0)
        return;
    kill(x_entry.pid, SIGKILL);
    while (waitpid(x_entry.pid, nullptr, 0) < 0 && errno == EINTR)
        ;
    // The number may be reused by the system once reaped, so it must not stay in the entry.
    x_entry.pid = 0;
}

// Feeds the command to a shell on its standard input, gathers everything it prints, then waits
// briefly for its exit status. [r_data] and [r_retcode] are both set when it returns true; the
// status is not touched on failure.
bool TsLinuxDesktop::Shell(TsStringRef p_command, TsDataRef &r_data, int &r_retcode)
{
    s_shell_error = kTsShellErrorNone;
    TsSystemAutoUTF8 t_command, t_shell;
    if (!t_command.Set(p_command) || !t_shell.Set(Tsshellcmd != nullptr ? Tsshellcmd : kTsEmptyString))
    {
        s_shell_error = kTsShellErrorCantRun;
        return false;
    }
    const char *t_shell_path = t_shell.Get()[0] != '\0' ? t_shell.Get() : "/bin/sh";

    // All slots start at -1 so that a failure of the second pipe can close the first through the
    // same call.
    int t_fds[4] = {-1, -1, -1, -1}; // to the shell: 0 read, 1 write; from it: 2 read, 3 write
    if (!TsSystemPipe(t_fds) || !TsSystemPipe(t_fds + 2))
    {
        TsSystemCloseAll(t_fds, 4);
        s_shell_error = kTsShellErrorCantRun;
        return false;
    }
    TsAutoNameRef t_name;
    int t_index = -1;
    // The entry is made before the spawn, so a full table is found out while there is no child to
    // stop.
    if (TsNameCreateWithCString("shell", t_name.Out()))
        t_index = TsSystemProcessAppend(t_name, 1);
    if (t_index < 0)
    {
        TsSystemCloseAll(t_fds, 4);
        s_shell_error = kTsShellErrorCantRun;
        return false;
    }

    posix_spawn_file_actions_t t_actions;
    posix_spawn_file_actions_init(&t_actions);
    posix_spawn_file_actions_adddup2(&t_actions, t_fds[0], 0);
    // Standard output and error share one pipe, so they arrive in the order they were written and
    // cannot be told apart later.
    posix_spawn_file_actions_adddup2(&t_actions, t_fds[3], 1);
    posix_spawn_file_actions_adddup2(&t_actions, t_fds[3], 2);
    std::vector<char *> t_environment = TsSystemCleanEnvironment();
    // With -s the shell takes its commands from standard input, so the command's length is not
    // bound by the limits on arguments.
    char t_flag[] = "-s";
    char *t_argv[] = {const_cast<char *>(t_shell_path), t_flag, nullptr};
    pid_t t_pid = -1;
    int t_spawn = posix_spawn(&t_pid, t_shell_path, &t_actions, nullptr, t_argv, t_environment.data());
    posix_spawn_file_actions_destroy(&t_actions);
    // The engine must drop its copies of the child's ends: with the write end open here, the
    // reading loop would never see the end of the output.
    close(t_fds[0]);
    close(t_fds[3]);
    if (t_spawn != 0)
    {
        Tsprocesses[t_index].pid = 0;
        close(t_fds[1]);
        close(t_fds[2]);
        s_shell_error = kTsShellErrorCantRun;
        return false;
    }
    Tsprocesses[t_index].pid = t_pid;
    CheckProcesses();

    // The shell reads the command and sees the end of its input. A shell
    // that ended already makes the write fail with EPIPE, which is harmless.
    std::string t_input(t_command.Get());
    t_input += '\n';
    size_t t_written = 0;
    while (t_written < t_input.size())
    {
        ssize_t t_count = write(t_fds[1], t_input.data() + t_written, t_input.size() - t_written);
        if (t_count < 0 && errno == EINTR)
            continue;
        if (t_count <= 0)
            break;
        t_written += size_t(t_count);
    }
    // The end of input makes the shell exit once it has carried out the command.
    close(t_fds[1]);
    // Only the engine's end becomes non-blocking; the child's writing end is a separate open file
    // and keeps blocking as programs expect.
    fcntl(t_fds[2], F_SETFL, fcntl(t_fds[2], F_GETFL) | O_NONBLOCK);

    TsGrowableArray<char> t_output(UINT32_MAX);
    IO_stat t_read_status = TsSystemReadShellOutput(t_fds[2], t_output);
    close(t_fds[2]);
    // Output that cannot be kept fails the command as a failed read does.
    if (t_read_status == IO_NORMAL &&
        !TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(t_output.Data()), uindex_t(t_output.Count()), r_data))
        t_read_status = IO_ERROR;
    // The shell may still be running and is stopped. The one error code covers a user interrupt as
    // well as output that could not be kept.
    if (t_read_status != IO_NORMAL)
    {
        TsSystemKillAndReap(Tsprocesses[t_index]);
        s_shell_error = kTsShellErrorInterrupted;
        return false;
    }

    CheckProcesses();
    // The output can end shortly before the exit status is there. Twenty rounds of 0.05 s give it
    // about one second at most, less when Poll returns early.
    for (int i = 0; i < 20 && Tsprocesses[t_index].pid != 0; i++)
    {
        Poll(0.05, 0);
        CheckProcesses();
        if (Tsabortscript && Tsprocesses[t_index].pid != 0)
        {
            // An interrupted command did not run to its end: no status.
            TsSystemKillAndReap(Tsprocesses[t_index]);
            s_shell_error = kTsShellErrorInterrupted;
            return false;
        }
    }
    if (Tsprocesses[t_index].pid != 0)
    {
        // Still running with its output closed: it is stopped.
        TsSystemKillAndReap(Tsprocesses[t_index]);
        Tsprocesses[t_index].retcode = -1;
    }
    // CheckProcesses took this from the wait status: exit code 3 arrives as 0x300, and shifted
    // right by eight bits it is 3 again.
    r_retcode = Tsprocesses[t_index].retcode;
    return true;
}

// [SECTION] Started programs

static void TsSystemStartApplication(const char *p_application, const char *p_document, uint32_t p_mode, TsNameRef p_name)
{
    struct stat t_info;
    // The program is checked as a path, so a bare name found only along PATH is refused here.
    if (stat(p_application, &t_info) != 0)
    {
        TsSystemResultSetCString("no such program");
        return;
    }
    if (p_document != nullptr && p_document[0] != '\0' && stat(p_document, &t_info) != 0)
    {
        TsSystemResultSetCString("no such document");
        return;
    }
    char *t_argv[] = {const_cast<char *>(p_application), const_cast<char *>(p_document), nullptr};
    // An empty document counts as none; otherwise the program would receive an empty argument.
    if (p_document == nullptr || p_document[0] == '\0')
        t_argv[1] = nullptr;
    pid_t t_pid = TsSystemSpawnDetached(t_argv);
    if (t_pid <= 0)
    {
        TsSystemResultSetCString("error 2");
        return;
    }
    TsSystemResultClear();
    // In this mode the application runs without a table entry and is known only to the launcher
    // list.
    if (p_mode == 1)
        return;
    int t_index = TsSystemProcessAppend(p_name, 1);
    // The application is already running by now, so the result stays clear although it has no
    // entry.
    if (t_index < 0)
        return;
    // Scripts know a launched application by a made-up id; its real one
    // stands in for the serial number.
    Tsprocesses[t_index].pid = ++s_made_up_pid;
    int32_t t_real = t_pid;
    // Kill reads the bytes back with the same memcpy and treats a value above zero as the real
    // process id.
    memcpy(Tsprocesses[t_index].sn, &t_real, sizeof(t_real));
}

// Writes the helper's argument vector and reads back its process id.
static bool TsSystemSendElevatedArguments(int p_to, int p_from, char **p_argv, uint32_t p_argc, int32_t &r_pid)
{
    std::string t_message;
    // Numbers travel as four bytes, highest first. The vector ls, -l becomes the count 2, then
    // length 3 with its bytes, then length 3 with its bytes: 4 + 7 + 7 = 18 bytes.
    // TsS_read_elevated_arguments must stay in step with this form.
    auto t_put = [&t_message](uint32_t p_value) {
        uint32_t t_big = htonl(p_value);
        t_message.append(reinterpret_cast<const char *>(&t_big), 4);
    };
    t_put(p_argc);
    for (uint32_t i = 0; i < p_argc; i++)
    {
        size_t t_length = strlen(p_argv[i]) + 1;
        t_put(uint32_t(t_length));
        t_message.append(p_argv[i], t_length);
    }
    size_t t_done = 0;
    // A pipe may take only part of the message at a time.
    while (t_done < t_message.size())
    {
        ssize_t t_count = write(p_to, t_message.data() + t_done, t_message.size() - t_done);
        if (t_count < 0 && errno == EINTR)
            continue;
        if (t_count <= 0)
            return false;
        t_done += size_t(t_count);
    }
    uint8_t t_pid[4];
    size_t t_got = 0;
    while (t_got < 4)
    {
        ssize_t t_count = read(p_from, t_pid + t_got, 4 - t_got);
        if (t_count < 0 && errno == EINTR)
            continue;
        if (t_count <= 0)
            return false;
        t_got += size_t(t_count);
    }
    // The bytes 00 00 12 34 in hexadecimal give 0x1234, process id 4660.
    r_pid = int32_t(uint32_t(t_pid[0]) << 24 | uint32_t(t_pid[1]) << 16 | uint32_t(t_pid[2]) << 8 | t_pid[3]);
    return true;
}

// An absolute path started without a PATH search, so the environment has no say in which program
// asks for rights.
static const char *const kTsElevationProgram = "/usr/bin/pkexec";

// A name ending in .app, or one given with a document, is started as an application; any other
// name is a command line split into words. The outcome is told only through the result text, which
// is empty on success.
void TsLinuxDesktop::StartProcess(TsNameRef p_name, TsStringRef p_doc, uint32_t p_mode, bool p_elevated)
{
    TsSystemAutoUTF8 t_name;
    if (p_name == nullptr || !t_name.Set(TsNameGetString(p_name)))
    {
        TsSystemResultSetCString("not opened");
        return;
    }
    size_t t_name_length = strlen(t_name.Get());
    TsSystemAutoUTF8 t_document;
    bool t_has_document = p_doc != nullptr && t_document.Set(p_doc);
    if ((t_name_length >= 4 && strcasecmp(t_name.Get() + t_name_length - 4, ".app") == 0) || t_has_document)
    {
        TsSystemStartApplication(t_name.Get(), t_has_document ? t_document.Get() : nullptr, p_mode, p_name);
        return;
    }

    // Tested before the entry is made, so this refusal leaves nothing in the table.
    if (p_elevated && access(kTsElevationProgram, X_OK) != 0)
    {
        // No way to ask for administrator rights here.
        TsSystemResultSetCString("not supported");
        return;
    }

    int t_index = TsSystemProcessAppend(p_name, p_mode);
    if (t_index < 0)
    {
        TsSystemResultSetCString("not opened");
        return;
    }
    // The vector points into a copy of the name, split in place.
    std::vector<char> t_words(t_name.Get(), t_name.Get() + t_name_length + 1);
    char **t_argv = nullptr;
    uint32_t t_argc = 0;
    // Seen from the engine: mode 3 reads, modes 0 and 4 write, mode 5 does both, and mode 1 gets
    // no pipes.
    bool t_reads = p_mode == 3 || p_mode == 5;
    bool t_writes = p_mode == 0 || p_mode == 4 || p_mode == 5;
    int t_fds[4] = {-1, -1, -1, -1}; // output of the child: 0 read, 1 write; input: 2 read, 3 write
    bool t_started = false;
    if (TsS_split_arguments(t_words.data(), t_argv, t_argc) && t_argc > 0)
    {
        bool t_pipes = true;
        // The helper needs both pipes in every mode, since the arguments go in and the pid comes
        // back through them. Ends the mode has no use for are closed after the exchange.
        if (p_elevated)
            t_pipes = TsSystemPipe(t_fds) && TsSystemPipe(t_fds + 2);
        else
            t_pipes = (!t_reads || TsSystemPipe(t_fds)) && (!t_writes || TsSystemPipe(t_fds + 2));
        posix_spawn_file_actions_t t_actions;
        posix_spawn_file_actions_init(&t_actions);
        if (t_fds[1] >= 0)
        {
            posix_spawn_file_actions_adddup2(&t_actions, t_fds[1], 1);
            posix_spawn_file_actions_adddup2(&t_actions, t_fds[1], 2);
        }
        else
        {
            // Closed streams would be taken by the child's next open file.
            posix_spawn_file_actions_addopen(&t_actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_adddup2(&t_actions, 1, 2);
        }
        if (t_fds[2] >= 0)
            posix_spawn_file_actions_adddup2(&t_actions, t_fds[2], 0);
        else
            posix_spawn_file_actions_addopen(&t_actions, 0, "/dev/null", O_RDONLY, 0);

        pid_t t_pid = -1;
        if (t_pipes && !p_elevated)
        {
            std::vector<char *> t_environment = TsSystemCleanEnvironment();
            t_started = posix_spawnp(&t_pid, t_argv[0], &t_actions, nullptr, t_argv, t_environment.data()) == 0;
        }
        else if (t_pipes)
        {
            // The engine itself, by absolute path, with an environment of
            // nothing but a fixed search path, asked for rights by pkexec.
            char t_self[] = "/proc/self/exe", t_flag[] = "-elevated-slave", t_path[] = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
            char *t_helper_argv[] = {const_cast<char *>(kTsElevationProgram), t_self, t_flag, nullptr};
            char *t_helper_environment[] = {t_path, nullptr};
            // pkexec runs a program by its real path, not the /proc link.
            char t_real[4096];
            // readlink writes no zero byte, so one byte is held back for it. If it fails, the link
            // itself stays in the vector.
            ssize_t t_real_length = readlink("/proc/self/exe", t_real, sizeof(t_real) - 1);
            if (t_real_length > 0)
            {
                t_real[t_real_length] = '\0';
                t_helper_argv[1] = t_real;
            }
            pid_t t_helper = -1;
            int32_t t_child = 0;
            if (posix_spawn(&t_helper, kTsElevationProgram, &t_actions, nullptr, t_helper_argv, t_helper_environment) == 0)
            {
                // The helper is a child to be reaped however the exchange ends, so it is recorded
                // before the arguments are sent.
                s_launchers.push_back(t_helper);
                if (TsSystemSendElevatedArguments(t_fds[3], t_fds[0], t_argv, t_argc, t_child) && t_child > 0)
                {
                    t_pid = t_child;
                    t_started = true;
                }
            }
            if (!t_reads)
            {
                close(t_fds[0]);
                t_fds[0] = -1;
            }
            if (!t_writes)
            {
                close(t_fds[3]);
                t_fds[3] = -1;
            }
        }
        posix_spawn_file_actions_destroy(&t_actions);
        // While the engine kept the child's write end open, reading the output could never come to
        // an end.
        if (t_fds[1] >= 0)
            close(t_fds[1]);
        if (t_fds[2] >= 0)
            close(t_fds[2]);
        t_fds[1] = t_fds[2] = -1;
        if (t_started)
        {
            Tsprocesses[t_index].pid = t_pid;
            CheckProcesses();
            if (t_fds[0] >= 0)
            {
                // Reads from the program's output then return at once when nothing is there yet.
                fcntl(t_fds[0], F_SETFL, fcntl(t_fds[0], F_GETFL) | O_NONBLOCK);
                Tsprocesses[t_index].ihandle = OpenFd(uint32_t(t_fds[0]), kTsOpenModeRead);
                // The handle has taken over the descriptor, so its slot is cleared to keep the
                // closing call below away from it.
                if (Tsprocesses[t_index].ihandle != nullptr)
                    t_fds[0] = -1;
            }
            if (t_fds[3] >= 0)
            {
                Tsprocesses[t_index].ohandle = OpenFd(uint32_t(t_fds[3]), kTsOpenModeWrite);
                if (Tsprocesses[t_index].ohandle != nullptr)
                    t_fds[3] = -1;
            }
        }
    }
    // Closes whatever no handle took over, on success and failure alike.
    TsSystemCloseAll(t_fds, 4);
    // Frees the array alone; the words lie in t_words.
    TsMemoryDeallocate(t_argv);
    // The entry may have ended already (CheckProcesses cleared its pid):
    // that start still succeeded.
    if (t_started)
        TsSystemResultClear();
    else
    {
        Tsprocesses[t_index].pid = 0;
        TsSystemResultSetCString("not opened");
    }
}

// [SECTION] The privileged helper

bool TsS_read_elevated_arguments(int p_fd, char **&r_argv, uint32_t &r_argc)
{
    // A pipe can deliver fewer bytes than asked for, so reading goes on until the length is
    // complete; an early end is a failure.
    auto t_read_all = [p_fd](void *p_buffer, size_t p_length) {
        size_t t_done = 0;
        while (t_done < p_length)
        {
            ssize_t t_count = read(p_fd, static_cast<char *>(p_buffer) + t_done, p_length - t_done);
            if (t_count < 0 && errno == EINTR)
                continue;
            if (t_count <= 0)
                return false;
            t_done += size_t(t_count);
        }
        return true;
    };
    uint8_t t_word[4];
    uint32_t t_count = 0;
    // If the count cannot be read it stays 0 and the function succeeds with an empty vector, which
    // the bootstrap refuses.
    if (t_read_all(t_word, 4))
        t_count = uint32_t(t_word[0]) << 24 | uint32_t(t_word[1]) << 16 | uint32_t(t_word[2]) << 8 | t_word[3];
    // Checked before allocating; it also keeps the count plus one from wrapping to zero.
    if (t_count > kTsElevatedMaxArguments)
        return false;
    char **t_argv = nullptr;
    if (!TsMemoryNewArray(t_count + 1, t_argv))
        return false;
    bool t_success = true;
    for (uint32_t i = 0; t_success && i < t_count; i++)
    {
        t_success = t_read_all(t_word, 4);
        uint32_t t_length = uint32_t(t_word[0]) << 24 | uint32_t(t_word[1]) << 16 | uint32_t(t_word[2]) << 8 | t_word[3];
        void *t_block = nullptr;
        // At least 1 because the zero byte is counted, which also keeps the index of the last byte
        // valid. For ls the length is 3 and strlen must give 2.
        t_success = t_success && t_length >= 1 && t_length <= kTsElevatedMaxArgumentLength &&
                    TsMemoryAllocate(t_length, t_block);
        if (!t_success)
            break;
        // Stored before its bytes are read, so that the failure path frees this block too.
        t_argv[i] = static_cast<char *>(t_block);
        // The argument ends with its zero byte and holds no other.
        t_success = t_read_all(t_block, t_length) && t_argv[i][t_length - 1] == '\0' && strlen(t_argv[i]) == t_length - 1;
    }
    if (!t_success)
    {
        TsS_free_elevated_arguments(t_argv, t_count);
        return false;
    }
    r_argv = t_argv;
    r_argc = t_count;
    return true;
}

// For vectors whose strings were allocated one by one. One from TsS_split_arguments must not come
// here, as its words point into a single buffer.
void TsS_free_elevated_arguments(char **p_argv, uint32_t p_argc)
{
    if (p_argv == nullptr)
        return;
    for (uint32_t i = 0; i < p_argc; i++)
        TsMemoryDeallocate(p_argv[i]);
    TsMemoryDeallocate(p_argv);
}

// Runs in the helper process, with the engine's pipes as descriptors 0 and 1. On success it does
// not return, because the program takes the process over; a return is a failure.
bool TsS_mac_elevation_bootstrap_main(int p_argc, char *p_argv[])
{
    char **t_argv = nullptr;
    uint32_t t_argc = 0;
    if (!TsS_read_elevated_arguments(0, t_argv, t_argc) || t_argc == 0)
    {
        TsS_free_elevated_arguments(t_argv, t_argc);
        return false;
    }
    // Exec keeps the process id, so the number sent now will name the program. The engine takes
    // the first four bytes of this output as the pid, so nothing may be written before them.
    uint32_t t_pid = htonl(uint32_t(getpid()));
    if (write(1, &t_pid, 4) != 4)
        return false;
    close(2);
    // Error output joins standard output, as for programs started without the helper.
    dup2(1, 2);
    execvp(t_argv[0], t_argv);
    TsS_free_elevated_arguments(t_argv, t_argc);
    return false;
}

// [SECTION] Function layer

IO_stat TsS_runcmd(TsStringRef p_command, TsStringRef &r_output, int &r_status)
{
    // Shell gives a status only when it succeeds, so a failed command leaves 0 here.
    r_status = 0;
    TsAutoValueRef<__TsData> t_data;
    if (!Tssystem->Shell(p_command, t_data.Out(), r_status))
    {
        if (t_data.Get() != nullptr && !TsStringCreateWithBytes(TsDataGetBytePtr(t_data), TsDataGetLength(t_data), kTsStringEncodingNative, false, r_output))
            r_output = nullptr; // the failure is answered without its output
        return IO_ERROR;
    }
    // The command did run in this case: the status is its own and no shell error is recorded, yet
    // the call fails because its output is not valid text.
    if (!TsStringCreateWithBytes(TsDataGetBytePtr(t_data), TsDataGetLength(t_data), kTsStringEncodingNative, false, r_output))
        return IO_ERROR;
    return IO_NORMAL;
}

// Reading clears the error, so a second call answers that there was none.
TsShellError TsS_takeshellerror()
{
    TsShellError t_error = s_shell_error;
    s_shell_error = kTsShellErrorNone;
    return t_error;
}

void TsS_startprocess(TsNameRef p_name, TsStringRef p_document, uint32_t p_mode, bool p_elevated)
{
    Tssystem->StartProcess(p_name, p_document, p_mode, p_elevated);
}

void TsS_closeprocess(uint16_t p_index)
{
    Tssystem->CloseProcess(p_index);
}

void TsS_launch_document(TsStringRef p_path)
{
    // Resolved first because LaunchDocument hands the path on as it gets it, to its own check and
    // to the opener.
    TsAutoStringRef t_resolved;
    if (!TsS_resolvepath(p_path, t_resolved.Out()))
    {
        TsSystemResultSetCString("can't open file");
        return;
    }
    Tssystem->LaunchDocument(t_resolved);
}

void TsS_launch_url(TsStringRef p_url)
{
    Tssystem->LaunchUrl(p_url);
}
