// SpellEnginePool.h: the engines of the background checks. A Hunspell
// instance is used by one thread at a time, so every worker borrows an engine
// of its own, opened for the language and options of the program's checker
// and sharing its word lists (ignored words, change pairs, user words); an
// engine given back is kept for the next run. Resetting the pool (the checker
// closed or switched language) drops the kept engines, and those still out
// are dropped when they come back.
#pragma once

#include "core/services/spelling/TZuSpellChecker.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace quor {

class SpellEnginePool {
public:
    struct Settings {
        TZuSpellChecker::Config config;
        std::shared_ptr<SpellWordLists> lists;
        std::uint16_t language = 1033;
        std::uint16_t options = kDefaultSpellOptions;
    };

    // An engine out of the pool; give it back with Return.
    struct Lease {
        std::unique_ptr<TZuSpellChecker> engine;
        unsigned generation = 0;
        explicit operator bool() const { return engine != nullptr; }
    };

    SpellEnginePool() = default;   // closed: Borrow gives nothing
    explicit SpellEnginePool(Settings settings);

    // Safe from any thread. An empty lease when the pool is closed or the
    // dictionary cannot be opened.
    Lease Borrow();
    void Return(Lease lease);

    // Options for the engines borrowed from now on (kept ones included).
    void SetOptions(std::uint16_t options);
    // New settings (another language): engines of the old ones are dropped.
    void Reset(Settings settings);
    void Close();
    bool IsOpen() const;
    // Engines kept for reuse now.
    std::size_t Kept() const;

private:
    mutable std::mutex m_mutex;
    Settings m_settings;
    bool m_open = false;
    unsigned m_generation = 0;
    std::vector<std::unique_ptr<TZuSpellChecker>> m_kept;
};

} // namespace quor
