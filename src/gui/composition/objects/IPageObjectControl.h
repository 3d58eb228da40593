// IPageObjectControl.h: what a page view needs of every control that shows one
// of its embedded objects: the visual objects (TZarVisual and its family) and
// tables (TZarTable). The page creates the control through CreateVisual,
// registers it in its control registry, asks it for its size at layout, tells
// it the page's modes, has it store its state into its object before the page
// is stored, and detaches it when the page goes.
#pragma once

#include "core/model/TUVAundoIndiciList.h"
#include "core/textengine/EmbeddedControl.h"
#include "core/textengine/IObjectLayout.h"

class QWidget;

namespace quor {

class TUVAoggetto;

class IPageObjectControl : public IEmbeddedControl, public IRegistryEntry {
public:
    // The control itself.
    virtual QWidget* Widget() = 0;
    // The object shown (owned by the page's working copy); null once detached.
    virtual TUVAoggetto* Object() const = 0;
    // The number the page registered the control under (the object tags of
    // the page's markup carry it).
    virtual void SetRegistryNumber(int number) = 0;

    // Layout is about to place the object on a line `availableWidth` wide:
    // the control fits itself and says how it stands there.
    virtual ObjectMeasure Fit(int availableWidth) = 0;
    // Hidden in the current mode: layout counts it 0 wide and 10 high, and
    // painting leaves it hidden.
    virtual bool HiddenInMode() const = 0;
    // Read-only (preview) and inactive modes of the page's box.
    virtual void SetModes(bool readOnly, bool inactive) = 0;
    // Writes what the control changed (size, click areas...) into its object;
    // called before the page is stored.
    virtual void StoreObject() = 0;
    // The page view goes (or its working copy was stored): the control forgets
    // the page and the object and stops whatever it runs; it is freed with its box.
    virtual void Detach() = 0;
};

} // namespace quor
