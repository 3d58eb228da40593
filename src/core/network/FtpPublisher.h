// FtpPublisher.h: runs a PublishPlan over one IFtpSession: logs in when
// needed, makes the pictures folder once, sends every file in plan order and
// the version file last. An explicit state machine: every change of state goes
// through SetState and is kept in Trace() for tests and diagnostics.
//
// The first failure ends the run; the version file is sent only when every
// item went through, so the server keeps its previous revision otherwise.
// Runs on a worker thread: it touches no document, only the session and the
// files the plan names.
#pragma once

#include "core/network/IFtpSession.h"
#include "core/network/PublishPlan.h"

#include <functional>
#include <vector>

namespace quor {

enum class PublishState { Idle, Connecting, MakingFolder, Uploading, SendingVersion, Done, Stopped, Failed };

const char* PublishStateName(PublishState s);

// The revision the server's version file records, read back before publishing.
struct PublishedRevision {
    int revision = -1;          // -1 when none is known
    FtpResult error;            // why nothing could be read, when that is so
    std::string message;        // "No release of this hypertext was on server" or empty
};

// Looks for `versionName` among the files of `dir` (an exact name match),
// downloads it into memory (then, when that fails, the name cut by its last
// character) and reads the revision.
PublishedRevision ReadPublishedRevision(IFtpSession& session, const std::string& dir, const std::string& versionName);

// The status line's text for a revision: "Release currently on server: " + n
// or "No release of this hypertext was on server".
std::string PublishedRevisionText(int revision);

class FtpPublisher {
public:
    // Called on the worker after each step that went through.
    std::function<void(const PublishStep&)> OnStepDone;
    // Called before each step, e.g. to show which file is being sent.
    std::function<void(const PublishStep&)> OnStepStart;

    PublishOutcome Run(IFtpSession& session, const PublishPlan& plan, FtpTransferControl* control = nullptr);

    PublishState State() const { return m_state; }
    const std::vector<PublishState>& Trace() const { return m_trace; }

private:
    void SetState(PublishState s);
    PublishOutcome Fail(PublishOutcome out, FtpResult error, std::size_t item, PublishStatus status);
    FtpResult MakeFolder(IFtpSession& session, const std::string& path);

    PublishState m_state = PublishState::Idle;
    std::vector<PublishState> m_trace;
};

} // namespace quor
