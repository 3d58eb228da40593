/*
 * Builds the publish list's rows from the converter's hypertext, decides which rows count as
 * modified, turns the checked rows into an ordered list of folder and upload steps that ends with
 * the version file, and writes the outcome of the transfers back as object revisions. Items and
 * steps are tied by index: each step records the position of its row, so ApplyPublishOutcome must
 * receive the same vector, in the same order, that PreparePublish read, and outcome.itemsDone
 * counts from its start. Local files are written here, on the thread that owns the hypertext.
 */
#include "core/network/PublishPlan.h"

#include "core/base/Cp1252.h"
#include "core/conversion/HtmlFileContext.h"
#include "core/conversion/TUVAtoHtml.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/network/FtpPath.h"
#include "core/network/VersionFile.h"

#include <algorithm>
#include <utility>
#include <filesystem>
#include <fstream>

namespace quor {

namespace fs = std::filesystem;

namespace {

// The type column's text is also the first sort key; "CSS" sorts before "File", "Image" and
// "Page", so the style sheet row comes first.
const char* TypeText(PublishItemKind k)
{
    switch (k) {
    case PublishItemKind::StyleSheet: return "CSS";
    case PublishItemKind::AttachedFile: return "File";
    case PublishItemKind::Picture: return "Image";
    case PublishItemKind::Page: return "Page";
    case PublishItemKind::Other: return "";
    }
    return "";
}

// Local path of an export name (Windows-1252, "/" inside).
std::string LocalPath(const TUVAtoHtml& conv, const std::string& exportName)
{
    // The name is converted to UTF-8 only for the local path; remote names are built from the same
    // name left in Windows-1252.
    return (fs::path(conv.ExportPath) / fs::path(Cp1252ToUtf8(exportName))).string();
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Writes the stored bytes of a picture or attached file to `path`, creating its folder.
std::string WriteStoredBytes(TUVAoggetto* object, const std::string& path)
{
    // An empty return means success; any other return is the message that PreparePublish stores as
    // the step's localError.
    std::vector<std::uint8_t> bytes;
    if (!TUVAtoHtml::ResourceBytes(object, bytes))
        return "Error reading \"" + object->GetName() + "\" from the hypertext.";
    std::error_code ec;
    // Its error is ignored: a folder that could not be made shows up as the open below failing
    // with the file's path.
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return "Error creating file: " + Utf8ToCp1252(path);
    // Closing flushes the stream, so a write error that appears only then is still caught by the
    // fail check.
    out.close();
    if (out.fail())
        return "Error creating file: " + Utf8ToCp1252(path);
    return {};
}

// Strictly newer: version 4 against revision 4 is not modified, version 5 is.
bool CountsAsModified(int version, int publishedRevision) { return version > publishedRevision; }

} // namespace

std::vector<PublishItem> PublishItemsOf(TUVAtoHtml& conv, const std::vector<ObjectRef>& resources,
                                        const std::vector<int>& pages)
{
    std::vector<PublishItem> items;
    TUVAset* doc = conv.LinkedUVAset;
    if (!doc)
        return items;
    // The style sheet row has no object and no version, and starts checked.
    items.push_back({PublishItemKind::StyleSheet, kNoRef, "Text styles", std::nullopt, true});
    std::vector<int> shown = pages;
    // An empty page list stands for every page index of the hypertext.
    if (shown.empty()) {
        for (int i = 0; i < doc->ObjectCount(testoHtml); ++i)
            shown.push_back(i);
    }
    for (int index : shown) {
        TUVAtesto* page = doc->GetPage(index);
        if (!page || page->IsDeleted())
            continue;
        auto* obj = static_cast<TUVAoggetto*>(page);
        items.push_back({PublishItemKind::Page, obj->GetRef(), obj->GetName(), obj->GetRevision(), false});
    }
    // Pictures and attached files appear only when their reference is in `resources`; deleted
    // objects are skipped, as with pages.
    for (int kind : {immagine, genLink}) {
        for (int i = 0; i < doc->ObjectCount(kind); ++i) {
            TUVAoggetto* obj = doc->GetObject(kind, i);
            if (!obj || obj->IsDeleted() ||
                std::find(resources.begin(), resources.end(), obj->GetRef()) == resources.end())
                continue;
            items.push_back({kind == immagine ? PublishItemKind::Picture : PublishItemKind::AttachedFile,
                             obj->GetRef(), obj->GetName(), obj->GetRevision(), false});
        }
    }
    // The sort is stable, so rows of equal type and title keep the order in which they were added.
    std::stable_sort(items.begin(), items.end(), [](const PublishItem& a, const PublishItem& b) {
        const std::string_view ta = TypeText(a.kind), tb = TypeText(b.kind);
        if (ta != tb)
            return ta < tb;
        return a.title < b.title;
    });
    return items;
}

void CheckModified(std::vector<PublishItem>& items, int publishedRevision)
{
    // A row without a version is always checked; with publishedRevision 3, a version of 3 is
    // unchecked and a version of 4 is checked.
    for (auto& item : items)
        item.checked = !item.version || CountsAsModified(*item.version, publishedRevision);
}

PublishPlan PreparePublish(TUVAtoHtml& conv, const std::vector<PublishItem>& items, const std::string& remoteDir)
{
    PublishPlan plan;
    TUVAset* doc = conv.LinkedUVAset;
    plan.remoteDir = RemoteDir(remoteDir);
    // R is one below the hypertext's revision, so 7 gives 6; with no hypertext it is -1.
    plan.revision = doc ? doc->Revision() - 1 : -1;
    plan.itemCount = items.size();
    // The images folder step is added once, before the first picture or attached file, and only
    // when conv.ExpSepImage is set.
    bool imagesFolderPending = conv.ExpSepImage;
    const std::string& d = plan.remoteDir;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const PublishItem& item = items[i];
        if (!item.checked)
            continue;
        // Every step records its row index i; a local error travels with the step instead of
        // stopping the plan.
        const auto upload = [&](const std::string& local, const std::string& name, std::string error = {}) {
            plan.steps.push_back({PublishStep::Upload, local, d + name, i, std::move(error)});
        };
        if (item.kind == PublishItemKind::StyleSheet) {
            const std::string name = conv.StyleSheetName();
            upload(LocalPath(conv, name), name);
            continue;
        }
        // A row whose object is gone or deleted gets no steps but still counts in itemCount.
        TUVAoggetto* obj = doc ? doc->GetObjectByRef(item.ref) : nullptr;
        if (!obj || obj->IsDeleted())
            continue;
        if (obj->Kind() == testoHtml) {
            auto* page = static_cast<TUVAtesto*>(obj);
            const std::string pageName = conv.ExportedName(obj, kPageFile);
            // Page and frame files are sent only if the export produced them; a missing file is
            // skipped without an error.
            if (Exists(LocalPath(conv, pageName)))
                upload(LocalPath(conv, pageName), pageName);
            const std::string frameName = conv.ExportedName(obj, kFrameDocument);
            // The frame document becomes a second upload only when its name differs from the page
            // file's.
            if (!frameName.empty() && frameName != pageName && Exists(LocalPath(conv, frameName)))
                upload(LocalPath(conv, frameName), frameName);
            // The export folder of a publish is the hypertext's private working
            // folder: the redirect page written there earlier is replaced without asking.
            const bool ask = std::exchange(conv.AskBeforeReplacing, false);
            const std::string redirect = conv.WriteRedirectPage(page, conv.ExportPath);
            // The previous setting is restored whatever WriteRedirectPage returned.
            conv.AskBeforeReplacing = ask;
            // An empty result means no redirect page was written; the returned path is in
            // Windows-1252 and is sent under its base name.
            if (!redirect.empty())
                upload(Cp1252ToUtf8(redirect), RemoteBaseName(Cp1252ToUtf8(redirect)));
        } else if (obj->Kind() == immagine || obj->Kind() == genLink) {
            if (imagesFolderPending) {
                plan.steps.push_back({PublishStep::MakeFolder, {}, d + "images", i, {}});
                imagesFolderPending = false;
            }
            const std::string name = conv.ExportedName(obj, kResourceFile);
            // Without an export name the step is still listed, carrying its error, with the
            // object's own name as the remote name.
            if (name.empty()) {
                upload({}, obj->GetName(), "No file name for \"" + obj->GetName() + "\".");
                continue;
            }
            const std::string local = LocalPath(conv, name);
            // The stored bytes are written to disk now; a failure leaves the step in the plan with
            // the message as its localError.
            upload(local, name, WriteStoredBytes(obj, local));
        }
    }
    plan.versionName = VersionFileName(conv.SafePrefix());
    plan.versionText = VersionFileText(doc ? doc->UVAFileName() : std::string(), plan.revision);
    // The version step's item index is items.size(), one past the last row, so it belongs to no
    // row.
    plan.steps.push_back({PublishStep::UploadVersion, {}, d + plan.versionName, items.size(), {}});
    return plan;
}

// A value outside the switch falls through to -6, the same as Failed.
int PublishStatusCode(PublishStatus s)
{
    switch (s) {
    case PublishStatus::Ok: return 200;
    case PublishStatus::Interrupted: return 0;
    case PublishStatus::ImageFolder: return -20;
    case PublishStatus::Failed: return -6;
    }
    return -6;
}

const char* PublishStatusText(PublishStatus s)
{
    switch (s) {
    case PublishStatus::Ok: return "Publishing OK.";
    case PublishStatus::Interrupted: return "Interrupted by user";
    case PublishStatus::ImageFolder: return "Error creating image directory";
    case PublishStatus::Failed: return "Error";
    }
    return "Error";
}

void ApplyPublishOutcome(TUVAset& doc, std::vector<PublishItem>& items, const PublishOutcome& outcome, int revision,
                         int publishedRevision)
{
    // itemsDone is clamped to the row count, so an outcome that reports more items cannot index
    // past the list.
    const std::size_t done = std::min(outcome.itemsDone, items.size());
    for (std::size_t i = 0; i < done; ++i) {
        PublishItem& item = items[i];
        TUVAoggetto* obj = item.ref == kNoRef ? nullptr : doc.GetObjectByRef(item.ref);
        // The row's version is read back from the object after SetRevision instead of being set to
        // R directly.
        if (item.checked) {
            item.checked = false;
            if (obj) {
                obj->SetRevision(revision);
                item.version = obj->GetRevision();
            }
            continue;
        }
        // The style sheet and Other rows have no object revision to raise.
        const bool versioned = item.kind == PublishItemKind::Page || item.kind == PublishItemKind::Picture ||
                               item.kind == PublishItemKind::AttachedFile;
        if (!obj || !versioned)
            continue;
        const int v = obj->GetRevision();
        int raised = v;
        // With R 4 and publishedRevision 2: an unchecked page of version 4 becomes 5 and one of
        // version 7 becomes 8; a picture or page of version 3 (newer than 2, not newer than 4)
        // becomes 5; version 2 or less stays.
        if (item.kind == PublishItemKind::Page && v >= revision)
            raised = v + 1;
        else if (CountsAsModified(v, publishedRevision) && !CountsAsModified(v, revision))
            raised = revision + 1;
        // Only a revision that actually changed marks the hypertext modified.
        if (raised != v) {
            obj->SetRevision(raised);
            item.version = obj->GetRevision();
            doc.SetModified(true);
        }
    }
}

} // namespace quor
