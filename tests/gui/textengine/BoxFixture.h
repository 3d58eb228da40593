// BoxFixture.h: a text box in a window, loaded from markup, with a host that
// records what the box reports and an undo log that records the captions.
#pragma once

#include "../composition/GuiEvents.h"
#include "gui/textengine/ITextBoxHost.h"
#include "gui/textengine/TUVAbox.h"

#include "core/base/RecordingMessages.h"
#include "core/model/styles/ParagraphStyle.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quor::testing {

// Each host callback is only counted or stored, so tests can check how often and with what the box
// reported; AutoEngQuote returns whatever autoQuote the test has set.
class RecordingHost : public ITextBoxHost {
public:
    void SelectionChanged(TUVAbox*) override { ++selectionReports; }
    void RulerPosChanged(TUVAbox*) override { ++rulerReports; }
    void DoLink(TUVAbox*, int link) override { links.push_back(link); }
    void Clicked(TUVAbox*) override { ++clicks; }
    // Only the last box passed is kept.
    void RememberBox(TUVAbox* box) override { remembered = box; }
    void CaretExit(TUVAbox*, int code) override { exits.push_back(code); }
    void Popup(TUVAbox*, BoxPopup popup, const QPoint&) override { popups.push_back(popup); }
    bool AutoEngQuote() const override { return autoQuote; }

    int selectionReports = 0;
    int rulerReports = 0;
    int clicks = 0;
    bool autoQuote = false;
    TUVAbox* remembered = nullptr;
    std::vector<int> links;
    std::vector<int> exits;
    std::vector<BoxPopup> popups;
};

// The box is made by Load as a child of window, so the window deletes it; the host, undo log,
// messages and styles are members that outlive every call the box makes to them.
class BoxFixture : public ::testing::Test {
protected:
    void Load(const std::string& markup, int width = 400)
    {
        // The window is 20 pixels wider than the text, leaving a 10-pixel margin on each side of
        // the box placed at (10, 10).
        window.resize(width + 20, 300);
        box = new TUVAbox(&window);
        box->move(10, 10);
        // The host, undo log and messages are attached before LoadText, so whatever the load
        // reports already reaches them.
        box->SetHost(&host);
        box->SetUndo(&undo, &messages);
        box->SetTextWidth(width);
        box->LoadText(markup, &styles);
        // The window is shown, made active and the box given focus before events are processed, so
        // later key clicks reach the box.
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
        QApplication::processEvents();
    }

    // Every paragraph of the model is returned, in model order, whatever its kind.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const auto& p : box->Model().Paragraphs())
            out.push_back(p->Text());
        return out;
    }

    // A point in the middle of character `index` of paragraph `para`.
    QPoint CharPoint(int para, int index) const
    {
        // The caret gives the character's left edge and its line's top; half the stored width and
        // half the caret height are added. For a caret at x 40, y 20, height 16 and a width of 8,
        // the point is (44, 28).
        const TCaretPos c = box->Model().CaretAt(para, index);
        const int w = box->Model().At(para).Records()[static_cast<std::size_t>(index)].width;
        return {c.x + w / 2, c.y + c.height / 2};
    }

    // The int is cast to Qt::Key, so callers can pass a key code as a plain int.
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(box, static_cast<Qt::Key>(key), mods); }
    void Type(const char* text) { QTest::keyClicks(box, QString::fromLatin1(text)); }

    StyleTable styles;
    QWidget window;
    TUVAbox* box = nullptr;
    RecordingHost host;
    UndoStepLog undo;
    RecordingMessages messages;
};

} // namespace quor::testing
