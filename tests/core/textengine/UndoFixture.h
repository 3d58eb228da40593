// UndoFixture.h: a headless page for undo tests: a hypertext whose registry
// holds one frame set, which holds one page view, which numbers a text box and
// the controls of the objects standing in it (pictures with click areas and
// sizes, tables with cells). The box records into the hypertext's undo list.
// Deleted objects are freed after each action, as the page view frees them
// after the event that deleted them.
#pragma once

#include "core/base/RecordingMessages.h"
#include "ParagraphBuilder.h"
#include "core/model/TUVAset.h"
#include "core/textengine/EmbeddedControl.h"
#include "core/textengine/IUndoBox.h"
#include "core/textengine/IUndoObjects.h"
#include "core/textengine/MarkupReader.h"
#include "core/textengine/MarkupWriter.h"
#include "core/textengine/ParagraphRangeBackup.h"
#include "core/textengine/TUVAboxEditor.h"
#include "core/textengine/UndoListRecorder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quor::testing {

// A picture (its size and click areas) or a table (rows x columns of cells).
struct FakeControl : IEmbeddedControl, IRegistryEntry {
    // The number the page view's registry assigned; lookups compare only its low 24 bits.
    std::uint32_t number = 0;
    int kind = kObjectKindPicturePlacement;
    int width = 30, height = 20;
    std::vector<int> zones;                 // one number per click area
    int rows = 0, cols = 0;
    // Cells are stored row by row, so the cell at (r, c) is at index r * cols + c.
    std::vector<ParagraphList> cells;       // rows * cols

    std::uint32_t RegistryNumber() const override { return number; }
    int ObjectKind() const override { return kind; }
    int Width() const override { return width; }
    int Height() const override { return height; }
    int CellCount() const override { return static_cast<int>(cells.size()); }
    ParagraphList* CellParagraphs(int cell) override
    {
        // An out-of-range cell index gives nullptr.
        return cell >= 0 && cell < CellCount() ? &cells[static_cast<std::size_t>(cell)] : nullptr;
    }
};

// Stands for the frame set and the page view: each holds a registry of the entries below it, and
// the view also holds the page it shows (-1 until set).
class FakeEntry : public IRegistryEntry {
public:
    TUVAundoIndiciList* SubRegistry() override { return &registry; }
    int ShownPage() const override { return page; }
    TUVAundoIndiciList registry;
    int page = -1;
};

class UndoPage : public IUndoBox, public IUndoObjects, public IControlRegistry {
public:
    // Adds a "Quote" style with its own size, indent and state, then registers the chain: the
    // frame set in the hypertext's editor registry, the view in the frame set, and this box in the
    // view. Each record gets that chain, innermost first, plus the view's current page.
    explicit UndoPage(TUVAset& set, int page = 3) : m_set(set)
    {
        styles = FlatStyles();
        ParagraphStyle quote = styles.Get(0);
        quote.name = "Quote";
        quote.fontSize = 14;
        quote.leftIndent = 30;
        quote.state = 1;
        styles.Add(quote);
        view.page = page;
        frameSetNumber = set.EditorRegistry().Add(&frameSet);
        viewNumber = frameSet.registry.Add(&view);
        boxNumber = view.registry.Add(this);
        recorder = std::make_unique<UndoListRecorder>(
            set.UndoList(), &set, this, [this](const TUVAboxModel&, std::vector<int>& chain, int& pageShown) {
                chain = {boxNumber, viewNumber, frameSetNumber};
                pageShown = view.page;
                return true;
            });
    }
    // Takes the frame set out of the hypertext's registry so nothing left behind can reach this
    // page through it.
    ~UndoPage() override
    {
        m_set.EditorRegistry().Remove(frameSetNumber);
    }

    // Empty markup still yields one empty paragraph, so the box never starts with no paragraphs.
    // Each load builds a new editor whose freed-object callback queues the object's number for
    // FreeReleased instead of freeing it at once.
    void Load(std::string_view markup, int width = 300)
    {
        MarkupReadOptions opts = Options();
        opts.mode = 0;
        ParagraphList list = MarkupReader::ReadAll(markup, opts);
        if (list.empty())
            list.push_back(MakeParagraph(styles, "", metrics));
        box.SetTextWidth(width);
        box.SetParagraphs(std::move(list));
        editor = std::make_unique<TUVAboxEditor>(box, recorder.get(), &messages);
        // Numbers are kept masked to their low 24 bits, the same key that Find and FreeObject use.
        editor->SetObjectFreed([this](const EmbeddedObject& o) { released.insert(o.number & 0xFFFFFF); });
    }

    MarkupReadOptions Options()
    {
        MarkupReadOptions opts;
        opts.styles = &styles;
        opts.metrics = &metrics;
        opts.controls = this;
        return opts;
    }

    // A new control, registered (not yet in the text).
    FakeControl& NewControl(int kind)
    {
        auto c = std::make_unique<FakeControl>();
        c->kind = kind;
        c->number = static_cast<std::uint32_t>(view.registry.Add(c.get()));
        if (kind == kObjectKindTable) {
            c->rows = c->cols = 2;
            c->width = 100;
            c->height = 40;
            for (int i = 0; i < 4; ++i) {
                ParagraphList cell;
                cell.push_back(MakeParagraph(styles, "c" + std::to_string(i), metrics));
                c->cells.push_back(std::move(cell));
            }
        }
        FakeControl& ref = *c;
        controls[c->number] = std::move(c);
        return ref;
    }

    // Frees the controls whose characters were deleted and not taken back.
    void FreeReleased()
    {
        // A released number is freed only if the box no longer holds it, for example when an undo
        // or a paste has put the character back.
        for (std::uint32_t n : released) {
            std::vector<std::uint32_t> inText;
            ParagraphRangeBackup::CollectObjects(box, 0, box.Count() - 1, inText);
            if (std::find(inText.begin(), inText.end(), n) == inText.end())
                FreeObject(n);
        }
        released.clear();
    }

    FakeControl* Find(std::uint32_t n)
    {
        // Masks to the low 24 bits, so a full object number and its registry number find the same
        // control.
        auto it = controls.find(n & 0xFFFFFF);
        return it == controls.end() ? nullptr : it->second.get();
    }

    // The whole state a page would store: the box's text and every object.
    // The text goes once through the reader, so that run fonts that restate
    // their paragraph's font (which the reader drops) compare equal.
    std::string Snapshot()
    {
        // Unlike UndoPage::FindControl, this lookup leaves the released set alone, so taking a
        // snapshot never keeps a deleted control alive.
        struct Quiet : IControlRegistry {
            UndoPage* page;
            IEmbeddedControl* FindControl(std::uint32_t n) override { return page->Find(n); }
        } quiet;
        quiet.page = this;
        std::string live;
        for (const auto& p : box.Paragraphs())
            MarkupWriter::WriteParagraph(*p, live, mwLive);
        MarkupReadOptions opts = Options();
        opts.controls = &quiet;
        opts.mode = 1;
        std::string out = MarkupWriter::SaveBoxText(MarkupReader::ReadAll(live, opts));
        std::vector<std::uint32_t> numbers;
        ParagraphRangeBackup::CollectObjects(box, 0, box.Count() - 1, numbers);
        // Every object in the text, in text order, is appended as "|number:state" using the same
        // state that undo stores.
        for (std::uint32_t n : numbers) {
            std::string state;
            SaveObject(n, state);
            out += "|" + std::to_string(n) + ":" + state;
        }
        return out;
    }

    // IUndoBox
    TUVAboxEditor* UndoEditor() override { return editor.get(); }
    IUndoObjects* UndoObjects() override { return this; }
    // Counts how many records were restored into this box.
    void UndoApplied() override { ++applied; }

    // IControlRegistry
    IEmbeddedControl* FindControl(std::uint32_t number) override
    {
        // A control looked up while markup is read is in use again, so it is dropped from the
        // queue of controls to free.
        released.erase(number & 0xFFFFFF);
        return Find(number);
    }

    // IUndoObjects
    IControlRegistry* UndoControls() override { return this; }
    // The state is one header line: kind, width, height, rows, cols, the zone count and the zones.
    // Then each cell's paragraphs follow as whole markup, each cell closed by a 0x01 byte. An
    // unknown number gives false.
    bool SaveObject(std::uint32_t number, std::string& out) override
    {
        FakeControl* c = Find(number);
        if (!c)
            return false;
        std::ostringstream s;
        s << c->kind << ' ' << c->width << ' ' << c->height << ' ' << c->rows << ' ' << c->cols << ' '
          << c->zones.size();
        for (int z : c->zones)
            s << ' ' << z;
        s << '\n';
        out = s.str();
        for (const auto& cell : c->cells) {
            for (const auto& p : cell)
                MarkupWriter::WriteParagraph(*p, out, mwWhole);
            out += '\x01';
        }
        return true;
    }
    // An existing control is left as it is. Otherwise a new one is created under the masked number
    // and put back in the view's registry at that same number, then filled from the state.
    bool RecreateObject(std::uint32_t number, std::string_view state, IUndoBox&) override
    {
        if (Find(number))
            return true;
        auto c = std::make_unique<FakeControl>();
        c->number = number & 0xFFFFFF;
        FakeControl& ref = *c;
        controls[c->number] = std::move(c);
        view.registry.Put(static_cast<int>(ref.number), &ref);
        return ResetObject(number, state);
    }
    // Reads the header line that SaveObject wrote, then splits the rest at each 0x01 byte. For
    // "A\x01B\x01" that gives cells "A" and "B", and the trailing separator leaves the rest empty
    // so the loop ends.
    bool ResetObject(std::uint32_t number, std::string_view state) override
    {
        FakeControl* c = Find(number);
        if (!c)
            return false;
        const auto eol = state.find('\n');
        std::istringstream s{std::string(state.substr(0, eol))};
        std::size_t zoneCount = 0;
        s >> c->kind >> c->width >> c->height >> c->rows >> c->cols >> zoneCount;
        c->zones.assign(zoneCount, 0);
        for (auto& z : c->zones)
            s >> z;
        c->cells.clear();
        std::string_view rest = state.substr(eol + 1);
        MarkupReadOptions opts = Options();
        while (!rest.empty()) {
            const auto end = rest.find('\x01');
            c->cells.push_back(MarkupReader::ReadAll(rest.substr(0, end), opts));
            rest = rest.substr(end + 1);
        }
        return true;
    }
    // Removes the control from both the view's registry and the owning map; freed counts the calls
    // so tests can check that undo freed an object.
    void FreeObject(std::uint32_t number) override
    {
        number &= 0xFFFFFF;
        view.registry.Remove(static_cast<int>(number));
        controls.erase(number);
        ++freed;
    }

    TUVAset& m_set;
    FixedMetrics metrics{10, 12, 4};
    StyleTable styles;
    FakeEntry frameSet;
    FakeEntry view;
    int frameSetNumber = -1, viewNumber = -1, boxNumber = -1;
    TUVAboxModel box{metrics};
    std::unique_ptr<UndoListRecorder> recorder;
    std::unique_ptr<TUVAboxEditor> editor;
    RecordingMessages messages;
    // Owns every control, keyed by masked number; the view's registry holds only raw pointers to
    // them.
    std::map<std::uint32_t, std::unique_ptr<FakeControl>> controls;
    // Numbers the editor reported as freed, waiting for FreeReleased at the end of the action.
    std::set<std::uint32_t> released;
    int applied = 0;
    int freed = 0;
};

} // namespace quor::testing
