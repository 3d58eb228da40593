// PublishPlan.h: what a publish sends and in which order, worked out on the
// thread that owns the hypertext before any transfer starts, and how the
// outcome of the transfers is written back into the hypertext afterwards.
//
// Items are the rows of the list of files (style sheet, pages, pictures,
// attached files) in the order the list shows them; each row is sent in that
// order, then the version file. The transfers themselves (FtpPublisher) touch
// no document: they read the files the plan names.
#pragma once

#include "core/model/ObjectRef.h"
#include "core/network/FtpResult.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quor {

class TUVAset;
class TUVAtoHtml;

enum class PublishItemKind { StyleSheet, Page, Picture, AttachedFile, Other };

struct PublishItem {
    PublishItemKind kind = PublishItemKind::Other;
    ObjectRef ref = kNoRef;        // kNoRef for the style sheet
    std::string title;
    std::optional<int> version;    // none for the style sheet
    bool checked = false;
};

// The rows of the list for an export of `pages` (every page when empty) with
// the pictures and attached files in `resources`, sorted as the list sorts
// them by default: by type text ("CSS", "File", "Image", "Page"), then title.
std::vector<PublishItem> PublishItemsOf(TUVAtoHtml& conv, const std::vector<ObjectRef>& resources,
                                        const std::vector<int>& pages = {});

// Checks the items modified since `publishedRevision` (-1: none known, so
// every item of version 0 or more) and unchecks the others; the style sheet is
// always checked.
void CheckModified(std::vector<PublishItem>& items, int publishedRevision);

struct PublishStep {
    enum Op { MakeFolder, Upload, UploadVersion };
    Op op = Upload;
    std::string local;        // file to send (Upload)
    std::string remote;       // absolute remote path
    std::size_t item = 0;     // index of the item the step belongs to
    std::string localError;   // set when the local file could not be prepared
};

struct PublishPlan {
    std::string remoteDir;        // "/" ... "/"
    int revision = 0;             // R: the hypertext's revision - 1
    std::size_t itemCount = 0;
    std::vector<PublishStep> steps;   // the version file last
    std::string versionName;
    std::string versionText;
};

// Prepares the files of the checked items in the converter's ExportPath
// (pictures and attached files written from their stored bytes, redirect
// pages of pages with an alternative file name) and lists the steps.
PublishPlan PreparePublish(TUVAtoHtml& conv, const std::vector<PublishItem>& items, const std::string& remoteDir);

enum class PublishStatus { Ok, Interrupted, ImageFolder, Failed };

struct PublishOutcome {
    PublishStatus status = PublishStatus::Failed;
    FtpResult error;                      // the failure, when there was one
    std::size_t itemsDone = 0;            // items [0, itemsDone) were handled in full
    bool versionSent = false;
    std::vector<std::string> uploaded;    // remote paths, in order
};

// The dialog's status number of an outcome: 200, 0, -20 or -6.
int PublishStatusCode(PublishStatus s);
// "Publishing OK.", "Interrupted by user", "Error creating image directory", "Error".
const char* PublishStatusText(PublishStatus s);

// Writes the outcome into the hypertext: every handled checked item is
// unchecked and its object gets version R. A handled unchecked item that
// still differs from what the server has keeps counting as modified: a page
// of version R or more is raised by one, and a page, picture or attached file
// modified since `publishedRevision` that would no longer count as modified
// against R gets R + 1; either marks the hypertext modified.
void ApplyPublishOutcome(TUVAset& doc, std::vector<PublishItem>& items, const PublishOutcome& outcome, int revision,
                         int publishedRevision);

} // namespace quor
