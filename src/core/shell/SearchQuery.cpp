// SearchQuery.cpp
#include "core/shell/SearchQuery.h"

#include "core/model/AnsiCase.h"

#include <algorithm>

namespace quor {
namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

SearchQuery::ParseResult SearchQuery::Parse(std::string_view expr)
{
    clauses.clear();
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < expr.size()) {
        if (IsBlank(expr[i])) {
            ++i;
            continue;
        }
        Token t;
        if (expr[i] == '"') {
            const std::size_t close = expr.find('"', i + 1);
            if (close == std::string_view::npos)
                return {false, std::string(expr.substr(i)), "the quote is not closed"};
            t.text = std::string(expr.substr(i + 1, close - i - 1));
            t.quoted = true;
            i = close + 1;
            if (t.text.empty())
                return {false, "\"\"", "an empty word"};
        } else {
            std::size_t end = i;
            while (end < expr.size() && !IsBlank(expr[end]) && expr[end] != '"')
                ++end;
            t.text = std::string(expr.substr(i, end - i));
            i = end;
        }
        tokens.push_back(std::move(t));
    }
    if (tokens.empty())
        return {false, "end", "the query is empty"};

    auto op = [](const Token& t) -> std::string {
        if (t.quoted)
            return {};
        const std::string l = AnsiLower(t.text);
        return (l == "and" || l == "or") ? l : std::string{};
    };

    std::vector<std::vector<std::string>> out(1);
    std::string pending; // the operator read last, waiting for its word
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const std::string o = op(tokens[k]);
        if (!o.empty()) {
            if (k == 0)
                return {false, tokens[k].text, "the query starts with an operator"};
            if (!pending.empty())
                return {false, tokens[k].text, "two operators in a row"};
            if (o == "or" && out.size() == 2)
                return {false, tokens[k].text, "a third clause"};
            if (o == "and" && out.back().size() == 2)
                return {false, tokens[k].text, "two \"and\" in one clause"};
            pending = o;
            continue;
        }
        if (k > 0 && pending.empty())
            return {false, tokens[k].text, "two words without an operator"};
        if (pending == "or")
            out.emplace_back();
        out.back().push_back(tokens[k].text);
        pending.clear();
    }
    if (!pending.empty())
        return {false, tokens.back().text, "the query ends with an operator"};
    clauses = std::move(out);
    return {true, {}, {}};
}

std::vector<std::string> SearchQuery::Words() const
{
    std::vector<std::string> words;
    for (const auto& c : clauses) {
        for (const auto& w : c) {
            if (std::find(words.begin(), words.end(), w) == words.end())
                words.push_back(w);
        }
    }
    return words;
}

SearchQuery SearchQuery::FromBoxes(std::string w1, std::string w2, std::string w3, std::string w4)
{
    if (!w1.empty() || !w2.empty()) {
        if (w1.empty()) {
            w1 = std::move(w2);
            w2.clear();
        }
    } else {
        w1 = std::move(w3);
        w2 = std::move(w4);
        w3.clear();
        w4.clear();
    }
    if (w3.empty() && !w4.empty()) {
        w3 = std::move(w4);
        w4.clear();
    }
    SearchQuery q;
    if (!w1.empty() || !w2.empty())
        q.clauses.push_back({std::move(w1), std::move(w2)});
    if (!w3.empty() || !w4.empty())
        q.clauses.push_back({std::move(w3), std::move(w4)});
    for (auto& clause : q.clauses) {
        if (clause.back().empty() && clause.size() == 2 && !clause.front().empty())
            clause.pop_back(); // no "and:" word
    }
    return q;
}

} // namespace quor
