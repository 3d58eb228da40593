// ParagraphMeasurer.cpp: per-character measuring of paragraphs.
#include "core/textengine/ParagraphMeasurer.h"

#include <algorithm>
#include <climits>
#include <string>

namespace quor {

TMyFont ParagraphMeasurer::LinkAdjusted(const TUVAparag& par, TMyFont font, int link)
{
    // Link -1 means no link. The link style bits toggle the font's own bits, so a bit set in both
    // is cleared.
    if (link == -1)
        return font;
    font.style = static_cast<std::uint8_t>(font.style ^ par.Style().LinkStyle());
    font.colour = par.Style().LinkColour();
    if (par.Style().LinkSize() > 0)
        font.size = par.Style().LinkSize();
    return font;
}

TMyFont ParagraphMeasurer::MeasuringFont(const TUVAparag& par, int pos)
{
    const auto& recs = par.Records();
    // A position outside the records is measured as not in a link.
    const int link = pos >= 0 && pos < static_cast<int>(recs.size()) ? recs[static_cast<std::size_t>(pos)].link : -1;
    return LinkAdjusted(par, par.FontAt(pos), link);
}

ParagraphMeasurer::FontCache& ParagraphMeasurer::CacheFor(const FontSpec& spec) const
{
    // A one-entry shortcut serves runs of characters in the same font without building a key.
    if (m_last && m_last->spec == spec)
        return *m_last;
    // The key joins name, a NUL, size, '/' and style, so specs that differ in any of these get
    // different entries.
    std::string key = spec.name;
    key += '\0';
    key += std::to_string(spec.size);
    key += '/';
    key += std::to_string(spec.style);
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        auto cache = std::make_unique<FontCache>();
        cache->spec = spec;
        cache->height = m_metrics.Height(spec);
        cache->ascent = m_metrics.Ascent(spec);
        std::fill(std::begin(cache->single), std::end(cache->single), kUnknown);
        it = m_cache.emplace(std::move(key), std::move(cache)).first;
    }
    // Each cache lives in a unique_ptr, so m_last stays valid when the map grows.
    m_last = it->second.get();
    return *m_last;
}

int ParagraphMeasurer::Advance(FontCache& cache, int prev, unsigned char c) const
{
    std::int32_t& single = cache.single[c];
    if (single == kUnknown) {
        const char ch = static_cast<char>(c);
        single = m_metrics.TextWidth(cache.spec, std::string_view(&ch, 1));
    }
    if (prev < 0)
        return single;
    // The 256 x 256 pair table is allocated only when a pair is first measured in this font.
    if (cache.pairs.empty())
        cache.pairs.assign(256 * 256, kUnknown);
    std::int32_t& pair = cache.pairs[static_cast<std::size_t>(prev) * 256 + c];
    if (pair == kUnknown) {
        const char both[2] = {static_cast<char>(prev), static_cast<char>(c)};
        pair = m_metrics.TextWidth(cache.spec, std::string_view(both, 2));
    }
    std::int32_t& before = cache.single[static_cast<unsigned char>(prev)];
    if (before == kUnknown) {
        const char ch = static_cast<char>(prev);
        before = m_metrics.TextWidth(cache.spec, std::string_view(&ch, 1));
    }
    // The kerned advance is the pair's extent minus the first character's extent. For example,
    // "AV" 14 and "A" 8 give 6.
    return pair - before;
}

CharMeasure ParagraphMeasurer::FontMeasure(const TMyFont& font) const
{
    const FontCache& cache = CacheFor(font.ToFontSpec());
    CharMeasure m;
    const int h = cache.height;
    m.height = h;
    m.ascent = cache.ascent;
    // For example, font height 15 gives a subscript height of 22, or a superscript ascent of the
    // font ascent plus 7.
    if (font.position == kPositionSubscript)
        m.height += h / 2;
    else if (font.position == kPositionSuperscript)
        m.ascent += h / 2;
    return m;
}

int ParagraphMeasurer::Advance(const TMyFont& font, int prev, char c) const
{
    return Advance(CacheFor(font.ToFontSpec()), prev, static_cast<unsigned char>(c));
}

CharMeasure ParagraphMeasurer::MeasureAt(const TUVAparag& par, int pos) const
{
    const TMyFont font = MeasuringFont(par, pos);
    CharMeasure m = FontMeasure(font);
    int prev = -1;
    const auto& recs = par.Records();
    const auto at = static_cast<std::size_t>(pos);
    // A character is paired with the one before only when it starts no run font of its own, has
    // the same link value, and the one before is not an object. This matches where Remeasure
    // restarts its pairs.
    if (pos > 0 && recs[at].runFont < 0 && recs[at].link == recs[at - 1].link && recs[at - 1].object < 0)
        prev = static_cast<unsigned char>(par.Text()[static_cast<std::size_t>(pos - 1)]);
    m.width = Advance(font, prev, par.Text()[static_cast<std::size_t>(pos)]);
    return m;
}

// Walks the characters, tracking the font and link in force, and rebuilds the measuring font only
// where either changes. The end record is not measured.
void ParagraphMeasurer::Remeasure(TUVAparag& par) const
{
    auto& recs = par.Records();
    const std::string& text = par.Text();
    TMyFont font = par.Style().EffectiveFont();
    int link = -1;
    TMyFont measuring = font;
    CharMeasure fm = FontMeasure(measuring);
    FontCache* cache = &CacheFor(measuring.ToFontSpec());
    int prev = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        TCharRec& rec = recs[i];
        bool changed = false;
        // A run font index outside the list leaves the font in force unchanged.
        if (rec.runFont >= 0 && rec.runFont < static_cast<int>(par.RunFonts().size())) {
            font = par.RunFonts()[static_cast<std::size_t>(rec.runFont)].Effective();
            changed = true;
        }
        if (rec.link != link) {
            link = rec.link;
            changed = true;
        }
        if (changed) {
            // A font change (even to an equal font) starts a new kerning pair.
            const TMyFont next = LinkAdjusted(par, font, link);
            // The measures and cache are looked up again only when the adjusted font actually
            // differs.
            if (!(next == measuring)) {
                measuring = next;
                fm = FontMeasure(measuring);
                cache = &CacheFor(measuring.ToFontSpec());
            }
            prev = -1;
        }
        if (rec.object >= 0) {
            // An object's width, height and ascent come from FitObject during layout and are left
            // untouched here.
            prev = -1; // objects keep the size of their control
            continue;
        }
        rec.width = Advance(*cache, prev, static_cast<unsigned char>(text[i]));
        rec.height = fm.height;
        rec.ascent = fm.ascent;
        prev = static_cast<unsigned char>(text[i]);
    }
    par.defaultLineHeight = DefaultLineHeight(par);
}

int ParagraphMeasurer::DefaultLineHeight(const TUVAparag& par) const
{
    const int h = FontMeasure(par.Style().EffectiveFont()).height;
    // Falls back to 20 when the paragraph font reports no positive height.
    return h > 0 ? h : 20;
}

} // namespace quor
