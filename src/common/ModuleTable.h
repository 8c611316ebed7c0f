#pragma once
// ModuleTable: the modules of the main window, in menu order — the one table that command routing,
// rights, the list bar, the Programs menu and the screen registry read.
//
// A module is a screen opened from the Programs menu: a list screen shown in the main window, or a
// modal screen (5 configuration, 11 external links) that leaves the open list screen in place. Its
// command and list-bar item open it; it opens only with its right (group and module of the rights
// tables); the refresh command reaches it only when it refreshes. The screen itself is whatever the
// subsystem registered for the number (ScreenRegistry). Plain constant data; look-ups are linear over
// ten rows.

#include <QString>
#include <span>

class modErrYMsg;

struct ModuleDef
{
    int number;
    const char* command;    // the menu command that opens it ("ID_MnuCatHerr")
    const char* button;     // a second command that opens it (tool bar), or nullptr
    const char* menuGroup;  // the Programs sub-menu it is in, or nullptr for the Utilities menu
    const char* listBarKey; // its list bar item ("CAT_HERR"), or nullptr
    const char* listBarGroup;
    int caption; // its caption text (section 10), also the name of the screen for messages
    const char* commandIcon;
    const char* listBarIcon;
    int rightGroup; // the right to open it: group and module; 0 when it needs none of its own
    int rightModule;
    bool refreshes; // the refresh command reaches its screen
    bool modal;
    const char* screen; // the screen class, for the developer
};

namespace ModuleTable {

std::span<const ModuleDef> all();
// The module `number`, or null.
const ModuleDef* find(int number);
// The module a command id opens (compared without regard to case), or null.
const ModuleDef* findByCommand(const QString& id);
// The module of a list bar item key (compared without regard to case), or null.
const ModuleDef* findByListBarKey(const QString& key);
// True for the modules only an administrator opens once the database has users (the configuration, the
// links, users, backup and restore, import and export).
bool needsAdministrator(int number);
// Its caption without access letter or trailing dots: the screen's name for the user.
QString caption(const modErrYMsg& messages, const ModuleDef& module);

} // namespace ModuleTable
