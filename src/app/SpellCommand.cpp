// SpellCommand.cpp: every live page's plain text through the spelling engine,
// with no ignoring option, so the words listed are those the dictionary lacks
// (the author's user dictionary included).
#include "SpellCommand.h"

#include "CommandLineMessages.h"

#include "core/base/Cp1252.h"
#include "core/conversion/text/TUVAtoTxt.h"
#include "core/model/HeaderLayout.h"
#include "core/model/ObjectKind.h"
#include "core/model/PageTextUpgrade.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/services/spelling/TZuSpellChecker.h"

#include <algorithm>
#include <cstdio>

namespace quor::app {
namespace {

constexpr const char* kSpellUsage = "spell FILE.uva [--lang en_US|1033]";

// Every argument error ends here, with the usage line and exit 2.
int Usage(const std::string& error)
{
    std::fprintf(stderr, "quor: %s\nUsage: quor %s\n", error.c_str(), kSpellUsage);
    return 2;
}

// Joins the installed dictionaries as "code (lcid, name)" separated by ", ", or gives "none" when
// there are none. Both language error messages use it.
std::string InstalledList(const TZuSpellChecker& checker)
{
    std::string list;
    for (const auto& l : checker.InstalledLanguages())
        list += (list.empty() ? "" : ", ") + l.code + " (" + std::to_string(l.lcid) + ", " + l.name + ")";
    return list.empty() ? "none" : list;
}

} // namespace

int RunSpell(const std::vector<std::string>& args, bool answerYes)
{
    std::string file;
    std::string lang;
    // The first non-option argument is the file. A second one, an unknown "--" option, or --lang
    // as the last argument is a usage error.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--lang") {
            if (i + 1 == args.size())
                return Usage("--lang needs a language");
            lang = args[++i];
        } else if (args[i].starts_with("--")) {
            return Usage("unknown option " + args[i]);
        } else if (file.empty()) {
            file = args[i];
        } else {
            return Usage("one FILE.uva only");
        }
    }
    if (file.empty())
        return Usage("FILE.uva is needed");

    CommandLineMessages messages(answerYes);
    TUVAset doc;
    doc.SetMessages(&messages);
    if (!doc.LoadFromFile(file)) {
        for (const auto& line : doc.Errors())
            std::fprintf(stderr, "%s\n", CommandLineMessages::OneLine(line).c_str());
        std::fprintf(stderr, "quor: cannot load %s\n", file.c_str());
        return 1;
    }

    TZuSpellChecker checker;
    // The header's language is the default. A 0 there leaves the choice to the checker's own
    // current language.
    std::uint16_t lcid = header::Language(doc.Header());
    if (!lang.empty()) {
        // An unparsable --lang value ends with exit 1, not 2, and the message lists the installed
        // languages.
        const auto parsed = SpellLanguages::Parse(lang);
        if (!parsed) {
            std::fprintf(stderr, "quor: unknown language %s; installed: %s\n", lang.c_str(),
                         InstalledList(checker).c_str());
            return 1;
        }
        lcid = *parsed;
    } else if (lcid == 0) {
        lcid = checker.Language();
    }
    // Setting the language and opening its dictionary must both succeed; if either fails, the exit
    // is 1.
    if (!checker.SetLanguage(lcid) || !checker.Open()) {
        std::fprintf(stderr, "quor: no dictionary for language %u; installed: %s\n", static_cast<unsigned>(lcid),
                     InstalledList(checker).c_str());
        return 1;
    }
    checker.SetOptions(0);

    TUVAtoTxt text;
    text.LinkedUVAset = &doc;
    // Pages are walked by their index among all page slots, skipping missing and deleted ones. The
    // printed index is therefore the slot, not a count of live pages.
    for (int i = 0; i < doc.ObjectCount(testoHtml); ++i) {
        TUVAtesto* page = doc.GetPage(i);
        if (!page || page->IsDeleted())
            continue;
        // The page text is upgraded before it is converted to plain text.
        UpgradeLegacyPageText(*page);
        const std::string plain = text.PlainText(page->Text());
        // Findings are collected per page, so the title line is printed only for a page that has
        // any.
        std::string out;
        for (const auto line : TUVAtoTxt::SplitLines(plain)) {
            // Cells of a table row are separated by tabs: each is a paragraph of its own.
            std::size_t start = 0;
            // Using <= lets the piece after the last tab be checked, even an empty one. For
            // "ab\tcd" the pieces are "ab" (0..2) and "cd" (3..5); then start becomes 6 and the
            // loop ends. An empty line yields one empty piece.
            while (start <= line.size()) {
                const std::size_t tab = std::min(line.find('\t', start), line.size());
                const auto piece = line.substr(start, tab - start);
                // Finding positions are relative to the piece, so each word is cut out of the
                // piece, not out of the line.
                for (const auto& f : checker.CheckParagraph(piece))
                    out += "\t" + Cp1252ToUtf8(piece.substr(f.position, f.length)) + "\n";
                start = tab + 1;
            }
        }
        if (!out.empty())
            std::printf("%d\t%s\n%s", i, Cp1252ToUtf8(page->Title()).c_str(), out.c_str());
    }
    std::fflush(stdout);
    return 0;
}

} // namespace quor::app
