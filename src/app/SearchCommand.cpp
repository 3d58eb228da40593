// SearchCommand.cpp: the query through the core's hypertext search; words
// come from the command line in UTF-8 and are matched as Windows-1252.
#include "SearchCommand.h"

#include "CommandLineMessages.h"
#include "FileCommands.h"

#include "core/base/Cp1252.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/services/keywords/KeywordList.h"
#include "core/shell/HypertextReplace.h"
#include "core/shell/HypertextSearch.h"
#include "core/shell/SearchQuery.h"
#include "core/textengine/TextFind.h"

#include <cstdio>
#include <functional>
#include <optional>

namespace quor::app {
namespace {

constexpr const char* kSearchUsage = "search FILE.uva EXPR [--match-case] [--whole-word] [--keyword NAME] [--replace TEXT [-o OUT.uva]]";

int Usage(const std::string& error)
{
    std::fprintf(stderr, "quor: %s\nUsage: quor %s\n", error.c_str(), kSearchUsage);
    return 2;
}

// Every page from the first, as the editor's replace all in the hypertext does
// without questions; the changed pages are listed as the search lists its hits.
int Replace(TUVAset& doc, const std::string& word, const std::string& replacement, int options,
            const std::string& target, bool sameFile)
{
    const auto changed = HypertextReplace::Run(doc, word, replacement, options);
    std::size_t total = 0;
    for (const auto& c : changed) {
        const TUVAtesto* page = doc.GetPage(c.index);
        const std::string title = page ? page->Title() : std::string();
        std::printf("%d\t%s\t%d\n", c.index, Cp1252ToUtf8(title).c_str(), c.count);
        total += static_cast<std::size_t>(c.count);
    }
    std::printf("total\t%zu\t%zu\n", changed.size(), total);
    std::fflush(stdout);
    // Nothing changed: the file is left alone, but an OUT asked for is written.
    if ((!changed.empty() || !sameFile) && !SaveForCommand(doc, target))
        return 1;
    return changed.empty() ? 1 : 0;
}

} // namespace

int RunSearch(const std::vector<std::string>& args, bool answerYes)
{
    std::string file;
    std::string expr;
    bool haveExpr = false;
    int options = 0;
    std::optional<std::string> keywordName;
    std::optional<std::string> replacement;
    std::optional<std::string> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--keyword") {
            if (i + 1 >= args.size())
                return Usage("--keyword needs a NAME");
            keywordName = args[++i];
        } else if (a == "--replace") {
            if (i + 1 >= args.size())
                return Usage("--replace needs a TEXT");
            replacement = args[++i];
        } else if (a == "-o") {
            if (i + 1 >= args.size())
                return Usage("-o needs a file");
            out = args[++i];
        } else if (a == "--match-case") {
            options |= stMatchCase;
        } else if (a == "--whole-word") {
            options |= stWholeWord;
        } else if (a.starts_with("--")) {
            return Usage("unknown option " + a);
        } else if (file.empty()) {
            file = a;
        } else if (!haveExpr) {
            expr = a;
            haveExpr = true;
        } else {
            return Usage("one FILE.uva and one EXPR only");
        }
    }
    if (file.empty() || !haveExpr)
        return Usage("FILE.uva and EXPR are needed");
    if (out && !replacement)
        return Usage("-o goes with --replace");
    if (replacement && keywordName)
        return Usage("--replace acts on every page: no --keyword");

    SearchQuery query;
    const auto parsed = query.Parse(Utf8ToCp1252(expr));
    if (!parsed.ok) {
        std::fprintf(stderr, "quor: bad search expression at %s: %s\n", Cp1252ToUtf8(parsed.failedAt).c_str(),
                     parsed.reason.c_str());
        return 2;
    }

    if (replacement && (query.clauses.size() != 1 || query.clauses[0].size() != 1))
        return Usage("--replace replaces one word: no \"and\" or \"or\"");

    CommandLineMessages messages(answerYes);
    TUVAset doc;
    doc.SetMessages(&messages);
    if (!doc.LoadFromFile(file)) {
        for (const auto& line : doc.Errors())
            std::fprintf(stderr, "%s\n", CommandLineMessages::OneLine(line).c_str());
        std::fprintf(stderr, "quor: cannot load %s\n", file.c_str());
        return 1;
    }

    if (replacement)
        return Replace(doc, query.clauses[0][0], Utf8ToCp1252(*replacement), options, out.value_or(file), !out);

    std::function<bool(const TUVAtesto&)> keep;
    if (keywordName) {
        // The keyword as the search dialog finds it: its name, case ignored.
        const int keyword = KeywordList(doc).FindIgnoringCase(Utf8ToCp1252(*keywordName));
        if (keyword < 0) {
            std::fprintf(stderr, "quor: no keyword %s in %s\n", keywordName->c_str(), file.c_str());
            std::printf("total\t0\t0\n");
            return 1;
        }
        keep = [keyword](const TUVAtesto& page) { return KeywordList::PageHas(page, keyword); };
    }
    const auto hits = HypertextSearch::Run(doc, query, options, keep);
    std::size_t total = 0;
    for (const auto& h : hits) {
        std::printf("%d\t%s\t%zu\n", h.index, Cp1252ToUtf8(h.title).c_str(), h.count);
        total += h.count;
    }
    std::printf("total\t%zu\t%zu\n", hits.size(), total);
    std::fflush(stdout);
    return hits.empty() ? 1 : 0;
}

} // namespace quor::app
