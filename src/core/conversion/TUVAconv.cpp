// TUVAconv.cpp: the converter base.
#include "core/conversion/TUVAconv.h"

#include "core/base/IMessages.h"
#include "core/conversion/ExportFileWriter.h"
#include "core/model/TUVAset.h"

#include <filesystem>
#include <system_error>

namespace quor {

namespace {

std::string TempFolder()
{
    // If the system gives no temporary folder, "/tmp" is used so the defaults are never empty.
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec);
    return ec ? std::string("/tmp") : dir.string();
}

} // namespace

// Both defaults sit in the temporary folder until callers set their own; the one-file name is
// "temp" inside it.
TUVAconv::TUVAconv() : ExportFileName(TempFolder() + "/temp"), ExportPath(TempFolder()) {}

TUVAconv::~TUVAconv() = default;

std::string TUVAconv::ExportPrefix() const
{
    // A non-empty override wins. Otherwise the hypertext's prefix is used, or an empty one when no
    // hypertext is linked.
    if (!m_prefixOverride.empty())
        return m_prefixOverride;
    return LinkedUVAset ? LinkedUVAset->ExpPrefix() : std::string();
}

bool TUVAconv::RefusedTarget(const std::string& target) const
{
    if (!LinkedUVAset)
        return false;
    // The writer is rooted at the target's folder only to check it against the hypertext's
    // protected files; nothing is written here.
    ExportFileWriter guard(std::filesystem::path(target).parent_path().string());
    guard.ProtectDocumentFiles(*LinkedUVAset);
    if (!guard.Protects(target))
        return false;
    LinkedUVAset->Messages().Error(ExportFileWriter::RefusalText(target));
    return true;
}

void TUVAconv::ReportProgress(int pag, int tot, int phase)
{
    // Without a handler, progress is dropped.
    if (OnExpProgress)
        OnExpProgress(*this, pag, tot, phase);
}

} // namespace quor
