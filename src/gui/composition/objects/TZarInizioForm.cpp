// TZarInizioForm.cpp: form start markers.
#include "gui/composition/objects/TZarInizioForm.h"

namespace quor {

TZarInizioForm::TZarInizioForm(TUVAoggetto& object, TUVApage* page, QWidget* parent)
    : TZarBelPanel(object, page, parent)
{
    setObjectName(QStringLiteral("ZarInizioForm"));
}

} // namespace quor
