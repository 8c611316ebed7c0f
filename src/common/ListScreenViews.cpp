// The list screen's views: which grid, row id, saved filter and sort and report kind are in use, and the
// switch from one view to another.
#include "ListScreen.h"

#include "ListScreenHost.h"
#include "SettingText.h"

#include <QLabel>
#include <QTableView>
#include <QToolButton>

namespace {

const QString ActivarFiltro = QStringLiteral("ID_MnuActivarfiltro");

} // namespace

void ListScreen::useView(int index)
{
    const View& v = m_spec.views.at(index);
    m_view = index;
    m_spec.columns = v.columns;
    m_spec.idField = v.idField;
    m_spec.filterOnKey = v.filterOnKey;
    m_spec.filterFormKey = v.filterFormKey;
    m_spec.filterSqlKey = v.filterSqlKey;
    m_spec.sortColumnKey = v.sortColumnKey;
    m_spec.sortDirectionKey = v.sortDirectionKey;
    m_spec.filterFields = v.filterFields;
    m_spec.searchFields = v.searchFields;
    m_spec.reportKind = v.reportKind;
    m_spec.stretchColumn = v.stretchColumn;
    m_spec.defaultSortColumn = v.defaultSortColumn;
    m_spec.defaultSortDirection = v.defaultSortDirection;
}

void ListScreen::readViewSettings()
{
    if (salvarFiltro()) {
        m_filterForm = readSetting(m_spec.filterFormKey, QString());
        m_filterCondition = readSetting(m_spec.filterSqlKey, QString());
        m_filterOn = SettingText::toBool(readSetting(m_spec.filterOnKey, QStringLiteral("0")), false);
    } else {
        m_filterForm.clear();
        m_filterCondition.clear();
        m_filterOn = false;
    }
    m_panels[2]->setVisible(!m_filterCondition.isEmpty() && m_filterOn);
    const int lastColumn = int(std::max<qsizetype>(0, m_spec.columns.size() - 1));
    const int defaultColumn = std::clamp(m_spec.defaultSortColumn, 0, lastColumn);
    m_sortColumn = int(SettingText::toInteger(
                           readSetting(m_spec.sortColumnKey, QString::number(defaultColumn)), 0, lastColumn)
                           .value_or(defaultColumn));
    const int defaultDirection = m_spec.defaultSortDirection;
    const int direction = int(
        SettingText::toInteger(readSetting(m_spec.sortDirectionKey, QString::number(defaultDirection)), 0, 3)
            .value_or(defaultDirection));
    m_sortDirection = direction == 2 ? Ascendente : direction;
}

void ListScreen::cambiaVista(int index)
{
    if (index == m_view || index < 0 || index >= m_spec.views.size()) return;
    runTrapped(QStringLiteral("CambiaVista"), [&] {
        if (m_loaded && salvarFiltro()) writeSetting(m_spec.filterOnKey, SettingText::fromBool(m_filterOn));
        if (m_loaded) saveColumns();
        m_model->aboutToChange();
        m_records = RecordSet();
        useView(index);
        m_model->setColumns(m_spec.columns);
        m_model->changed();
        m_columnsSized = false;
        m_lastRowId = -1;
        if (!m_loaded) return;
        readViewSettings();
        m_context.host.setCommandState(ActivarFiltro, m_filterOn ? 1 : 0);
        {
            const QSignalBlocker block(m_filterSwitch);
            m_filterSwitch->setChecked(m_filterOn);
        }
        vistaCambiada(index);
    });
    if (m_loaded) loadData();
}
