/*
 * Lists the entries of the selected section's list page, fetched through the linked strip's
 * engine, one row per entry, and reorders them by FileSortType. Each row keeps the entry's raw
 * name and byte count in item data, so selection and sorting never depend on display text. Reload
 * refills the list and reports through SetStatus and OnReload. DeleteSelected unpublishes each
 * selected name through the same engine and then calls Reload. Read-only mode allows a single
 * selection and offers neither deletion nor the popup menu.
 */
#include "gui/network/TQuor3ListView.h"

#include "core/base/IMessages.h"
#include "core/network/Quor3ListPage.h"
#include "core/network/TQuor3Comm.h"
#include "gui/base/ScreenText.h"
#include "gui/network/TQuor3TxRxBar.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

#include <algorithm>

namespace quor {

namespace {

// Both roles are stored on the title column; the size role holds bytes as a qlonglong.
constexpr int kNameRole = Qt::UserRole;   // the entry's name, Windows-1252 bytes
constexpr int kSizeRole = Qt::UserRole + 1;

// Takes the text after the last dot, in lower case: "Notes.HTM" gives "htm", and "README" gives an
// empty string.
QString Extension(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// Unreadable dates count as now.
QDateTime DateOf(const QTreeWidgetItem* item)
{
    const QDateTime d = QDateTime::fromString(item->text(TQuor3ListView::colModified), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return d.isValid() ? d : QDateTime::currentDateTime();
}

} // namespace

TQuor3ListView::TQuor3ListView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("Quor3ListView"));
    setColumnCount(colCount);
    setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Size"), QStringLiteral("Modified"),
                     QStringLiteral("Version")});
    setRootIsDecorated(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    SetReadOnly(true);
}

void TQuor3ListView::SetReadOnly(bool on)
{
    m_readOnly = on;
    setSelectionMode(on ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
}

void TQuor3ListView::SetStatus(const QString& text)
{
    m_status = text;
    if (OnStatus)
        OnStatus(text);
}

void TQuor3ListView::Reload()
{
    clear();
    if (!LinkedQuorBar)
        return;
    const std::shared_ptr<TQuor3Comm> comm = LinkedQuorBar->SharedComm();
    QPointer<TQuor3ListView> self(this);
    // With no section selected, nothing is requested and the not-contacted message is shown.
    int status = TQuor3Comm::kNoSection;
    if (comm->SelectedSection() >= 0)
        status = comm->LoadListPage();
    // The engine call waits for the server, and the list may be destroyed during that wait.
    if (!self)
        return;   // closed while waiting
    if (status != TQuor3Comm::kDone) {
        SetStatus(QStringLiteral("Can not contact server.") + screen::FromDoc(comm->Message()));
    } else {
        const QIcon icon = QFileIconProvider().icon(QFileIconProvider::File);
        const std::vector<std::string> entries = comm->Entries();
        for (const std::string& text : entries) {
            const Quor3Entry e = ParseQuor3Entry(text);
            auto* item = new QTreeWidgetItem(this);
            item->setText(colTitle, screen::FromDoc(e.name));
            // The raw bytes are kept so that SelectedNames returns the name exactly as the server
            // sent it, not the converted display text.
            item->setData(colTitle, kNameRole, QByteArray::fromStdString(e.name));
            item->setIcon(colTitle, icon);
            // Unfielded entries get only a title, so they carry no size data and sort as 0 bytes
            // by size.
            if (e.fielded) {
                item->setText(colSize, screen::FromDoc(e.size));
                item->setData(colTitle, kSizeRole, static_cast<qlonglong>(e.Bytes()));
                item->setText(colModified, screen::FromDoc(e.date));
                item->setText(colVersion, screen::FromDoc(e.version));
            }
        }
        Sort();
        SetStatus(entries.empty() ? QStringLiteral("No hypertext available for this section.\nHypertexts list received.")
                                  : QStringLiteral("Hypertexts list received."));
    }
    if (OnReload)
        OnReload();
}

// Takes every row out, sorts them stably and puts them back, so rows that compare equal keep their
// fetched order.
void TQuor3ListView::Sort()
{
    QList<QTreeWidgetItem*> items;
    while (topLevelItemCount() > 0)
        items.append(takeTopLevelItem(0));
    const auto name = [](const QTreeWidgetItem* i) { return i->text(colTitle).toLower(); };
    std::stable_sort(items.begin(), items.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        switch (FileSortType) {
        case fstSize:
            return a->data(colTitle, kSizeRole).toLongLong() < b->data(colTitle, kSizeRole).toLongLong();
        case fstTime:
            // Newest first. Unreadable dates count as now, so those rows rise to the top.
            return DateOf(a) > DateOf(b);
        case fstType: {
            // For example, b.htm, a.txt and c.htm sort as b.htm, c.htm, a.txt, comparing by
            // extension first and then by name without regard to case.
            const QString ea = Extension(a->text(colTitle)), eb = Extension(b->text(colTitle));
            if (ea != eb)
                return ea < eb;
            return name(a) < name(b);
        }
        default:
            return name(a) < name(b);
        }
    });
    addTopLevelItems(items);
}

void TQuor3ListView::SetViewStyle(int style)
{
    setIconSize(style == kLargeIcons ? QSize(32, 32) : QSize(16, 16));
    // The list style hides every column after the title.
    for (int c = colSize; c < colCount; ++c)
        setColumnHidden(c, style == kList);
}

std::vector<std::string> TQuor3ListView::SelectedNames() const
{
    std::vector<std::string> names;
    // Names come in display order, so after Sort they follow the current ordering.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = topLevelItem(i);
        if (item->isSelected())
            names.push_back(item->data(colTitle, kNameRole).toByteArray().toStdString());
    }
    return names;
}

void TQuor3ListView::DeleteSelected()
{
    if (m_readOnly || !LinkedQuorBar || !Messages)
        return;
    const std::shared_ptr<TQuor3Comm> comm = LinkedQuorBar->SharedComm();
    const std::vector<std::string> names = SelectedNames();
    if (names.empty())
        return;
    // The password check comes before the selected-section and busy checks, so only a missing
    // password produces a warning.
    if (comm->Pass().empty()) {
        Messages->Warning("Enter password!");
        return;
    }
    if (comm->SelectedSection() < 0 || comm->Busy())
        return;
    std::string joined;
    for (const std::string& n : names)
        joined += (joined.empty() ? "" : ",") + n;
    // Only the question text is cut to 220 bytes; every selected name is still unpublished.
    if (joined.size() > 220)
        joined.resize(220);
    if (!Messages->AskYesNo("I'm deleting: " + joined + "... \nAre you sure?\rRemember you can't undo."))
        return;
    QPointer<TQuor3ListView> self(this);
    // Each name is a separate request, and SetStatus keeps only the latest outcome.
    for (const std::string& n : names) {
        const int status = comm->Unpublish(n);
        if (!self)
            return;
        if (status == TQuor3Comm::kDone)
            SetStatus(QStringLiteral("Deletion completed."));
        else if (status == TQuor3Comm::kListNotUpdated)
            SetStatus(QStringLiteral("Hypertexts list upgrade not correctly completed.\n") +
                      screen::FromDoc(comm->Message()));
        else
            SetStatus(QStringLiteral("Deletion  not correctly completed.\n") + screen::FromDoc(comm->Message()));
        if (status == TQuor3Comm::kAborted)
            break;   // stopped: the rest stays
    }
    // Reload overwrites m_status, so the deletion outcome is saved first and joined to the
    // reload's text when they differ, for example "Deletion completed.\nHypertexts list received."
    const QString outcome = m_status;
    Reload();
    if (self && outcome != m_status)
        SetStatus(outcome + QStringLiteral("\n") + m_status);
}

void TQuor3ListView::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Delete key deletes; Shift+Delete and other combinations go to the base handling.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && !m_readOnly) {
        DeleteSelected();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TQuor3ListView::mousePressEvent(QMouseEvent* event)
{
    // A right click on an unselected row makes it current before the base handling, so the popup
    // applies to the row under the pointer.
    if (event->button() == Qt::RightButton && RightMouseSelect) {
        if (QTreeWidgetItem* item = itemAt(event->pos()); item && !item->isSelected())
            setCurrentItem(item);
    }
    QTreeWidget::mousePressEvent(event);
}

void TQuor3ListView::contextMenuEvent(QContextMenuEvent* event)
{
    // A read-only list shows no popup menu at all.
    if (m_readOnly)
        return;
    QMenu menu(this);
    QAction* remove = menu.addAction(QStringLiteral("Delete"));
    remove->setEnabled(!SelectedNames().empty());
    if (menu.exec(event->globalPos()) == remove)
        DeleteSelected();
}

} // namespace quor
