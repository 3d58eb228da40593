// PublishFtpCommand.h: the headless publish by FTP:
// quor publish-ftp FILE.uva [--config NAME | --url ftp://USER:PASSWORD@HOST:PORT/FOLDER/] [--all]
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quor::app {

struct PublishFtpOptions {
    std::string file;
    std::string config;     // configuration name; empty: the one last used for publishing
    std::string url;        // instead of a configuration
    bool all = false;       // every item instead of the modified ones
    bool requireTls = false;
    std::string certSha256;
};

std::optional<PublishFtpOptions> ParsePublishFtpArgs(const std::vector<std::string>& args, std::string& error);

// Exports the site into the hypertext's working folder, reads the revision the
// server has, sends the modified items (all with --all) and the version file,
// printing each remote file as it arrives. 0 on "Publishing OK.", 1 otherwise
// (the status and the reason on stderr), 2 for a usage error. The password
// comes from the address, the stored configuration or QUOR_FTP_PASSWORD.
int RunPublishFtp(const std::vector<std::string>& args, bool answerYes);

} // namespace quor::app
