#pragma once
// Jornada: the program as a user meets it on a crib — the real main window (MDIPrincipal) over every
// subsystem's real screens, registered as the shell registers them, on the database it is given, with every
// dialog answered by a scripted Ui. The drivers of each screen family act through it as a user would: a menu
// command opens a module, a command of the window runs on the open screen, the dialogs it opens are filled
// in and accepted. The work date is the application state's, as the connection chooser sets it.
//
// One Jornada is one workstation: two of them over one server are two workstations.

#include "AppState.h"
#include "ListScreenFixture.h"
#include "MDIPrincipal.h"
#include "ScreenRegistry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class Jornada
{
public:
    Jornada(Database& db, const QDate& dia);
    ~Jornada();
    Jornada(const Jornada&) = delete;
    Jornada& operator=(const Jornada&) = delete;

    ScriptedUi& ui() { return m_f.ui; }
    AppState& state() { return m_f.state; }
    Database& db() { return m_db; }
    MDIPrincipal& ventana() { return *m_ventana; }

    // Opens a module with its menu command ("ID_MnuCatHerr" …) and returns its list screen, which must be
    // an S; null (the test failed) otherwise.
    template <typename S> S* abre(const char* comando)
    {
        m_ventana->EjecutaComando(QString::fromLatin1(comando));
        S* pantalla = dynamic_cast<S*>(m_ventana->activeScreen());
        EXPECT_NE(pantalla, nullptr) << comando << " did not open the expected screen";
        return pantalla;
    }
    // Runs a command of the main window ("ID_MnuAgregar" …) on the open screen, and the screen's command
    // timer as its tick would.
    void ejecuta(const char* comando);
    // Clicks a button of the open screen's command row and runs what it queued.
    void pulsa(int codigo);
    // The work date, as chosen at log-in.
    void diaDeTrabajo(const QDate& dia) { m_f.state.today = dia; }
    // Answers the next print choice with a PDF file of this day's folder; returns its path.
    QString imprimeA(const QString& nombre);
    // Answers Yes to the receipt question a saved document asks, and prints the receipt as imprimeA does.
    QString reciboA(const QString& nombre);
    // Puts the open list's cursor on the row whose `campo` shows `valor`; false (the test failed) when none.
    bool alRenglon(QStringView campo, const QString& valor);

private:
    ListScreenFixture m_f; // state, settings, catalog, scripted Ui, rights
    ScreenRegistry m_pantallas;
    Database& m_db;
    QTemporaryDir m_impresos;
    std::unique_ptr<MDIPrincipal> m_ventana;
};
