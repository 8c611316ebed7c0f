/*
 * Answers whether the current user may take an action in a module, and turns those answers into
 * command button states. TienePermiso lets administrators and queries through at once. Every other
 * case reads the rights record set from rights(): this opens the cache file whose path AppState
 * holds, or, the first time, asks the query given to setRightsQuery, writes the cache file and
 * then stores its path. Anything thrown on that path is reported through modErrYMsg and answered
 * as a denial. EstadoBotones turns four silent look-ups into states through the pure
 * calculaEstados, and aplicaEstados pushes those states to the buttons and the host's commands.
 */
#include "modPermisos.h"

#include "AppState.h"
#include "ListScreenHost.h"
#include "RecordSet.h"
#include "ServiceError.h"
#include "Ui.h"
#include "modErrYMsg.h"

#include <QAbstractButton>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace {

constexpr int MsgSinPermiso = 523;
constexpr int MsgCacheNoEscrito = 2308;
constexpr int TxtSection = 23;
constexpr int TxtPanelSinPermiso = 2310;

// Gives the rights column for an action. A code outside the enum gives an empty name, which
// TienePermiso counts as a denial.
QString fieldOf(int accion)
{
    switch (accion) {
    case modPermisos::Ejecucion:
        return QStringLiteral("EJECUCION");
    case modPermisos::Altas:
        return QStringLiteral("ALTAS");
    case modPermisos::Modificacion:
        return QStringLiteral("MODIFICACION");
    case modPermisos::Bajas:
        return QStringLiteral("BAJAS");
    case modPermisos::Reportes:
        return QStringLiteral("REPORTES");
    default:
        return {};
    }
}

// A group counts as absent when it is null, invalid or blank after trimming. The rights query is
// then asked by user id (mode 1) instead of by group key (mode 2).
bool groupIsEmpty(const QVariant& group)
{
    return group.isNull() || !group.isValid() || group.toString().trimmed().isEmpty();
}

// Keeps the panel over the whole dialog when the dialog changes size.
class CoverFilter : public QObject
{
public:
    // The panel is the filter's parent, so the filter is deleted together with the panel.
    CoverFilter(QWidget& dialog, QWidget& panel) : QObject(&panel), m_panel(panel)
    {
        dialog.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_panel.setGeometry(0, 0, static_cast<QWidget*>(watched)->width(),
                                static_cast<QWidget*>(watched)->height());
        // Returning false lets the dialog still handle its own resize.
        return false;
    }

private:
    QWidget& m_panel;
};

} // namespace

modPermisos::modPermisos(AppState& state, modErrYMsg& messages, Ui& ui)
    : m_state(state), m_messages(messages), m_ui(ui)
{
}

QString modPermisos::cachePath() const
{
    return m_state.rightsCachePath;
}

void modPermisos::writeCache(const RecordSet& set, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The NewOnly open below fails on an existing file, so a file left from before has to be gone
    // first.
    QFile::remove(path);
    QFile file(path);
    // Created owner-only from the start: there is no moment at which another user could read it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw ServiceError(MsgCacheNoEscrito, {path, file.errorString()});
    const QByteArray bytes = set.toBytes();
    // A short write or a failed flush removes the partial file, so a later look-up never reads
    // half a record set.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.close();
        QFile::remove(path);
        throw ServiceError(MsgCacheNoEscrito, {path, why});
    }
}

RecordSet modPermisos::rights()
{
    const QString held = m_state.rightsCachePath;
    // A held path whose file has vanished falls through to the query, which rebuilds the file
    // under a fresh path.
    if (!held.isEmpty() && QFileInfo::exists(held)) {
        RecordSet set;
        try {
            set.open(held);
        } catch (...) {
            // A damaged file is dropped, so the next look-up asks again.
            QFile::remove(held);
            m_state.rightsCachePath.clear();
            // The exception is rethrown so that TienePermiso reports it and denies.
            throw;
        }
        return set;
    }
    if (!m_query) throw ServiceError(2000, {QStringLiteral("modPermisos: no rights query")});
    RecordSet set = groupIsEmpty(m_state.userGroup) ? m_query(1, m_state.userId)
                                                    : m_query(2, m_state.userGroup.toLongLong());
    const QString path = m_state.folders.rightsCachePath();
    // The path is stored only after the write succeeds. A failed write throws and leaves
    // rightsCachePath as it was.
    writeCache(set, path);
    m_state.rightsCachePath = path;
    return set;
}

bool modPermisos::TienePermiso(int grupo, int modulo, int accion, bool mostrarNegacion)
{
    if (m_state.isAdministrator) return true;
    if (accion == Consulta) return true;
    bool allowed = false;
    try {
        RecordSet set = rights();
        // Granted before filtering: an empty rights set, or no row for this group and module,
        // allows the action. Example: group 1, module 7 with ALTAS false gives false for Altas,
        // while module 8 with no row gives true.
        allowed = true;
        if (set.recordCount() > 0) {
            // The filter applies to this local set only, so the next look-up starts from the whole
            // set again.
            set.setFilter(QStringLiteral("ID_GRUPO = %1 AND ID_MODULO = %2").arg(grupo).arg(modulo));
            if (set.recordCount() > 0) {
                const QString field = fieldOf(accion);
                allowed = field.isEmpty() ? false : set.value(field).toBool();
            }
        }
    } catch (...) {
        // Called inside the catch, so the reporter sees the exception being handled. A failure
        // never shows message 523 as well.
        m_messages.reportError(QStringLiteral("modPermisos.TienePermiso"));
        return false;
    }
    if (!allowed && mostrarNegacion) m_messages.showMessage(MsgSinPermiso);
    return allowed;
}

void modPermisos::EliminaCache()
{
    if (!m_state.rightsCachePath.isEmpty()) QFile::remove(m_state.rightsCachePath);
    // The path is forgotten even if the removal failed, so the next look-up queries again.
    m_state.rightsCachePath.clear();
}

bool modPermisos::VerificaAltaSilenciosa(QWidget& dialog, int grupo, int modulo)
{
    // Checked silently: the dialog gets the panel here, not message 523.
    if (TienePermiso(grupo, modulo, Altas, false)) return true;
    m_ui.beep();
    // An existing panel is found by its object name and reused, so repeated calls never stack
    // labels.
    auto* panel = dialog.findChild<QLabel*>(QStringLiteral("picNoTienePermiso"), Qt::FindDirectChildrenOnly);
    if (!panel) {
        panel = new QLabel(m_messages.text(TxtPanelSinPermiso, TxtSection), &dialog);
        panel->setObjectName(QStringLiteral("picNoTienePermiso"));
        panel->setAlignment(Qt::AlignCenter);
        panel->setWordWrap(true);
        panel->setAutoFillBackground(true);
        new CoverFilter(dialog, *panel);
    }
    // Sized here as well, because the filter reacts only to later resizes.
    panel->setGeometry(0, 0, dialog.width(), dialog.height());
    panel->raise();
    panel->show();
    return false;
}

QList<int> modPermisos::codigosDeComando()
{
    // Must list exactly the codes that comandoDe names; code 8, for example, has no command.
    return {0, 1, 2, 3, 4, 5, 6, 7, 9, 31, 34, 36};
}

QString modPermisos::comandoDe(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("ID_MnuAgregar");
    case 1:
        return QStringLiteral("ID_MnuModificar");
    case 2:
        return QStringLiteral("ID_MnuEliminar");
    case 3:
        return QStringLiteral("ID_MnuConsultar");
    case 4:
        return QStringLiteral("ID_MnuBuscar");
    case 5:
        return QStringLiteral("ID_MnuFiltrar");
    case 6:
        return QStringLiteral("ID_MnuImprimir");
    case 7:
        return QStringLiteral("ID_MnuVerImagen");
    case 9:
        return QStringLiteral("ID_MnuNota");
    case 31:
        return QStringLiteral("ID_Serie");
    case 34:
        return QStringLiteral("ID_EnviaMail");
    case 36:
        return QStringLiteral("ID_Undo");
    default:
        return {};
    }
}

QMap<int, modPermisos::EstadoBoton> modPermisos::calculaEstados(const QList<int>& codes, int recordCount,
                                                                bool filterOn, const Derechos& derechos,
                                                                const clsEstatusBtnMenuCol& enable,
                                                                const clsEstatusBtnMenuCol& show)
{
    // Example: 0 rows with a filter on and every right and override true enables 0 and 5 but
    // disables 3, 1, 2 and 6.
    const bool hasRows = recordCount >= 1;
    QMap<int, EstadoBoton> states;
    for (int code : codes) {
        EstadoBoton s;
        const bool override = enable.valueOf(code);
        switch (code) {
        case 3:
        case 4:
        case 7:
        case 31:
        case 34:
            s.enabled = override && hasRows;
            break;
        case 0:
            s.enabled = derechos.altas && override;
            break;
        case 1:
        case 9:
        case 36:
            s.enabled = derechos.modificacion && hasRows && override;
            break;
        case 2:
            s.enabled = derechos.bajas && hasRows && override;
            break;
        case 6:
            s.enabled = derechos.reportes && hasRows && override;
            break;
        case 5:
            s.enabled = (hasRows || filterOn) && override;
            break;
        // Codes outside these cases, such as 8, follow only their enable override.
        default:
            s.enabled = override;
            break;
        }
        s.shown = show.valueOf(code);
        states.insert(code, s);
    }
    return states;
}

// Each of the four look-ups runs on its own. One that fails is reported and answers false, so only
// that right is withheld.
modPermisos::Derechos modPermisos::derechosDe(int grupo, int modulo)
{
    Derechos d;
    d.altas = TienePermiso(grupo, modulo, Altas, false);
    d.modificacion = TienePermiso(grupo, modulo, Modificacion, false);
    d.bajas = TienePermiso(grupo, modulo, Bajas, false);
    d.reportes = TienePermiso(grupo, modulo, Reportes, false);
    return d;
}

void modPermisos::aplicaEstados(const QMap<int, EstadoBoton>& states,
                                const QMap<int, QAbstractButton*>& buttons, ListScreenHost* host)
{
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        QAbstractButton* button = buttons.value(it.key());
        // A code with no button still updates its host command, with an empty tip.
        if (button) {
            button->setEnabled(it->enabled);
            button->setVisible(it->shown);
        }
        const QString command = comandoDe(it.key());
        // Codes that comandoDe does not name change only their button.
        if (host && !command.isEmpty()) {
            QString tip = button ? button->text() : QString();
            // Strips the mnemonic marker, so "&Agregar" becomes the tip "Agregar".
            tip.remove(u'&');
            host->setCommandAvailability(command, it->enabled, it->shown, tip);
        }
    }
}

QMap<int, modPermisos::EstadoBoton> modPermisos::EstadoBotones(const QMap<int, QAbstractButton*>& buttons,
                                                               int recordCount, bool filterOn, int grupo,
                                                               int modulo, ListScreenHost* host,
                                                               const clsEstatusBtnMenuCol* enable,
                                                               const clsEstatusBtnMenuCol* show)
{
    // A default-constructed collection stands in for a missing override pointer.
    const clsEstatusBtnMenuCol none;
    // The codes are the keys of `buttons`, so a state is computed only for codes that have an
    // entry there.
    const auto states = calculaEstados(buttons.keys(), recordCount, filterOn, derechosDe(grupo, modulo),
                                       enable ? *enable : none, show ? *show : none);
    aplicaEstados(states, buttons, host);
    return states;
}
