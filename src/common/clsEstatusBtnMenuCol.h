#pragma once
// clsEstatusBtnMenu and clsEstatusBtnMenuCol: a screen's overrides of its command button states.
//
// An item says, for one command code (`IdBoton`), whether the button may be enabled (or shown); the
// collection holds items in the order added, each under a text key unique within the collection. A
// screen keeps two collections (enable and show overrides) and hands them to the button states of
// modPermisos; a command without an item is not overridden. Small and linear: a screen has a dozen
// commands at most.

#include <QList>
#include <QString>
#include <optional>

struct clsEstatusBtnMenu
{
    qint32 IdBoton = 0;
    bool Valor = true;
};

class clsEstatusBtnMenuCol
{
public:
    // Adds an item under `key` (the command code's text when empty); an existing key is replaced.
    void Add(const clsEstatusBtnMenu& item, const QString& key = {});
    void Add(qint32 idBoton, bool valor, const QString& key = {})
    {
        Add(clsEstatusBtnMenu{idBoton, valor}, key);
    }
    // The item under `key`, or at `index` (0-based); nothing when there is none.
    std::optional<clsEstatusBtnMenu> Item(const QString& key) const;
    std::optional<clsEstatusBtnMenu> Item(int index) const;
    int Count() const { return int(m_items.size()); }
    void Remove(const QString& key);
    void Clear() { m_items.clear(); }

    // `Valor` of the first item whose `IdBoton` is `code`; true when there is none.
    bool valueOf(qint32 code) const;

    // Enumeration, in the order added: each entry has `.key` and `.item`.
    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

private:
    struct Keyed
    {
        QString key;
        clsEstatusBtnMenu item;
    };
    QList<Keyed> m_items;
};
