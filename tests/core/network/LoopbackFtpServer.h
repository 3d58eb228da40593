// LoopbackFtpServer.h: starts tests/core/network/loopback_ftpd.py on
// 127.0.0.1 with a fresh root folder, reads its port (and certificate
// fingerprint), and stops it when destroyed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace quor::testing {

struct LoopbackOptions {
    bool tls = false;
    long long dropOnceAfter = -1;   // bytes of one upload before the server hangs up
    long long readLimit = 0;        // bytes per second the server reads, 0 = no limit
};

class LoopbackFtpServer {
public:
    static constexpr const char* kUser = "quor";
    static constexpr const char* kPassword = "s3cret";

    explicit LoopbackFtpServer(const LoopbackOptions& options = {})
    {
        std::random_device rd;
        m_base = std::filesystem::temp_directory_path() / ("quor-ftpd-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_base / "root");
        std::filesystem::create_directories(m_base / "tls");
        std::vector<std::string> args = {"/usr/bin/python3",
                                         std::string(QUOR_SOURCE_DIR) + "/tests/core/network/loopback_ftpd.py",
                                         "--root", Root().string(), "--user", kUser, "--password", kPassword};
        if (options.tls) {
            args.push_back("--tls");
            args.push_back((m_base / "tls").string());
        }
        if (options.dropOnceAfter >= 0) {
            args.push_back("--drop-once-after");
            args.push_back(std::to_string(options.dropOnceAfter));
        }
        if (options.readLimit > 0) {
            args.push_back("--read-limit");
            args.push_back(std::to_string(options.readLimit));
        }
        // The server's stdin is a pipe whose writing end only this process
        // holds: when the test ends in any way, the server sees end of file and quits.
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
        ReadGreeting(options.tls ? 2 : 1);
    }

    ~LoopbackFtpServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
        if (m_out >= 0)
            close(m_out);
        if (m_in >= 0)
            close(m_in);
        std::error_code ec;
        std::filesystem::remove_all(m_base, ec);
    }

    bool Running() const { return m_port > 0; }
    int Port() const { return m_port; }
    const std::string& Fingerprint() const { return m_fingerprint; }
    std::filesystem::path Root() const { return m_base / "root"; }

private:
    // Reads "PORT n" and, with TLS, "FINGERPRINT f"; gives up after 20 s.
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
        std::size_t at = text.find("PORT ");
        if (at != std::string::npos)
            m_port = std::atoi(text.c_str() + at + 5);
        at = text.find("FINGERPRINT ");
        if (at != std::string::npos)
            m_fingerprint = text.substr(at + 12, text.find('\n', at) - at - 12);
    }

    std::filesystem::path m_base;
    pid_t m_pid = -1;
    int m_out = -1;
    int m_in = -1;
    int m_port = 0;
    std::string m_fingerprint;
};

} // namespace quor::testing
