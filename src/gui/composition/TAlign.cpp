// TAlign.cpp: side alignment of child controls.
#include "gui/composition/TAlign.h"

#include <QVariant>
#include <QWidget>

namespace quor {

namespace {
constexpr const char* kAlignProperty = "quorAlign";
}

void SetControlAlign(QWidget* control, TAlign align)
{
    if (control)
        control->setProperty(kAlignProperty, static_cast<int>(align));
}

TAlign ControlAlign(const QWidget* control)
{
    if (!control)
        return TAlign::alNone;
    const QVariant v = control->property(kAlignProperty);
    // A widget never given an alignment has no such property and counts as alNone; a stored int
    // outside alNone..alClient also falls back to alNone instead of being cast.
    if (!v.isValid())
        return TAlign::alNone;
    const int a = v.toInt();
    if (a < static_cast<int>(TAlign::alNone) || a > static_cast<int>(TAlign::alClient))
        return TAlign::alNone;
    return static_cast<TAlign>(a);
}

void ArrangeAligned(QWidget* parent)
{
    if (!parent)
        return;
    QRect free = parent->contentsRect();
    const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Sides first (in child order), then client children in what remains.
    for (QWidget* w : children) {
        if (w->isHidden() || w->isWindow())
            continue;
        switch (ControlAlign(w)) {
        case TAlign::alTop: {
            // Each side child keeps its own height or width but is clamped to what is left, so
            // later side children can shrink to zero and never reach past the opposite edge.
            const int h = std::min(w->height(), std::max(0, free.height()));
            w->setGeometry(free.left(), free.top(), free.width(), h);
            free.setTop(free.top() + h);
            break;
        }
        case TAlign::alBottom: {
            const int h = std::min(w->height(), std::max(0, free.height()));
            // QRect's bottom() is inclusive, hence the + 1: in a free area 0..49 tall a 10-pixel
            // bottom child sits at y 40 and free then ends at 39.
            w->setGeometry(free.left(), free.bottom() + 1 - h, free.width(), h);
            free.setBottom(free.bottom() - h);
            break;
        }
        case TAlign::alLeft: {
            const int wd = std::min(w->width(), std::max(0, free.width()));
            w->setGeometry(free.left(), free.top(), wd, free.height());
            free.setLeft(free.left() + wd);
            break;
        }
        case TAlign::alRight: {
            const int wd = std::min(w->width(), std::max(0, free.width()));
            w->setGeometry(free.right() + 1 - wd, free.top(), wd, free.height());
            free.setRight(free.right() - wd);
            break;
        }
        default:
            break;
        }
    }
    // Every client child gets the same whole remainder, so several overlap; with a 100 x 50
    // parent, a 20-high top child and a 10-high bottom one, that is 100 x 20 at y 20.
    for (QWidget* w : children) {
        if (!w->isHidden() && !w->isWindow() && ControlAlign(w) == TAlign::alClient)
            w->setGeometry(free.normalized());
    }
}

} // namespace quor
