// ServerCommands.h: the headless exchange with a web server that runs the
// server extensions:
//   quor list-server --url URL [--section BASE]
//   quor publish-server FILE.uva --url URL [--section BASE]
//   quor fetch-server URL OUT.uva
// URL is the upload folder, http(s)://USER[:PASSWORD]@HOST:PORT/FOLDER/ (the
// programs have the dialog's default names), or --config NAME names a stored
// configuration; --cacert FILE trusts the certificates of FILE besides the
// system's. The password comes from the address or QUOR_SERVER_PASSWORD and
// is never printed or written anywhere. Questions are answered No unless
// --yes is given. Exit 0 on success, 1 with the message otherwise, 2 for a
// usage error.
#pragma once

#include <string>
#include <vector>

namespace quor::app {

// Without --section: one line per section of the user (base, address, quota
// in kilobytes, description, separated by tabs). With it: one line per
// hypertext of that section (name, size, version, date).
int RunListServer(const std::vector<std::string>& args, bool answerYes);
// Publishes FILE.uva with its title and version into the section (the first
// one, or the configuration's, unless --section names another).
int RunPublishServer(const std::vector<std::string>& args, bool answerYes);
// Fetches the hypertext at URL into OUT.uva, or into the folder OUT under the
// name the address ends in.
int RunFetchServer(const std::vector<std::string>& args, bool answerYes);

} // namespace quor::app
