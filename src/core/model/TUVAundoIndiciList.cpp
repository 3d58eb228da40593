// TUVAundoIndiciList.cpp: numbered registry of controls.
#include "core/model/TUVAundoIndiciList.h"

#include <algorithm>

namespace quor {

// Add takes m_next, which Put always moves past the highest number ever put, so Add never lands on
// a number already used. For example, Put(5, x) on an empty list grows it to 6 slots and sets
// m_next to 6, and the next Add returns 6.
int TUVAundoIndiciList::Add(IRegistryEntry* entry)
{
    const int number = m_next;
    Put(number, entry);
    return number;
}

void TUVAundoIndiciList::Put(int number, IRegistryEntry* entry)
{
    if (number < 0)
        return;
    const auto n = static_cast<std::size_t>(number);
    if (n >= m_entries.size())
        m_entries.resize(n + 1, nullptr);
    m_entries[n] = entry;
    // The counter only moves forward, and Remove (Put with nullptr) moves it too, so Add never
    // hands out a freed number again; only Clear sets it back to 0.
    m_next = std::max(m_next, number + 1);
}

IRegistryEntry* TUVAundoIndiciList::Get(int number) const
{
    if (number < 0 || static_cast<std::size_t>(number) >= m_entries.size())
        return nullptr;
    return m_entries[static_cast<std::size_t>(number)];
}

int TUVAundoIndiciList::NumberOf(const IRegistryEntry* entry) const
{
    // Without this check a null entry would match the first free slot.
    if (!entry)
        return -1;
    // This is a linear search, and the first slot holding the entry wins.
    auto it = std::find(m_entries.begin(), m_entries.end(), entry);
    return it == m_entries.end() ? -1 : static_cast<int>(it - m_entries.begin());
}

void TUVAundoIndiciList::Clear()
{
    m_entries.clear();
    m_next = 0;
}

} // namespace quor
