#include "core/network/FtpPublisher.h"

#include "core/network/FtpPath.h"
#include "core/network/VersionFile.h"

#include <span>

namespace quor {

namespace {

constexpr std::size_t kVersionFileLimit = 64 * 1024;

bool Stopped(const FtpTransferControl* control) { return control && control->abort.load(); }

} // namespace

const char* PublishStateName(PublishState s)
{
    switch (s) {
    case PublishState::Idle: return "Idle";
    case PublishState::Connecting: return "Connecting";
    case PublishState::MakingFolder: return "MakingFolder";
    case PublishState::Uploading: return "Uploading";
    case PublishState::SendingVersion: return "SendingVersion";
    case PublishState::Done: return "Done";
    case PublishState::Stopped: return "Stopped";
    case PublishState::Failed: return "Failed";
    }
    return "?";
}

std::string PublishedRevisionText(int revision)
{
    if (revision < 0)
        return "No release of this hypertext was on server";
    return "Release currently on server: " + std::to_string(revision);
}

PublishedRevision ReadPublishedRevision(IFtpSession& session, const std::string& dir, const std::string& versionName)
{
    PublishedRevision out;
    const std::string folder = RemoteDir(dir);
    std::vector<FtpEntry> entries;
    out.error = session.List(folder, entries);
    if (!out.error.Ok())
        return out;
    bool listed = false;
    for (const auto& e : entries)
        listed = listed || (e.kind == FtpEntry::File && e.name == versionName);
    if (!listed)
        return out;
    std::vector<std::uint8_t> bytes;
    FtpResult r = session.DownloadBytes(folder + versionName, bytes, kVersionFileLimit);
    if (!r.Ok() && r.error != FtpError::Aborted && versionName.size() > 1)
        r = session.DownloadBytes(folder + versionName.substr(0, versionName.size() - 1), bytes, kVersionFileLimit);
    if (!r.Ok()) {
        out.error = r;
        out.message = PublishedRevisionText(-1);
        return out;
    }
    const auto revision = ParseVersionFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    out.revision = revision.value_or(-1);
    return out;
}

void FtpPublisher::SetState(PublishState s)
{
    m_state = s;
    m_trace.push_back(s);
}

PublishOutcome FtpPublisher::Fail(PublishOutcome out, FtpResult error, std::size_t item, PublishStatus status)
{
    out.itemsDone = item;
    if (error.error == FtpError::Aborted)
        status = PublishStatus::Interrupted;
    out.status = status;
    out.error = std::move(error);
    SetState(status == PublishStatus::Interrupted ? PublishState::Stopped : PublishState::Failed);
    return out;
}

// A folder that is there already counts as made: servers answer MKD of an
// existing folder with an error, and a second publish must not fail on it.
FtpResult FtpPublisher::MakeFolder(IFtpSession& session, const std::string& path)
{
    FtpResult r = session.Mkd(path);
    if (r.Ok() || r.error != FtpError::Refused)
        return r;
    std::vector<FtpEntry> entries;
    if (!session.List(ParentRemoteDir(path + "/"), entries).Ok())
        return r;
    const std::string name = RemoteBaseName(path);
    for (const auto& e : entries)
        if (e.kind == FtpEntry::Directory && e.name == name)
            return FtpResult::Success();
    return r;
}

PublishOutcome FtpPublisher::Run(IFtpSession& session, const PublishPlan& plan, FtpTransferControl* control)
{
    PublishOutcome out;
    m_trace.clear();
    SetState(PublishState::Idle);
    if (!session.Connected()) {
        SetState(PublishState::Connecting);
        if (FtpResult r = session.Connect(); !r.Ok())
            return Fail(std::move(out), std::move(r), 0, PublishStatus::Failed);
    }
    for (const PublishStep& step : plan.steps) {
        if (Stopped(control))
            return Fail(std::move(out), FtpResult::Fail(FtpError::Aborted, "Interrupted by user"), step.item,
                        PublishStatus::Interrupted);
        if (OnStepStart)
            OnStepStart(step);
        FtpResult r;
        PublishStatus failure = PublishStatus::Failed;
        switch (step.op) {
        case PublishStep::MakeFolder:
            SetState(PublishState::MakingFolder);
            r = MakeFolder(session, step.remote);
            failure = PublishStatus::ImageFolder;
            break;
        case PublishStep::Upload:
            SetState(PublishState::Uploading);
            r = step.localError.empty() ? session.Upload(step.local, step.remote)
                                        : FtpResult::Fail(FtpError::LocalFile, step.localError);
            break;
        case PublishStep::UploadVersion: {
            SetState(PublishState::SendingVersion);
            out.itemsDone = plan.itemCount;
            const auto* data = reinterpret_cast<const std::uint8_t*>(plan.versionText.data());
            r = session.UploadBytes(std::span<const std::uint8_t>(data, plan.versionText.size()), step.remote);
            break;
        }
        }
        if (!r.Ok())
            return Fail(std::move(out), std::move(r), step.item, failure);
        if (step.op != PublishStep::MakeFolder)
            out.uploaded.push_back(step.remote);
        if (step.op == PublishStep::UploadVersion)
            out.versionSent = true;
        if (OnStepDone)
            OnStepDone(step);
    }
    out.itemsDone = plan.itemCount;
    out.status = PublishStatus::Ok;
    SetState(PublishState::Done);
    return out;
}

} // namespace quor
