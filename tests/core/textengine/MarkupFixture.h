// MarkupFixture.h: styles, metrics and a small control registry for markup tests.
#pragma once

#include "core/base/RecordingMessages.h"
#include "core/textengine/EmbeddedControl.h"
#include "core/textengine/MarkupReader.h"
#include "core/textengine/MarkupWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace quor::test {

// A control with a fixed registry number, kind and size, plus as many cell paragraph lists as
// requested. The lists start empty, and the reader fills them when it reads a table.
class FakeControl : public IEmbeddedControl {
public:
    FakeControl(std::uint32_t number, int kind, int width, int height, int cells = 0)
        : m_number(number), m_kind(kind), m_width(width), m_height(height), m_cells(static_cast<std::size_t>(cells))
    {
    }
    std::uint32_t RegistryNumber() const override { return m_number; }
    int ObjectKind() const override { return m_kind; }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    int CellCount() const override { return static_cast<int>(m_cells.size()); }
    ParagraphList* CellParagraphs(int cell) override
    {
        // A cell index outside 0 to CellCount() - 1 yields null rather than a list.
        return cell >= 0 && cell < CellCount() ? &m_cells[static_cast<std::size_t>(cell)] : nullptr;
    }
    // Lets tests inspect or pre-fill the cell lists directly.
    std::vector<ParagraphList>& Cells() { return m_cells; }

private:
    std::uint32_t m_number;
    int m_kind;
    int m_width;
    int m_height;
    std::vector<ParagraphList> m_cells;
};

// Owns its controls in a map keyed by registry number. Adding a number that is already present
// replaces the old control, which destroys it and leaves any earlier reference to it dangling.
class FakeRegistry : public IControlRegistry {
public:
    FakeControl& Add(std::uint32_t number, int kind, int width, int height, int cells = 0)
    {
        auto c = std::make_unique<FakeControl>(number, kind, width, height, cells);
        // The reference is taken before the move, because c is empty afterwards; the object itself
        // stays owned by the map.
        FakeControl& ref = *c;
        m_controls[number] = std::move(c);
        return ref;
    }
    IEmbeddedControl* FindControl(std::uint32_t number) override
    {
        auto it = m_controls.find(number);
        // An unknown number gives null, which the reader treats as no control.
        return it == m_controls.end() ? nullptr : it->second.get();
    }

private:
    std::map<std::uint32_t, std::unique_ptr<FakeControl>> m_controls;
};

class MarkupTest : public ::testing::Test {
protected:
    // The metrics give characters 10 pixels wide with ascent 12 and descent 4. The heading style
    // is the only one added, and reader tests compare against its size 16 and Arial font.
    MarkupTest() : m_metrics(10, 12, 4)
    {
        ParagraphStyle heading;
        heading.state = 1;
        heading.name = "Heading";
        heading.fontName = "Arial";
        heading.fontSize = 16;
        heading.styleBits = kFontBold;
        m_headingId = m_styles.Add(heading); // id 2
        m_opts.styles = &m_styles;
        m_opts.metrics = &m_metrics;
        m_opts.controls = &m_registry;
        m_opts.messages = &m_messages;
    }

    // Reads every paragraph of a markup (up to its end, through cell ends).
    ParagraphList Read(std::string_view markup) { return MarkupReader::ReadAll(markup, m_opts); }

    // Reads just the first paragraph from position 0 into a fresh paragraph. The cursor and
    // ReadParagraph's result are discarded.
    std::unique_ptr<TUVAparag> ReadOne(std::string_view markup)
    {
        auto par = std::make_unique<TUVAparag>();
        MarkupCursor cur{markup, 0};
        MarkupReader::ReadParagraph(*par, cur, m_opts);
        return par;
    }

    static std::string Write(const ParagraphList& pars)
    {
        std::string out;
        MarkupWriter::WriteParagraphs(pars, out);
        return out;
    }

    static std::string Write(const TUVAparag& par, MarkupWriteMode mode, int end = -1, int start = 0)
    {
        std::string out;
        MarkupWriter::WriteParagraph(par, out, mode, end, start);
        return out;
    }

    StyleTable m_styles;
    int m_headingId = 0;
    FixedMetrics m_metrics;
    FakeRegistry m_registry;
    RecordingMessages m_messages;
    // Declared last; the constructor points it at the styles, metrics, registry and messages
    // above, so it is valid only while the fixture lives.
    MarkupReadOptions m_opts;
};

} // namespace quor::test
