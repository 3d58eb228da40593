// CollegaMode.h: what the link dialog shows and accepts in each of its twelve
// modes: caption, tabs, start tab, OK per tab state, the go-to flag, the anchor
// field and the "don't jump" button. Widgets ask; nothing here draws.
#pragma once

#include <string>
#include <vector>

namespace quor {

// The dialog's tabs, in the order they stand.
enum class CollegaTab {
    ThisHypertext,
    CopyExisting,
    OtherHypertext,
    CopyOther,
    Internet,
    File,
    Template,
    Html,
    EmptyPage,
};
inline constexpr int kCollegaTabCount = 9;

// What the caller's current target is, as far as choosing the start tab goes.
enum class CollegaTarget {
    None,
    Page,
    QuorLinkOtherFile,   // a "quor:" link whose file exists and is not the open one
    QuorLinkSameFile,    // a "quor:" link into the open hypertext
    Link,                // any other link
    File,                // a file object of the archive
};

// The choice made on the shown tab, as far as enabling OK goes.
struct CollegaTabState {
    bool pageSelected = false;          // this/copy-existing, other/copy-other page lists
    int anchor = -1;                    // the anchor field
    bool otherFileValid = false;        // other/copy-other: an accepted hypertext file
    bool linkSelected = false;          // internet: a list entry
    std::string address;                // internet: the address field
    bool fromDisk = false;              // file: the "From disk" sub-tab is up
    bool diskFileSelected = false;
    bool archiveEntrySelected = false;
    bool templateSelected = false;
    bool templatePreviewShowsPage = false;
    bool htmlFileSelected = false;
    bool htmlPreviewChecked = true;
    bool htmlPreviewShowsPage = false;
};

class CollegaMode {
public:
    static constexpr int kModeCount = 12;
    static constexpr int kNewPage = 9;
    static constexpr int kPastePage = 10;

    explicit CollegaMode(int mode);   // out of range: mode 0

    int Mode() const { return m_mode; }

    // "Link to...", "New...", "Paste..." or "Show...".
    std::string Caption() const;
    // Tabs shown, in order.
    std::vector<CollegaTab> Tabs() const;
    bool Shows(CollegaTab tab) const;
    // The tab the dialog opens on for the caller's current target; a start
    // asked for on a tab this mode hides falls back to the first shown one.
    // `pasteSourceGiven`: mode 10 was handed a hypertext file and page.
    CollegaTab StartTab(CollegaTarget target, bool pasteSourceGiven = false) const;
    // Tab caption with its eight leading blanks (room for the icon).
    std::string TabCaption(CollegaTab tab) const;

    bool ShowsAnchorField() const { return m_mode >= 1 && m_mode <= 3; }
    bool ShowsPageList() const { return m_mode != 3; }
    bool ShowsHeading() const { return m_mode != 3 && m_mode != 5 && m_mode != 6; }
    // "Ok, but don't jump &now" at opening; after any change of tab it is shown
    // exactly while the this-hypertext tab is up (NoJumpShownOn).
    bool NoJumpShownAtOpen() const { return m_mode == 0 || m_mode == 1; }
    static bool NoJumpShownOn(CollegaTab tab) { return tab == CollegaTab::ThisHypertext; }
    bool ShowsImportBackground() const { return m_mode == kNewPage || m_mode == kPastePage; }
    static bool ImportBackgroundEnabledOn(CollegaTab tab) { return tab != CollegaTab::EmptyPage; }

    bool OkEnabled(CollegaTab tab, const CollegaTabState& state) const;
    // The go-to flag stored on OK: the button's ("&Ok" true, "don't jump" false),
    // cleared for a page of this hypertext except in modes 0 and 9.
    bool GoTo(CollegaTab tab, bool okButton) const;
    // Tabs whose OK makes a new page (or, in mode 10, pastes into the current one).
    static bool MakesPage(CollegaTab tab);

private:
    int m_mode;
};

} // namespace quor
