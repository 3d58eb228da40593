// PrintScale.h: from the page's screen pixels to printer pixels. A length in
// screen pixels becomes millimetres at the screen's resolution, then
// hundredths of a millimetre, then printer pixels by the printer scale of its
// direction (printer pixels per hundredth of a millimetre).
#pragma once

namespace quor {

// Image scale: the printed size of 100 screen pixels of a picture, in
// hundredths of a millimetre; 2500 prints a 100-pixel picture 25 mm wide.
inline constexpr int kDefaultImageScale = 2500;
inline constexpr int kMinImageScale = 20;
inline constexpr int kMaxImageScale = 20000;
int ClampImageScale(int scale);

class PrintScale {
public:
    PrintScale() = default;
    // `perHundredthMmX/Y`: printer pixels per hundredth of a millimetre;
    // `screenPpi`: the resolution the page's pixel measures were made at.
    PrintScale(double perHundredthMmX, double perHundredthMmY, int screenPpi);
    // The scale of a device of `ppiX` x `ppiY` pixels per inch.
    static PrintScale ForResolution(int ppiX, int ppiY, int screenPpi);

    double X() const { return m_x; }
    double Y() const { return m_y; }
    int ScreenPpi() const { return m_screenPpi; }

    // Screen pixels to printer pixels (widths and x; heights and y).
    int Width(int screenPixels) const;
    int Height(int screenPixels) const;
    // Hundredths of a millimetre to printer pixels.
    int FromHundredthsX(int hundredths) const;
    int FromHundredthsY(int hundredths) const;
    // Printer pixels a picture takes per 100 of its screen pixels at an image
    // scale (clamped to 20..20000): image scale x printer scale, rounded.
    int ImageScaleX(int imageScale) const;
    int ImageScaleY(int imageScale) const;

private:
    double m_x = 96.0 / 2540.0;
    double m_y = 96.0 / 2540.0;
    int m_screenPpi = 96;
};

} // namespace quor
