#include "HeadlessCommands.h"

#include "ExportHtmlCommand.h"
#include "FileCommands.h"
#include "RtfTextCommands.h"
#include "PublishFtpCommand.h"
#include "ImportHtmlCommand.h"
#include "ServerCommands.h"
#include "UsageCommands.h"
#include "SpellCommand.h"
#include "SearchCommand.h"
#ifdef QUOR_HAVE_GUI
#include "PrintCommandGui.h"
#endif

namespace quor::app {

const std::vector<HeadlessCommand>& Commands()
{
    static const std::vector<HeadlessCommand> commands = {
        {"new", "FILE.uva", RunNew},
        {"dump", "FILE.uva", RunDump},
        {"resave", "IN.uva OUT.uva", RunResave},
        {"export-html", "FILE.uva DIR [--pages LIST] [--ppi N] [--original-names] [--separate-images]",
         RunExportHtml},
        {"export-rtf", "FILE.uva OUT.rtf [--per-page DIR]", RunExportRtf},
        {"export-text", "FILE.uva OUT.txt", RunExportText},
        {"import-rtf", "IN.rtf... OUT.uva [--split-headings]", RunImportRtf},
        {"import-text", "IN.txt... OUT.uva", RunImportText},
        {"publish-ftp",
         "FILE.uva [--config NAME | --url ftp://USER:PASSWORD@HOST:PORT/FOLDER/] [--all] [--require-tls] "
         "[--cert-sha256 FINGERPRINT]",
         RunPublishFtp},
        {"import-html", "START.html OUT.uva [--follow-links] [--levels N] [--into EXISTING.uva]", RunImportHtml},
        {"list-server", "[--url http(s)://USER@HOST:PORT/FOLDER/ | --config NAME] [--section BASE] [--cacert FILE]",
         RunListServer},
        {"publish-server",
         "FILE.uva [--url http(s)://USER@HOST:PORT/FOLDER/ | --config NAME] [--section BASE] [--cacert FILE]",
         RunPublishServer},
        {"fetch-server", "URL OUT.uva [--cacert FILE]", RunFetchServer},
        {"usage", "FILE.uva [--kind K]", RunUsage},
        {"delete-objects", "FILE.uva KIND:INDEX...", RunDeleteObjects},
        {"spell", "FILE.uva [--lang en_US|1033]", RunSpell},
        {"search", "FILE.uva EXPR [--match-case] [--whole-word] [--keyword NAME]", RunSearch},
#ifdef QUOR_HAVE_GUI
        {"print", kPrintUsage + 6, RunPrint},
#endif
    };
    return commands;
}

const HeadlessCommand* FindCommand(const std::string& name)
{
    for (const auto& c : Commands()) {
        if (name == c.name)
            return &c;
    }
    return nullptr;
}

} // namespace quor::app
