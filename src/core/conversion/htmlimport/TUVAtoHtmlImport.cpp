// TUVAtoHtmlImport.cpp: the HTML converter's import operation, run by the
// HtmlImporter with the converter's preview option and progress event.
#include "core/conversion/TUVAtoHtml.h"

#include "core/conversion/htmlimport/HtmlImporter.h"
#include "core/model/pictures/PictureStore.h"

namespace quor {

int TUVAtoHtml::ImportFiles(const std::vector<std::string>& files, bool /*splitPages*/)
{
    if (!LinkedUVAset)
        return 0;
    PictureStore pictures(*LinkedUVAset);
    htmlimport::HtmlImporter importer(*LinkedUVAset, pictures);
    importer.Options.preview = ImpPreview;
    importer.Options.joinLinks = false;
    importer.OnProgress = [this](int page, int total) { ReportProgress(page, total, kPhasePages); };
    const htmlimport::HtmlImportResult result = importer.ImportFiles(files);
    if (result.language)
        Language = *result.language;
    return result.firstPage;
}

} // namespace quor
