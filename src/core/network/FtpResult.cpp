#include "core/network/FtpResult.h"

namespace quor {

const char* FtpErrorName(FtpError e)
{
    switch (e) {
    case FtpError::None: return "None";
    case FtpError::Busy: return "Busy";
    case FtpError::Aborted: return "Aborted";
    case FtpError::BadName: return "BadName";
    case FtpError::LocalFile: return "LocalFile";
    case FtpError::Resolve: return "Resolve";
    case FtpError::Connect: return "Connect";
    case FtpError::TlsRequired: return "TlsRequired";
    case FtpError::TlsCertificate: return "TlsCertificate";
    case FtpError::TlsPinMismatch: return "TlsPinMismatch";
    case FtpError::Tls: return "Tls";
    case FtpError::Login: return "Login";
    case FtpError::Refused: return "Refused";
    case FtpError::ConnectionLost: return "ConnectionLost";
    case FtpError::Timeout: return "Timeout";
    case FtpError::TooLarge: return "TooLarge";
    case FtpError::Protocol: return "Protocol";
    }
    return "?";
}

} // namespace quor
