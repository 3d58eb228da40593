// HypertextSearch.cpp
#include "core/shell/HypertextSearch.h"

#include "core/model/ObjectKind.h"
#include "core/model/PageTextUpgrade.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/textengine/MarkupText.h"
#include "core/textengine/TextFind.h"

#include <algorithm>
#include <map>

namespace quor {

std::vector<std::string> HypertextSearch::PageParagraphs(std::string_view markup)
{
    // A NUL never stands in a paragraph's text (it ends a stored markup), so
    // it can part the paragraphs here.
    const std::string plain = MarkupText::PlainText(markup, std::string_view("\0", 1));
    std::vector<std::string> pars;
    if (!MarkupText::HasParagraph(markup))
        return pars;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = plain.find('\0', start);
        pars.push_back(plain.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return pars;
}

std::size_t HypertextSearch::Count(const std::vector<std::string>& preparedParagraphs, std::string_view word,
                                   int options)
{
    std::size_t n = 0;
    for (const auto& p : preparedParagraphs)
        n += TextFind::CountPrepared(p, word, options);
    return n;
}

std::vector<HypertextSearch::PageHits> HypertextSearch::Run(TUVAset& doc, const SearchQuery& query, int options,
                                                            const std::function<bool(const TUVAtesto&)>& keep)
{
    std::vector<PageHits> hits;
    std::vector<std::string> words;
    for (const auto& w : query.Words()) {
        const std::string p = TextFind::Prepared(w, options);
        if (!p.empty() && std::find(words.begin(), words.end(), p) == words.end())
            words.push_back(p);
    }
    if (words.empty())
        return hits;
    for (int i = 0; i < doc.ObjectCount(testoHtml); ++i) {
        TUVAtesto* page = doc.GetPage(i);
        if (!page || page->IsDeleted() || (keep && !keep(*page)))
            continue;
        UpgradeLegacyPageText(*page);
        std::vector<std::string> pars = PageParagraphs(page->Text());
        for (auto& p : pars)
            p = TextFind::Prepared(p, options);
        std::map<std::string, std::size_t> counts;
        std::size_t total = 0;
        for (const auto& w : words) {
            counts[w] = Count(pars, w, options);
            total += counts[w];
        }
        bool matches = false;
        for (const auto& clause : query.clauses) {
            bool all = !clause.empty();
            for (const auto& w : clause) {
                const auto it = counts.find(TextFind::Prepared(w, options));
                if (it == counts.end() || it->second == 0)
                    all = false;
            }
            matches = matches || all;
        }
        if (matches)
            hits.push_back(PageHits{i, page->Title(), total});
    }
    return hits;
}

std::optional<std::string> HypertextSearch::MatchPage(TUVAtesto& page, const SearchQuery& query, int options)
{
    if (page.IsDeleted())
        return std::nullopt;
    UpgradeLegacyPageText(page);
    std::vector<std::string> pars = PageParagraphs(page.Text());
    if (pars.empty())
        return std::nullopt;
    for (auto& p : pars)
        p = TextFind::Prepared(p, options);
    const auto occurs = [&](const std::string& word) {
        const std::string w = TextFind::Prepared(word, options);
        for (const auto& p : pars)
            if (TextFind::FindPrepared(p, w, 0, options) != TextFind::npos)
                return true;
        return false; // an empty word never occurs
    };
    for (const auto& clause : query.clauses) {
        if (clause.empty())
            continue;
        bool all = true;
        for (const auto& w : clause)
            all = all && occurs(w);
        if (all)
            return clause.front();
    }
    return std::nullopt;
}

std::optional<HypertextSearch::PageMatch> HypertextSearch::NextMatch(TUVAset& doc, int after, const SearchQuery& query,
                                                                   int options)
{
    for (int i = after < -1 ? 0 : after + 1; i < doc.ObjectCount(testoHtml); ++i) {
        TUVAtesto* page = doc.GetPage(i);
        if (!page || page->IsDeleted())
            continue;
        if (auto word = MatchPage(*page, query, options))
            return PageMatch{i, std::move(*word)};
    }
    return std::nullopt;
}

} // namespace quor
