// SpellEnginePool.cpp: borrowing, returning and resetting the background engines.
#include "core/services/spelling/SpellEnginePool.h"

namespace quor {

SpellEnginePool::SpellEnginePool(Settings settings)
    : m_settings(std::move(settings)), m_open(true)
{
}

SpellEnginePool::Lease SpellEnginePool::Borrow()
{
    // The engine is built outside the lock. The generation read here tells later whether Reset or
    // Close came in between.
    Settings settings;
    unsigned generation = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_open)
            return {};
        generation = m_generation;
        if (!m_kept.empty()) {
            Lease lease{std::move(m_kept.back()), generation};
            m_kept.pop_back();
            // A kept engine takes the options current now, which SetOptions may have changed since
            // the engine was returned.
            lease.engine->SetOptions(m_settings.options);
            return lease;
        }
        settings = m_settings;
    }
    // Loading a dictionary takes a while: not under the lock.
    auto engine = std::make_unique<TZuSpellChecker>(settings.config, settings.lists);
    if (!engine->SetLanguage(settings.language) || !engine->Open())
        return {};
    engine->SetOptions(settings.options);
    std::lock_guard lock(m_mutex);
    // A Reset or Close during the load makes this engine stale: it is dropped and the lease is
    // empty.
    if (!m_open || generation != m_generation)
        return {};
    // Options are set again, since SetOptions may have run during the load.
    engine->SetOptions(m_settings.options);
    return {std::move(engine), generation};
}

void SpellEnginePool::Return(Lease lease)
{
    if (!lease)
        return;
    std::lock_guard lock(m_mutex);
    // An engine of an old generation, or one returned to a closed pool, is not kept and is
    // destroyed with the lease.
    if (m_open && lease.generation == m_generation)
        m_kept.push_back(std::move(lease.engine));
}

void SpellEnginePool::SetOptions(std::uint16_t options)
{
    std::lock_guard lock(m_mutex);
    m_settings.options = options;
}

void SpellEnginePool::Reset(Settings settings)
{
    // Declared before the lock, so the old engines are destroyed only after the mutex is released.
    std::vector<std::unique_ptr<TZuSpellChecker>> dropped;
    std::lock_guard lock(m_mutex);
    m_settings = std::move(settings);
    m_open = true;
    ++m_generation;
    dropped.swap(m_kept);
}

void SpellEnginePool::Close()
{
    // As in Reset, the kept engines are destroyed after the lock is released.
    std::vector<std::unique_ptr<TZuSpellChecker>> dropped;
    std::lock_guard lock(m_mutex);
    m_open = false;
    ++m_generation;
    dropped.swap(m_kept);
}

bool SpellEnginePool::IsOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

std::size_t SpellEnginePool::Kept() const
{
    std::lock_guard lock(m_mutex);
    return m_kept.size();
}

} // namespace quor
