// Quor3Protocol.h: what the server extensions receive and answer, apart from
// the list page (Quor3ListPage): the form that opens every request body, the
// rights reply, the redirect page of a published hypertext, and the rules for
// names and titles that go into those texts. Everything here is Windows-1252
// bytes and works without a network, so it is tested and fuzzed on its own.
//
// Replies are untrusted: a rights line is used only when it parses cleanly,
// its texts are cut to what a section record holds, and a quota that is no
// 32-bit number counts as no quota.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

// One section the user may publish to: a web folder on the server.
struct Quor3Section {
    std::string webPath;       // appended to "http://" + server + ":" + port + "/"
    std::string base;          // the section's name for the server programs
    std::string description;   // shown to the user
    std::int32_t quotaKb = 0;  // 0: no quota

    bool operator==(const Quor3Section&) const = default;
};

// The capacity of a section record's texts.
inline constexpr std::size_t kQuor3ShortString = 255;

// The lines that open a request body, each ended by CR LF: "user=" + user,
// "pass=" + token, "base=" + base, "actn=" + action, the extra line ("dummy"
// when empty) and, when `dataSize` is given, the data size in decimal.
std::string Quor3Form(std::string_view user, std::string_view token, std::string_view base,
                      std::string_view action, std::string_view extra,
                      std::optional<std::int64_t> dataSize = std::nullopt);

// The sections of `user` in a rights reply: every line that begins with the
// user name followed by a blank. After it and any blanks come the base, then
// after blanks the web path, then the rest of the line from the blank after
// the web path (at most 254 characters): "description;;quota" (quota in
// kilobytes, at most 10 characters, 0 when it is no 32-bit number or below
// 0) or the description alone. A line without base and web path, or whose
// base or web path holds a character that is not safe in a URL or a form
// line, is skipped.
std::vector<Quor3Section> ParseQuor3Rights(std::string_view reply, std::string_view user);

// The first line of a reply, without its line end.
std::string_view FirstLine(std::string_view reply);

// True for a name that may travel in a form line, a list-page line and a
// URL, and may become a local file name: not empty, not "." or "..", and
// without "/", "\\", "..", a double quote, "<", ">" or a control character.
bool IsPlainQuor3Name(std::string_view name);
// True for a user name that cannot forge a form line or a list entry: not
// empty and without a double quote, "<", ">" or a control character.
bool IsSafeQuor3User(std::string_view user);

// A name as part of a URL path: every byte but the unreserved characters
// (letters, digits, "-", ".", "_", "~") percent-escaped.
std::string EscapeQuor3Name(std::string_view name);

// Text for an HTML page: "&", "<", ">" and the double quote as entities,
// control characters (line ends too) as blanks.
std::string HtmlEscapeQuor3(std::string_view text);

// The viewer's address of a published hypertext: cgiParseURL + "/" + base +
// name + "/0/0/Z/", with the characters that would end an HTML attribute
// (double quote, "<", ">") percent-escaped and control characters dropped.
std::string Quor3ViewerAddress(std::string_view cgiParseUrl, std::string_view base, std::string_view name);

// The redirect page that sends a browser from name.htm to the viewer.
std::string Quor3RedirectPage(std::string_view title, std::string_view viewerAddress);

// `name` with its extension changed to ".htm" ("guide.uva" gives "guide.htm").
std::string Quor3RedirectName(std::string_view name);

// A decimal number of at most `maxDigits` characters (blanks around it
// allowed) that fits in 64 bits; nullopt for anything else.
std::optional<std::int64_t> ParseQuor3Number(std::string_view text, std::size_t maxDigits = 19);

} // namespace quor
