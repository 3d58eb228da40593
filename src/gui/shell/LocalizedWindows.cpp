/*
 * Keeps a registry of window factories keyed by lowercased name, and checks each window's
 * localisation text against the properties its languager lists. Register stores a factory and
 * replaces any earlier one of the same lowercased name. CheckAll walks the windows that the
 * languages store lists for a language, builds each registered one and runs CheckWindow on it. It
 * then reports registered windows that have no text. Every problem comes back as a "name: message"
 * string.
 */
#include "gui/shell/LocalizedWindows.h"

#include "core/shell/LocalizationCheck.h"
#include "gui/shell/TZuLanguager.h"
#include "gui/shell/TZuLanguagesStore.h"

#include <memory>

namespace quor {

namespace {

// A function-local static is built on first use, so registrations made during static
// initialisation in other files always find the map constructed.
std::map<QString, LocalizedWindows::Factory>& Registry()
{
    static std::map<QString, LocalizedWindows::Factory> registry;
    return registry;
}

} // namespace

bool LocalizedWindows::Register(const QString& name, Factory factory)
{
    // Lowercasing makes "Fabout" and "fabout" one entry; a later registration overwrites the
    // earlier factory. Always returns true.
    Registry()[name.toLower()] = std::move(factory);
    return true;
}

const std::map<QString, LocalizedWindows::Factory>& LocalizedWindows::All()
{
    return Registry();
}

std::vector<std::string> LocalizedWindows::CheckWindow(QWidget* window, const std::string& cp1252Text)
{
    // A languager of its own, so the window's list is built fresh.
    auto* languager = new TZuLanguager(window);
    // The window's property list is compared with the parsed text; an empty string (the CheckAll
    // case of no stored text) is parsed the same way.
    const auto problems = CheckLocalizationText(LocalizationText(cp1252Text), languager->PropertiesList());
    delete languager;
    return problems;
}

std::vector<std::string> LocalizedWindows::CheckAll(const QString& lang)
{
    std::vector<std::string> problems;
    // The names of the windows that have localisation text for `lang`.
    const QStringList texts = TZuLanguagesStore::Windows(lang);
    for (const QString& name : texts) {
        const auto it = Registry().find(name);
        if (it == Registry().end()) {
            problems.push_back(name.toStdString() + ": no window of this name");
            continue;
        }
        // The built window is owned here and destroyed at the end of each iteration.
        std::unique_ptr<QWidget> window(it->second());
        const auto text = TZuLanguagesStore::LocalizationText(name, lang);
        for (const auto& p : CheckWindow(window.get(), text.value_or(std::string())))
            problems.push_back(name.toStdString() + ": " + p);
    }
    // Second pass, from the registry's side: QStringList::contains is case-sensitive, so the
    // lowercased registry name must appear exactly in the list.
    for (const auto& [name, factory] : Registry()) {
        if (!texts.contains(name))
            problems.push_back(name.toStdString() + ": no localisation text");
    }
    return problems;
}

} // namespace quor
