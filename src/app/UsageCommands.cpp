/*
 * Implements the usage and delete-objects commands. Kinds are named by album word or by number,
 * objects as KIND:INDEX, the hypertext is loaded through LoadForCommand, and UsageLines gives each
 * object's lines. usage only prints. delete-objects prints the lines, stops there without --yes,
 * and with --yes calls DeleteObjects, prints one result line per object and saves the file in
 * place.
 */
#include "UsageCommands.h"

#include "CommandLineMessages.h"
#include "FileCommands.h"

#include "core/base/Cp1252.h"
#include "core/model/ObjectDeletion.h"
#include "core/model/TUVAset.h"
#include "core/model/UsageReport.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace quor::app {

namespace {

constexpr const char* kUsageUsage = "usage FILE.uva [--kind K]";
constexpr const char* kDeleteUsage = "delete-objects FILE.uva KIND:INDEX...";

// The album's tabs, in order: the kinds whose objects it lists and deletes.
struct KindWord {
    const char* word;
    int kind;
};
// This order is the order in which usage prints kinds when no --kind is given.
constexpr KindWord kAlbumKinds[] = {{"images", immagine},   {"files", genLink}, {"prototypes", custom},
                                    {"pages", testoHtml},   {"links", internetLink}, {"alt", immagineNew}};

int Usage(const char* text)
{
    std::fprintf(stderr, "Usage: quor %s\n", text);
    return 2;
}

// Accepts only a whole decimal string: "12" gives 12, while "", "12x", " 12" and out-of-range
// values give nullopt. "-1" parses, and the caller's range checks reject it.
std::optional<int> Decimal(std::string_view s)
{
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

std::optional<int> KindOf(std::string_view s)
{
    for (const auto& k : kAlbumKinds)
        if (s == k.word)
            return k.kind;
    const auto n = Decimal(s);
    // Any number from 0 up to, but not including, none is accepted, so kinds missing from the word
    // table can still be named by number.
    if (n && *n >= 0 && *n < none)
        return n;
    return std::nullopt;
}

void PrintLines(const std::vector<std::string>& lines)
{
    for (const auto& line : lines)
        std::printf("%s\n", Cp1252ToUtf8(line).c_str());
}

} // namespace

int RunUsage(const std::vector<std::string>& args, bool answerYes)
{
    std::string file;
    std::vector<int> kinds;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // --kind may be repeated. Kinds are printed in the order given, and a kind given twice is
        // printed twice.
        if (args[i] == "--kind") {
            if (i + 1 >= args.size())
                return Usage(kUsageUsage);
            const auto kind = KindOf(args[++i]);
            if (!kind)
                return Usage(kUsageUsage);
            kinds.push_back(*kind);
        } else if (file.empty()) {
            file = args[i];
        } else {
            return Usage(kUsageUsage);
        }
    }
    if (file.empty())
        return Usage(kUsageUsage);
    if (kinds.empty())
        for (const auto& k : kAlbumKinds)
            kinds.push_back(k.kind);
    CommandLineMessages messages(answerYes);
    TUVAset doc;
    doc.SetMessages(&messages);
    // This command never saves and passes DamagedFile::Goes; delete-objects, which saves, passes
    // NeedsYes.
    if (!LoadForCommand(doc, file, answerYes, DamagedFile::Goes))
        return 1;
    for (int kind : kinds)
        for (std::size_t i = 0; i < doc.List(kind).size(); ++i) {
            const TUVAoggetto* obj = doc.List(kind)[i].get();
            if (obj && !obj->IsDeleted())
                PrintLines(UsageLines(doc, obj->GetRef()));
        }
    return 0;
}

int RunDeleteObjects(const std::vector<std::string>& args, bool answerYes)
{
    if (args.size() < 2)
        return Usage(kDeleteUsage);
    std::vector<ObjectRef> refs;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // Each argument after the file is KIND:INDEX, for example "pages:3". One malformed
        // reference makes the whole command a usage error before the file is even loaded.
        const auto colon = args[i].find(':');
        if (colon == std::string::npos)
            return Usage(kDeleteUsage);
        const auto kind = KindOf(std::string_view(args[i]).substr(0, colon));
        const auto index = Decimal(std::string_view(args[i]).substr(colon + 1));
        // The index must lie between 0 and kIndexMask so that MakeRef gets an index that fits.
        if (!kind || !index || *index < 0 || *index > static_cast<int>(kIndexMask))
            return Usage(kDeleteUsage);
        refs.push_back(MakeRef(*kind, *index));
    }
    const std::string& file = args[0];
    CommandLineMessages messages(answerYes);
    TUVAset doc;
    doc.SetMessages(&messages);
    if (!LoadForCommand(doc, file, answerYes, DamagedFile::NeedsYes))
        return 1;

    std::vector<std::string> names;
    // names gets one entry per reference, in order, including references that name nothing (those
    // keep the argument text). It lines up by position with the results printed below.
    for (std::size_t i = 0; i < refs.size(); ++i) {
        const TUVAoggetto* obj = doc.GetObjectByRef(refs[i]);
        if (!obj || obj->IsDeleted()) {
            std::fprintf(stderr, "quor: %s names no object\n", args[i + 1].c_str());
            names.push_back(args[i + 1]);
            continue;
        }
        names.push_back(Cp1252ToUtf8(obj->GetName()));
        PrintLines(UsageLines(doc, refs[i]));
    }
    // Without --yes this is a dry run: the usage lines are shown, nothing changes, and the exit is
    // 0 even when a reference named nothing.
    if (!answerYes) {
        std::fprintf(stderr, "quor: nothing deleted (--yes deletes the objects and saves %s)\n", file.c_str());
        return 0;
    }
    const std::vector<DeletionResult> results = DeleteObjects(doc, refs);
    bool failed = false;
    for (std::size_t i = 0; i < results.size(); ++i) {
        std::printf("%s%s\n", names[i].c_str(), Cp1252ToUtf8(DeletionMark(results[i])).c_str());
        failed = failed || results[i].outcome == DeletionOutcome::Failed;
    }
    // Set to false so a failed write is not retried with a question; the failure ends in exit 1
    // below.
    doc.AskToRetryWrites = false;
    if (!doc.SaveToFile(file, 2)) {
        const FileError& error = doc.LastSaveError();
        if (error.Failed())
            std::fprintf(stderr, "quor: cannot write %s: %s\n", file.c_str(), error.reason.c_str());
        for (const auto& line : doc.Errors())
            std::fprintf(stderr, "%s\n", CommandLineMessages::OneLine(line).c_str());
        return 1;
    }
    // A failed deletion does not stop the save of the other changes, but the exit is then 1.
    return failed ? 1 : 0;
}

} // namespace quor::app
