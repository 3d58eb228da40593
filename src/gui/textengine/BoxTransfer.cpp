// BoxTransfer.cpp: clipboard, drags and drops of a text box.
#include "gui/textengine/BoxTransfer.h"

#include "core/conversion/TUVAtoHtml.h"
#include "core/conversion/rtf/TUVAtortf.h"
#include "core/conversion/text/TUVAtoTxt.h"
#include "core/model/ObjectKind.h"
#include "core/model/ObjectRef.h"
#include "core/model/PageRefRewriter.h"
#include "core/model/PageWorkingCopy.h"
#include "core/model/TUVAset.h"
#include "core/model/clipboard/IStreamTarget.h"
#include "core/model/clipboard/ObjectStream.h"
#include "core/textengine/EmbeddedControl.h"
#include "core/textengine/MarkupReader.h"
#include "core/textengine/SelectionStream.h"
#include "gui/base/ScreenText.h"
#include "gui/composition/frames/ClipboardPicture.h"
#include "gui/composition/frames/PageStreamSide.h"
#include "gui/composition/frames/TUVACustomFrameSet.h"
#include "core/model/pictures/PictureStore.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/composition/objects/IPageObjectControl.h"
#include "gui/textengine/TZuClipboard.h"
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

// Marks text dragged from a box: this run's token and the box's serial.
constexpr const char* kBoxDragMime = "application/x-quor-box-text";
// RTF as other programs name it on the clipboard.
const QStringList& RtfFormats()
{
    // Both names get the same RTF bytes when copying. When pasting they are tried in this order,
    // and the first block that is not empty and converts is used.
    static const QStringList formats = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};
    return formats;
}

// The box a drag comes from: the drag's source, else the box the drag's
// marker names when the marker was made by this run.
TUVAbox* DragSource(const QDropEvent* event)
{
    // A drag started inside this application names its widget as the source, so a box found this
    // way needs no marker.
    if (auto* box = qobject_cast<TUVAbox*>(event->source()))
        return box;
    // Otherwise the serial that StartDrag wrote into the drag's marker is read back. A serial of 0
    // is taken as no usable marker, and the drag then counts as coming from no box.
    const std::uint64_t serial = TZuClipboard::MarkedSerial(event->mimeData(), QString::fromLatin1(kBoxDragMime));
    if (serial == 0)
        return nullptr;
    // Every widget of the application is scanned for the box with that serial. If no box has it,
    // for instance because that box no longer exists, the result is null.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* box = qobject_cast<TUVAbox*>(w); box && box->Serial() == serial)
            return box;
    return nullptr;
}

// True when an embedded object stands in the box's selection: such a
// selection moves only within its page, whose registry numbers the objects.
bool SelectionHoldsObject(const TUVAbox& box)
{
    const TUVAboxEditor& editor = box.Editor();
    if (!editor.HasSelection())
        return false;
    const TCaretPos s = editor.SelectionStart();
    const TCaretPos e = editor.SelectionEnd();
    // The first paragraph is checked from the start index, the last one up to but not including
    // the end index, and those between in full. E.g. a selection from (2,5) to (4,1) checks
    // paragraph 2 from index 5 to its length, all of paragraph 3, and index 0 of paragraph 4.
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

// A box outside any page takes pasted text without links or objects.
class TextOnly : public IStreamTarget {
public:
    // The scratch set passed in serves as the target document. Links are answered with kNoRef and
    // objects with -1, so pasted links and objects are not kept and only the text goes in.
    explicit TextOnly(TUVAset& scratch) : m_scratch(scratch) {}
    TUVAset& Document() override { return m_scratch; }
    ObjectRef AddLocalLink(std::unique_ptr<TUVAoggetto>) override { return kNoRef; }
    int ShowObject(std::unique_ptr<TUVAoggetto>) override { return -1; }

private:
    TUVAset& m_scratch;
};

// Cuts the string at its first NUL byte, so "ab\0cd" becomes "ab". A string with no NUL comes back
// unchanged.
std::string WithoutNul(std::string s)
{
    if (const std::size_t nul = s.find('\0'); nul != std::string::npos)
        s.resize(nul);
    return s;
}

} // namespace

BoxTransfer::BoxTransfer(TUVAbox& box) : m_box(box) {}

// ---- clipboard ----

QMimeData* BoxTransfer::SelectionMimeData(bool forDrag) const
{
    // The QMimeData is created here and not deleted here; the caller takes it over, either for the
    // clipboard or for a QDrag.
    auto* mime = new QMimeData;
    const TUVAboxEditor& editor = m_box.Editor();
    int paragraphs = 0;
    // The selection's markup is read once and shared by every format built below. `paragraphs`
    // receives its paragraph count for the stream writers.
    const std::string markup = editor.SelectedMarkup(&paragraphs);
    TUVApage* page = PageStreamSide::PageOf(&m_box);
    // doc is set only for a box in a page that has a working copy. Without it no page registry is
    // available, so only the plain selection stream and the editor's text are offered.
    TUVAset* doc = page && page->WorkingCopy() ? page->FrameSetDocument() : nullptr;
    const ITextBoxHost* host = m_box.Host();
    const bool wrapper = host && host->IsWrapper();
    // lookup resolves an object number through the page's working copy at the time of the call,
    // and returns null outside such a page. The converters and the image search below all use it.
    auto lookup = [page](int number) -> TUVAoggetto* {
        return page && page->WorkingCopy() ? page->WorkingCopy()->ShownObject(number) : nullptr;
    };

    // A wrapper gets no private stream here and no RTF further down. In the same way, InsertData
    // reads only plain text into a wrapper.
    if (!wrapper) {
        std::vector<std::uint8_t> stream;
        if (doc) {
            PageStreamSide side(*page, nullptr);
            stream = ObjectStream::WriteSelection(markup, paragraphs, side);
            // The origin mark stores the page's text serial. InsertData compares it later to
            // decide whether the stream's link values and object numbers belong to this same
            // opening of the page.
            mime->setData(TZuClipboard::OriginFormat(), TZuClipboard::Mark(page->TextSerial()));
        } else {
            stream = SelectionStream::Write(markup, paragraphs);
        }
        mime->setData(TZuClipboard::ObjectsFormat(), TZuClipboard::FromBytes(stream));
    }

    // Plain text for other programs: UTF-8 with "\n" line ends, table cells
    // separated by tabs.
    std::string text;
    if (doc) {
        TUVAtoTxt txt;
        txt.LinkedUVAset = doc;
        txt.RegistryLookup = lookup;
        txt.ConvertSelection(markup, text);
        text = WithoutNul(std::move(text));
    } else {
        text = editor.SelectedText();
    }
    // CRLF pairs are replaced before lone CRs. Done the other way round, "a\r\nb" would become
    // "a\n\nb", an extra empty line.
    QString plain = screen::FromDoc(text);
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    mime->setText(plain);
    // Drags, and boxes without a page document, stop at the stream and plain text. HTML, RTF and
    // the picture all need the document and the lookup.
    if (forDrag || !doc)
        return mime;

    TUVAtoHtml html;
    html.LinkedUVAset = doc;
    html.RegistryLookup = lookup;
    std::string htmlText;
    // HTML is set only when the conversion succeeds; a failed conversion leaves the format out
    // rather than setting it empty.
    if (html.ConvertSelection(markup, htmlText))
        mime->setHtml(QString::fromUtf8(htmlText.data(), static_cast<qsizetype>(htmlText.size())));
    if (!wrapper) {
        TUVAtortf rtf;
        rtf.LinkedUVAset = doc;
        rtf.RegistryLookup = lookup;
        std::string rtfText;
        if (rtf.ConvertSelection(markup, rtfText)) {
            const QByteArray bytes = QByteArray::fromStdString(WithoutNul(std::move(rtfText)));
            for (const QString& f : RtfFormats())
                mime->setData(f, bytes);
        }
    }
    // The picture of the first image copied.
    for (const RefTagSite& site : PageRefRewriter::FindTags(markup)) {
        if (RefKind(site.ref) != kLocalObjectKind)
            continue;
        TUVAoggetto* obj = lookup(RefIndex(site.ref));
        if (!obj || obj->Kind() != immagineNew)
            continue;
        const QImage image = ClipboardPicture::ImageOf(*page, *obj);
        if (!image.isNull())
            mime->setImageData(image);
        break;
    }
    return mime;
}

void BoxTransfer::PutSelection()
{
    // The wait cursor stays up while the selection is converted into every format. It is restored
    // once the mime data has been handed to TZuClipboard.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TZuClipboard::Instance().SetMimeData(SelectionMimeData(false));
    QApplication::restoreOverrideCursor();
}

void BoxTransfer::Copy()
{
    if (!m_box.Editor().HasSelection())
        return;
    PutSelection();
    m_box.Editor().NotifySelectionChanged();
}

void BoxTransfer::Cut()
{
    if (!m_box.EditMode() || !m_box.Editor().HasSelection())
        return;
    // The selection goes to the clipboard before it is deleted, because SelectionMimeData reads it
    // from the editor.
    PutSelection();
    m_box.Editor().DeleteSelection();
    m_box.AfterEdit();
    m_box.Editor().NotifySelectionChanged();
}

bool BoxTransfer::Paste()
{
    if (!m_box.EditMode() || m_box.Updating())
        return false;
    const QMimeData* mime = TZuClipboard::Instance().MimeData();
    if (!mime)
        return false;
    const bool done = InsertData(mime, kClipboardInsertion);
    // AfterEdit runs even when nothing was inserted; only the result reports whether the paste
    // took place.
    m_box.AfterEdit();
    return done;
}

bool BoxTransfer::InsertData(const QMimeData* mime, std::string_view caption, bool objectsMoved, bool fromThisBox)
{
    const ITextBoxHost* host = m_box.Host();
    const bool wrapper = host && host->IsWrapper();
    TUVApage* page = PageStreamSide::PageOf(&m_box);
    TUVAset* doc = page && page->WorkingCopy() ? page->FrameSetDocument() : nullptr;
    // Link values and object numbers are the text's own only within the one
    // opening of the page the data was copied from (a box outside any page:
    // within the box itself).
    const bool sameText = doc ? TZuClipboard::MarkedSerial(mime, TZuClipboard::OriginFormat()) == page->TextSerial()
                              : fromThisBox;
    // The private objects stream is tried first, then the picture stream, then each RTF name. A
    // non-empty stream block ends the search with InsertStream's answer, even a refusal, while a
    // failed RTF conversion moves on to the next format.
    if (!wrapper) {
        for (const QString& format : {TZuClipboard::ObjectsFormat(), TZuClipboard::PictureFormat()}) {
            const QByteArray block = TZuClipboard::Block(mime, format);
            if (!block.isEmpty())
                return InsertStream(TZuClipboard::Bytes(block), caption, sameText, objectsMoved && sameText);
        }
        for (const QString& format : RtfFormats()) {
            const QByteArray block = TZuClipboard::Block(mime, format);
            if (block.isEmpty())
                continue;
            TUVAset scratch;
            TUVAtortf rtf;
            // RTF is read against the page's document when there is one, else against a throwaway
            // set. The result is always inserted as foreign text.
            rtf.LinkedUVAset = doc ? doc : &scratch;
            std::string stream;
            if (rtf.ConvertToMarkup(std::string_view(block.constData(), static_cast<std::size_t>(block.size())), stream,
                                    false, 0))
                return InsertStream({reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()}, caption,
                                    false, false);
        }
    }
    // With no text present, an image is handed to the host's ImageFromClip and counts as done.
    // This happens only outside a wrapper and when a host exists; otherwise the call returns
    // false.
    if (!mime->hasText()) {
        if (mime->hasImage() && !wrapper && m_box.Host()) {
            m_box.Host()->ImageFromClip(&m_box);
            return true;
        }
        return false;
    }
    // Each line of the text becomes a paragraph; no CR is ever typed.
    TUVAtoTxt txt;
    TUVAset scratch;
    txt.LinkedUVAset = doc ? doc : &scratch;
    std::string stream;
    // The wrapper flag goes to the text conversion. If the conversion fails, nothing is inserted.
    if (!txt.ConvertToMarkup(screen::ToDoc(mime->text()), stream, wrapper, 0))
        return false;
    return InsertStream({reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()}, caption, false, false);
}

bool BoxTransfer::InsertStream(std::span<const std::uint8_t> bytes, std::string_view caption, bool sameText,
                               bool objectsMoved)
{
    TUVAboxEditor& editor = m_box.Editor();
    IBoxObjects* objects = m_box.Objects();
    TUVApage* page = PageStreamSide::PageOf(&m_box);
    TUVAset* doc = page && page->WorkingCopy() ? page->FrameSetDocument() : nullptr;
    // Outside a page the stream is parsed into a scratch set that lives only for this call. It is
    // then applied through TextOnly, which drops its links and objects.
    if (!doc) {
        TUVAset scratch;
        auto parsed = ObjectStream::Parse(bytes, scratch);
        if (!parsed)
            return false;
        TextOnly target(scratch);
        const PastedMarkup pasted = ObjectStream::Apply(*parsed, target, {.sameText = sameText});
        return editor.InsertMarkup(pasted.markup, caption);
    }
    // The whole stream is parsed before anything changes, so a stream that fails to parse returns
    // false and leaves the box as it was.
    auto parsed = ObjectStream::Parse(bytes, *doc);
    if (!parsed)
        return false;
    // where carries the box's control registry (null when the box has none) into both insert paths
    // below.
    MarkupInsertion where;
    where.controls = objects ? objects->Controls() : nullptr;
    // Text moved within its page: its characters take their controls back.
    if (objectsMoved)
        return editor.InsertMarkup(parsed->markup, caption, where);
    // Every insertion other than a move within the page is applied through the page side first;
    // the markup it yields is what the editor inserts.
    PageStreamSide side(*page, &m_box);
    const PastedMarkup pasted = ObjectStream::Apply(*parsed, side, {.sameText = sameText});
    const bool done = editor.InsertMarkup(pasted.markup, caption, where);
    // The host hears of added styles even when the insertion that follows failed.
    if (pasted.stylesAdded && m_box.Host())
        m_box.Host()->StylesAdded(&m_box);
    // On failure, each object shown for this paste whose page control is an IEmbeddedControl is
    // reported freed. Without an IBoxObjects nothing is reported.
    if (!done && objects) {
        // Controls made for text that did not go in are freed.
        for (int number : pasted.shownObjects)
            if (auto* control = dynamic_cast<IEmbeddedControl*>(page->Control(number)))
                objects->ObjectFreed(EmbeddedObject{control, static_cast<std::uint32_t>(number), control->ObjectKind()});
    }
    return done;
}

bool BoxTransfer::InsertBitmap(const QImage& bitmap)
{
    TUVApage* page = PageStreamSide::PageOf(&m_box);
    TUVACustomFrameSet* frameSet = page ? page->FrameSet() : nullptr;
    PictureStore* store = frameSet ? frameSet->Pictures() : nullptr;
    // Every condition is checked before anything is stored: no edit mode, an update in progress,
    // no picture store or no working copy returns false with nothing changed.
    if (!m_box.EditMode() || m_box.Updating() || !store || !page->WorkingCopy())
        return false;
    TUVAoggetto* image = ClipboardPicture::StoreBitmap(*store, bitmap);
    if (!image)
        return false;
    // ShowObject returns the number under which the page's control is then looked up. A control
    // that is not an IEmbeddedControl ends the call with false.
    const int number = page->ShowObject(store->AddImmagineNew(image), m_box);
    auto* control = dynamic_cast<IEmbeddedControl*>(page->Control(number));
    if (!control)
        return false;
    // The object is inserted at the caret with the control's width and height. InsertObject yields
    // a value only when the insertion took place.
    const bool done = m_box.Editor()
                          .InsertObject(EmbeddedObject{control, static_cast<std::uint32_t>(number), control->ObjectKind()},
                                        control->Width(), control->Height())
                          .has_value();
    // A refused insertion reports the object freed again. AfterEdit runs in both cases.
    if (!done && m_box.Objects())
        m_box.Objects()->ObjectFreed(EmbeddedObject{control, static_cast<std::uint32_t>(number), control->ObjectKind()});
    m_box.AfterEdit();
    return done;
}

// ---- dragging out ----

void BoxTransfer::StartDrag()
{
    // DragEnded is called on both exits, whether or not a drag ran.
    if (!m_box.Editor().HasSelection()) {
        m_box.m_mouse->DragEnded();
        return;
    }
    // Holding Ctrl when the drag starts makes copy the default action; a move is still offered
    // either way.
    const bool copy = QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    QMimeData* mime = SelectionMimeData(true);
    // The marker carries this box's serial, so DragSource can find the box again when the drop
    // event names no source widget.
    mime->setData(kBoxDragMime, TZuClipboard::Mark(m_box.Serial()));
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
    // With the 30-pixel margin and a viewport 400 high, a point at y 10 scrolls by -(30-10)/2 =
    // -10 and one at y 390 by (390-370)/2 = 10. Points from 30 to 370 scroll nothing.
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
    // URLs are always accepted. Text, meaning a box drag, a private stream or plain text, is
    // accepted only in edit mode outside a table; anything else is ignored.
    const bool text = mime->hasFormat(kBoxDragMime) || mime->hasFormat(TZuClipboard::ObjectsFormat()) || mime->hasText();
    if (mime->hasUrls() || (text && m_box.EditMode() && !m_box.Model().InTable())) {
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}

void BoxTransfer::DragMove(QDragMoveEvent* event)
{
    // URL drags show no drop caret and are always accepted here; on dropping they go to DropFiles.
    if (!event->mimeData()->hasUrls()) {
        const QPoint p = event->position().toPoint();
        const TCaretPos pos = m_box.HitOwn(p);
        const bool self = DragSource(event) == &m_box;
        // This matches Drop, which ignores a drop from this box inside its own selection.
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
    // A wrapper takes no files. Only local files are kept, and when none remain the event is left
    // unaccepted.
    if (host && host->IsWrapper())
        return;
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (files.isEmpty())
        return;
    // Outside edit mode only files with the suffix "uva", in any letter case, go to the host to
    // open. In edit mode the caret is first set at the drop point, and then all the files go to
    // the host.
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
    // Data that carries the box drag marker is treated as text even when it also offers URLs.
    if (mime->hasUrls() && !mime->hasFormat(kBoxDragMime)) {
        DropFiles(event);
        return;
    }
    if (!m_box.EditMode() || m_box.Model().InTable())
        return;
    const QPoint p = event->position().toPoint();
    TUVAbox* source = DragSource(event);
    // A source box whose selection has gone counts as no source, so the drop becomes a copy with
    // nothing deleted.
    if (source && !source->Editor().HasSelection())
        source = nullptr;
    const TCaretPos target = m_box.HitOwn(p);
    // A negative paragraph from HitOwn means there is no text position there, and the drop is
    // ignored.
    if (target.paragraph < 0)
        return;
    if (source == &m_box && m_box.InSelection(target))
        return; // a drop inside the dragged text does nothing
    // A move needs a source box and a proposed move action; data from outside every box is always
    // copied.
    bool move = source && event->dropAction() == Qt::MoveAction;
    // After a right-button drag a menu decides. Cancel, or closing the menu, ends the drop with
    // nothing changed.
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
        // The source text is deleted before anything is inserted. If DeleteSelection fails, the
        // drop ends with nothing inserted.
        if (!source->Editor().DeleteSelection())
            return;
        source->AfterEdit();
        // When moving within this box to a target not before the selection's end, the target
        // shifts back. Same paragraph: selection (1,4)-(1,9) with target (1,12) gives (1,4+3) =
        // (1,7). Later paragraph: selection over paragraphs 2 to 4 with the target in paragraph 6
        // gives paragraph 4, index kept.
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
    // fromThisBox decides whether link values stay the text's own in a box outside any page. move
    // lets InsertStream give the moved objects back their controls.
    InsertData(mime, kDropInsertion, move, source == &m_box);
    m_box.AfterEdit();
    // The action set here tells the source which of move or copy took place.
    event->setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

} // namespace quor
