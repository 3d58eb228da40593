// TPrintual.h: a printable element: a box of text or an object's counterpart,
// placed in printer pixels.
#pragma once

namespace quor {

class IPrintCanvas;

class TPrintual {
public:
    virtual ~TPrintual() = default;

    // True for the counterparts of objects (they stand in a line).
    virtual bool IsObject() const { return false; }
    virtual void Place(int left, int top, int width, int height)
    {
        m_left = left;
        m_top = top;
        m_width = width;
        m_height = height;
    }
    // Prints the part of the element that lies in its own rows bandTop to
    // bandBottom - 1, with its point (0, 0) at sheet point (originX, originY).
    // The canvas clips to the sheet's window; the band says which text belongs
    // to this sheet, so that nothing is printed twice.
    virtual void Print(IPrintCanvas& canvas, int originX, int originY, int bandTop, int bandBottom) const {}

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int PrintWidth() const { return m_width; }
    int PrintHeight() const { return m_height; }

protected:
    int m_left = 0;
    int m_top = 0;
    int m_width = 110;
    int m_height = 110;
};

} // namespace quor
