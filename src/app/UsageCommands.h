// UsageCommands.h: the headless commands on the objects a hypertext stores:
// where each is used (usage) and deleting them with every reference to them
// (delete-objects), in the lines of the delete dialog.
#pragma once

#include <string>
#include <vector>

namespace quor::app {

// quor usage FILE.uva [--kind K]: for each live object of kind K (a number,
// or images, files, prototypes, pages, links, alt), or of every kind the
// album shows, the usage lines of the delete dialog.
int RunUsage(const std::vector<std::string>& args, bool answerYes);
// quor delete-objects FILE.uva KIND:INDEX...: prints the usage lines of the
// objects; with --yes deletes them, prints one line per object saying what
// became of it and saves FILE. Exit 1 when an object could not be deleted or
// the save failed.
int RunDeleteObjects(const std::vector<std::string>& args, bool answerYes);

} // namespace quor::app
