// ScreenText.h: the screen's edge. The only place where text crosses between
// what Quor stores and what Qt shows.
//
// Two kinds of text cross it, and they must never be mixed up:
//  - Document text: everything a hypertext holds (page text, titles, names,
//    messages built from them) is Windows-1252 bytes. FromDoc/ToDoc convert it.
//    FromDoc gives one QChar per byte, so a position in the bytes is the same
//    position in the QString (the text box relies on this); ToDoc writes "?" for
//    a character the code page cannot hold.
//  - File names: the file system's bytes (UTF-8 on Linux, but any bytes a name
//    may hold). FromPath/ToPath convert them losslessly, so a name shown and
//    then used again names the same file; a name is never taken for
//    Windows-1252 text, nor the other way round.
// A text made of both, such as a message naming a file, is document text: the
// core puts a name into it through FileNameInMessage (IMessages.h), so such
// texts cross with FromDoc/FromDocLines like any other.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace quor::screen {

// Document text to the screen, one QChar per byte; line ends stay as they are.
QString FromDoc(std::string_view cp1252);
// Document text for labels and message boxes: CR LF and a lone CR become LF.
QString FromDocLines(std::string_view cp1252);
// Screen text back to document text; characters outside Windows-1252 become "?".
std::string ToDoc(const QString& text);
// Screen text as document text only when every character has its byte in
// Windows-1252 (passwords: a "?" in place of a character would be another one).
std::optional<std::string> ToDocExact(const QString& text);

// A file name (the file system's bytes) to the screen and back, losslessly.
QString FromPath(std::string_view path);
std::string ToPath(const QString& path);

} // namespace quor::screen
