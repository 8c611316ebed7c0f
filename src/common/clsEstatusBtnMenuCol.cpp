/*
 * Implements the keyed override list with linear scans over one QList in the order added.
 * Replacing a key keeps the item at its original position.
 */
#include "clsEstatusBtnMenuCol.h"

void clsEstatusBtnMenuCol::Add(const clsEstatusBtnMenu& item, const QString& key)
{
    // An empty key falls back to the code's text, so adding code 5 twice without a key replaces
    // the first item.
    const QString k = key.isEmpty() ? QString::number(item.IdBoton) : key;
    for (Keyed& existing : m_items) {
        if (existing.key == k) {
            existing.item = item;
            return;
        }
    }
    m_items.append({k, item});
}

std::optional<clsEstatusBtnMenu> clsEstatusBtnMenuCol::Item(const QString& key) const
{
    for (const Keyed& k : m_items)
        if (k.key == key) return k.item;
    return std::nullopt;
}

std::optional<clsEstatusBtnMenu> clsEstatusBtnMenuCol::Item(int index) const
{
    if (index < 0 || index >= m_items.size()) return std::nullopt;
    return m_items.at(index).item;
}

void clsEstatusBtnMenuCol::Remove(const QString& key)
{
    m_items.removeIf([&](const Keyed& k) { return k.key == key; });
}

bool clsEstatusBtnMenuCol::valueOf(qint32 code) const
{
    for (const Keyed& k : m_items)
        if (k.item.IdBoton == code) return k.item.Valor;
    // A command with no item is not overridden, so it stays allowed.
    return true;
}
