#pragma once
// What the start-up tests share: a modPrincipal over a throw-away set of folders, a scripted Ui, a fake
// screen factory, the cheapest password hashing and numbered link keys; and a database prepared
// beforehand (schema, users, settings) as an earlier run would have left it.

#include "GuiTestApp.h"
#include "ScreenFactory.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "UsuariosClave.h"
#include "modPrincipal.h"

#include <memory>

class NoScreens : public ScreenFactory
{
public:
    ListScreen* createListScreen(int, const ScreenContext&) override { return nullptr; }
    bool execModalScreen(int, const ScreenContext&, QWidget*) override { return false; }
};

struct StartupRig
{
    StartupRig()
    {
        guiTestApp();
        clave = std::make_shared<UsuariosClave>(UsuariosClave::costoMinimo());
    }

    modPrincipal::Opciones options(const QString& databasePath = {})
    {
        modPrincipal::Opciones o;
        o.folders = folders.folders();
        o.lockPath = folders.path(QStringLiteral("run/toolcrib.lock"));
        o.databasePath = databasePath;
        o.progressPauseMs = 0;
        o.applicationFolder = folders.path(QStringLiteral("programa"));
        o.clave = clave;
        o.newKey = [this] { return QStringLiteral("{CLAVE-%1}").arg(++keysMade); };
        return o;
    }
    std::unique_ptr<modPrincipal> make(const QString& databasePath = {})
    {
        return std::make_unique<modPrincipal>(ui, screens, options(databasePath));
    }
    QString dbPath(const QString& name) const { return folders.path(QStringLiteral("data/") + name); }

    TestFolders folders;
    ScriptedUi ui;
    NoScreens screens;
    std::shared_ptr<const UsuariosClave> clave;
    int keysMade = 0;
};
