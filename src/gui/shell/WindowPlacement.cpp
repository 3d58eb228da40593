/*
 * Stores a window's geometry in a settings store as Base64 text under a key built from its object
 * name, and restores it later; unnamed or destroyed windows are skipped. A process-wide flag
 * shared by all instances can turn saving off, while restoring still works.
 */
#include "gui/shell/WindowPlacement.h"

#include <QByteArray>

namespace quor {

namespace {
bool g_storageEnabled = true;
}

WindowPlacement::WindowPlacement(QWidget* window, ISettingsStore& store) : m_window(window), m_store(store) {}

void WindowPlacement::SetStorageEnabled(bool enabled)
{
    g_storageEnabled = enabled;
}

bool WindowPlacement::StorageEnabled()
{
    return g_storageEnabled;
}

std::string WindowPlacement::Key(const QWidget* window)
{
    return std::string(kFormsKey) + "\\" + window->objectName().toStdString();
}

void WindowPlacement::Restore()
{
    if (!m_window || m_window->objectName().isEmpty())
        return;
    const std::string text = m_store.ReadValue(Key(m_window), "geometry");
    if (text.empty())
        return;
    // Base64 because the store keeps text; an empty value means nothing was stored.
    const QByteArray geometry = QByteArray::fromBase64(QByteArray::fromStdString(text));
    m_window->restoreGeometry(geometry);   // refuses data that is not a placement
}

void WindowPlacement::Save()
{
    if (!g_storageEnabled || !m_window || m_window->objectName().isEmpty())
        return;
    m_store.WriteValue(Key(m_window), "geometry", m_window->saveGeometry().toBase64().toStdString());
}

} // namespace quor
