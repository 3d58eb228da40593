// FileCommands.h: the headless commands on hypertext files: new, dump, resave.
#pragma once

#include <string>
#include <vector>

namespace quor {
class TUVAset;
}

namespace quor::app {

// What a command does with a file that loads damaged (some objects without
// their data): go on (dump), or write nothing unless --yes (resave, export).
enum class DamagedFile { Goes, NeedsYes };

// Loads `file` for a command, printing on stderr what people must know: a file
// that cannot be opened as "quor: cannot open FILE: reason", a refused file with
// the document's messages, a damaged one with its warning. False when the
// command cannot go on.
bool LoadForCommand(TUVAset& doc, const std::string& file, bool answerYes, DamagedFile damaged);

// Saves `doc` to `file` (the safe save: the file it replaces is kept as its
// ".bak"), printing on stderr what failed. False when nothing was saved.
bool SaveForCommand(TUVAset& doc, const std::string& file);

// quor new FILE.uva: saves a new, unchanged hypertext as FILE; an existing FILE
// only with --yes.
int RunNew(const std::vector<std::string>& args, bool answerYes);
// quor dump FILE.uva: prints the header, kind table and objects as one JSON object.
int RunDump(const std::vector<std::string>& args, bool answerYes);
// quor resave IN.uva OUT.uva: loads IN and saves it as OUT (version 2); a
// damaged IN only with --yes.
int RunResave(const std::vector<std::string>& args, bool answerYes);

} // namespace quor::app
