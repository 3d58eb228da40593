// PublishBench.cpp: speed of publishing by FTP to a server on 127.0.0.1.
//  - Quor: 1,000 small files, then one 100 MB file, sent through one
//    connection (the libcurl session keeps its handle and connection across
//    files) as the publisher sends them: files per second and MB per second.
//    Connecting and logging in are part of each run.
//  - In the same run, lftp (when installed) mirrors the same folders to the
//    same server ("mirror -R"): its files per second and MB per second.
// Each run starts from an empty folder on the server, so lftp has nothing to skip.
// The single-threaded test server limits both clients on the large file; the
// machine's other load makes single runs noisy, so each case is repeated and
// reported as mean, median and spread.
#include "core/network/CurlFtpSession.h"
#include "core/network/FtpPublisher.h"
#include "network/LoopbackFtpServer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace quor;
using quor::testing::LoopbackFtpServer;

constexpr int kSmallFiles = 1000;
constexpr std::size_t kLargeBytes = 100u << 20;

struct Fixture {
    std::unique_ptr<LoopbackFtpServer> server;
    fs::path local;
    fs::path smallDir;
    fs::path largeDir;
    std::uint64_t smallBytes = 0;

    Fixture()
    {
        server = std::make_unique<LoopbackFtpServer>();
        std::random_device rd;
        local = fs::temp_directory_path() / ("quor-bench-ftp-" + std::to_string(rd()));
        smallDir = local / "small";
        largeDir = local / "large";
        fs::create_directories(smallDir);
        fs::create_directories(largeDir);
        std::mt19937 rng(7);
        for (int i = 0; i < kSmallFiles; ++i) {
            std::string text(500 + rng() % 3500, 'x');
            for (char& c : text)
                c = static_cast<char>('a' + rng() % 26);
            std::ofstream(smallDir / ("page" + std::to_string(i) + ".htm"), std::ios::binary) << text;
            smallBytes += text.size();
        }
        std::ofstream big(largeDir / "movie.bin", std::ios::binary);
        std::string block(1 << 20, '\0');
        for (std::size_t b = 0; b < kLargeBytes / block.size(); ++b) {
            for (char& c : block)
                c = static_cast<char>(rng());
            big.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }
    ~Fixture()
    {
        std::error_code ec;
        fs::remove_all(local, ec);
    }
    void ClearServer() const
    {
        for (const auto& e : fs::directory_iterator(server->Root()))
            fs::remove_all(e.path());
    }
};

Fixture& F()
{
    static Fixture f;
    return f;
}

// The publisher's plan for every file of `folder`: one upload each, no version file.
PublishPlan PlanOf(const fs::path& folder, const std::string& remoteDir)
{
    PublishPlan plan;
    plan.remoteDir = remoteDir;
    plan.steps.push_back({PublishStep::MakeFolder, {}, remoteDir.substr(0, remoteDir.size() - 1), 0, {}});
    for (const auto& e : fs::directory_iterator(folder))
        plan.steps.push_back({PublishStep::Upload, e.path().string(), remoteDir + e.path().filename().string(),
                              plan.itemCount++, {}});
    return plan;
}

void RunQuor(benchmark::State& state, const fs::path& folder, std::int64_t files, std::uint64_t bytes)
{
    Fixture& f = F();
    if (!f.server->Running()) {
        state.SkipWithError("the loopback FTP server did not start (python3-pyftpdlib)");
        return;
    }
    PublishPlan plan = PlanOf(folder, "/quor/");
    for (auto _ : state) {
        state.PauseTiming();
        f.ClearServer();
        state.ResumeTiming();
        FtpServer server;
        server.host = "127.0.0.1";
        server.port = f.server->Port();
        server.user = LoopbackFtpServer::kUser;
        server.password = LoopbackFtpServer::kPassword;
        CurlFtpSession session(server);
        FtpPublisher publisher;
        const PublishOutcome out = publisher.Run(session, plan);
        session.Quit();
        if (out.status != PublishStatus::Ok || out.uploaded.size() != static_cast<std::size_t>(files)) {
            state.SkipWithError(("publish failed: " + out.error.message).c_str());
            return;
        }
    }
    state.counters["files_per_s"] = benchmark::Counter(static_cast<double>(files), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void RunLftp(benchmark::State& state, const fs::path& folder, std::int64_t files, std::uint64_t bytes)
{
    Fixture& f = F();
    if (std::system("command -v lftp >/dev/null 2>&1") != 0) {
        state.SkipWithError("lftp is not installed");
        return;
    }
    if (!f.server->Running()) {
        state.SkipWithError("the loopback FTP server did not start (python3-pyftpdlib)");
        return;
    }
    const std::string command = "lftp -u " + std::string(LoopbackFtpServer::kUser) + "," +
                                LoopbackFtpServer::kPassword + " -p " + std::to_string(f.server->Port()) +
                                " -e \"set ftp:ssl-allow no; set net:max-retries 1; mirror -R --no-perms '" +
                                folder.string() + "' /lftp; quit\" 127.0.0.1 >/dev/null 2>&1";
    for (auto _ : state) {
        state.PauseTiming();
        f.ClearServer();
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("lftp failed");
            return;
        }
    }
    std::int64_t arrived = 0;
    for (const auto& e : fs::directory_iterator(f.server->Root() / "lftp")) {
        (void)e;
        ++arrived;
    }
    if (arrived != files)
        state.SkipWithError("lftp did not send every file");
    state.counters["files_per_s"] = benchmark::Counter(static_cast<double>(files), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Quor_1000SmallFiles(benchmark::State& s) { RunQuor(s, F().smallDir, kSmallFiles, F().smallBytes); }
void BM_Lftp_1000SmallFiles(benchmark::State& s) { RunLftp(s, F().smallDir, kSmallFiles, F().smallBytes); }
void BM_Quor_100MBFile(benchmark::State& s) { RunQuor(s, F().largeDir, 1, kLargeBytes); }
void BM_Lftp_100MBFile(benchmark::State& s) { RunLftp(s, F().largeDir, 1, kLargeBytes); }

BENCHMARK(BM_Quor_1000SmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Lftp_1000SmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Quor_100MBFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Lftp_100MBFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
