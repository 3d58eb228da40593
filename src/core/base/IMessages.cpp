/*
 * Gives message boxes their titles and file names their Windows-1252 form, and supplies a message
 * sink that shows nothing.
 */
#include "core/base/IMessages.h"

#include "core/base/Cp1252.h"

namespace quor {

std::string FileNameInMessage(std::string_view fileName)
{
    return Utf8ToCp1252(fileName);
}

std::string_view MessageTitle(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return kInformationTitle;
    case MessageKind::Warning:
        return kWarningTitle;
    case MessageKind::Error:
        return kErrorTitle;
    case MessageKind::YesNo:
    case MessageKind::YesNoCancel:
        return kApplicationTitle;
    }
    // Reached only for a value outside the listed kinds.
    return kApplicationTitle;
}

Answer SilentMessages::Show(MessageKind kind, std::string_view)
{
    // Questions answer No, so nothing is discarded; the text is ignored.
    if (kind == MessageKind::YesNo || kind == MessageKind::YesNoCancel)
        return Answer::No;
    return Answer::Ok;
}

} // namespace quor
