// RtfTextCommands.h: the headless commands of the RTF and text converters,
// with the export and import dialogs' defaults:
//   quor export-rtf FILE.uva OUT.rtf [--per-page DIR]   (OUT.doc: through the office suite)
//   quor export-text FILE.uva OUT.txt
//   quor import-rtf IN.rtf... OUT.uva [--split-headings] (IN.doc: through the office suite)
//   quor import-text IN.txt... OUT.uva
// Exports print one line per file written, imports one line per page made.
// An existing OUT.uva is replaced only with --yes. The large-file question of
// the RTF export is answered Yes.
#pragma once

#include <string>
#include <vector>

namespace quor::app {

int RunExportRtf(const std::vector<std::string>& args, bool answerYes);
int RunExportText(const std::vector<std::string>& args, bool answerYes);
int RunImportRtf(const std::vector<std::string>& args, bool answerYes);
int RunImportText(const std::vector<std::string>& args, bool answerYes);

} // namespace quor::app
