#pragma once
// ScreenRegistry: which screen answers a module of the main window or a dialog that another subsystem
// opens. Each screen subsystem fills it in one registration function that the shell calls at start-up;
// tests fill one of their own with lambdas.
//
// Adding a screen takes its own files in its subsystem's folder (picked up by the folder's glob), its
// texts in resources/catalog/<subsystem>.tsv, and one line in the subsystem's registration function. A
// list screen or a modal screen of the Programs menu is registered by its module number (ModuleTable.h);
// a dialog by the request it answers: one small struct per dialog, in its own header in common/, that
// always carries the ScreenContext, its inputs and, filled in by the dialog, its outputs. For example:
//
//     void registerCustodyScreens(ScreenRegistry& screens)           // src/custody/CustodyScreens.cpp
//     {
//         screens.addListScreen(9, [](const ScreenContext& c) { return new frmResguardoMain(c); });
//         screens.addDialog<SeriesRequest>([](SeriesRequest& r) { frmSeriesIniciales::abre(r); });
//     }
//
//     SeriesRequest series{context(), SeriesRequest::Eleccion, idHerramienta};    // in any screen
//     series.series = &rsSeries;
//     if (context().screens.open(series) && series.hayCambios) recalcula();
//
// A module or request that nobody registered answers with message 2650, naming the screen by its
// caption, and reports that nothing was done. Registering the same module or request twice is a fault of
// the program and throws std::logic_error at start-up. Look-ups cost one hash probe.

#include <QHash>
#include <QString>
#include <functional>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

class ListScreen;
class QWidget;
class modErrYMsg;
struct ScreenContext;

class ScreenRegistry
{
public:
    using ListScreenFactory = std::function<ListScreen*(const ScreenContext&)>;
    using ModalScreenRunner = std::function<void(const ScreenContext&, QWidget* parent)>;

    // A list screen for module `module`; the factory returns a new screen, not yet loaded.
    void addListScreen(int module, ListScreenFactory factory);
    // A modal screen for module `module` (5 configuration, 11 external links), run to its end.
    void addModalScreen(int module, ModalScreenRunner runner);
    // The dialog that answers `Request` (a struct with a `context` member and a static `Caption`, the
    // number of its title text): the handler shows it and fills the request's outputs.
    template <class Request> void addDialog(std::function<void(Request&)> handler)
    {
        addDialogHandler(typeid(Request),
                         [handler = std::move(handler)](void* r) { handler(*static_cast<Request*>(r)); });
    }

    bool hasListScreen(int module) const { return m_lists.contains(module); }
    bool hasModalScreen(int module) const { return m_modals.contains(module); }
    template <class Request> bool hasDialog() const { return m_dialogs.count(typeid(Request)) > 0; }

    // A new list screen of `module`, owned by the caller; null when none is registered.
    ListScreen* createListScreen(int module, const ScreenContext& context) const;
    // Runs the modal screen of `module`; false when none is registered.
    bool runModalScreen(int module, const ScreenContext& context, QWidget* parent) const;
    // Opens the dialog that answers `request` and returns true when it ran (its outputs say what the user
    // did). When nobody answers it, tells the user the screen is not available yet and returns false,
    // leaving the outputs at their defaults.
    template <class Request> bool open(Request& request) const
    {
        const auto it = m_dialogs.find(typeid(Request));
        if (it == m_dialogs.end()) {
            notAvailable(request.context, Request::Caption);
            return false;
        }
        it->second(&request);
        return true;
    }

    // Message 2650 ("not available yet") naming the screen by its title text `caption` (section 26);
    // for a module, use moduleNotAvailable.
    static void notAvailable(const ScreenContext& context, int caption);
    static void moduleNotAvailable(modErrYMsg& messages, int module);

private:
    void addDialogHandler(std::type_index type, std::function<void(void*)> handler);

    QHash<int, ListScreenFactory> m_lists;
    QHash<int, ModalScreenRunner> m_modals;
    std::unordered_map<std::type_index, std::function<void(void*)>> m_dialogs;
};
