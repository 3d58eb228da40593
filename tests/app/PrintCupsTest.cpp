// PrintCupsTest.cpp: quor print --printer to a private CUPS server on
// loopback whose queue writes to a file: the job completes with output.
// Skipped when cupsd is not installed.
#include "PrintFixture.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace quor::apptest {
namespace {

// Returns the first of two usual install paths that exists, or null when neither does, which makes
// the caller skip.
const char* FindCupsd()
{
    for (const char* p : {"/usr/sbin/cupsd", "/usr/local/sbin/cupsd"})
        if (fs::exists(p))
            return p;
    return nullptr;
}

// Runs a cupsd child whose configuration, spool, state and logs all live under m_dir, on a
// loopback port. The destructor stops and reaps that child before removing the directory.
class PrivateCups {
public:
    explicit PrivateCups(const fs::path& dir) : m_dir(dir) {}
    ~PrivateCups()
    {
        // m_pid stays -1 when Start was never called, and only the parent holds a positive pid, so
        // only a started scheduler is signalled. waitpid reaps it before its directory is removed.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int st = 0;
            ::waitpid(m_pid, &st, 0);
        }
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(m_dir, ec);
    }

    bool Start(const char* cupsd)
    {
        // Derives a port in 20000..39999 from the process id, so concurrent runs usually differ.
        // The port is not checked to be free.
        m_port = 20000 + static_cast<int>(::getpid() % 20000);
        for (const char* sub : {"spool", "cache", "log", "state", "ppd", "out", "spool/tmp"})
            fs::create_directories(m_dir / sub);
        // The server listens on loopback only, with no authentication, and its access rules admit
        // every request so the test can manage queues.
        std::ofstream(m_dir / "cupsd.conf") << "Listen 127.0.0.1:" << m_port << "\n"
                                            << "LogLevel warn\nWebInterface No\nBrowsing Off\n"
                                            << "DefaultAuthType None\n"
                                            << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                            << "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                            << "  </Limit>\n</Policy>\n";
        // FileDevice Yes allows the file: device URI the test queue uses. Every root, cache, state
        // and log path points inside m_dir.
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
        // In the child, cupsd runs in the foreground (-f), so m_pid is the scheduler itself. If
        // exec fails, _exit(127) leaves without running the parent's destructors or test state.
        if (m_pid == 0) {
            ::execl(cupsd, cupsd, "-f", "-c", (m_dir / "cupsd.conf").c_str(), "-s",
                    (m_dir / "cups-files.conf").c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::setenv("CUPS_SERVER", Server().c_str(), 1);
        // Polls up to 100 times at 100 ms, about ten seconds. False lets the caller skip instead
        // of fail.
        for (int i = 0; i < 100; ++i) {
            if (RunShell("lpstat -r", m_dir).out.find("is running") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    std::string Server() const { return "127.0.0.1:" + std::to_string(m_port); }
    fs::path Output() const { return m_dir / "out" / "queue.prn"; }

    // A raw queue whose device is a file runs no process at all: the
    // scheduler marks the job completed and writes nothing. A one-filter
    // driver (gziptoany copies its input) gives the job a process whose
    // output the scheduler sends to the file.
    fs::path Driver() const
    {
        const fs::path ppd = m_dir / "queue.ppd";
        // A minimal A4 PPD that routes PDF and PostScript jobs through gziptoany alone.
        std::ofstream(ppd) << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                           << "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
                           << "*PCFileName: \"QUORTEST.PPD\"\n*Manufacturer: \"Quor\"\n*Product: \"(File)\"\n"
                           << "*ModelName: \"File\"\n*ShortNickName: \"File\"\n*NickName: \"File\"\n"
                           << "*PSVersion: \"(3010.000) 0\"\n"
                           << "*cupsFilter: \"application/pdf 0 gziptoany\"\n"
                           << "*cupsFilter: \"application/postscript 0 gziptoany\"\n"
                           << "*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n*PageSize A4: \"\"\n"
                           << "*CloseUI: *PageSize\n*DefaultImageableArea: A4\n*ImageableArea A4: \"0 0 595 842\"\n"
                           << "*DefaultPaperDimension: A4\n*PaperDimension A4: \"595 842\"\n";
        return ppd;
    }

private:
    fs::path m_dir;
    pid_t m_pid = -1;
    int m_port = 0;
};

TEST(PrintCups, APrinterQueueReceivesACompletedJobWithOutput)
{
#ifndef QUOR_APP_HAS_PRINT
    GTEST_SKIP() << "this build of quor has no print command";
#endif
    const char* cupsd = FindCupsd();
    if (!cupsd || !HaveProgram("lpadmin") || !HaveProgram("lpstat"))
        GTEST_SKIP() << "cupsd and its client programs are not installed";
    // gziptoany is looked for in the two usual filter directories; without it the queue's driver
    // has no filter to run.
    if (!fs::exists("/usr/lib/cups/filter/gziptoany") && !fs::exists("/usr/libexec/cups/filter/gziptoany"))
        GTEST_SKIP() << "the scheduler's gziptoany filter is not installed";
    const fs::path dir = fs::temp_directory_path() / ("quor-cups-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // The inner scope ends before the test returns, so the destructor stops cupsd and removes
        // dir even when an assertion returns early.
        PrivateCups cups(dir); // removes dir when done
        if (!cups.Start(cupsd))
            GTEST_SKIP() << "the private cupsd did not start (it may need privileges here)";
        // -E enables the queue and lets it accept jobs, -v points its file device at Output(), and
        // -P attaches the generated PPD.
        const RunResult add = RunShell(
            "lpadmin -p quortest -E -v file://" + cups.Output().string() + " -P " + Quote(cups.Driver()), dir);
        if (add.status != 0)
            GTEST_SKIP() << "no file queue could be made: " << add.err;

        PrintHypertext h;
        h.PlainPage(Lines("L", 20), "Queued");
        const fs::path uva = dir / "doc.uva";
        h.Save(uva);
        // --printer replaces the output PDF path: the job goes to the private scheduler named by
        // CUPS_SERVER.
        const RunResult r = Quor("print " + Quote(uva) + " --printer quortest --ppi 150", dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "page 0 \"Queued\": 1 sheet\n");

        bool completed = false;
        // Waits up to 150 times 100 ms, about fifteen seconds, for the completed-job list to show
        // a job id starting with the queue name.
        for (int i = 0; i < 150 && !completed; ++i) {
            const RunResult jobs = RunShell("lpstat -W completed -o quortest", dir);
            completed = jobs.out.find("quortest-") != std::string::npos;
            if (!completed)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_TRUE(completed) << "no completed job";
        std::error_code ec;
        ASSERT_GT(fs::file_size(cups.Output(), ec), 0u) << ec.message();
        // The queue passes the document through: it is the printed sheet.
        if (HaveProgram("pdftotext")) {
            const std::vector<std::string> sheets = SheetsOf(cups.Output(), dir);
            ASSERT_EQ(sheets.size(), 1u);
            const std::vector<std::string> tokens = TokensOf(sheets[0], 'L');
            ASSERT_FALSE(tokens.empty());
            EXPECT_EQ(tokens.front(), "L000");
        }
    }
}

} // namespace
} // namespace quor::apptest
