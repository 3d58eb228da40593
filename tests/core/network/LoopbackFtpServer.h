// LoopbackFtpServer.h: starts tests/core/network/loopback_ftpd.py on
// 127.0.0.1 with a fresh root folder, reads its port (and certificate
// fingerprint), and stops it when destroyed.
#pragma once

#include "../../support/LoopbackProcess.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace quor::testing {

// Each option adds its flag to the script's command line; the defaults add none.
struct LoopbackOptions {
    bool tls = false;
    // -1 means the connection is never dropped.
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
        // Two random_device values make the folder name unique, so tests running side by side do
        // not share a root.
        m_base = std::filesystem::temp_directory_path() / ("quor-ftpd-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_base / "root");
        std::filesystem::create_directories(m_base / "tls");
        // The server is run with a fixed interpreter path; QUOR_SOURCE_DIR must be defined when
        // the tests are compiled.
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
        m_process.Start(std::move(args), options.tls ? 2 : 1);
        // atoi yields 0 for a missing or non-numeric PORT value, and Running() then reports false.
        m_port = std::atoi(m_process.Value("PORT").c_str());
        m_fingerprint = m_process.Value("FINGERPRINT");
    }

    ~LoopbackFtpServer()
    {
        // The process is stopped before its folders are removed. The error_code overload keeps
        // remove_all from throwing out of the destructor.
        m_process.Stop();
        std::error_code ec;
        std::filesystem::remove_all(m_base, ec);
    }

    bool Running() const { return m_port > 0; }
    int Port() const { return m_port; }
    const std::string& Fingerprint() const { return m_fingerprint; }
    std::filesystem::path Root() const { return m_base / "root"; }

private:
    std::filesystem::path m_base;
    LoopbackProcess m_process;
    int m_port = 0;
    std::string m_fingerprint;
};

} // namespace quor::testing
