/*
 * Converts text between the hypertext's Windows-1252 bytes, file-system names and Qt's UTF-16
 * QString. Document text maps byte by byte through Cp1252ToUnicode, and goes back through UTF-8
 * into the code-page helpers, either lossy or all-or-nothing. FromPath decodes names as UTF-8 by
 * hand and keeps each undecodable byte as a lone surrogate in U+DC80–U+DCFF, the one range ToPath
 * turns back into that same byte.
 */
#include "gui/base/ScreenText.h"

#include "core/base/Cp1252.h"

namespace quor::screen {

QString FromDoc(std::string_view cp1252)
{
    QString s;
    s.reserve(static_cast<qsizetype>(cp1252.size()));
    for (const unsigned char c : cp1252)
        s.append(QChar(static_cast<char16_t>(Cp1252ToUnicode(c))));
    return s;
}

QString FromDocLines(std::string_view cp1252)
{
    QString s = FromDoc(cp1252);
    // CR LF must be replaced before the lone CR; the other order would turn each CR LF into two
    // line feeds.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

std::string ToDoc(const QString& text)
{
    return Utf8ToCp1252(text.toStdString());
}

std::optional<std::string> ToDocExact(const QString& text)
{
    return Utf8ToCp1252Exact(text.toStdString());
}

// Names are decoded as UTF-8; a byte that is not part of a valid UTF-8
// sequence becomes the lone surrogate U+DC00 + byte, which ToPath turns back
// into that byte, so every name survives the round trip.
QString FromPath(std::string_view path)
{
    QString s;
    s.reserve(static_cast<qsizetype>(path.size()));
    std::size_t i = 0;
    while (i < path.size()) {
        const auto c = static_cast<unsigned char>(path[i]);
        int length = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            length = 1;
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
        }
        // A lead byte outside every range (a stray continuation byte, C0, C1 or F5–FF) leaves
        // length at 0 and fails here, as does a sequence cut off by the end of the name; starting
        // two-byte leads at C2 already rules out their overlong forms.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= path.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto cont = static_cast<unsigned char>(path[i + static_cast<std::size_t>(k)]);
            valid = (cont & 0xC0) == 0x80;
            // For example C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, é; a bad continuation byte ends
            // the loop and only the lead byte is given up, so the next byte is read afresh.
            cp = (cp << 6) | (cont & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
        if (valid && ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                      (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
            valid = false;
        if (!valid) {
            // Bytes below 0x80 always decode, so c is 0x80–0xFF here and the mark lands in
            // U+DC80–U+DCFF: a lone 0xE9 becomes U+DCE9.
            s.append(QChar(static_cast<char16_t>(0xDC00 + c)));
            ++i;
            continue;
        }
        // U+1F600 minus 0x10000 is 0xF600, giving high 0xD800 + 0x3D = 0xD83D and low 0xDC00 +
        // 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            s.append(QChar(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10))));
            s.append(QChar(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))));
        } else {
            s.append(QChar(static_cast<char16_t>(cp)));
        }
        i += static_cast<std::size_t>(length);
    }
    return s;
}

std::string ToPath(const QString& path)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(path.size()));
    const auto put = [&out](char32_t cp) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path[i].unicode();
        // Only a high surrogate followed by a low one forms a pair; a high one at the end or
        // before anything else falls to the '?' branch.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
            put(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (path[i + 1].unicode() - 0xDC00));
            ++i;
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            out.push_back(static_cast<char>(u - 0xDC00));   // a byte FromPath could not decode
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out.push_back('?');                              // any other lone surrogate
        } else {
            put(u);
        }
    }
    return out;
}

} // namespace quor::screen
