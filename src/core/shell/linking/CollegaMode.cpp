#include "core/shell/linking/CollegaMode.h"

#include <algorithm>

namespace quor {

namespace {

using T = CollegaTab;

const std::vector<CollegaTab>& TabsOf(int mode)
{
    static const std::vector<CollegaTab> all = {T::ThisHypertext, T::CopyExisting, T::OtherHypertext,
                                                T::CopyOther,     T::Internet,     T::File,
                                                T::Template,      T::Html,         T::EmptyPage};
    static const std::vector<CollegaTab> thisOnly = {T::ThisHypertext};
    static const std::vector<CollegaTab> special = {T::ThisHypertext, T::OtherHypertext, T::Internet, T::File};
    static const std::vector<CollegaTab> reference = {T::ThisHypertext, T::Internet, T::File};
    static const std::vector<CollegaTab> pages = {T::ThisHypertext, T::OtherHypertext, T::Internet};
    static const std::vector<CollegaTab> newPage = {T::CopyExisting, T::CopyOther, T::Template, T::Html,
                                                    T::EmptyPage};
    static const std::vector<CollegaTab> pastePage = {T::CopyExisting, T::CopyOther, T::Template, T::Html};
    static const std::vector<CollegaTab> fileOnly = {T::File};
    switch (mode) {
    case 0:
    case 1:
        return all;
    case 2:
        return special;
    case 4:
        return reference;
    case 7:
    case 8:
        return pages;
    case 9:
        return newPage;
    case 10:
        return pastePage;
    case 11:
        return fileOnly;
    default:   // 3, 5, 6
        return thisOnly;
    }
}

bool StartsFromTarget(int mode)
{
    return mode == 2 || mode == 4 || mode == 7;
}

CollegaTab TabForTarget(CollegaTarget target)
{
    switch (target) {
    case CollegaTarget::QuorLinkOtherFile:
        return T::OtherHypertext;
    case CollegaTarget::Link:
        return T::Internet;
    case CollegaTarget::File:
        return T::File;
    case CollegaTarget::None:
    case CollegaTarget::Page:
    case CollegaTarget::QuorLinkSameFile:
        break;
    }
    return T::ThisHypertext;
}

} // namespace

CollegaMode::CollegaMode(int mode) : m_mode(mode >= 0 && mode < kModeCount ? mode : 0) {}

std::string CollegaMode::Caption() const
{
    switch (m_mode) {
    case kNewPage:
        return "New...";
    case kPastePage:
        return "Paste...";
    case 6:
        return "Show...";
    default:
        return "Link to...";
    }
}

std::vector<CollegaTab> CollegaMode::Tabs() const
{
    return TabsOf(m_mode);
}

bool CollegaMode::Shows(CollegaTab tab) const
{
    const auto& tabs = TabsOf(m_mode);
    return std::find(tabs.begin(), tabs.end(), tab) != tabs.end();
}

CollegaTab CollegaMode::StartTab(CollegaTarget target, bool pasteSourceGiven) const
{
    CollegaTab wanted = T::ThisHypertext;
    if (StartsFromTarget(m_mode))
        wanted = TabForTarget(target);
    else if (m_mode == 8)
        wanted = T::Internet;
    else if (m_mode == kNewPage)
        wanted = T::EmptyPage;
    else if (m_mode == kPastePage)
        wanted = pasteSourceGiven ? T::CopyOther : T::CopyExisting;
    else if (m_mode == 11)
        wanted = T::File;
    // A link into another file, where this mode has no other-hypertext tab,
    // is still an address: the internet tab shows it.
    if (!Shows(wanted) && wanted == T::OtherHypertext && Shows(T::Internet))
        wanted = T::Internet;
    return Shows(wanted) ? wanted : TabsOf(m_mode).front();
}

std::string CollegaMode::TabCaption(CollegaTab tab) const
{
    const bool newOrPaste = m_mode == kNewPage || m_mode == kPastePage;
    const char* text = "";
    switch (tab) {
    case T::ThisHypertext:
        text = "Hypertext page";
        break;
    case T::CopyExisting:
        text = newOrPaste ? "From existing one" : "New page by copying existing one";
        break;
    case T::OtherHypertext:
        text = "Other hypertext page";
        break;
    case T::CopyOther:
        text = newOrPaste ? "From other hypertext" : "New page by copying from other hypertext";
        break;
    case T::Internet:
        text = "Internet address - run program";
        break;
    case T::File:
        text = "Included file";
        break;
    case T::Template:
        text = "From template";
        break;
    case T::Html:
        text = m_mode == kPastePage ? "From Html file" : "New page by copying Html page";
        break;
    case T::EmptyPage:
        text = "New empty page";
        break;
    }
    return std::string(8, ' ') + text;
}

bool CollegaMode::OkEnabled(CollegaTab tab, const CollegaTabState& s) const
{
    if (!Shows(tab))
        return false;
    switch (tab) {
    case T::ThisHypertext:
        return s.pageSelected && (m_mode != 3 || s.anchor >= 0);
    case T::CopyExisting:
        return s.pageSelected;
    case T::OtherHypertext:
    case T::CopyOther:
        return s.otherFileValid && s.pageSelected;
    case T::Internet:
        return s.linkSelected || !s.address.empty();
    case T::File:
        return s.fromDisk ? s.diskFileSelected : s.archiveEntrySelected;
    case T::Template:
        return s.templateSelected && s.templatePreviewShowsPage;
    case T::Html:
        return s.htmlFileSelected && (!s.htmlPreviewChecked || s.htmlPreviewShowsPage);
    case T::EmptyPage:
        return true;
    }
    return false;
}

bool CollegaMode::GoTo(CollegaTab tab, bool okButton) const
{
    if (tab == T::ThisHypertext && m_mode != 0 && m_mode != kNewPage)
        return false;
    return okButton;
}

bool CollegaMode::MakesPage(CollegaTab tab)
{
    return tab == T::CopyExisting || tab == T::CopyOther || tab == T::Template || tab == T::Html ||
           tab == T::EmptyPage;
}

} // namespace quor
