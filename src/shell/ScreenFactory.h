#pragma once
// ScreenFactory: makes the screen of a module for the main window.
//
// The main window knows modules by number (1 tools, 2 employees, 3 auxiliary catalogues, 5 general
// configuration, 8 movements, 9 custody, 11 external links, 13 history, 15 valued stock, 16 stock by
// employee); the factory knows the screen classes. A module whose screen is not built yet gives no
// screen, and the main window says so. Tests give a factory of their own.

#include <QString>

class ListScreen;
class QWidget;
struct ScreenContext;

class ScreenFactory
{
public:
    virtual ~ScreenFactory() = default;

    // A new list screen of module `module` (not yet loaded); null when that screen is not built.
    virtual ListScreen* createListScreen(int module, const ScreenContext& context) = 0;
    // Runs the modal screen of module 5 or 11 and returns true; false when that screen is not built.
    virtual bool execModalScreen(int module, const ScreenContext& context, QWidget* parent) = 0;

    // The name of a module's screen, for the "not available yet" message.
    static QString screenName(int module);
};

// The production factory: the screens this program has.
class ShellScreenFactory : public ScreenFactory
{
public:
    ListScreen* createListScreen(int module, const ScreenContext& context) override;
    bool execModalScreen(int module, const ScreenContext& context, QWidget* parent) override;
};
