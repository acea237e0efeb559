// A private X server for tests and benchmarks: Xvfb started on a free
// display (it picks one and reports it through -displayfd), with a time
// limit on its start so that a server that cannot start fails the caller
// instead of hanging it; and child programs (xdotool, xwininfo, xclip) run
// while the caller keeps turning its event wait, since they may need the
// caller's windows to answer.

#ifndef TS_TESTS_PLATFORM_XVFB_H
#define TS_TESTS_PLATFORM_XVFB_H

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace xvfb
{

// The full path of [program] on PATH (a path given is taken as it is), or "".
inline std::string FindProgram(const char *p_program)
{
    if (strchr(p_program, '/') != nullptr)
        return access(p_program, X_OK) == 0 ? std::string(p_program) : std::string();
    const char *t_path = getenv("PATH");
    std::string t_dirs = t_path != nullptr ? t_path : "/usr/bin:/bin";
    size_t t_start = 0;
    while (t_start <= t_dirs.size())
    {
        size_t t_end = t_dirs.find(':', t_start);
        if (t_end == std::string::npos)
            t_end = t_dirs.size();
        std::string t_candidate = t_dirs.substr(t_start, t_end - t_start) + "/" + p_program;
        if (access(t_candidate.c_str(), X_OK) == 0)
            return t_candidate;
        t_start = t_end + 1;
    }
    return "";
}

class Server
{
public:
    ~Server() { Stop(); }

    // Starts Xvfb; false with [r_error] set when it is missing ("missing")
    // or does not report a display within ten seconds. A server that
    // [p_ends_with_its_clients] ends when its last client leaves, for a
    // program that keeps its display until it exits and is never stopped.
    bool Start(std::string &r_error, bool p_ends_with_its_clients = false)
    {
        std::string t_program = FindProgram("Xvfb");
        if (t_program.empty())
        {
            r_error = "missing";
            return false;
        }
        int t_pipe[2];
        if (pipe(t_pipe) != 0)
        {
            r_error = "no pipe";
            return false;
        }
        std::string t_fd = std::to_string(t_pipe[1]);
        const char *t_argv[] = {t_program.c_str(), "-displayfd", t_fd.c_str(), "-screen", "0", "1024x768x24",
                                "-nolisten", "tcp", p_ends_with_its_clients ? "-terminate" : "-noreset", nullptr};
        posix_spawn_file_actions_t t_actions;
        posix_spawn_file_actions_init(&t_actions);
        posix_spawn_file_actions_addclose(&t_actions, t_pipe[0]);
        posix_spawn_file_actions_addopen(&t_actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&t_actions, 2, "/dev/null", O_WRONLY, 0);
        // A group of its own, so that stopping it stops whatever it started.
        posix_spawnattr_t t_attributes;
        posix_spawnattr_init(&t_attributes);
        posix_spawnattr_setflags(&t_attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&t_attributes, 0);
        int t_status = posix_spawn(&m_pid, t_program.c_str(), &t_actions, &t_attributes, const_cast<char **>(t_argv), environ);
        posix_spawnattr_destroy(&t_attributes);
        posix_spawn_file_actions_destroy(&t_actions);
        close(t_pipe[1]);
        if (t_status != 0)
        {
            close(t_pipe[0]);
            m_pid = -1;
            r_error = "Xvfb could not be run";
            return false;
        }
        // The display number arrives as a line.
        std::string t_number;
        auto t_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (t_number.find('\n') == std::string::npos)
        {
            int t_left = int(std::chrono::duration_cast<std::chrono::milliseconds>(t_deadline - std::chrono::steady_clock::now()).count());
            struct pollfd t_fd_wait = {t_pipe[0], POLLIN, 0};
            if (t_left <= 0 || poll(&t_fd_wait, 1, t_left) <= 0)
                break;
            char t_buffer[32];
            ssize_t t_read = read(t_pipe[0], t_buffer, sizeof(t_buffer));
            if (t_read <= 0)
                break;
            t_number.append(t_buffer, size_t(t_read));
        }
        close(t_pipe[0]);
        if (t_number.find('\n') == std::string::npos)
        {
            Stop();
            r_error = "Xvfb did not report a display within ten seconds";
            return false;
        }
        m_display = ":" + t_number.substr(0, t_number.find('\n'));
        return true;
    }

    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(-m_pid, SIGTERM);
        int t_status;
        for (int i = 0; i < 200 && waitpid(m_pid, &t_status, WNOHANG) == 0; i++)
            usleep(10000);
        if (waitpid(m_pid, &t_status, WNOHANG) == 0)
        {
            kill(-m_pid, SIGKILL);
            waitpid(m_pid, &t_status, 0);
        }
        kill(-m_pid, SIGKILL);
        m_pid = -1;
    }

    const std::string &Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// Runs [argv] with [input] on its standard input, calling [turn] (which
// should wait a little for events) until it ends or [seconds] pass (then it
// is killed). Answers its exit status (-1 when killed or not run) and puts
// its standard output in [r_output].
inline int Run(const std::vector<std::string> &p_argv, const std::function<void()> &p_turn, std::string &r_output,
               double p_seconds = 10.0, const std::string &p_input = "")
{
    r_output.clear();
    std::string t_program = FindProgram(p_argv[0].c_str());
    if (t_program.empty())
        return -1;
    int t_out[2], t_in[2];
    if (pipe(t_out) != 0)
        return -1;
    if (pipe(t_in) != 0)
    {
        close(t_out[0]);
        close(t_out[1]);
        return -1;
    }
    std::vector<char *> t_argv;
    for (const std::string &t_arg : p_argv)
        t_argv.push_back(const_cast<char *>(t_arg.c_str()));
    t_argv.push_back(nullptr);
    posix_spawn_file_actions_t t_actions;
    posix_spawn_file_actions_init(&t_actions);
    posix_spawn_file_actions_adddup2(&t_actions, t_out[1], 1);
    posix_spawn_file_actions_adddup2(&t_actions, t_in[0], 0);
    posix_spawn_file_actions_addclose(&t_actions, t_out[0]);
    posix_spawn_file_actions_addclose(&t_actions, t_in[1]);
    pid_t t_pid;
    int t_status = posix_spawn(&t_pid, t_program.c_str(), &t_actions, nullptr, t_argv.data(), environ);
    posix_spawn_file_actions_destroy(&t_actions);
    close(t_out[1]);
    close(t_in[0]);
    if (t_status != 0)
    {
        close(t_out[0]);
        close(t_in[1]);
        return -1;
    }
    if (!p_input.empty())
        (void)!write(t_in[1], p_input.data(), p_input.size());
    close(t_in[1]);
    fcntl(t_out[0], F_SETFL, O_NONBLOCK);

    auto t_deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(p_seconds);
    int t_exit = -1;
    bool t_open = true;
    for (;;)
    {
        char t_buffer[4096];
        ssize_t t_read;
        while (t_open && (t_read = read(t_out[0], t_buffer, sizeof(t_buffer))) != 0)
        {
            if (t_read < 0)
                break;
            r_output.append(t_buffer, size_t(t_read));
        }
        if (t_open && t_read == 0)
            t_open = false;
        int t_wait;
        pid_t t_done = waitpid(t_pid, &t_wait, WNOHANG);
        if (t_done == t_pid)
        {
            t_exit = WIFEXITED(t_wait) ? WEXITSTATUS(t_wait) : -1;
            // A daemon left behind may hold the pipe open: read what is
            // there and stop.
            while ((t_read = read(t_out[0], t_buffer, sizeof(t_buffer))) > 0)
                r_output.append(t_buffer, size_t(t_read));
            break;
        }
        if (std::chrono::steady_clock::now() > t_deadline)
        {
            kill(t_pid, SIGKILL);
            waitpid(t_pid, &t_wait, 0);
            break;
        }
        p_turn();
    }
    close(t_out[0]);
    return t_exit;
}

}

#endif
