// DocConverter.h: conversion between RTF and word-processor documents through
// an office suite run headless ("soffice --headless --convert-to"), with a
// private profile folder (so it never touches the user's own and runs beside
// an open instance) and a time limit after which its process group is killed.
//
// The conversion is optional: when no such program is found the callers say
// so with the word-processor message.
#pragma once

#include <string>
#include <string_view>

namespace quor {

// Shown when the word processor is missing or produced nothing.
inline constexpr std::string_view kWordProcessorMissing = "MsWord not installed, or nonsupported MsWord language.";

class DocConverter {
public:
    // `program`: the converter to run; empty means FindProgram().
    explicit DocConverter(std::string program = {});

    // "soffice" or "libreoffice" found on the PATH (full path), or empty.
    static std::string FindProgram();
    bool Available() const { return !m_program.empty(); }

    // Seconds after which a conversion is abandoned.
    int TimeLimitSeconds = 120;

    // Converts `input` into `format` ("doc" or "rtf") in the folder `outDir`.
    // Returns the path of the file made (named after the input with the new
    // extension), or empty when the program is missing, fails, runs out of
    // time or makes no file.
    std::string Convert(const std::string& input, const std::string& format, const std::string& outDir) const;

private:
    std::string m_program;
};

} // namespace quor
