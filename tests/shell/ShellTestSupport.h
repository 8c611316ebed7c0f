#pragma once
// What the start-up tests share: a modPrincipal over a throw-away set of folders, a scripted Ui, a fake
// screen factory, the cheapest password hashing and numbered link keys; and a database prepared
// beforehand (schema, users, settings) as an earlier run would have left it.

#include "GuiTestApp.h"
#include "ScreenRegistry.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "UsuariosClave.h"
#include "modPrincipal.h"

#include <memory>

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
    ScreenRegistry screens; // empty: no module has a screen
    std::shared_ptr<const UsuariosClave> clave;
    int keysMade = 0;
};
