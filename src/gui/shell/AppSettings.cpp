/*
 * Returns the installed store when one is set; otherwise it returns a QtSettingsStore that is made
 * on the first call and kept for the rest of the run.
 */
#include "gui/shell/AppSettings.h"

#include "gui/shell/QtSettingsStore.h"

#include <memory>

namespace quor {

namespace {
ISettingsStore* g_installed = nullptr;
}

ISettingsStore& AppSettings()
{
    if (g_installed)
        return *g_installed;
    static auto userStore = std::make_unique<QtSettingsStore>();
    return *userStore;
}

void SetAppSettings(ISettingsStore* store)
{
    g_installed = store;
}

} // namespace quor
