/*
 * Takes screenshots of the main window and its dialogs into a folder, one PNG per step, then
 * closes the window. start fills m_steps with closures and next runs them one at a time. Each
 * step, directly or through timers, ends by calling next on success or finish on failure, so only
 * one step is in flight. Dialog steps poll for the active modal dialog, because the command that
 * opens it runs the dialog's own loop, inside which the poll timer keeps firing. Each saved path
 * is printed on stdout; a failure prints a catalogue message on stderr and sets m_failed.
 */
#include "Capturas.h"

#include "CajaEmpleados.h"
#include "CustodyRequests.h"
#include "GridPartidas.h"
#include "ListScreen.h"
#include "MDIPrincipal.h"
#include "MessageCatalog.h"
#include "ReglasResguardo.h"
#include "ScreenRegistry.h"
#include "clsSrvCatalogos.h"
#include "clsSrvResguardos.h"
#include "frmImportaCsv.h"
#include "frmResgDev.h"
#include "frmResgHerr.h"
#include "modErrYMsg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <cstdio>

namespace {
// This message is looked up in the application module of the catalogue, and its placeholder gets
// the name or path that failed.
constexpr int MsgNoSeGuardoImagen = 2391;
constexpr int PausaMs = 600;         // lets a window lay itself out and paint before it is pictured
constexpr int EsperaDialogoMs = 100; // how often the run looks for the dialog it opened
constexpr int IntentosDialogo = 100; // ten seconds, then the run gives up
} // namespace

Capturas::Capturas(MDIPrincipal& window, const MessageCatalog& catalog, QString folder)
    : m_window(window), m_catalog(catalog), m_folder(std::move(folder))
{
}

void Capturas::start()
{
    QDir().mkpath(m_folder);
    // Tab steps act on the screen opened by the step before them, so list order matters. Module
    // steps pause before grabbing so the new screen has painted.
    m_steps = {
        [this] {
            m_window.openModule(1);
            QTimer::singleShot(PausaMs, this, [this] { grabMain(QStringLiteral("main-herramientas")); });
        },
        [this] { grabDialog(QStringLiteral("ID_MnuModificar"), QStringLiteral("editor-herramienta")); },
        [this] { grabDialog(QStringLiteral("ID_MnuFiltrar"), QStringLiteral("filtro")); },
        // Movements: the stock lists, valued and by employee.
        [this] {
            m_window.openModule(15);
            QTimer::singleShot(PausaMs, this, [this] { grabMain(QStringLiteral("main-existencias")); });
        },
        [this] {
            m_window.openModule(16);
            QTimer::singleShot(PausaMs, this,
                               [this] { grabMain(QStringLiteral("main-existencias-empleado")); });
        },
        // Movements: the entries, exits and kardex views of the movement list; the history by employee
        // and by tool.
        [this] {
            m_window.openModule(8);
            QTimer::singleShot(PausaMs, this, [this] { grabMain(QStringLiteral("main-entradas")); });
        },
        [this] { grabTab(QStringLiteral("tabMovimientos"), 1, QStringLiteral("main-salidas")); },
        [this] { grabTab(QStringLiteral("tabMovimientos"), 2, QStringLiteral("main-kardex")); },
        [this] {
            m_window.openModule(13);
            QTimer::singleShot(PausaMs, this,
                               [this] { grabMain(QStringLiteral("main-historial-empleado")); });
        },
        [this] { grabTab(QStringLiteral("tabHistoria"), 1, QStringLiteral("main-historial-herramienta")); },
        // Configuration and administration: the general configuration, users and rights, and the CSV
        // import's preview and dry run over a small file with one refused row.
        [this] { grabDialog(QStringLiteral("ID_MnuOpciones"), QStringLiteral("cfg-general")); },
        [this] { grabDialog(QStringLiteral("ID_MnuUsuarios"), QStringLiteral("usuarios")); },
        [this] {
            grabDialog(QStringLiteral("ID_MnuImportarCsv"), QStringLiteral("importar-csv"),
                       [this](QDialog& d) {
                           // Any other dialog class is pictured untouched.
                           auto* importa = qobject_cast<frmImportaCsv*>(&d);
                           if (!importa) return;
                           // A two-row file is written into the output folder; the second row's
                           // cost is a word, so the review has a refused row to show.
                           const QString ruta = QDir(m_folder).filePath(QStringLiteral("importar-csv.csv"));
                           QFile archivo(ruta);
                           if (!archivo.open(QIODevice::WriteOnly)) return;
                           archivo.write(QStringLiteral(
                                             "Clave;Descripción;Unidad;Costo\r\nT-900;Martillo de bola;Pieza;"
                                             "185,50\r\nT-901;Pinza de presión;Pieza;doce\r\n")
                                             .toUtf8());
                           archivo.close();
                           // The file is loaded and reviewed at once, so it can be removed before
                           // the picture is taken after the pause.
                           importa->cargaArchivo(ruta);
                           importa->cmdRevisar->click();
                           QFile::remove(ruta);
                       });
        },
        // Catalogue screens: employees, their editor and the image picker it opens, the auxiliary
        // catalogues on the packages tab.
        [this] {
            m_window.openModule(2);
            QTimer::singleShot(PausaMs, this, [this] { grabMain(QStringLiteral("main-empleados")); });
        },
        [this] { grabDialog(QStringLiteral("ID_MnuModificar"), QStringLiteral("editor-empleado")); },
        [this] {
            grabNestedDialog(QStringLiteral("ID_MnuModificar"), QStringLiteral("cmdEligeImagen"),
                             QStringLiteral("selector-imagen"));
        },
        [this] {
            m_window.openModule(3);
            QTimer::singleShot(PausaMs, this, [this] {
                // The last tab is chosen by count, then a second pause lets it paint before the
                // grab.
                if (auto* tabs = m_window.findChild<QTabBar*>(QStringLiteral("tabCatalogos")))
                    tabs->setCurrentIndex(tabs->count() - 1);
                QTimer::singleShot(PausaMs, this, [this] { grabMain(QStringLiteral("main-paquetes")); });
            });
        },
        [this] { grabCustody(); },
        // Custody: the custody tab with the latest documents first (overdue limit dates in red), the
        // returns tab, the overdue tab and a document's query.
        [this] {
            m_window.openModule(9);
            QTimer::singleShot(PausaMs, this, [this] { grabMain(QStringLiteral("main-resguardos")); });
        },
        [this] { grabDialog(QStringLiteral("ID_MnuConsultar"), QStringLiteral("consulta-resguardo")); },
        [this] { grabTab(QStringLiteral("TabRes"), 1, QStringLiteral("main-devoluciones")); },
        [this] { grabTab(QStringLiteral("TabRes"), 2, QStringLiteral("main-vencidos")); },
    };
    // The first step waits one pause so the main window is shown before anything opens.
    QTimer::singleShot(PausaMs, this, &Capturas::next);
}

void Capturas::next()
{
    // After a failure the remaining steps are dropped and the window closes.
    if (m_failed || m_steps.isEmpty()) {
        finish();
        return;
    }
    // The step is removed before it runs, so a step that prepends, as grabCustody does, puts its
    // work next in line.
    m_steps.takeFirst()();
}

void Capturas::grabMain(const QString& name)
{
    if (save(m_window, name))
        next();
    else
        finish();
}

void Capturas::grabTab(const QString& tabs, int index, const QString& name)
{
    // A missing tab bar is not an error; the current tab is then pictured under the given name.
    if (auto* bar = m_window.findChild<QTabBar*>(tabs)) bar->setCurrentIndex(index);
    QTimer::singleShot(PausaMs, this, [this, name] { grabMain(name); });
}

void Capturas::grabDialog(const QString& command, const QString& name,
                          const std::function<void(QDialog&)>& prepara)
{
    grabOpened([this, command] { m_window.EjecutaComando(command); }, name, prepara);
}

void Capturas::grabOpened(const std::function<void()>& abre, const QString& name,
                          const std::function<void(QDialog&)>& prepara)
{
    // The timer is owned by this object and deleted with deleteLater once it finds the dialog or
    // gives up.
    auto* poll = new QTimer(this);
    poll->setInterval(EsperaDialogoMs);
    // Shared so that every timeout of the same poll sees one count; 100 tries of 100 ms give the
    // ten seconds.
    auto tries = std::make_shared<int>(0);
    connect(poll, &QTimer::timeout, this, [this, poll, tries, name, prepara] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // With nothing modal yet, polling continues until the tries run out, then the failure is
        // recorded and the run stops.
        if (!dialog || !dialog->isVisible()) {
            if (++*tries < IntentosDialogo) return;
            poll->deleteLater();
            fail(name);
            finish();
            return;
        }
        poll->deleteLater();
        // prepara runs before the pause, so whatever it fills in has painted by the time of the
        // grab.
        if (prepara) prepara(*dialog);
        // Tied to the dialog, so the grab is dropped if the dialog is destroyed first.
        QTimer::singleShot(PausaMs, dialog, [this, dialog, name] {
            const bool ok = save(*dialog, name);
            // Closed as it stands: a capture dialog's own reject() would ask before dropping the picture's
            // data.
            dialog->done(QDialog::Rejected);
            // The next step runs once the dialog's own event loop has returned.
            QTimer::singleShot(PausaMs, this, [this, ok] { ok ? next() : finish(); });
        });
    });
    // Polling starts before abre because abre may not return until the dialog's event loop ends.
    poll->start();
    abre();
}

void Capturas::grabNestedDialog(const QString& command, const QString& button, const QString& name)
{
    auto* poll = new QTimer(this);
    poll->setInterval(EsperaDialogoMs);
    auto tries = std::make_shared<int>(0);
    // A QPointer, so the outer dialog reads as null if it is destroyed before the inner one is
    // found.
    auto outer = std::make_shared<QPointer<QDialog>>();
    connect(poll, &QTimer::timeout, this, [this, poll, tries, outer, button, name] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible() && !*outer) {
            // The first dialog: press the button that opens the second one (its exec returns later).
            *outer = dialog;
            auto* b = dialog->findChild<QAbstractButton*>(button);
            // Clicked from a timer so this handler returns first; the click then opens the second
            // dialog. If there is no such button, the poll runs out its tries.
            if (b) QTimer::singleShot(PausaMs, b, &QAbstractButton::click);
            return;
        }
        // A different visible modal dialog is the nested one. While the outer dialog is still the
        // active one, control falls through to the try count.
        if (dialog && dialog->isVisible() && dialog != outer->data()) {
            poll->deleteLater();
            QTimer::singleShot(PausaMs, dialog, [this, dialog, outer, name] {
                const bool ok = save(*dialog, name);
                dialog->reject();
                // The outer dialog is closed a pause after the inner one, once the inner exec has
                // returned.
                QTimer::singleShot(PausaMs, this, [this, ok, outer] {
                    if (*outer) outer->data()->reject();
                    QTimer::singleShot(PausaMs, this, [this, ok] { ok ? next() : finish(); });
                });
            });
            return;
        }
        if (++*tries < IntentosDialogo) return;
        poll->deleteLater();
        // On timeout the outer dialog, if one opened, is closed before the run ends.
        if (*outer) outer->data()->reject();
        fail(name);
        finish();
    });
    poll->start();
    m_window.EjecutaComando(command);
}

bool Capturas::save(QWidget& widget, const QString& name)
{
    const QString path = QDir(m_folder).filePath(name + QStringLiteral(".png"));
    // grab renders the widget itself rather than reading the screen.
    if (widget.grab().save(path, "PNG")) {
        std::printf("%s\n", qPrintable(path));
        return true;
    }
    // The path is what gets reported, so the message names the file that could not be written.
    fail(path);
    return false;
}

void Capturas::fail(const QString& what)
{
    const QString text = m_catalog.message(MessageCatalog::ApplicationModule, MsgNoSeGuardoImagen);
    std::fprintf(stderr, "%s\n", qPrintable(modErrYMsg::fillPlaceholders(text, {what})));
    m_failed = true;
}

void Capturas::finish()
{
    // With the queue cleared, any later next call also ends at finish.
    m_steps.clear();
    m_window.close();
}

void Capturas::grabCustody()
{
    // Without a screen context there is no database to query, so both custody pictures are
    // skipped.
    const std::optional<ScreenContext> context = m_window.context();
    if (!context) {
        next();
        return;
    }
    const ScreenContext c = *context;
    // The returns of the employee of the first document still held, a few units marked in other states.
    m_steps.prepend([this, c] {
        grabOpened(
            [c] {
                // Opened through the screens in the context; grabOpened's poll then finds it as
                // the active modal dialog.
                ReturnCaptureRequest pedido{c, QDate::currentDate(), {}};
                c.screens.open(pedido);
            },
            QStringLiteral("devolucion"),
            [c](QDialog& d) {
                auto* pantalla = qobject_cast<frmResgDev*>(&d);
                if (!pantalla) return;
                clsSrvResguardos resguardos(c.database);
                // Open documents are those with ESTATUS below 3; with none, the dialog is pictured
                // as it opened.
                const RecordSet abiertos = resguardos.ObtenListaResguardos(1, QStringLiteral("ESTATUS < 3"));
                if (abiertos.recordCount() == 0) return;
                pantalla->cboEmpleados->elige(
                    abiertos.valueAt(0, abiertos.fieldIndex(u"EMPLEADO")).toString());
                // Each change is guarded by the row count; e.g. with two rows only the mark and
                // one state change are made.
                const int filas = pantalla->filas().recordCount();
                if (filas > 0) pantalla->marca(0, true);
                if (filas > 1) pantalla->ponEstado(1, 2);
                if (filas > 2) pantalla->ponEstado(2, 3);
            });
    });
    // A custody for an employee with nothing overdue (so no warning stops the picture), with the first
    // package imported onto its lines.
    grabOpened(
        [c] {
            CustodyCaptureRequest pedido{c, {}};
            c.screens.open(pedido);
        },
        QStringLiteral("resguardo"),
        [c](QDialog& d) {
            auto* editor = qobject_cast<frmResgHerr*>(&d);
            if (!editor) return;
            clsSrvResguardos resguardos(c.database);
            // Overdue means still open with a limit date before today, written in the condition
            // syntax with a #date# literal.
            const RecordSet vencidos =
                resguardos.ObtenListaResguardos(1, QStringLiteral("ESTATUS < 3 AND FECHA_LIMITE < #%1#")
                                                       .arg(QDate::currentDate().toString(Qt::ISODate)));
            // The first employee in the list with no overdue document is chosen; if every employee
            // has one, the combo is left as it is.
            for (int i = 0; i < editor->cboEmpleados->count(); ++i) {
                const qint64 id = editor->cboEmpleados->itemData(i).toLongLong();
                RecordSet propios = vencidos;
                propios.setFilter(QStringLiteral("ID_EMPLEADO = %1").arg(id));
                if (propios.recordCount() > 0) continue;
                editor->cboEmpleados->elige(editor->cboEmpleados->itemText(i));
                break;
            }
            clsSrvCatalogos catalogos(c.database);
            const RecordSet paquetes = catalogos.ObtenCatalogo(3);
            // With no packages the lines stay empty; otherwise the first package's tools are added
            // and the grid is redrawn to show them.
            if (paquetes.recordCount() > 0) {
                ReglasResguardo::importaPaquete(
                    editor->partidas(), editor->herramientas(),
                    catalogos.ObtenHerramientasPaquete(paquetes.valueAt(0, 0).toInt64()));
                editor->grdDetalleMovim->refresca();
            }
            editor->txtRef->setText(QStringLiteral("OT-2211"));
        });
}
