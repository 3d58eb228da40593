// DocumentSession.cpp: opening, starting, saving and the questions they ask.
#include "core/shell/DocumentSession.h"

#include "core/conversion/TUVAtoHtml.h"
#include "core/conversion/rtf/TUVAtortf.h"
#include "core/conversion/text/TUVAtoTxt.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAtesto.h"
#include "core/shell/ISettingsStore.h"
#include "core/shell/navigation/LinkRouting.h"
#include "core/shell/navigation/ShellRules.h"

#include <filesystem>

namespace quor {

namespace fs = std::filesystem;

DocumentSession::DocumentSession(IDocumentSessionHost& host, IMessages* messages)
    : m_host(host), m_name(kUntitled)
{
    // A null pointer is routed to m_silent, so m_messages is never null.
    SetMessages(messages);
}

bool DocumentSession::IsUntitled() const
{
    return m_name == kUntitled;
}

void DocumentSession::SetMessages(IMessages* messages)
{
    m_messages = messages ? messages : &m_silent;
    // The document gets the same sink, so its load messages appear where the session's do.
    m_document.SetMessages(m_messages);
}

void DocumentSession::SetExamplesFolder(std::string folder)
{
    m_recent.SetExamplesFolder(std::move(folder));
}

// --- documents ---

void DocumentSession::EnsureAPage()
{
    // A slot counted by ObjectCount may hold no page. A new page is added only when no slot holds
    // one.
    for (int i = 0; i < m_document.ObjectCount(testoHtml); ++i)
        if (m_document.GetPage(i))
            return;
    m_document.AddNewPage();
}

LoadResult DocumentSession::Open(const std::string& path, bool asCopy)
{
    // The host lets go of the old document before the load replaces it.
    m_host.DocumentClosed();
    // The load shows its own messages (a refused file, or the damage warning).
    const LoadResult loaded = m_document.LoadFromFile(path);
    // Remembering a damaged source lets a later save over that file ask first and keep a backup.
    m_damagedFile = loaded.status == LoadStatus::Damaged ? path : std::string();
    if (!loaded.Loaded()) {
        m_recent.Remove(path);
        // When the failed load reports that it kept the document, the document is reset to a new
        // one.
        if (loaded.documentKept)
            m_document.NewDocument();
        m_name = std::string(kUntitled);
    } else if (asCopy) {
        // The recorded file name is cleared, so the copy cannot be saved back over its source by
        // accident.
        m_document.RecordFileName(std::string());
        m_name = std::string(kUntitled);
    } else {
        m_name = path;
        m_lastFile = path;
        m_recent.Touch(path);
    }
    EnsureAPage();
    // This runs after EnsureAPage, which may add a page, so a freshly opened document never counts
    // as modified.
    m_document.SetModified(false);
    m_editModeSeen = false;
    m_host.DocumentOpened(loaded);
    return loaded;
}

void DocumentSession::NewEmpty()
{
    NewNamed(std::string(kUntitled));
}

void DocumentSession::NewFromDocument(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(path), ec);
    // If making the path absolute fails, the name is kept as given. Otherwise, for example,
    // "notes.txt" in /home/u becomes "/home/u/notes.txt".
    const std::string name = ec ? path : absolute.lexically_normal().string();
    m_recent.Touch(name);
    NewNamed(name);
}

void DocumentSession::NewNamed(const std::string& name)
{
    // The order matches Open: the host is told of the close first and of the creation last, after
    // the document is complete.
    m_host.DocumentClosed();
    m_document.NewDocument();
    EnsureAPage();
    m_document.SetModified(false);
    m_name = name;
    m_damagedFile.clear();
    m_editModeSeen = false;
    m_host.DocumentCreated();
}

std::string DocumentSession::StartFile(const std::string& requested, const std::string& lastFile)
{
    std::error_code ec;
    // A file-system error counts as "does not exist".
    if (!requested.empty() && fs::exists(requested, ec))
        return fs::absolute(requested, ec).lexically_normal().string();
    // A name that leads nowhere is said, not silently replaced by the last file.
    if (!requested.empty())
        m_messages->Warning(FileNotFoundWarning(requested));
    // lastFile is returned as stored, without being made absolute.
    if (!lastFile.empty() && fs::exists(lastFile, ec))
        return lastFile;
    return {};
}

int DocumentSession::CoverPage() const
{
    const int cover = m_document.GetCoverPage();
    // For example, with cover -1, slot 0 empty and slot 1 a page, the result is 1.
    if (cover >= 0 && m_document.GetPage(cover))
        return cover;
    for (int i = 0; i < m_document.ObjectCount(testoHtml); ++i)
        if (m_document.GetPage(i))
            return i;
    return 0;
}

// --- questions ---

bool DocumentSession::QuerySave()
{
    if (!NeedsSaveQuestion(m_host.PagesModified(), m_document.Modified(), m_editModeSeen))
        return true;
    // Only Yes goes on to save, and then the answer is the save's success. A silent sink answers
    // No, so the command goes ahead.
    const Answer a = m_messages->AskYesNoCancel(SaveQuestion(m_name));
    if (a == Answer::Cancel)
        return false;
    if (a == Answer::No)
        return true;
    return SaveAll();
}

bool DocumentSession::QueryLoadNewFile()
{
    // Unlike QuerySave, any change counts here, whether or not edit mode was entered.
    if (!m_host.PagesModified() && !m_document.Modified())
        return true;
    const Answer a = m_messages->AskYesNoCancel(kLoadNewFileQuestion);
    if (a == Answer::Cancel)
        return false;
    if (a == Answer::Yes)
        return SaveAll();
    return true;
}

// --- saving ---

bool DocumentSession::SaveAll()
{
    if (IsUntitled())
        return SaveAs();
    // The format index -1 is passed, so the format comes from SaveFormatIndex with no index
    // chosen.
    return SaveInFormat(m_name, -1);
}

bool DocumentSession::SaveAs()
{
    std::string proposed;
    if (!IsUntitled()) {
        std::error_code ec;
        const fs::path name = fs::absolute(fs::path(m_name), ec);
        // The proposal is the full path without its extension, for example "/d/book.uva" becomes
        // "/d/book". An untitled document proposes nothing.
        proposed = (name.parent_path() / name.stem()).string();
    }
    const std::optional<SaveTarget> target = m_host.AskSaveTarget(proposed);
    if (!target || target->path.empty())
        return false;
    std::string path = target->path;
    // An extension shorter than two characters counts as none. For example, "book" in the
    // hypertext format becomes "book.uva".
    if (target->format == 1 && LowerExtension(path).size() < 2)
        path += ".uva";
    // The prefix is set before saving, so it is written under the new name.
    m_document.SetExpPrefix(ExportPrefixFor(path));
    return SaveInFormat(path, target->format);
}

bool DocumentSession::SaveAsTemplate(const std::string& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    // An untitled document proposes "Untitled1.uva". Otherwise only the file name of the current
    // name is kept.
    const std::string name = IsUntitled() ? std::string("Untitled1.uva") : fs::path(m_name).filename().string();
    const std::optional<SaveTarget> target = m_host.AskSaveTarget((fs::path(folder) / name).string());
    if (!target || target->path.empty())
        return false;
    m_document.SetExpPrefix(ExportPrefixFor(target->path));
    return SaveInFormat(target->path, target->format, true);
}

bool DocumentSession::SaveInFormat(const std::string& path, int formatIndex, bool asTemplate)
{
    (void)asTemplate;   // a template is a hypertext like any other in this build
    const auto withExtension = [&](const char* ext) { return fs::path(path).replace_extension(ext).string(); };
    switch (const int format = SaveFormatIndex(path, formatIndex)) {
    case 1: return SaveHypertext(path);
    case 2:
    case 6: return m_host.ShowExportDialog(path);
    case -1: return m_host.ShowExportDialog(withExtension(".htm"));
    case -2: return m_host.ShowExportDialog(withExtension(".rtf"));
    case 3:
    case 4:
    case 5: return ExportShownPage(path, format);
    // Any other format index shows kNotInThisVersion and saves nothing.
    default: break;
    }
    m_messages->Information(kNotInThisVersion);
    return false;
}

bool DocumentSession::ExportShownPage(const std::string& path, int format)
{
    // The page shown goes out as it is on the screen; the hypertext itself
    // is not saved by this, and stays modified.
    const int shown = m_host.StorePages();
    const int page = shown >= 0 ? shown : CoverPage();
    bool ok = false;
    if (format == 3) {
        TUVAtoHtml html;
        html.LinkedUVAset = &m_document;
        std::error_code ec;
        const fs::path folder = fs::absolute(fs::path(path), ec).parent_path();
        // The HTML converter is given a folder ending in '/', not a file name.
        html.ExportPath = folder.string() + "/";
        ok = html.ExportPage(page);
        if (!ok)
            m_messages->Error(html.LastError().empty() ? std::string("Export failed.") : html.LastError());
    } else if (format == 4) {
        // The converters report their own failures.
        TUVAtortf rtf;
        rtf.LinkedUVAset = &m_document;
        rtf.ExportFileName = path;
        ok = rtf.ExportPage(page);
    } else {
        TUVAtoTxt text;
        text.LinkedUVAset = &m_document;
        text.ExportFileName = path;
        ok = text.ExportPage(page);
    }
    m_host.ShowPageAgain(shown);
    return ok;
}

bool DocumentSession::SaveHypertext(const std::string& path)
{
    // Yes saves into the examples folder anyway, No picks another place through SaveAs, and Cancel
    // stops.
    if (m_recent.IsExample(path)) {
        const Answer a = m_messages->AskYesNoCancel(kSaveInExamplesQuestion);
        if (a == Answer::Cancel)
            return false;
        if (a == Answer::No)
            return SaveAs();
    }
    // Saving over the file that opened damaged loses what could not be read:
    // ask, and keep that file as the backup whatever the backup option says.
    const bool overDamaged = !m_damagedFile.empty() && SameFile(path, m_damagedFile);
    if (overDamaged && !m_messages->AskYesNo(DamagedSaveQuestion(m_damagedFile)))
        return false;
    // This is read before storing and saving, so a failed save can restore the modified flag.
    const bool wasModified = m_host.PagesModified() || m_document.Modified();
    const int page = m_host.StorePages();
    const bool makeBackup = m_document.MakeBackup;
    // A backup is forced for a damaged source only for this one save. The option is restored
    // afterwards, whatever the result.
    m_document.MakeBackup = makeBackup || overDamaged;
    const bool ok = m_document.SaveToFile(path);
    m_document.MakeBackup = makeBackup;
    if (ok && overDamaged)
        m_damagedFile.clear();
    if (ok) {
        m_name = path;
        m_lastFile = path;
        m_document.SetModified(false);
        m_recent.Touch(path);
    } else {
        std::string text(kSaveFailed);
        // Each error of the document is added as its own '\r'-separated line.
        for (const auto& line : m_document.Errors())
            text += "\r" + line;
        m_messages->Error(text);
    }
    // The page is shown again whether or not the save succeeded.
    m_host.ShowPageAgain(page);
    // What was not saved still counts as unsaved.
    if (!ok && wasModified)
        m_document.SetModified(true);
    if (ok)
        m_host.DocumentSaved();
    return ok;
}

void DocumentSession::StoreSettings(ISettingsStore& store) const
{
    std::error_code ec;
    // A last file that has disappeared since is not written.
    if (!m_lastFile.empty() && fs::exists(m_lastFile, ec))
        store.WriteOption("LastFile", m_lastFile);
    m_recent.Save(store);
}

} // namespace quor
