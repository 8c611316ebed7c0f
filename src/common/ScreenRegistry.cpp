/*
 * Keeps the screen tables behind ScreenRegistry: list screen factories and modal runners keyed by
 * module number, and type-erased dialog handlers keyed by the request's type. Registering a key a
 * second time throws. A module number may sit in only one of the two module tables. Look-ups
 * answer null or false for an unknown key, and the caller chooses how to tell the user.
 */
#include "ScreenRegistry.h"

#include "ModuleTable.h"
#include "ScreenContext.h"
#include "modErrYMsg.h"

#include <stdexcept>

namespace {

constexpr int MsgNoDisponible = 2650;
constexpr int SeccionPantallas = 26;

} // namespace

void ScreenRegistry::addListScreen(int module, ListScreenFactory factory)
{
    // The check spans both module tables, so one module cannot be both a list screen and a modal
    // screen.
    if (m_lists.contains(module) || m_modals.contains(module))
        throw std::logic_error("module " + std::to_string(module) + " registered twice");
    m_lists.insert(module, std::move(factory));
}

void ScreenRegistry::addModalScreen(int module, ModalScreenRunner runner)
{
    if (m_lists.contains(module) || m_modals.contains(module))
        throw std::logic_error("module " + std::to_string(module) + " registered twice");
    m_modals.insert(module, std::move(runner));
}

void ScreenRegistry::addDialogHandler(std::type_index type, std::function<void(void*)> handler)
{
    // emplace leaves the existing handler in place and reports false, which becomes the duplicate
    // fault.
    if (!m_dialogs.emplace(type, std::move(handler)).second)
        throw std::logic_error(std::string("dialog request registered twice: ") + type.name());
}

ListScreen* ScreenRegistry::createListScreen(int module, const ScreenContext& context) const
{
    const auto it = m_lists.constFind(module);
    return it == m_lists.cend() ? nullptr : (*it)(context);
}

bool ScreenRegistry::runModalScreen(int module, const ScreenContext& context, QWidget* parent) const
{
    const auto it = m_modals.constFind(module);
    if (it == m_modals.cend()) return false;
    (*it)(context, parent);
    return true;
}

void ScreenRegistry::notAvailable(const ScreenContext& context, int caption)
{
    context.messages.showMessage(MsgNoDisponible, 64, {context.messages.text(caption, SeccionPantallas)});
}

void ScreenRegistry::moduleNotAvailable(modErrYMsg& messages, int module)
{
    const ModuleDef* def = ModuleTable::find(module);
    // A module missing from the table still gets the message, named by its number.
    const QString name = def ? ModuleTable::caption(messages, *def) : QString::number(module);
    messages.showMessage(MsgNoDisponible, 64, {name});
}
