// PageMarker.cpp: reading the exporter's page marker.
#include "core/conversion/htmlimport/PageMarker.h"

#include "core/conversion/htmlimport/LocalFiles.h"
#include "core/model/AnsiCase.h"

#include <algorithm>

namespace quor::htmlimport {

namespace {

constexpr std::string_view kMarker = "<!--pageQuor=\"";

} // namespace

PageMarker PageMarker::Parse(std::string_view text)
{
    PageMarker m;
    std::size_t start = 0;
    // Only the first kMaxLines lines are searched. The first line holding the marker decides the
    // result, even when its number or path is unusable.
    for (int line = 0; line < kMaxLines && start < text.size(); ++line) {
        std::size_t eol = text.find('\n', start);
        if (eol == std::string_view::npos)
            eol = text.size();
        const std::string_view l = text.substr(start, eol - start);
        start = eol + 1;
        const std::size_t at = l.find(kMarker);
        if (at == std::string_view::npos)
            continue;
        const std::string_view rest = l.substr(at + kMarker.size());
        const std::size_t semi = rest.find(';');
        // The page number runs up to the ";" or, when there is none, to the end of the line.
        const std::string_view number = rest.substr(0, semi);
        int page = 0;
        // At most nine digits are accepted, so the value fits an int. Any other character, or an
        // empty number, leaves page 0.
        bool digits = !number.empty() && number.size() <= 9;
        for (char c : number) {
            if (c < '0' || c > '9')
                digits = false;
        }
        if (digits) {
            for (char c : number)
                page = page * 10 + (c - '0');
        }
        m.page = page;
        // Without a ";" there is no path.
        if (semi == std::string_view::npos)
            return m;
        const std::string_view after = rest.substr(semi + 1);
        // The path ends at the closing quote, or at the end of the line when there is none.
        std::string path(after.substr(0, after.find('"')));
        // The exporter writes "--" as "-%2D" so that the comment cannot end early.
        for (std::size_t p = 0; (p = path.find("-%2D", p)) != std::string::npos;)
            path.replace(p, 4, "--");
        // Only a path whose extension after its last separator is ".uva", in any case, is kept.
        // Example: "3;C:\work\a-%2Db.UVA" gives page 3 and path "C:\work\a--b.UVA"; "x.uva\y"
        // keeps no path.
        const std::size_t dot = path.rfind('.');
        const std::size_t slash = path.find_last_of("/\\");
        const bool uva = dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
                         AnsiUpper(path.substr(dot)) == ".UVA";
        m.path = uva ? path : std::string();
        return m;
    }
    return m;
}

PageMarker PageMarker::Read(const std::filesystem::path& file)
{
    std::string bytes;
    // Any status but Ok, including a file over kMaxPageBytes, gives the default marker.
    if (LocalFiles::Read(file, LocalFiles::kMaxPageBytes, bytes) != LocalFiles::Status::Ok)
        return {};
    return Parse(bytes);
}

} // namespace quor::htmlimport
