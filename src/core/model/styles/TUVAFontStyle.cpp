// TUVAFontStyle.cpp: run font overrides of a paragraph style.
#include "core/model/styles/TUVAFontStyle.h"

#include "core/model/styles/TUVAParaStyle.h"

namespace quor {

// With no source the record is an empty span, so the getters fall back on the cleared values and
// the setters compare against them.
std::span<const std::uint8_t> StyleBase::Record() const
{
    if (!source)
        return {};
    return source->StyleRecord(id);
}

// Each FontAttr owns one bit of m_flags, which marks the attributes this run overrides.
void TUVAFontStyle::SetFlag(FontAttr a, bool on)
{
    if (on)
        m_flags |= 1u << a;
    else
        m_flags &= ~(1u << a);
}

// An overridden attribute returns the stored value; otherwise the style record is read at call
// time, so later edits to the style show through.
std::int32_t TUVAFontStyle::Colour() const
{
    return Overrides(kFontAttrColour) ? m_colour : ParagraphStyle::ReadI32(m_base.Record(), StyleOffset::kColour);
}

std::string TUVAFontStyle::Name() const
{
    return Overrides(kFontAttrName) ? m_name : ParagraphStyle::ReadName(m_base.Record(), StyleOffset::kFontName);
}

std::int32_t TUVAFontStyle::Size() const
{
    return Overrides(kFontAttrSize) ? m_size : ParagraphStyle::ReadI16(m_base.Record(), StyleOffset::kFontSize);
}

std::uint8_t TUVAFontStyle::Style() const
{
    return Overrides(kFontAttrStyle) ? m_style : ParagraphStyle::ReadU8(m_base.Record(), StyleOffset::kStyleBits);
}

std::uint8_t TUVAFontStyle::Position() const
{
    return Overrides(kFontAttrPosition) ? m_position
                                        : ParagraphStyle::ReadU8(m_base.Record(), StyleOffset::kPosition);
}

// An override is kept only when the value differs from the style's. Setting the style's own value
// clears the flag and goes back to following the record.
void TUVAFontStyle::SetColour(std::int32_t v)
{
    const bool differs = v != ParagraphStyle::ReadI32(m_base.Record(), StyleOffset::kColour);
    SetFlag(kFontAttrColour, differs);
    if (differs)
        m_colour = v;
}

void TUVAFontStyle::SetName(std::string_view v)
{
    const bool differs = v != ParagraphStyle::ReadName(m_base.Record(), StyleOffset::kFontName);
    SetFlag(kFontAttrName, differs);
    if (differs)
        m_name = std::string(v);
}

void TUVAFontStyle::SetSize(std::int32_t v)
{
    // Clamping before the comparison makes the size compare as the record would hold it; e.g.
    // 100000 becomes 32767.
    v = ParagraphStyle::ClampToField16(v); // as a paragraph's size: the record's range
    const bool differs = v != ParagraphStyle::ReadI16(m_base.Record(), StyleOffset::kFontSize);
    SetFlag(kFontAttrSize, differs);
    if (differs)
        m_size = v;
}

void TUVAFontStyle::SetStyle(std::uint8_t v)
{
    const bool differs = v != ParagraphStyle::ReadU8(m_base.Record(), StyleOffset::kStyleBits);
    SetFlag(kFontAttrStyle, differs);
    if (differs)
        m_style = v;
}

void TUVAFontStyle::SetPosition(std::uint8_t v)
{
    const bool differs = v != ParagraphStyle::ReadU8(m_base.Record(), StyleOffset::kPosition);
    SetFlag(kFontAttrPosition, differs);
    if (differs)
        m_position = v;
}

// The base is copied first, so each setter compares against the new style and keeps an override
// only where the source's effective value differs from it.
void TUVAFontStyle::Assign(const TUVAFontStyle& src)
{
    if (&src == this)
        return;
    m_base = src.m_base;
    SetColour(src.Colour());
    SetName(src.Name());
    SetStyle(src.Style());
    SetPosition(src.Position());
    SetSize(src.Size());
}

void TUVAFontStyle::Assign(const TUVAParaStyle& src)
{
    m_base = src.Base();
    SetColour(src.Colour());
    SetName(src.Name());
    SetStyle(src.Style());
    SetSize(src.Size());
    SetPosition(src.Position());
}

// Position and base are left unchanged; the platform style is narrowed to 8 bits.
void TUVAFontStyle::Assign(const FontSpec& platformFont, std::int32_t colour)
{
    SetColour(colour);
    SetName(platformFont.name);
    SetStyle(static_cast<std::uint8_t>(platformFont.style));
    SetSize(platformFont.size);
}

// Keeps the current base; each of the five values becomes an override only where it differs from
// that style.
void TUVAFontStyle::Assign(const TMyFont& font)
{
    SetColour(font.colour);
    SetName(font.name);
    SetStyle(font.style);
    SetSize(font.size);
    SetPosition(font.position);
}

void TUVAFontStyle::AssignTo(TMyFont& font) const
{
    font.name = Name();
    font.size = Size();
    font.style = Style();
    font.colour = Colour();
    font.position = Position();
}

// All five fields of the default font are overwritten, which gives the run's effective font.
TMyFont TUVAFontStyle::Effective() const
{
    TMyFont f;
    AssignTo(f);
    return f;
}

} // namespace quor
