// TQuor3Comm.h: the exchange with a web server that runs the server
// extensions: an upload program (rights, challenge login, file puts and
// deletions, password change) and section folders served over HTTP(S), each
// with its list page "lista.html" (Quor3ListPage).
//
// Every operation runs its HTTP requests one at a time on the worker of a
// NetWorker and waits for each through the IUiWaiter, which keeps the
// user-interface thread serving meanwhile; one request runs at a time and a
// new one while busy gives -1 "Busy". Stop returns at once (the transfer ends
// within moments): status 0 "Aborted by user", sections and list page
// forgotten, no section selected.
//
// Statuses: an HTTP status (200: done) from the exchange; 0 after Stop or
// when the user declined; -1 busy; -4 no section selected; -5 the list page
// was not updated during a deletion; -6 the request failed (or a local file
// or name did; nothing was sent then); -7 the server refused (message: its
// whole reply); -8 the reply was empty ("Quote Ko or Password Ko"); -9 the
// challenge failed (message: the received line and "\nChallenge KO.").
//
// Lifetime: create it with Create() and keep it in a shared_ptr. Each
// operation keeps the engine alive until it returns, so an owner that goes
// away while an operation waits (a dialog closed from the nested wait) only
// calls Detach() and lets go; the waiting code finds everything it uses.
#pragma once

#include "core/network/IHttpSession.h"
#include "core/network/IUiWaiter.h"
#include "core/network/NetWorker.h"
#include "core/network/Quor3ListPage.h"
#include "core/network/Quor3Protocol.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quor {

class IMessages;

class TQuor3Comm : public std::enable_shared_from_this<TQuor3Comm> {
public:
    static constexpr int kDone = 200;
    static constexpr int kAborted = 0;
    static constexpr int kBusy = -1;
    static constexpr int kNoSection = -4;
    static constexpr int kListNotUpdated = -5;
    static constexpr int kFailed = -6;
    static constexpr int kRefused = -7;
    static constexpr int kEmptyReply = -8;
    static constexpr int kChallengeFailed = -9;

    // `session` defaults to a CurlHttpSession.
    static std::shared_ptr<TQuor3Comm> Create(std::shared_ptr<IUiWaiter> waiter,
                                              std::unique_ptr<IHttpSession> session = nullptr);
    ~TQuor3Comm();
    TQuor3Comm(const TQuor3Comm&) = delete;
    TQuor3Comm& operator=(const TQuor3Comm&) = delete;

    // --- properties (texts are Windows-1252 bytes) ---
    bool NoCache() const { return m_options.noCache; }
    void SetNoCache(bool on) { m_options.noCache = on; }
    const std::string& CgiParseURL() const { return m_cgiParseUrl; }
    void SetCgiParseURL(std::string url) { m_cgiParseUrl = std::move(url); }
    const std::string& TemplateURL() const { return m_templateUrl; }
    void SetTemplateURL(std::string url) { m_templateUrl = std::move(url); }
    const std::string& Pass() const { return m_pass; }
    void SetPass(std::string password) { m_pass = std::move(password); }
    // Setting any of these to another value stops the engine (see Stop).
    const std::string& CgiUpURL() const { return m_cgiUpUrl; }
    void SetCgiUpURL(std::string url);
    const std::string& User() const { return m_user; }
    void SetUser(std::string user);
    const std::string& Proxy() const { return m_options.proxy; }
    void SetProxy(std::string proxy);
    const std::string& Server() const { return m_server; }
    void SetServer(std::string server);
    const std::string& Port() const { return m_port; }
    void SetPort(std::string port);
    // "https" for the section folders; the program URLs carry their own scheme.
    bool Secure() const { return m_secure; }
    void SetSecure(bool secure);
    // Certificates trusted besides the system's (a PEM file; the file system's name).
    const std::string& CaFile() const { return m_options.caFile; }
    void SetCaFile(std::string file);
    void SetTimeout(int seconds) { m_options.timeoutSeconds = seconds; }

    // Questions (overwrite, quota) and local file errors; none: silent, answered No.
    void SetMessages(IMessages* messages) { m_messages = messages; }
    // The date and time written into a new list entry; local time by default.
    std::function<std::string()> Now;
    // A request started or ended (or Stop): the progress strip shows while Busy().
    std::function<void()> OnBusyChange;
    // Request and status lines, on the user-interface thread.
    std::function<void(const std::string&)> OnTrace;

    // --- operations ---
    void Stop();
    // Stops and forgets the user interface (messages and callbacks), for an
    // owner that goes away; the engine itself stays usable.
    void Detach();
    // The sections of the user, loaded by the rights request when not loaded.
    const std::vector<Quor3Section>& Sections();
    bool SectionsLoaded() const { return m_sectionsLoaded; }
    // The entry texts of the selected section's list page, loaded when not loaded.
    std::vector<std::string> Entries();
    // Fetches the selected section's list page again; its status.
    int LoadListPage();
    bool ListPageLoaded() const { return m_page && m_loadedIndex == m_selected && m_selected >= 0; }
    // scheme + "://" + Server + ":" + Port + "/" + the selected section's web path; empty without one.
    std::string SectionURL() const;
    // Ignored for a negative index, one past the sections or the current one;
    // otherwise the list page is forgotten.
    void SelectSection(int index);
    int SelectedSection() const { return m_selected; }

    // Receives `url` into `localPath` (the file system's name): into a
    // temporary file beside it, renamed over it only when the reply is
    // complete, has status 200 and is a hypertext (it begins "MORV"). An
    // existing file is replaced only when the user says Yes.
    int GetFile(const std::string& url, const std::string& localPath);
    // Authenticated requests in the selected section ("base=" empty without one).
    int PutFile(const std::string& name, const std::string& localPath);
    int PutBytes(const std::string& name, std::string_view bytes);
    int DeleteFile(const std::string& name);
    // On 200 the new password becomes Pass().
    int ChangePassword(const std::string& newPassword);
    // Publishes the hypertext file `path` with its title and version: list
    // entry, redirect page, file. 0 when the user declined. Any failure once
    // the list page may have changed puts the page as it was back.
    int Publish(const std::string& path, std::string_view title, int version);
    // Removes the entry of `name` from the list page, then deletes the file.
    int Unpublish(const std::string& name);
    // The selected section's quota in bytes (0: none, or no section).
    std::int64_t Quota() const;
    // Quota minus the entries' sizes (the list page is loaded when needed).
    std::int64_t FreeSpace();

    // --- state ---
    int Status() const { return m_status; }
    const std::string& Message() const { return m_message; }
    bool Busy() const { return m_worker.Busy(); }
    std::int64_t BytesDone() const { return m_worker.Control().done.load(); }
    std::int64_t BytesTotal() const { return m_worker.Control().total.load(); }
    std::string LastTrace() const;

private:
    // Everything a sequence of requests needs, taken when it starts, so that
    // a configuration changed meanwhile does not redirect its later requests.
    struct Target {
        std::string upUrl;
        std::string user;
        std::string pass;
        std::string base;
        std::string sectionUrl;
        HttpOptions options;
    };

    TQuor3Comm(std::shared_ptr<IUiWaiter> waiter, std::unique_ptr<IHttpSession> session);
    void Reset(bool changed);
    int Result(int status, std::string message);
    void BusyChanged();
    Target CurrentTarget() const;
    bool Ask(std::string_view question);
    void ShowError(std::string_view text);
    // One request on the worker; waits. Failure Aborted when Stop came first.
    HttpReply Exchange(HttpRequest request, const HttpOptions& options);
    int Authenticated(const Target& t, std::string_view action, std::string_view extra, std::string_view data,
                      std::FILE* upload = nullptr, std::int64_t uploadSize = 0);
    // GET of a page into `text`: 200, or the status and message of the failure.
    int FetchPage(const Target& t, const std::string& url, std::string& text, std::size_t limit);
    int LoadSections();
    int PutBack(const Target& t, const std::string& kept, int status, std::string message);

    std::shared_ptr<IUiWaiter> m_waiter;
    std::shared_ptr<IHttpSession> m_session;
    NetWorker m_worker;
    IMessages* m_messages = nullptr;

    std::string m_cgiParseUrl;
    std::string m_templateUrl;
    std::string m_pass;
    std::string m_cgiUpUrl;
    std::string m_user = "user unknown";
    std::string m_server;
    std::string m_port;
    bool m_secure = false;
    HttpOptions m_options;

    std::vector<Quor3Section> m_sections;
    bool m_sectionsLoaded = false;
    int m_selected = -1;
    int m_loadedIndex = -1;
    std::optional<Quor3ListPage> m_page;

    int m_status = 0;
    std::string m_message = "Error unknown! Errore sconosciuto!";
    unsigned m_generation = 0;   // a request is current while this holds its number
    mutable std::mutex m_traceMutex;
    std::string m_lastTrace;
};

} // namespace quor
