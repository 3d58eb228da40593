// HypertextSearch.cpp
#include "core/shell/HypertextSearch.h"

#include "core/markup/MarkupEntities.h"
#include "core/markup/MarkupLexer.h"
#include "core/model/AnsiCase.h"
#include "core/model/ObjectContent.h"
#include "core/model/ObjectKind.h"
#include "core/model/PageTextUpgrade.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/textengine/MarkupText.h"
#include "core/textengine/TextFind.h"

#include <algorithm>
#include <map>

namespace quor {

namespace {

// A tag whose attributes the reader parses (a header or a run tag) ends at
// its first ">" for the reader too when no quotation mark stands before that
// ">" and the character before it is a blank (every value ends at a blank)
// or the tag has no attributes at all.
bool PlainTagEnd(const MarkupLexer& lex, std::size_t lt, std::size_t bareEnd, std::size_t& after)
{
    // `bareEnd` is where the '>' stands when the tag has no attributes; npos means there is no
    // such case, so a blank must come right before the '>'. On success `after` is just past the
    // '>'.
    const std::string_view text = lex.Text();
    const std::size_t gt = text.find('>', lt);
    if (gt == std::string_view::npos)
        return false;
    if (text.substr(lt, gt - lt).find('"') != std::string_view::npos)
        return false;
    if (gt != bareEnd && text[gt - 1] != ' ')
        return false;
    after = gt + 1;
    return true;
}

// The stored text of a page without a copy (empty when it has none).
std::string_view StoredText(TUVAtesto& page)
{
    // A page without content or bytes gives an empty view; the view points into the page's bytes
    // and is valid only while those bytes are unchanged.
    ObjectContent* content = page.Content();
    const std::vector<std::uint8_t>* bytes = content ? content->Bytes() : nullptr;
    if (!bytes)
        return {};
    return std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

void Fold(std::string& buffer)
{
    // Lower-cases the buffer in place, byte by byte, with the ANSI table.
    for (char& c : buffer)
        c = static_cast<char>(AnsiLowerChar(static_cast<unsigned char>(c)));
}

} // namespace

bool HypertextSearch::ScanParagraphs(std::string_view markup, std::string& out)
{
    // Follows MarkupReader::ReadAll without controls, styles or metrics:
    // the text a paragraph's characters would hold, nothing else.
    out.clear();
    const MarkupLexer lex(markup);
    const std::string_view text = lex.Text();
    const std::size_t end = lex.End();
    bool first = true;
    std::size_t pos = 0;
    // Each round of this loop reads one paragraph, from its "<Z S" header to a 'T' close or the
    // next 'Z'; text between a paragraph's end and the next '<' is not taken.
    while (pos < end) {
        const std::size_t lt = text.find('<', pos);
        if (lt == std::string_view::npos)
            break;
        // The header: "<Z S" + a value the reader takes whole (it ends at a
        // blank within its look-ahead), then anything up to a plain end.
        if (lex.At(lt + 1) != 'Z' || lex.At(lt + 2) != ' ' || lex.At(lt + 3) != 'S')
            return false;
        // The value starts at lt + 4: in "<Z S12 >" the blank is at lt + 6, so the value is 2
        // long. A value longer than 9, or one with no blank at all, makes the whole scan fail.
        const std::size_t blank = text.find(' ', lt + 4);
        if (blank == std::string_view::npos || blank - (lt + 4) > 9)
            return false;
        std::size_t p = 0;
        if (!PlainTagEnd(lex, lt, std::string_view::npos, p))
            return false;
        // The NUL goes before every paragraph except the first, so n paragraphs give n - 1
        // separators.
        if (!first)
            out += '\0';
        first = false;
        for (;;) {
            // Plain characters up to the next tag, entity or control
            // character, in one piece.
            std::size_t stop = p;
            while (stop < end) {
                const auto c = static_cast<unsigned char>(text[stop]);
                if (c == '<' || c == '&' || c < 0x20)
                    break;
                ++stop;
            }
            out.append(text.data() + p, stop - p);
            p = stop;
            // Markup that ends inside a paragraph ends the scan with that paragraph as read so
            // far.
            if (p >= end) {
                pos = end;
                break;
            }
            if (static_cast<unsigned char>(text[p]) < 0x20) {
                ++p; // control characters are not text
                continue;
            }
            if (text[p] == '&') {
                // Decode reports how many bytes the entity took; a decoded character below 0x20 is
                // dropped like a raw control character.
                const auto d = MarkupEntities::Decode(text.substr(p, end - p));
                p += d.consumed;
                if (d.ch >= 0x20)
                    out += static_cast<char>(d.ch);
                continue;
            }
            const char t = lex.At(p + 1);
            if (t == '$') {
                // No controls: an object (top byte 0xFF) reads as a blank,
                // a link start as nothing.
                if ((lex.RefValue(p) >> 24) == 0xFF)
                    out += ' ';
                p = lex.AfterClose(p + 2);
            } else if (t == 'Y') {
                // A run tag must end plainly as well; "<Y>" has its '>' at p + 2, the bareEnd
                // passed. If it does not, the whole scan fails, not only this tag.
                if (!PlainTagEnd(lex, p, p + 2, p))
                    return false;
            } else if (MarkupLexer::IsSkippedBlockLetter(t)) {
                p = lex.SkipBlock(p);
            } else if (t == 'T') {
                // 'T' closes the paragraph; the outer loop then needs the next '<' to be a header,
                // or the scan fails.
                pos = lex.AfterClose(p + 1);
                break;
            } else if (t == 'Z') {
                // 'Z' opens the next paragraph without a close, so pos stays on it and the outer
                // loop reads it as a header.
                pos = p;
                break;
            } else {
                p = lex.AfterClose(p + 1);
            }
        }
    }
    return true;
}

bool HypertextSearch::PageBuffer(std::string_view markup, std::string& out)
{
    if (!MarkupText::HasParagraph(markup)) {
        out.clear();
        return false;
    }
    if (ScanParagraphs(markup, out))
        return true;
    // The fallback reader gives the same layout, a NUL between paragraphs, so callers see the same
    // buffer whichever path ran.
    out = MarkupText::PlainText(markup, std::string_view("\0", 1));
    return true;
}

std::size_t HypertextSearch::CountInBuffer(std::string_view buffer, std::string_view word, int options)
{
    // An empty word would match everywhere, and one holding a NUL could cross a paragraph end;
    // both count 0.
    if (word.empty() || word.find('\0') != std::string_view::npos)
        return 0;
    const auto separator = [](unsigned char c) { return c == 0 || TextFind::IsSeparator(c); };
    std::size_t n = 0;
    std::size_t pos = buffer.find(word);
    while (pos != std::string_view::npos) {
        const std::size_t after = pos + word.size();
        // With stWholeWord a match counts only when the bytes on both sides are separators, NULs
        // or the ends of the buffer.
        if (!(options & stWholeWord) ||
            ((pos == 0 || separator(static_cast<unsigned char>(buffer[pos - 1]))) &&
             (after == buffer.size() || separator(static_cast<unsigned char>(buffer[after]))))) {
            ++n;
            // The search resumes after the match, so matches never overlap: "aa" in "aaa" counts
            // once.
            pos = buffer.find(word, after);
        } else {
            // A refused candidate resumes one byte on, so a later start that overlaps it can still
            // count.
            pos = buffer.find(word, pos + 1);
        }
    }
    return n;
}

std::vector<std::string> HypertextSearch::PageParagraphs(std::string_view markup)
{
    // A NUL never stands in a paragraph's text (it ends a stored markup), so
    // it can part the paragraphs here.
    const std::string plain = MarkupText::PlainText(markup, std::string_view("\0", 1));
    std::vector<std::string> pars;
    if (!MarkupText::HasParagraph(markup))
        return pars;
    // Splits at each NUL: "a\0b" gives {"a", "b"}; a trailing NUL gives an empty last paragraph,
    // and an empty text gives one empty paragraph.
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
    // Duplicates are compared after preparing, and a word that prepares to empty is dropped; when
    // no word is left, no page is read.
    for (const auto& w : query.Words()) {
        const std::string p = TextFind::Prepared(w, options);
        if (!p.empty() && std::find(words.begin(), words.end(), p) == words.end())
            words.push_back(p);
    }
    if (words.empty())
        return hits;
    std::string buffer; // reused from page to page
    // `counts[k]` holds the matches of `words[k]` on the current page; every slot is overwritten
    // for each page.
    std::vector<std::size_t> counts(words.size());
    for (int i = 0; i < doc.ObjectCount(testoHtml); ++i) {
        TUVAtesto* page = doc.GetPage(i);
        // `keep` is asked only for live pages, and only when it is given; a page it refuses is
        // neither upgraded nor read.
        if (!page || page->IsDeleted() || (keep && !keep(*page)))
            continue;
        UpgradeLegacyPageText(*page);
        if (!PageBuffer(StoredText(*page), buffer))
            continue;
        if (!(options & stMatchCase))
            Fold(buffer);
        std::size_t total = 0;
        for (std::size_t k = 0; k < words.size(); ++k) {
            counts[k] = CountInBuffer(buffer, words[k], options);
            total += counts[k];
        }
        bool matches = false;
        // A clause holds when it is not empty and each of its words, prepared again, is in `words`
        // with a nonzero count. A word that prepared to empty is not in `words`, so its clause
        // never holds. Any one clause that holds is enough.
        for (const auto& clause : query.clauses) {
            bool all = !clause.empty();
            for (const auto& w : clause) {
                const auto it = std::find(words.begin(), words.end(), TextFind::Prepared(w, options));
                if (it == words.end() || counts[static_cast<std::size_t>(it - words.begin())] == 0)
                    all = false;
            }
            matches = matches || all;
        }
        // `total` adds the matches of every distinct word, including words of clauses that did not
        // hold.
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
    std::string buffer;
    if (!PageBuffer(StoredText(page), buffer))
        return std::nullopt;
    if (!(options & stMatchCase))
        Fold(buffer);
    // An empty word never occurs.
    const auto occurs = [&](const std::string& word) {
        // Only the stWholeWord bit is passed on, the only option CountInBuffer reads; case was
        // already settled by folding the buffer.
        return CountInBuffer(buffer, TextFind::Prepared(word, options), options & stWholeWord) > 0;
    };
    // Clauses are tried in order and the first one that holds wins; `all &&` stops testing a
    // clause at its first missing word.
    for (const auto& clause : query.clauses) {
        if (clause.empty())
            continue;
        bool all = true;
        for (const auto& w : clause)
            all = all && occurs(w);
        // The clause's first word as the query holds it, neither prepared nor folded.
        if (all)
            return clause.front();
    }
    return std::nullopt;
}

std::optional<HypertextSearch::PageMatch> HypertextSearch::NextMatch(TUVAset& doc, int after, const SearchQuery& query,
                                                                   int options)
{
    // Any `after` of -1 or below starts at page 0; the page count is read again each round.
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
