#pragma once
// ScreenContext: everything a screen reaches beyond itself, handed to it when it is created.
//
// Plain references, held for the screen's life: the main window creates a screen with the context of
// the open database and closes every screen before that database goes (reconnect, change of user,
// shutdown), so none of them can dangle. The image database is opened once per connection, at log-in,
// because opening an encrypted file derives its key, which takes a noticeable moment. Tests build one over
// their own fakes.

struct AppState;
class Database;
class ListScreenHost;
class ScreenRegistry;
class modCfgAplicacion;
class modErrYMsg;
class modPermisos;
class Ui;

struct ScreenContext
{
    AppState& state;
    Database& database;
    modCfgAplicacion& settings;
    modErrYMsg& messages;
    Ui& ui;
    modPermisos& permisos;
    const ScreenRegistry& screens; // opens other subsystems' dialogs (ScreenRegistry::open)
    ListScreenHost& host;
    Database* imagenes; // the session's image database; null when it could not be opened
};
