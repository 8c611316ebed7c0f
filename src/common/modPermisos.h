#pragma once
// modPermisos: may the current user do this here? And the command button states that follow from it.
//
// Rights are granted per module group (1 catalogues, 2 store) and module, per action: 0 open the module
// (`EJECUCION`), 1 add (`ALTAS`), 2 modify (`MODIFICACION`), 3 query (always allowed), 4 delete (`BAJAS`),
// 5 reports (`REPORTES`). A module without a row allows everything; the administrator (and the user of
// a database without users) may do everything and never causes a query or a cache file.
//
// The first look-up of a log-in asks the rights query once and keeps the answer in a cache file in the
// user's private cache folder (record set file format, mode 0600, so another local user can neither
// read nor plant rights); later look-ups read the file. The file is deleted at each log-in and at
// shutdown; a file deleted meanwhile is rebuilt by the next look-up. Any failure on the way (the query,
// the file) is reported and the look-up answers false: a right is never granted by a failure.
//
// Button states are computed by a pure function (calculaEstados) from the rights, the row count, the
// filter state and the screen's override collections, and then applied to the screen's buttons and to
// the matching main window commands. One instance per process, created by Main; holds references.

#include "clsEstatusBtnMenuCol.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>

class QAbstractButton;
class QWidget;
class ListScreenHost;
class RecordSet;
class Ui;
class modErrYMsg;
struct AppState;

class modPermisos
{
public:
    enum Accion
    {
        Ejecucion = 0,
        Altas = 1,
        Modificacion = 2,
        Consulta = 3,
        Bajas = 4,
        Reportes = 5
    };

    // The rights rows of an owner: mode 1 by user (key: the user id), mode 2 by group (the group key).
    // Fields ID_GRUPO, ID_MODULO, EJECUCION, ALTAS, MODIFICACION, BAJAS, REPORTES.
    using RightsQuery = std::function<RecordSet(int mode, qint64 key)>;

    modPermisos(AppState& state, modErrYMsg& messages, Ui& ui);

    // The query of the open database; set at every connect.
    void setRightsQuery(RightsQuery query) { m_query = std::move(query); }

    // Right look-up. With `mostrarNegacion`, a denial shows message 523.
    bool TienePermiso(int grupo, int modulo, int accion, bool mostrarNegacion);

    // Deletes the cache file, if one was written, and forgets it (log-in, shutdown).
    void EliminaCache();

    // The silent add-right check of dialogs that add entries from other screens: without the right it
    // beeps, covers `dialog` with the panel `picNoTienePermiso` and answers false.
    bool VerificaAltaSilenciosa(QWidget& dialog, int grupo, int modulo);

    struct Derechos
    {
        bool altas = true;
        bool modificacion = true;
        bool bajas = true;
        bool reportes = true;
    };
    struct EstadoBoton
    {
        bool enabled = true;
        bool shown = true;
        bool operator==(const EstadoBoton&) const = default;
    };

    // The states of the command buttons `codes` (command codes). With rows: query, find, image, serial
    // numbers and mail follow their enable override; add follows its right; modify, note, undo, delete
    // and print need rows too. Filter is enabled with rows or while a filter is on (so a filter that
    // left no rows can be changed). Every command is shown as its show override says.
    static QMap<int, EstadoBoton> calculaEstados(const QList<int>& codes, int recordCount, bool filterOn,
                                                 const Derechos& derechos, const clsEstatusBtnMenuCol& enable,
                                                 const clsEstatusBtnMenuCol& show);

    // The rights of a group and module that button states need (four silent look-ups).
    Derechos derechosDe(int grupo, int modulo);

    // Button states after a data load: computes the states and applies them to `buttons` (by command
    // code) and to the matching main window commands, whose tool tip becomes the button's caption
    // without "&". Missing override collections count as empty. Returns the states applied.
    QMap<int, EstadoBoton> EstadoBotones(const QMap<int, QAbstractButton*>& buttons, int recordCount,
                                         bool filterOn, int grupo, int modulo, ListScreenHost* host,
                                         const clsEstatusBtnMenuCol* enable = nullptr,
                                         const clsEstatusBtnMenuCol* show = nullptr);
    // Applies states computed elsewhere (a screen that adjusts them per row).
    static void aplicaEstados(const QMap<int, EstadoBoton>& states,
                              const QMap<int, QAbstractButton*>& buttons, ListScreenHost* host);

    // The main window command of a command code ("ID_MnuAgregar" for 0 …); empty for a code without one.
    static QString comandoDe(int code);
    // Every command code that comandoDe names.
    static QList<int> codigosDeComando();

    // The path of the cache file now held (empty before the first look-up of a log-in).
    QString cachePath() const;

private:
    RecordSet rights();
    void writeCache(const RecordSet& set, const QString& path);

    AppState& m_state;
    modErrYMsg& m_messages;
    Ui& m_ui;
    RightsQuery m_query;
};
