// DocConverter.cpp: running the office converter.
#include "core/conversion/rtf/DocConverter.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quor {

namespace {

namespace fs = std::filesystem;

// Returns true for a regular file the current user may execute; an error from the file query
// counts as false.
bool IsExecutable(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

} // namespace

// With an empty argument the PATH is searched once, when the object is made.
DocConverter::DocConverter(std::string program) : m_program(program.empty() ? FindProgram() : std::move(program)) {}

std::string DocConverter::FindProgram()
{
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    const std::string all(path);
    // The first name is looked for in every PATH folder before the second is tried. Empty entries
    // are skipped, so "/a::/b" gives the folders "/a" and "/b".
    for (const char* name : {"soffice", "libreoffice"}) {
        std::size_t start = 0;
        while (start <= all.size()) {
            const std::size_t colon = all.find(':', start);
            const std::string dir = all.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
            if (!dir.empty() && IsExecutable(fs::path(dir) / name))
                return (fs::path(dir) / name).string();
            if (colon == std::string::npos)
                break;
            start = colon + 1;
        }
    }
    return {};
}

std::string DocConverter::Convert(const std::string& input, const std::string& format, const std::string& outDir) const
{
    if (m_program.empty())
        return {};
    std::error_code ec;
    const fs::path target = fs::path(outDir) / fs::path(input).filename().replace_extension("." + format);
    // An output left by an earlier run is removed first, so only a file made by this run can be
    // returned.
    fs::remove(target, ec);

    // mkdtemp replaces the Xs in place and creates the folder. The folder serves as the
    // converter's profile and is removed whatever the outcome.
    std::string profile = (fs::temp_directory_path(ec) / "quor-office-XXXXXX").string();
    if (!::mkdtemp(profile.data()))
        return {};
    const std::string filter = format == "doc" ? "doc:MS Word 97" : format;
    std::vector<std::string> args = {m_program,
                                     "-env:UserInstallation=file://" + profile,
                                     "--headless",
                                     "--invisible",
                                     "--norestore",
                                     "--nologo",
                                     "--convert-to",
                                     filter,
                                     "--outdir",
                                     outDir,
                                     input};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    // The child leads its own process group and sends its standard streams to /dev/null. Exit code
    // 127 marks a failed exec, which counts as failure.
    if (pid == 0) {
        ::setpgid(0, 0);
        const int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, 0);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    bool finished = false;
    if (pid > 0) {
        ::setpgid(pid, pid);
        // At least one second is allowed even when TimeLimitSeconds is zero or negative; the child
        // is polled every 50 ms.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(1, TimeLimitSeconds));
        int status = 0;
        for (;;) {
            const pid_t r = ::waitpid(pid, &status, WNOHANG);
            if (r == pid) {
                // Only a normal exit with status 0 counts as finished.
                finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                break;
            }
            if (r < 0)
                break;
            if (std::chrono::steady_clock::now() >= deadline) {
                // The converter and whatever it started.
                ::kill(-pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    fs::remove_all(profile, ec);
    // A failed fork, a nonzero exit, a timeout, or a missing or empty output all delete the output
    // and return empty.
    if (!finished || !fs::is_regular_file(target, ec) || fs::file_size(target, ec) == 0) {
        fs::remove(target, ec);
        return {};
    }
    return target.string();
}

} // namespace quor
