// PrintScale.cpp: screen pixels, hundredths of a millimetre and printer pixels.
#include "core/printing/PrintScale.h"

#include "core/textengine/ParagraphLayout.h"

#include <algorithm>
#include <cmath>

namespace quor {

namespace {

// A value that is not finite becomes 0. Other values are clamped to plus or minus 1e12 so that
// llround cannot overflow, then pass through LayoutClamp.
int RoundClamped(double v)
{
    if (!std::isfinite(v))
        return 0;
    return LayoutClamp(static_cast<std::int64_t>(std::llround(std::clamp(v, -1e12, 1e12))));
}

} // namespace

int ClampImageScale(int scale)
{
    return std::clamp(scale, kMinImageScale, kMaxImageScale);
}

// A scale that is not positive or not finite falls back to 96 pixels per inch (96 per 2540
// hundredths). A screen resolution of 0 or less falls back to 96.
PrintScale::PrintScale(double perHundredthMmX, double perHundredthMmY, int screenPpi)
    : m_x(perHundredthMmX > 0 && std::isfinite(perHundredthMmX) ? perHundredthMmX : 96.0 / 2540.0),
      m_y(perHundredthMmY > 0 && std::isfinite(perHundredthMmY) ? perHundredthMmY : 96.0 / 2540.0),
      m_screenPpi(screenPpi > 0 ? screenPpi : 96)
{
}

PrintScale PrintScale::ForResolution(int ppiX, int ppiY, int screenPpi)
{
    // One inch is 2540 hundredths of a millimetre. A resolution below 1 counts as 1.
    return PrintScale(std::max(ppiX, 1) / 2540.0, std::max(ppiY, 1) / 2540.0, screenPpi);
}

int PrintScale::Width(int screenPixels) const
{
    // For example, 96 screen pixels at 96 ppi is 25.4 mm, or 2540 hundredths. On a 600 ppi printer
    // that becomes 2540 × 600/2540 = 600 printer pixels.
    return RoundClamped(screenPixels * 25.4 / m_screenPpi * 100.0 * m_x);
}

int PrintScale::Height(int screenPixels) const
{
    return RoundClamped(screenPixels * 25.4 / m_screenPpi * 100.0 * m_y);
}

int PrintScale::FromHundredthsX(int hundredths) const
{
    return RoundClamped(hundredths * m_x);
}

int PrintScale::FromHundredthsY(int hundredths) const
{
    return RoundClamped(hundredths * m_y);
}

int PrintScale::ImageScaleX(int imageScale) const
{
    // For example, image scale 2500 on a 600 ppi printer gives 2500 × 600/2540 ≈ 590.55, which
    // rounds to 591 printer pixels per 100 screen pixels.
    return RoundClamped(ClampImageScale(imageScale) * m_x);
}

int PrintScale::ImageScaleY(int imageScale) const
{
    return RoundClamped(ClampImageScale(imageScale) * m_y);
}

} // namespace quor
