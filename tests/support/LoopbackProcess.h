// LoopbackProcess.h: a test server process (a Python script) started for one
// fixture: it prints "KEY value" lines once it listens, and ends when the
// LoopbackProcess goes (terminated; and its standard input, a pipe only this
// process holds, reaches end of file even if the test dies).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace quor::testing {

class LoopbackProcess {
public:
    LoopbackProcess() = default;
    LoopbackProcess(const LoopbackProcess&) = delete;
    LoopbackProcess& operator=(const LoopbackProcess&) = delete;
    ~LoopbackProcess() { Stop(); }

    // Starts `args` (args[0] the program) and reads `lines` greeting lines of
    // the form "KEY value"; gives up after 20 s.
    void Start(std::vector<std::string> args, int lines)
    {
        int out[2];
        int in[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        if (pipe2(in, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(in[0]);
        m_out = out[0];
        m_in = in[1];
        ReadGreeting(lines);
    }

    void Stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
        if (m_out >= 0)
            close(m_out);
        if (m_in >= 0)
            close(m_in);
        m_out = m_in = -1;
    }

    // The value of a greeting line, or "".
    std::string Value(const std::string& key) const
    {
        const auto it = m_values.find(key);
        return it == m_values.end() ? std::string() : it->second;
    }

private:
    void ReadGreeting(int lines)
    {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_out >= 0 && std::count(text.begin(), text.end(), '\n') < lines &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd p{m_out, POLLIN, 0};
            if (poll(&p, 1, 200) <= 0)
                continue;
            char buf[256];
            const ssize_t n = read(m_out, buf, sizeof buf);
            if (n <= 0)
                break;
            text.append(buf, static_cast<std::size_t>(n));
        }
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(start, end - start);
            const std::size_t blank = line.find(' ');
            if (blank != std::string::npos)
                m_values[line.substr(0, blank)] = line.substr(blank + 1);
            start = end + 1;
        }
    }

    pid_t m_pid = -1;
    int m_out = -1;
    int m_in = -1;
    std::map<std::string, std::string> m_values;
};

} // namespace quor::testing
