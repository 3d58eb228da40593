// BoxTransfer.cpp: clipboard, drags and drops of a text box.
#include "gui/textengine/BoxTransfer.h"

#include "core/model/ObjectRef.h"
#include "core/textengine/EmbeddedControl.h"
#include "core/textengine/MarkupReader.h"
#include "core/textengine/SelectionStream.h"
#include "gui/base/ScreenText.h"
#include "gui/textengine/IBoxObjects.h"
#include "gui/textengine/TUVAbox.h"
#include "gui/textengine/TUVAcursor.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>

namespace quor {

namespace {

// Marks text dragged from a box; the value names the source box.
constexpr const char* kBoxDragMime = "application/x-quor-box-text";
// Names the page whose control registry the object tags of the data count in.
constexpr const char* kObjectsMime = "application/x-quor-box-objects";
// An object number no control is registered under: the tag reads as a space.
constexpr std::int32_t kNoControl = 0xFFFFFF;

QString SelectionMime()
{
    return QString::fromLatin1(kSelectionStreamMime.data(), static_cast<qsizetype>(kSelectionStreamMime.size()));
}

// The box a drag comes from: the drag's source, else the box the drag's
// marker names, provided it is a box that still exists here.
TUVAbox* DragSource(const QDropEvent* event)
{
    if (auto* box = qobject_cast<TUVAbox*>(event->source()))
        return box;
    const QMimeData* mime = event->mimeData();
    if (!mime->hasFormat(kBoxDragMime))
        return nullptr;
    bool ok = false;
    const auto named = static_cast<quintptr>(mime->data(kBoxDragMime).toULongLong(&ok));
    if (!ok || named == 0)
        return nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (reinterpret_cast<quintptr>(w) == named)
            return qobject_cast<TUVAbox*>(w);
    return nullptr;
}

// Local link values (top byte 0x6F) that markup refers to, each mapped to
// "no link": they index the link list of the text the markup came from.
RefTranslation LocalLinksDropped(std::string_view markup)
{
    RefTranslation map;
    for (std::size_t at = markup.find("<$"); at != std::string_view::npos; at = markup.find("<$", at + 2)) {
        if (at + 10 >= markup.size())
            break;
        const std::string_view hex = markup.substr(at + 2, 8);
        if (hex.substr(0, 2) != "6f" && hex.substr(0, 2) != "6F")
            continue;
        std::uint32_t value = 0;
        bool ok = true;
        for (char c : hex) {
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) {
                ok = false;
                break;
            }
            value = value * 16 + static_cast<std::uint32_t>(d);
        }
        if (!ok)
            continue;
        map.from.push_back(static_cast<std::int32_t>(value));
        map.to.push_back(-1);
    }
    return map;
}

// The numbers of the object tags ("<$FF" + 6 hex digits + ">") in markup, each once.
std::vector<std::int32_t> ObjectNumbers(std::string_view markup)
{
    std::vector<std::int32_t> numbers;
    for (std::size_t at = markup.find("<$"); at != std::string_view::npos; at = markup.find("<$", at + 2)) {
        if (at + 10 >= markup.size() || markup[at + 10] != '>')
            continue;
        const std::optional<ObjectRef> value = ParseRefHex(markup.substr(at + 2, 8));
        if (!value || RefKind(*value) != kLocalObjectKind)
            continue;
        const std::int32_t number = RefIndex(*value);
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end())
            numbers.push_back(number);
    }
    return numbers;
}

// True when an embedded object stands in the box's selection. Dropped markup
// brings no objects (no control registry here), so such a selection is
// copied, never moved: moving it would free the objects.
bool SelectionHoldsObject(const TUVAbox& box)
{
    const TUVAboxEditor& editor = box.Editor();
    if (!editor.HasSelection())
        return false;
    const TCaretPos s = editor.SelectionStart();
    const TCaretPos e = editor.SelectionEnd();
    for (int p = s.paragraph; p <= e.paragraph; ++p) {
        const TUVAparag& par = box.Model().At(p);
        const int from = p == s.paragraph ? s.index : 0;
        const int to = p == e.paragraph ? e.index : par.Length();
        for (int i = from; i < to; ++i)
            if (par.ObjectAt(i))
                return true;
    }
    return false;
}

} // namespace

BoxTransfer::BoxTransfer(TUVAbox& box) : m_box(box) {}

// ---- clipboard ----

QMimeData* BoxTransfer::SelectionMimeData() const
{
    auto* mime = new QMimeData;
    int paragraphs = 0;
    const std::string markup = m_box.Editor().SelectedMarkup(&paragraphs);
    const std::vector<std::uint8_t> stream = SelectionStream::Write(markup, paragraphs);
    mime->setData(SelectionMime(),
                  QByteArray(reinterpret_cast<const char*>(stream.data()), static_cast<qsizetype>(stream.size())));
    mime->setText(screen::FromDoc(m_box.Editor().SelectedText()));
    if (m_box.Objects())
        mime->setData(kObjectsMime, QByteArray::number(reinterpret_cast<quintptr>(m_box.Objects())));
    return mime;
}

void BoxTransfer::Copy()
{
    if (!m_box.Editor().HasSelection())
        return;
    QApplication::clipboard()->setMimeData(SelectionMimeData());
    m_box.Editor().NotifySelectionChanged();
}

void BoxTransfer::Cut()
{
    if (!m_box.EditMode() || !m_box.Editor().HasSelection())
        return;
    QApplication::clipboard()->setMimeData(SelectionMimeData());
    m_box.Editor().DeleteSelection();
    m_box.AfterEdit();
    m_box.Editor().NotifySelectionChanged();
}

bool BoxTransfer::Paste()
{
    if (!m_box.EditMode() || m_box.Updating())
        return false;
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return false;
    // What another box put there may come from another text.
    const bool done = InsertData(mime, kClipboardInsertion, false);
    m_box.AfterEdit();
    return done;
}

bool BoxTransfer::InsertData(const QMimeData* mime, std::string_view caption, bool localLinksKept, bool objectsMoved)
{
    TUVAboxEditor& editor = m_box.Editor();
    IBoxObjects* objects = m_box.Objects();
    if (mime->hasFormat(SelectionMime())) {
        const QByteArray bytes = mime->data(SelectionMime());
        const auto stream = SelectionStream::Read(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                          static_cast<std::size_t>(bytes.size())));
        if (stream) {
            const RefTranslation dropped = LocalLinksDropped(stream->markup);
            MarkupInsertion where;
            if (!localLinksKept)
                where.linkMap = &dropped;
            // Object tags count in the registry of the page the data came
            // from: only this page's objects can come along.
            RefTranslation copies;
            if (objects) {
                where.controls = objects->Controls();
                bool ok = false;
                const auto from = static_cast<quintptr>(mime->data(kObjectsMime).toULongLong(&ok));
                const bool samePage = ok && from == reinterpret_cast<quintptr>(objects);
                if (!(samePage && objectsMoved)) {
                    for (std::int32_t number : ObjectNumbers(stream->markup)) {
                        const int copy = samePage ? objects->DuplicateObject(static_cast<std::uint32_t>(number)) : -1;
                        copies.from.push_back(number);
                        copies.to.push_back(copy >= 0 ? copy : kNoControl);
                    }
                    where.objectMap = &copies;
                }
            }
            return editor.InsertMarkup(stream->markup, caption, where);
        }
    }
    if (!mime->hasText())
        return false;
    // Plain text from other programs goes in as typed text; a line break
    // splits the paragraph.
    const std::string text = screen::ToDoc(mime->text());
    bool typed = false;
    for (char c : text) {
        if (c == '\n')
            typed = editor.SplitParagraph() || typed;
        else
            typed = editor.TypeChar(c) || typed;
    }
    editor.EndRuns();
    return typed;
}

// ---- dragging out ----

void BoxTransfer::StartDrag()
{
    if (!m_box.Editor().HasSelection()) {
        m_box.m_mouse->DragEnded();
        return;
    }
    const bool copy = QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    QMimeData* mime = SelectionMimeData();
    mime->setData(kBoxDragMime, QByteArray::number(reinterpret_cast<quintptr>(&m_box)));
    auto* drag = new QDrag(&m_box);
    drag->setMimeData(mime);
    // The target does the insertion and, for a move, the deletion here.
    drag->exec(Qt::CopyAction | Qt::MoveAction, copy ? Qt::CopyAction : Qt::MoveAction);
    m_box.m_mouse->DragEnded();
    m_box.DropCaret().ShowSteady(false);
}

// ---- drops ----

void BoxTransfer::MoveDropCaret(const QPoint& p)
{
    const TCaretPos pos = m_box.HitOwn(p);
    m_box.DropCaret().Place(pos.x, pos.y, pos.height);
    m_box.DropCaret().ShowSteady(true);
    // Near the frame's edge the frame scrolls by half the distance into the margin.
    auto* area = qobject_cast<QScrollArea*>(m_box.OwnerFrame());
    if (!area)
        return;
    const QPoint inView = m_box.mapTo(area->viewport(), p);
    const QRect client = area->viewport()->rect();
    const int margin = 30;
    int dy = 0;
    if (inView.y() < margin)
        dy = -(margin - inView.y()) / 2;
    else if (inView.y() > client.height() - margin)
        dy = (inView.y() - (client.height() - margin)) / 2;
    if (dy != 0)
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + dy);
}

void BoxTransfer::DragEnter(QDragEnterEvent* event)
{
    const QMimeData* mime = event->mimeData();
    const bool text = mime->hasFormat(kBoxDragMime) || mime->hasFormat(SelectionMime()) || mime->hasText();
    if (mime->hasUrls() || (text && m_box.EditMode() && !m_box.Model().InTable())) {
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}

void BoxTransfer::DragMove(QDragMoveEvent* event)
{
    if (!event->mimeData()->hasUrls()) {
        const QPoint p = event->position().toPoint();
        const TCaretPos pos = m_box.HitOwn(p);
        const bool self = DragSource(event) == &m_box;
        if (self && m_box.InSelection(pos)) {
            m_box.DropCaret().ShowSteady(false);
            event->ignore(); // a drop inside the dragged text is refused
            return;
        }
        MoveDropCaret(p);
    }
    event->acceptProposedAction();
}

void BoxTransfer::DragLeave(QDragLeaveEvent* event)
{
    m_box.DropCaret().ShowSteady(false);
    event->accept();
}

void BoxTransfer::DropFiles(QDropEvent* event)
{
    ITextBoxHost* host = m_box.Host();
    if (host && host->IsWrapper())
        return;
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (files.isEmpty())
        return;
    if (!m_box.EditMode()) {
        QStringList hypertexts;
        for (const QString& f : files)
            if (QFileInfo(f).suffix().compare(QLatin1String("uva"), Qt::CaseInsensitive) == 0)
                hypertexts << f;
        if (!hypertexts.isEmpty() && host)
            host->OpenHypertextFiles(&m_box, hypertexts);
    } else {
        const TCaretPos pos = m_box.HitOwn(event->position().toPoint());
        m_box.Editor().SetCaret(pos.paragraph, pos.index, pos.line);
        m_box.AfterEdit();
        if (host)
            host->DropFiles(&m_box, files);
    }
    event->acceptProposedAction();
}

void BoxTransfer::Drop(QDropEvent* event)
{
    m_box.DropCaret().ShowSteady(false);
    const QMimeData* mime = event->mimeData();
    if (mime->hasUrls() && !mime->hasFormat(kBoxDragMime)) {
        DropFiles(event);
        return;
    }
    if (!m_box.EditMode() || m_box.Model().InTable())
        return;
    const QPoint p = event->position().toPoint();
    TUVAbox* source = DragSource(event);
    if (source && !source->Editor().HasSelection())
        source = nullptr;
    const TCaretPos target = m_box.HitOwn(p);
    if (target.paragraph < 0)
        return;
    if (source == &m_box && m_box.InSelection(target))
        return; // a drop inside the dragged text does nothing
    bool move = source && event->dropAction() == Qt::MoveAction;
    if (source && source->m_mouse->Button() == BoxMouseButton::Right) {
        QMenu menu;
        QAction* moveItem = menu.addAction(TUVAbox::tr("&Move"));
        QAction* copyItem = menu.addAction(TUVAbox::tr("&Copy"));
        menu.addSeparator();
        menu.addAction(TUVAbox::tr("&Cancel"));
        QAction* chosen = menu.exec(m_box.mapToGlobal(p));
        if (chosen != moveItem && chosen != copyItem)
            return;
        move = chosen == moveItem;
    }
    // Objects move only within their page, whose registry numbers them.
    if (move && SelectionHoldsObject(*source) && (!m_box.Objects() || source->Objects() != m_box.Objects()))
        move = false;
    int para = target.paragraph;
    int index = target.index;
    if (move) {
        const TCaretPos s = source->Editor().SelectionStart();
        const TCaretPos e = source->Editor().SelectionEnd();
        if (!source->Editor().DeleteSelection())
            return;
        source->AfterEdit();
        if (source == &m_box && !target.Before(e)) {
            // The drop point lay after the removed text: it moves back with it.
            if (target.paragraph == e.paragraph) {
                para = s.paragraph;
                index = s.index + (target.index - e.index);
            } else {
                para -= e.paragraph - s.paragraph;
            }
        }
    }
    m_box.Editor().SetCaret(para, index);
    // Local links mean the same only within the one text they came from.
    InsertData(mime, kDropInsertion, source == &m_box, move);
    m_box.AfterEdit();
    event->setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

} // namespace quor
