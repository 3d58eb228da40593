// QtFontMetrics.cpp: screen font metrics.
#include "gui/textengine/QtFontMetrics.h"

#include "core/model/styles/Units.h"
#include "gui/base/ScreenText.h"

#include <climits>
#include <cmath>
#include <optional>

namespace quor {

// One entry per font as measured: family, size, and only the bold and italic bits. It holds the
// QFont and the QFontMetricsF built from it, plus ascent and descent rounded once when the entry
// is made. `singles` keeps one-byte extents indexed by the byte value, where INT_MIN means not
// measured yet; `pairs` stays empty until the first two-byte measure.
struct QtFontMetrics::Entry {
    explicit Entry(const QFont& f) : font(f), metrics(f) {}
    QFont font;
    QFontMetricsF metrics;
    int ascent = 0;
    int descent = 0;
    std::vector<int> singles = std::vector<int>(256, INT_MIN);
    std::vector<int> pairs; // 65536 extents of two bytes, filled on demand
    std::optional<QRawFont> raw;
};

namespace {

// Rounds halves away from zero, so an advance of 6.5 gives 7 and 6.49 gives 6; each call yields a
// whole pixel.
int RoundExtent(qreal w)
{
    return static_cast<int>(std::lround(w));
}

} // namespace

// A ppi of zero or less falls back to ScreenPixelsPerInch(), so a default-built object measures at
// the screen's resolution.
QtFontMetrics::QtFontMetrics(int ppi) : m_ppi(ppi >= 1 ? ppi : ScreenPixelsPerInch()) {}

QtFontMetrics::~QtFontMetrics() = default;

// The name is converted from the document's encoding and trimmed, then compared without case, so "
// arial" also maps to the sans face. An empty name gives the serif face, and any other name is
// passed through unchanged.
QString QtFontMetrics::ResolveFamily(const std::string& name)
{
    const QString n = screen::FromDoc(name).trimmed();
    if (n.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (n.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (n.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    if (n.isEmpty())
        return QStringLiteral("Liberation Serif");
    return n;
}

// A size of zero or less counts as 10 points. Example: 12 points at 96 ppi gives 12 * 96 / 72 = 16
// pixels; the result is never below 1.
int QtFontMetrics::PixelSize(int points, int ppi)
{
    if (points <= 0)
        points = 10;
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(points) * ppi / 72.0)));
}

QFont QtFontMetrics::FontFor(const FontSpec& spec) const
{
    QFont f(ResolveFamily(spec.name));
    f.setPixelSize(PixelSize(spec.size, m_ppi));
    f.setBold((spec.style & kFontBold) != 0);
    f.setItalic((spec.style & kFontItalic) != 0);
    f.setUnderline((spec.style & kFontUnderline) != 0);
    f.setStrikeOut((spec.style & kFontStrikeOut) != 0);
    // Whole-pixel advances, as device fonts give them, so that the widths
    // stored per character add up to what a run draws.
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// The spec of the last lookup is remembered, so runs of calls with the same spec skip the map. The
// fast path compares the whole spec, underline and strike-out included; a spec differing only in
// those bits still reaches the same map entry.
QtFontMetrics::Entry& QtFontMetrics::EntryFor(const FontSpec& spec) const
{
    if (m_last && spec == m_lastSpec)
        return *m_last;
    // Underline and strike-out do not change extents; they share an entry.
    const int measuredStyle = spec.style & (kFontBold | kFontItalic);
    auto key = std::make_tuple(spec.name, spec.size, measuredStyle);
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        FontSpec plain = spec;
        plain.style = measuredStyle;
        auto entry = std::make_unique<Entry>(FontFor(plain));
        // Subtracting 0.01 before the ceiling keeps a metric like 12.004 at 12, while 12.3 still
        // becomes 13.
        entry->ascent = static_cast<int>(std::ceil(entry->metrics.ascent() - 0.01));
        entry->descent = static_cast<int>(std::ceil(entry->metrics.descent() - 0.01));
        it = m_cache.emplace(std::move(key), std::move(entry)).first;
    }
    // Points into an object owned through the map; entries are never erased, so the pointer stays
    // valid for the object's life.
    m_last = it->second.get();
    m_lastSpec = spec;
    return *it->second;
}

int QtFontMetrics::TextWidth(const FontSpec& font, std::string_view text) const
{
    if (text.empty())
        return 0;
    Entry& e = EntryFor(font);
    if (text.size() == 1) {
        // Indexes through unsigned char, so bytes from 128 to 255 land on slots 128..255 rather
        // than a negative index.
        int& w = e.singles[static_cast<unsigned char>(text[0])];
        if (w == INT_MIN)
            w = RoundExtent(e.metrics.horizontalAdvance(screen::FromDoc(text)));
        return w;
    }
    if (text.size() == 2) {
        // Allocated lazily: 65536 ints per font, and only once that font has measured a two-byte
        // text.
        if (e.pairs.empty())
            e.pairs.assign(65536, INT_MIN);
        // First byte high, second low: "AV" gives 0x41 << 8 | 0x56 = 0x4156, distinct from "VA".
        const auto key = static_cast<std::size_t>(static_cast<unsigned char>(text[0])) << 8 |
                         static_cast<unsigned char>(text[1]);
        int& w = e.pairs[key];
        if (w == INT_MIN)
            w = RoundExtent(e.metrics.horizontalAdvance(screen::FromDoc(text)));
        return w;
    }
    // Texts of three or more bytes are measured on every call and not cached.
    return RoundExtent(e.metrics.horizontalAdvance(screen::FromDoc(text)));
}

const QRawFont& QtFontMetrics::RawFontFor(const FontSpec& font) const
{
    Entry& e = EntryFor(font);
    // Built on first request from the entry's font. That font carries only bold and italic, which
    // matches the header's note that underline and strike-out are not the glyphs' concern.
    if (!e.raw)
        e.raw = QRawFont::fromFont(e.font);
    return *e.raw;
}

int QtFontMetrics::Ascent(const FontSpec& font) const
{
    return EntryFor(font).ascent;
}

int QtFontMetrics::Descent(const FontSpec& font) const
{
    return EntryFor(font).descent;
}

} // namespace quor
