/*
 * Builds and drives one instance of the main window for workday tests. The constructor fills the
 * application state and registers every screen, and only then creates the window. The window's
 * environment refers to the fixture's state, settings, messages, scripted Ui, rights and screen
 * registry, so those members must outlive it. Commands and button clicks go to the active screen
 * and are followed by its pending command. Print targets and message answers are queued on the
 * scripted Ui before the action that asks for them.
 */
#include "Jornada.h"

#include "ListScreen.h"
#include "RecordSetModel.h"
#include "ShellScreens.h"

#include <QAbstractButton>
#include <QTableView>

Jornada::Jornada(Database& db, const QDate& dia) : m_db(db)
{
    registerAllScreens(m_pantallas);
    m_f.state.today = dia;
    m_f.state.userId = -1;
    m_f.state.userName = QStringLiteral("Administrador");
    m_f.state.company.Nombre = QStringLiteral("Talleres Rivera");
    m_f.state.general.FormatoFechaGen = QStringLiteral("dd/MM/yyyy");
    // The first provider hands the window this Jornada's database; the second always yields null.
    m_ventana = std::make_unique<MDIPrincipal>(
        MDIPrincipal::Entorno{m_f.state, *m_f.settings, *m_f.messages, m_f.ui, *m_f.permisos, m_pantallas,
                              [this] { return &m_db; }, [] { return static_cast<Database*>(nullptr); }});
    m_ventana->InitializeMDIForm();
    m_ventana->IniciaMDIForm();
}

Jornada::~Jornada()
{
    // The open screen is closed while the window still exists, before the window itself is
    // destroyed.
    m_ventana->closeActiveScreen();
    m_ventana.reset();
}

void Jornada::ejecuta(const char* comando)
{
    m_ventana->EjecutaComando(QString::fromLatin1(comando));
    // Work queued on the screen's command timer runs now instead of waiting for its tick.
    if (ListScreen* pantalla = m_ventana->activeScreen()) pantalla->runPendingCommand();
}

void Jornada::pulsa(int codigo)
{
    ListScreen* pantalla = m_ventana->activeScreen();
    ASSERT_NE(pantalla, nullptr);
    QAbstractButton* boton = pantalla->button(codigo);
    ASSERT_NE(boton, nullptr) << "no button " << codigo;
    ASSERT_TRUE(boton->isEnabled()) << "button " << codigo << " is disabled";
    boton->click();
    pantalla->runPendingCommand();
}

QString Jornada::imprimeA(const QString& nombre)
{
    const QString ruta = m_impresos.filePath(nombre + QStringLiteral(".pdf"));
    m_f.ui.answerPrint({PrintTarget::PdfFile, ruta});
    return ruta;
}

QString Jornada::reciboA(const QString& nombre)
{
    m_f.ui.answerMessage(MsgButton::Yes, QStringLiteral("imprimir"));
    return imprimeA(nombre);
}

bool Jornada::alRenglon(QStringView campo, const QString& valor)
{
    ListScreen* pantalla = m_ventana->activeScreen();
    if (!pantalla) {
        ADD_FAILURE() << "no screen open";
        return false;
    }
    RecordSet& rs = pantalla->recordSet();
    const int columna = rs.fieldIndex(campo);
    // Cells are compared as text and the first matching row wins. The grid's current index is then
    // moved through the view model at column 0.
    for (int fila = 0; fila < rs.recordCount(); ++fila)
        if (rs.valueAt(fila, columna).toString() == valor) {
            pantalla->grid()->setCurrentIndex(pantalla->model().index(fila, 0));
            return true;
        }
    ADD_FAILURE() << "no row with " << campo.toString().toStdString() << " = " << valor.toStdString();
    return false;
}
