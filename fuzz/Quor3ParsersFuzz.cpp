// Quor3ParsersFuzz.cpp: arbitrary bytes as a server's replies: a rights reply,
// a list page and its entry texts. Every section parsed must keep a record's
// limits and hold nothing that forges a form line or an address; a list page
// must read back from its own writing, one that may be edited must stay
// editable and list an inserted entry exactly once, and a removal must take
// it away again; one that may not be edited must stay as it was.
#include "core/network/Quor3ListPage.h"
#include "core/network/Quor3Protocol.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace quor;

// Names the broken rule before stopping, so that a finding says what it found.
#define QUOR_REQUIRE(cond)                                                               \
    do {                                                                                 \
        if (!(cond)) {                                                                   \
            std::fprintf(stderr, "Quor3ParsersFuzz: %s (line %d)\n", #cond, __LINE__);    \
            std::abort();                                                                \
        }                                                                                \
    } while (false)

bool HasLineBreak(std::string_view s)
{
    return s.find('\r') != std::string_view::npos || s.find('\n') != std::string_view::npos;
}

void CheckRights(std::string_view reply, std::string_view user)
{
    for (const Quor3Section& s : ParseQuor3Rights(reply, user)) {
        QUOR_REQUIRE(!s.base.empty() && !s.webPath.empty() && s.quotaKb >= 0);
        QUOR_REQUIRE(s.base.size() <= kQuor3ShortString && s.webPath.size() <= kQuor3ShortString &&
                     s.description.size() <= kQuor3ShortString);
        // Base and web path go into form lines and addresses; the description is only shown.
        QUOR_REQUIRE(!HasLineBreak(s.base) && !HasLineBreak(s.webPath));
        QUOR_REQUIRE(s.description.find('\n') == std::string::npos);
    }
}

void CheckEntries(const Quor3ListPage& page)
{
    for (const std::string& text : page.EntryTexts()) {
        const Quor3Entry e = ParseQuor3Entry(text);
        QUOR_REQUIRE(e.Bytes() >= 0);
        QUOR_REQUIRE(e.fielded || e.name == text);
        // A name is used locally only when it is plain.
        if (IsPlainQuor3Name(e.name))
            QUOR_REQUIRE(e.name.find('/') == std::string::npos && e.name.find('\\') == std::string::npos &&
                         e.name.find("..") == std::string::npos);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The first line (when short) names the user; the whole input is the reply.
    const std::string_view first = FirstLine(bytes);
    CheckRights(bytes, first.size() <= 16 ? first : std::string_view("web"));
    CheckRights(bytes, "web");

    for (const std::string_view number : {bytes, first}) {
        const auto n = ParseQuor3Number(number);
        QUOR_REQUIRE(!n || *n >= 0 || number.find('-') != std::string_view::npos);
    }

    Quor3ListPage page(bytes);
    CheckEntries(page);
    const bool editable = page.HasEnd();
    const std::string text = page.Text();
    QUOR_REQUIRE(Quor3ListPage(text).Lines() == page.Lines());

    const std::string name = "fz.uva";
    const bool listed = page.Contains(name);
    const bool inserted = page.Insert(name, 12, 1, "2026-01-01 10:00:00", bytes.substr(0, 40), "http://h/v/fz.uva/0/0/Z/");
    QUOR_REQUIRE(inserted == editable);
    if (!inserted) {
        QUOR_REQUIRE(page.Text() == text);
        return 0;
    }
    CheckEntries(page);
    QUOR_REQUIRE(page.Contains(name) && page.HasEnd());
    if (!listed) {
        // A marker without fields ("<!=fz.uva" alone) is no entry of that name.
        int count = 0;
        for (const std::string& text : page.EntryTexts()) {
            const Quor3Entry e = ParseQuor3Entry(text);
            count += e.fielded && e.name == name;
        }
        QUOR_REQUIRE(count == 1);
        QUOR_REQUIRE(page.Remove(name) && !page.Contains(name));
    }
    return 0;
}
