// ParagraphEdit.cpp: character surgery on paragraphs.
#include "core/textengine/ParagraphEdit.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace quor {

void ParagraphEdit::InsertChar(TUVAparag& par, int pos, char c, const TCharRec& rec)
{
    // Wraps the single character and its record as spans of length one.
    par.InsertChars(pos, std::string_view(&c, 1), std::span<const TCharRec>(&rec, 1));
}

void ParagraphEdit::Erase(TUVAparag& par, int from, int to, const ObjectSink& freed)
{
    // EraseChars hands back the embedded objects the erased characters held. Without a sink they
    // are simply discarded.
    const std::vector<EmbeddedObject> dropped = par.EraseChars(from, to);
    if (freed)
        for (const EmbeddedObject& o : dropped)
            freed(o);
}

void ParagraphEdit::ReplaceChar(TUVAparag& par, int pos, char c, const ObjectSink& freed)
{
    // A position outside the text is ignored; the end record cannot be replaced.
    if (pos < 0 || pos >= par.Length())
        return;
    // The new character goes in with a copy of the record (so its run font
    // stays in use), then the old one goes with the object it held.
    TCharRec rec = par.Records()[static_cast<std::size_t>(pos)];
    // The copy must not claim the old character's object, which leaves with the erase below.
    rec.object = -1;
    InsertChar(par, pos, c, rec);
    // After the insert the old character has moved to pos + 1, so this erases exactly that one
    // character.
    Erase(par, pos + 1, pos + 2, freed);
}

ParagraphTail ParagraphEdit::SplitOff(TUVAparag& par, int pos)
{
    // An out-of-range position splits at the start or the end. At the end the tail holds no text
    // and only the end record.
    pos = std::clamp(pos, 0, par.Length());
    ParagraphTail tail;
    tail.text = par.Text().substr(static_cast<std::size_t>(pos));
    // Records from pos to the end include the end record, so tail.records is one longer than
    // tail.text.
    tail.records.assign(par.Records().begin() + pos, par.Records().end());
    // The tail takes the run fonts and objects its records use, renumbered.
    std::vector<int> fontMap(par.RunFonts().size(), -1);
    std::vector<int> objectMap(par.Objects().size(), -1);
    for (TCharRec& r : tail.records) {
        if (r.runFont >= 0 && r.runFont < static_cast<int>(fontMap.size())) {
            int& to = fontMap[static_cast<std::size_t>(r.runFont)];
            if (to < 0) {
                to = static_cast<int>(tail.runFonts.size());
                tail.runFonts.push_back(par.RunFonts()[static_cast<std::size_t>(r.runFont)]);
            }
            r.runFont = to;
        } else {
            r.runFont = -1;
        }
        if (r.object >= 0 && r.object < static_cast<int>(objectMap.size())) {
            int& to = objectMap[static_cast<std::size_t>(r.object)];
            if (to < 0) {
                to = static_cast<int>(tail.objects.size());
                tail.objects.push_back(par.Objects()[static_cast<std::size_t>(r.object)]);
            }
            r.object = to;
        } else {
            r.object = -1;
        }
    }
    // Objects moving to the tail are not freed.
    par.EraseChars(pos, par.Length());
    par.SetEndRecord(TCharRec{});
    return tail;
}

void ParagraphEdit::Append(TUVAparag& par, ParagraphTail tail)
{
    // Resizing also cuts an over-long record list, so back() below is always the record after the
    // last character.
    if (tail.records.size() != tail.text.size() + 1)
        tail.records.resize(tail.text.size() + 1); // a malformed tail gets default records
    // Only the run fonts and objects the tail's records use come along.
    std::vector<int> fontMap(tail.runFonts.size(), -1);
    std::vector<int> objectMap(tail.objects.size(), -1);
    for (TCharRec& r : tail.records) {
        if (r.runFont >= 0 && r.runFont < static_cast<int>(fontMap.size())) {
            int& to = fontMap[static_cast<std::size_t>(r.runFont)];
            // Each tail run font is added to the paragraph at most once, however many records use
            // it.
            if (to < 0)
                to = par.AddRunFont(tail.runFonts[static_cast<std::size_t>(r.runFont)]);
            r.runFont = to;
        } else {
            r.runFont = -1;
        }
        if (r.object >= 0 && r.object < static_cast<int>(objectMap.size())) {
            int& to = objectMap[static_cast<std::size_t>(r.object)];
            if (to < 0)
                to = par.AddObject(tail.objects[static_cast<std::size_t>(r.object)]);
            r.object = to;
        } else {
            r.object = -1;
        }
    }
    // Only the character records go in here; the end record, already remapped by the loop, is
    // applied on the next line.
    par.InsertChars(par.Length(), tail.text, std::span<const TCharRec>(tail.records.data(), tail.text.size()));
    par.SetEndRecord(tail.records.back()); // the tail's end record replaces the paragraph's
}

void ParagraphEdit::EnsureRunFont(TUVAparag& par, int pos, const TMyFont& font)
{
    // pos may equal Length(), which addresses the end record.
    if (pos < 0 || pos > par.Length())
        return;
    TCharRec& r = par.Records()[static_cast<std::size_t>(pos)];
    // A record that already has a run font keeps it unchanged.
    if (r.runFont >= 0)
        return;
    // The run font starts from the paragraph's style base, so only the values `font` assigns are
    // set on top of it.
    TUVAFontStyle run(par.Style().Base());
    run.Assign(font);
    r.runFont = par.AddRunFont(run);
}

void ParagraphEdit::Rebase(TUVAFontStyle& font, const StyleBase& base)
{
    // A copy is kept because SetBase can change what the font reports as its own values. Each of
    // the five attributes is restored only where the old font overrode it.
    const TUVAFontStyle old = font;
    font.SetBase(base);
    if (old.Overrides(kFontAttrColour))
        font.SetColour(old.OwnColour());
    if (old.Overrides(kFontAttrName))
        font.SetName(old.OwnName());
    if (old.Overrides(kFontAttrSize))
        font.SetSize(old.OwnSize());
    if (old.Overrides(kFontAttrStyle))
        font.SetStyle(old.OwnStyle());
    if (old.Overrides(kFontAttrPosition))
        font.SetPosition(old.OwnPosition());
}

} // namespace quor
