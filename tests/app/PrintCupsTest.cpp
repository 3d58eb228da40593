// PrintCupsTest.cpp: quor print --printer to a private CUPS server on
// loopback whose queue writes to a file: the job completes with output.
// Skipped when cupsd is not installed.
#include "PrintFixture.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace quor::apptest {
namespace {

const char* FindCupsd()
{
    for (const char* p : {"/usr/sbin/cupsd", "/usr/local/sbin/cupsd"})
        if (fs::exists(p))
            return p;
    return nullptr;
}

class PrivateCups {
public:
    explicit PrivateCups(const fs::path& dir) : m_dir(dir) {}
    ~PrivateCups()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int st = 0;
            ::waitpid(m_pid, &st, 0);
        }
    }

    bool Start(const char* cupsd)
    {
        m_port = 20000 + static_cast<int>(::getpid() % 20000);
        for (const char* sub : {"spool", "cache", "log", "state", "ppd", "out", "spool/tmp"})
            fs::create_directories(m_dir / sub);
        std::ofstream(m_dir / "cupsd.conf") << "Listen 127.0.0.1:" << m_port << "\n"
                                            << "LogLevel warn\nWebInterface No\nBrowsing Off\n"
                                            << "DefaultAuthType None\n"
                                            << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                            << "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                            << "  </Limit>\n</Policy>\n";
        std::ofstream(m_dir / "cups-files.conf")
            << "FileDevice Yes\n"
            << "ServerRoot " << m_dir.string() << "\n"
            << "RequestRoot " << (m_dir / "spool").string() << "\n"
            << "TempDir " << (m_dir / "spool/tmp").string() << "\n"
            << "CacheDir " << (m_dir / "cache").string() << "\n"
            << "StateDir " << (m_dir / "state").string() << "\n"
            << "AccessLog " << (m_dir / "log/access_log").string() << "\n"
            << "ErrorLog " << (m_dir / "log/error_log").string() << "\n"
            << "PageLog " << (m_dir / "log/page_log").string() << "\n";
        m_pid = ::fork();
        if (m_pid == 0) {
            ::execl(cupsd, cupsd, "-f", "-c", (m_dir / "cupsd.conf").c_str(), "-s",
                    (m_dir / "cups-files.conf").c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::setenv("CUPS_SERVER", Server().c_str(), 1);
        for (int i = 0; i < 100; ++i) {
            if (RunShell("lpstat -r", m_dir).out.find("is running") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    std::string Server() const { return "127.0.0.1:" + std::to_string(m_port); }
    fs::path Output() const { return m_dir / "out" / "queue.prn"; }

private:
    fs::path m_dir;
    pid_t m_pid = -1;
    int m_port = 0;
};

TEST(PrintCups, APrinterQueueReceivesACompletedJobWithOutput)
{
    const char* cupsd = FindCupsd();
    if (!cupsd || !HaveProgram("lpadmin") || !HaveProgram("lpstat"))
        GTEST_SKIP() << "cupsd and its client programs are not installed";
    const fs::path dir = fs::temp_directory_path() / ("quor-cups-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        PrivateCups cups(dir);
        if (!cups.Start(cupsd))
            GTEST_SKIP() << "the private cupsd did not start (it may need privileges here)";
        const RunResult add = RunShell("lpadmin -p quortest -E -v file://" + cups.Output().string() + " -m raw", dir);
        if (add.status != 0)
            GTEST_SKIP() << "no file queue could be made: " << add.err;

        PrintHypertext h;
        h.PlainPage(Lines("L", 20), "Queued");
        const fs::path uva = dir / "doc.uva";
        h.Save(uva);
        const RunResult r = Quor("print " + Quote(uva) + " --printer quortest --ppi 150", dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "page 0 \"Queued\": 1 sheet\n");

        bool completed = false;
        for (int i = 0; i < 150 && !completed; ++i) {
            const RunResult jobs = RunShell("lpstat -W completed -o quortest", dir);
            completed = jobs.out.find("quortest-") != std::string::npos;
            if (!completed)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_TRUE(completed) << "no completed job";
        std::error_code ec;
        EXPECT_GT(fs::file_size(cups.Output(), ec), 0u) << ec.message();
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace quor::apptest
