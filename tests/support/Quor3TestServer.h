// Quor3TestServer.h: tests/support/quor3_server.py on 127.0.0.1 for one
// fixture, with a fresh web root and request log, and the requests it
// recorded read back in order.
#pragma once

#include "LoopbackProcess.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace quor::testing {

// Each field becomes command-line flags for the server script in the Quor3TestServer constructor;
// the default user matches kUser and kPassword.
struct Quor3ServerOptions {
    // NAME:PASSWORD
    std::vector<std::string> users = {"web:s3cret"};
    // USER:BASE:WEBPATH:DESCRIPTION:QUOTA
    std::vector<std::string> sections = {"web:main:sez/main/:Main section:0"};
    // When non-empty, this text is written to rights.txt in the base directory and handed over
    // with --rights-file.
    std::string rights;                // served as the rights reply instead, when set
    int challengeLength = 32;
    std::vector<std::string> faults;   // see quor3_server.py
    // Adds --tls and --cert-host, makes the constructor wait for two greeting lines instead of
    // one, and switches Url to https.
    bool tls = false;
    std::string certHost = "127.0.0.1";
};

// One request as the server received it.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::string version;
    std::string headers;   // "Name: value\r\n" lines
    std::string body;

    // The appended CRLF means the match must end where a stored header line ends, so "Connection:
    // close" is not found inside "Connection: closed".
    bool HasHeader(const std::string& line) const { return headers.find(line + "\r\n") != std::string::npos; }
    // The action of a form ("GETMYRIGHTS", "MPUT", ...); empty for a GET.
    std::string Action() const
    {
        // The field must follow a line break; 7 is the length of "\r\nactn=". For a body
        // containing "\r\nactn=MPUT\r\n" the result is "MPUT". With no CRLF after the value, the
        // rest of the body is taken.
        const std::size_t at = body.find("\r\nactn=");
        return at == std::string::npos ? std::string() : body.substr(at + 7, body.find("\r\n", at + 7) - at - 7);
    }
};

class Quor3TestServer {
public:
    static constexpr const char* kUser = "web";
    static constexpr const char* kPassword = "s3cret";

    // Two random_device values name a fresh temporary directory holding root, log and tls. The
    // script is started there and the port is read from its greeting.
    explicit Quor3TestServer(const Quor3ServerOptions& o = {})
    {
        std::random_device rd;
        m_base = std::filesystem::temp_directory_path() /
                 ("quor3-server-" + std::to_string(rd()) + std::to_string(rd()));
        for (const char* sub : {"root", "log", "tls"})
            std::filesystem::create_directories(m_base / sub);
        std::vector<std::string> args = {"/usr/bin/python3",
                                         std::string(QUOR_SOURCE_DIR) + "/tests/support/quor3_server.py",
                                         "--root", Root().string(), "--log", (m_base / "log").string(),
                                         "--challenge-length", std::to_string(o.challengeLength)};
        for (const auto& u : o.users) {
            args.push_back("--user");
            args.push_back(u);
        }
        for (const auto& s : o.sections) {
            args.push_back("--section");
            args.push_back(s);
        }
        if (!o.rights.empty()) {
            std::ofstream(m_base / "rights.txt", std::ios::binary) << o.rights;
            args.push_back("--rights-file");
            args.push_back((m_base / "rights.txt").string());
        }
        for (const auto& f : o.faults) {
            args.push_back("--fault");
            args.push_back(f);
        }
        if (o.tls) {
            args.push_back("--tls");
            args.push_back((m_base / "tls").string());
            args.push_back("--cert-host");
            args.push_back(o.certHost);
        }
        // Blocks until the greeting lines arrive, or for at most 20 s.
        m_process.Start(std::move(args), o.tls ? 2 : 1);
        // If no PORT line arrived, atoi sees "" and gives 0, so Running() reports false.
        m_port = std::atoi(m_process.Value("PORT").c_str());
        m_cert = m_process.Value("CERT");
        m_scheme = o.tls ? "https" : "http";
    }

    // The process is stopped before its directories are removed. The error_code overload keeps a
    // failed removal from throwing.
    ~Quor3TestServer()
    {
        m_process.Stop();
        std::error_code ec;
        std::filesystem::remove_all(m_base, ec);
    }

    bool Running() const { return m_port > 0; }
    int Port() const { return m_port; }
    // The server's self-signed certificate (PEM), with TLS.
    const std::string& CertFile() const { return m_cert; }
    std::filesystem::path Root() const { return m_base / "root"; }
    // "http://127.0.0.1:PORT/" + path.
    std::string Url(const std::string& path = "") const
    {
        return m_scheme + "://127.0.0.1:" + std::to_string(m_port) + "/" + path;
    }

    // Each logged request is one file, read in file-name order. The first line is split at its
    // first and last space. For "GET /x HTTP/1.1\r\nHost: a\r\n\r\n" this gives GET, /x, HTTP/1.1,
    // headers "Host: a\r\n" and an empty body.
    std::vector<RecordedRequest> Requests() const
    {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(m_base / "log"))
            files.push_back(e.path());
        std::sort(files.begin(), files.end());
        std::vector<RecordedRequest> out;
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            RecordedRequest r;
            const std::size_t line = text.find("\r\n");
            const std::size_t head = text.find("\r\n\r\n");
            const std::string first = text.substr(0, line);
            const std::size_t a = first.find(' ');
            const std::size_t b = first.rfind(' ');
            r.method = first.substr(0, a);
            r.path = first.substr(a + 1, b - a - 1);
            r.version = first.substr(b + 1);
            // The headers keep the CRLF of the last header line, so HasHeader also matches that
            // line.
            r.headers = text.substr(line + 2, head + 2 - line - 2);
            r.body = text.substr(head + 4);
            out.push_back(std::move(r));
        }
        return out;
    }
    // Clearing the log lets a later Requests() return only the requests made after this call.
    void ClearLog() const
    {
        for (const auto& e : std::filesystem::directory_iterator(m_base / "log"))
            std::filesystem::remove(e.path());
    }

    // A file under the web root ("sez/main/lista.html"), "" when missing.
    std::string Read(const std::string& path) const
    {
        // A missing file leaves the stream failed, so the result is empty.
        std::ifstream in(Root() / path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    void Write(const std::string& path, const std::string& bytes) const
    {
        const auto p = Root() / path;
        // Parent directories are created first, so nested web paths can be written directly.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    bool Exists(const std::string& path) const { return std::filesystem::exists(Root() / path); }

private:
    std::filesystem::path m_base;
    LoopbackProcess m_process;
    int m_port = 0;
    std::string m_cert;
    std::string m_scheme;
};

} // namespace quor::testing
