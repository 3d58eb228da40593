// TUVApage.cpp: one page view: working copy in, controls and text box, working copy out.
#include "gui/composition/frames/TUVApage.h"

#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "gui/composition/frames/TUVACustomFrameSet.h"
#include "gui/composition/objects/IPageObjectControl.h"
#include "gui/composition/objects/VisualFactory.h"
#include "gui/textengine/TUVAbox.h"
#include "gui/textengine/WinColour.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QWidget>

namespace quor {

namespace {

// The controls of the objects in `pars`, in text order, table cells included.
void CollectControls(const ParagraphList& pars, std::vector<IPageObjectControl*>& out, int depth)
{
    for (const auto& par : pars) {
        for (int i = 0; i < par->Length(); ++i) {
            const EmbeddedObject* obj = par->ObjectAt(i);
            if (!obj || !obj->control)
                continue;
            if (auto* c = dynamic_cast<IPageObjectControl*>(obj->control))
                out.push_back(c);
            if (depth < 8)
                for (int cell = 0; cell < obj->control->CellCount(); ++cell)
                    if (const ParagraphList* list = obj->control->CellParagraphs(cell))
                        CollectControls(*list, out, depth + 1);
        }
    }
}

} // namespace

TUVApage::TUVApage(TUVACustomFrameSet* frameSet, QWidget* parent)
    : QScrollArea(parent), m_frameSet(frameSet), m_set(frameSet ? frameSet->LinkedUVAset() : nullptr)
{
    setObjectName(QStringLiteral("UVApage"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    if (m_set)
        m_styles = std::make_unique<DocumentStyleSource>(*m_set);
}

TUVApage::~TUVApage()
{
    DiscardPage();
}

void TUVApage::OpenPage(int index)
{
    DiscardPage();
    if (!m_set)
        return;
    m_copy = std::make_unique<PageWorkingCopy>(*m_set);
    if (!m_copy->Open(index))
        m_copy->OpenNew();
    m_storedIndex = m_copy->IsNewPage() ? -1 : m_copy->SourceIndex();
    m_modified = false;
    static std::uint64_t openings = 0;
    m_textSerial = ++openings;

    auto* box = new TUVAbox();
    box->setObjectName(QStringLiteral("UVAbox"));
    box->SetSelectOnFocus(false);
    box->SetHost(m_frameSet);
    box->SetUndo(this, m_set ? &m_set->Messages() : nullptr);
    box->SetObjects(this);
    m_box = box;

    // Every object of the copy, its header and its footer gets its control;
    // the copy's tags then carry the controls' numbers.
    m_copy->ShowObjects([this, box](TUVAoggetto& object) -> int {
        IPageObjectControl* control = CreateVisual(object, *this, *box);
        if (!control)
            return -1;
        const int number = m_registry.Add(control);
        control->SetRegistryNumber(number);
        return number;
    });
    TUVAtesto* copy = m_copy->Copy();
    const std::string header = copy->HeaderPage ? copy->HeaderPage->Text() : std::string();
    const std::string footer = copy->FooterPage ? copy->FooterPage->Text() : std::string();
    box->LoadText(copy->Text(), m_styles.get(), header, footer);
    setWidget(box);
    ApplyPageLook();
    SetReadOnly(m_readOnly);
    FitBox();
}

PageWorkingCopy::StoreResult TUVApage::StorePage()
{
    if (!m_copy || !m_copy->IsOpen())
        return PageWorkingCopy::StoreResult::NothingToStore;
    if (!m_modified && !m_copy->IsNewPage()) {
        // Nothing changed: the stored page already is the copy.
        m_storedIndex = m_copy->SourceIndex();
        DiscardPage();
        return PageWorkingCopy::StoreResult::Stored;
    }
    if (m_box)
        m_copy->Copy()->SetText(m_box->SaveText());
    TUVAtesto* stored = m_copy->Copy();   // the object the document adopts
    const auto storeState = [this](int number, TUVAoggetto&) {
        if (IPageObjectControl* c = Control(number))
            c->StoreObject();
    };
    auto result = m_copy->Store(m_modified, storeState);
    if (result == PageWorkingCopy::StoreResult::SourceReplaced) {
        // The page's slot holds another object now: keep the edits as a new page.
        m_copy->DetachFromSource();
        result = m_copy->Store(m_modified, storeState);
    }
    if (result == PageWorkingCopy::StoreResult::Stored) {
        m_storedIndex = stored->Index();
        if (m_modified && m_set)
            m_set->SetModified(true);
        m_modified = false;
        // The objects belong to the document now: nothing may touch them from here.
        const int kept = m_storedIndex;
        DiscardPage();
        m_storedIndex = kept;
    }
    return result;
}

void TUVApage::DiscardPage()
{
    DetachControls();
    if (m_copy)
        m_copy->Discard();
    m_copy.reset();
    if (m_box) {
        // The box may still be running one of its own handlers: it goes later,
        // hidden and cut off from the page and the frame set.
        takeWidget();
        m_box->hide();
        m_box->SetHost(nullptr);
        m_box->SetObjects(nullptr);
        m_box->deleteLater();
        m_box = nullptr;
    }
    m_modified = false;
}

void TUVApage::DetachControls()
{
    for (std::size_t n = 0; n < m_registry.Size(); ++n)
        if (auto* c = dynamic_cast<IPageObjectControl*>(m_registry.Get(static_cast<int>(n))))
            c->Detach();
    m_registry.Clear();
    m_released.clear();
}

std::string TUVApage::Description() const
{
    if (m_copy && m_copy->IsOpen())
        return m_copy->Copy()->Title();
    return {};
}

void TUVApage::SetReadOnly(bool on)
{
    m_readOnly = on;
    if (!m_box)
        return;
    m_box->SetReadOnly(on);
    ApplyModes();
}

void TUVApage::ApplyModes()
{
    bool changed = false;
    for (std::size_t n = 0; n < m_registry.Size(); ++n) {
        auto* c = dynamic_cast<IPageObjectControl*>(m_registry.Get(static_cast<int>(n)));
        if (!c)
            continue;
        const bool hidden = c->HiddenInMode();
        c->SetModes(m_readOnly, false);
        changed = changed || hidden != c->HiddenInMode();
    }
    // Objects hidden in one mode and shown in the other change the lines.
    if (changed && m_box) {
        m_box->Model().LayOutBox();
        m_box->Refresh();
    }
}

TUVAoggetto* TUVApage::LinkObject(int link) const
{
    if (link == -1 || !m_set)
        return nullptr;
    const int kind = RefKind(link);
    const int index = RefIndex(link);
    if (kind == kLocalLinkKind) {
        if (!m_copy || !m_copy->IsOpen())
            return nullptr;
        const auto& links = m_copy->Copy()->LocalLinks;
        if (index < 0 || index >= static_cast<int>(links.size()))
            return nullptr;
        return links[static_cast<std::size_t>(index)].get();
    }
    if (kind == kLocalObjectKind)   // an object of the page itself (an anchor followed)
        return m_copy && m_copy->IsOpen() ? m_copy->ShownObject(index) : nullptr;
    TUVAoggetto* o = m_set->GetObjectByRef(link);
    return o && !o->IsDeleted() ? o : nullptr;
}

// ---- controls ----

IPageObjectControl* TUVApage::Control(int number) const
{
    return dynamic_cast<IPageObjectControl*>(m_registry.Get(number));
}

std::vector<IPageObjectControl*> TUVApage::ControlsInTextOrder() const
{
    std::vector<IPageObjectControl*> out;
    if (m_box)
        CollectControls(m_box->Model().Paragraphs(), out, 0);
    return out;
}

int TUVApage::ShowObject(std::unique_ptr<TUVAoggetto> object, TUVAbox& parent)
{
    if (!object || !m_copy || !m_copy->IsOpen())
        return -1;
    IPageObjectControl* control = CreateVisual(*object, *this, parent);
    if (!control)
        return -1;
    const int number = m_registry.Add(control);
    control->SetRegistryNumber(number);
    m_copy->PutShownObject(number, std::move(object));
    control->SetModes(m_readOnly, false);
    return number;
}

void TUVApage::ReleaseControl(IPageObjectControl* control)
{
    const int number = m_registry.NumberOf(control);
    if (number < 0)
        return;
    m_registry.Remove(number);
    m_released.erase(number);
}

IEmbeddedControl* TUVApage::FindControl(std::uint32_t number)
{
    const int n = static_cast<int>(number & 0xFFFFFF);
    auto* control = dynamic_cast<IEmbeddedControl*>(m_registry.Get(n));
    if (control)
        m_released.erase(n);   // a moved character takes its control back
    return control;
}

ObjectMeasure TUVApage::FitObject(const EmbeddedObject& object, int availableWidth)
{
    if (auto* c = dynamic_cast<IPageObjectControl*>(object.control))
        return c->Fit(availableWidth);
    ObjectMeasure m;
    m.width = object.control ? object.control->Width() : 0;
    m.height = object.control ? object.control->Height() : 0;
    return m;
}

bool TUVApage::ShowsControl(const EmbeddedObject& object) const
{
    auto* c = dynamic_cast<IPageObjectControl*>(object.control);
    return !c || !c->HiddenInMode();
}

void TUVApage::ObjectFreed(const EmbeddedObject& object)
{
    auto* c = dynamic_cast<IPageObjectControl*>(object.control);
    if (!c)
        return;
    const int number = m_registry.NumberOf(c);
    if (number < 0)
        return;
    c->Widget()->hide();
    m_released.insert(number);
    if (m_freeQueued)
        return;
    m_freeQueued = true;
    QMetaObject::invokeMethod(this, [this] { FreeReleasedControls(); }, Qt::QueuedConnection);
}

void TUVApage::FreeReleasedControls()
{
    m_freeQueued = false;
    const std::set<int> released = std::move(m_released);
    m_released.clear();
    for (int number : released) {
        IPageObjectControl* c = Control(number);
        if (!c)
            continue;
        m_registry.Remove(number);
        c->Detach();
        c->Widget()->deleteLater();
    }
}

int TUVApage::DuplicateObject(std::uint32_t number)
{
    const int n = static_cast<int>(number & 0xFFFFFF);
    IPageObjectControl* source = Control(n);
    TUVAoggetto* object = m_copy ? m_copy->ShownObject(n) : nullptr;
    if (!source || !object || !m_box || !m_set)
        return -1;
    source->StoreObject();   // the copy takes what the control shows now
    auto copy = TUVAoggetto::CreateOfKind(m_set, object->Kind());
    copy->Assign(*object);
    copy->SetRegistered(false);
    copy->SetInHeaderFooter(false);
    return ShowObject(std::move(copy), *m_box);
}

// ---- undo and modified ----

void TUVApage::Record(const UndoStep&, const TUVAboxModel&)
{
    // Every change of the box or of an object records its step first: the page is modified.
    const bool was = m_modified;
    m_modified = true;
    if (!was && m_frameSet)
        m_frameSet->PageModifiedChanged(this);
}

void TUVApage::RecordObjectStep(const UndoStep& step, const TUVAbox* box)
{
    if (!box)
        box = m_box;
    if (!box)
        return;
    Record(step, box->Model());
}

int TUVApage::ClientHeight() const { return viewport()->height(); }

void TUVApage::ApplyPageLook()
{
    if (!m_box || !m_copy || !m_copy->IsOpen())
        return;
    const TUVAtesto* copy = m_copy->Copy();
    const std::int32_t colour = copy->I32(page::kBackgroundColour);
    m_box->SetBackgroundColour(colour == -1 ? QColor(0xC0, 0xC0, 0xC0) : WinColourToQColor(colour));
}

void TUVApage::FitBox()
{
    if (!m_box)
        return;
    const int width = viewport()->width();
    m_box->SetTextWidth(width > 40 ? width - 16 : 24);
    m_box->SetRequestedHeight(viewport()->height());
}

void TUVApage::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    FitBox();
}

} // namespace quor
