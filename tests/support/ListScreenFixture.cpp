/*
 * Implements the recording main window, the test list screen and the fixture that wires them
 * together. RecordingHost keeps every menu configuration call and every command availability,
 * keyed by upper-case id so that lookups ignore case. TestListScreen logs each condition before it
 * hands it to the row function, and its sort texts add tie-break fields. The fixture constructor
 * prepares the GUI application, the state, the error reporter, the settings and the rights in that
 * order. It then opens a SQLite file in the temporary folder, which anotherWorkstationSaves
 * reopens on a second connection.
 */
#include "ListScreenFixture.h"

#include "Database.h"
#include "GuiTestApp.h"

void RecordingHost::ConfiguraMenus(int state, int kind, int module, const QString& caption)
{
    // The caption is dropped, so tests compare Call values with operator== on state, kind and
    // module alone.
    Q_UNUSED(caption);
    calls.append({state, kind, module});
}

void RecordingHost::setCommandAvailability(const QString& id, bool enabled, bool shown,
                                           const QString& toolTip)
{
    // Two ids that differ only in case share one entry, and a later call replaces the earlier one,
    // as with m_states.
    availability.insert(id.toUpper(), {enabled, shown, toolTip});
}

TestListScreen::TestListScreen(const ScreenContext& context, Spec spec, Rows rows)
    : ListScreen(context, std::move(spec)), m_rows(std::move(rows))
{
}

// rightsModule follows module, so a screen built for another module also looks up the rights of
// that module.
ListScreen::Spec TestListScreen::toolSpec(int module)
{
    Spec s;
    s.module = module;
    s.settingsSection = 1;
    s.rightsGroup = 1;
    s.rightsModule = module;
    s.caption = QStringLiteral("&Herramientas");
    s.groupCaption = QStringLiteral("&Catálogos");
    s.countText = QStringLiteral("Herramientas:");
    s.idField = QStringLiteral("ID_HERRAMIENTA");
    s.columns = {{QStringLiteral("CLAVE_HERRAMIENTA"), QStringLiteral("Clave")},
                 {QStringLiteral("DESCRIPCION"), QStringLiteral("Descripción")},
                 {QStringLiteral("UNIDAD"), QStringLiteral("Unidad")}};
    // Seven commands, codes 0 to 6, each captioned "&Comando N" and using the same icon name.
    for (int code = 0; code <= 6; ++code)
        s.commands.append({code, QStringLiteral("&Comando %1").arg(code), QStringLiteral("document-new")});
    return s;
}

RecordSet TestListScreen::tools(const QList<std::tuple<qint64, QString, QString, QString>>& rows)
{
    RecordSet set({{QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                   {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 20},
                   {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
                   {QStringLiteral("UNIDAD"), ColumnType::Text, 50}});
    // Only the id needs an explicit Value; the three strings convert on their own. Rows keep the
    // order of `rows`.
    for (const auto& [id, key, description, unit] : rows)
        set.appendRow({Value(id), key, description, unit});
    return set;
}

RecordSet TestListScreen::ObtenRegistros(const QString& condition)
{
    // The condition is recorded before the row function runs, so reads() also counts a read whose
    // function throws.
    conditions.append(condition);
    return m_rows(condition);
}

// With DESCRIPCION and "DESC" the result is "DESCRIPCION DESC, CLAVE_HERRAMIENTA DESC". With
// UNIDAD and "ASC" it is "UNIDAD ASC, DESCRIPCION ASC, CLAVE_HERRAMIENTA ASC". The key field alone
// gets no tie-break.
QString TestListScreen::textoOrden(const QString& field, const QString& direction) const
{
    if (field == QLatin1String("CLAVE_HERRAMIENTA")) return field + u' ' + direction;
    if (field == QLatin1String("DESCRIPCION"))
        return QStringLiteral("DESCRIPCION %1, CLAVE_HERRAMIENTA %1").arg(direction);
    return QStringLiteral("%1 %2, DESCRIPCION %2, CLAVE_HERRAMIENTA %2").arg(field, direction);
}

ListScreenFixture::ListScreenFixture() : catalog(MessageCatalog::builtIn())
{
    // Comes first so that a QApplication exists before any screen widget is built from this
    // fixture.
    guiTestApp();
    state.folders = folders.folders();
    state.isAdministrator = true;
    state.general.TiempoRefreshData = 0;
    state.appearance = AppearanceSettings{};
    // Order matters: modPermisos takes a reference to *messages, so the error reporter must exist
    // before it.
    messages = std::make_unique<modErrYMsg>(catalog, ui, folders.errorLog());
    settings = std::make_unique<modCfgAplicacion>(folders.settingsFile());
    settings->setLinkKey(QStringLiteral("{BASE-A}"));
    permisos = std::make_unique<modPermisos>(state, *messages, ui);
    ConnectionInfo info;
    info.dataSource = folders.path(QStringLiteral("pantalla.db"));
    // The same file path that anotherWorkstationSaves opens, so both connections see one database.
    db = Database::open(info);
}

ListScreenFixture::~ListScreenFixture() = default;

void ListScreenFixture::anotherWorkstationSaves()
{
    ConnectionInfo info;
    info.dataSource = folders.path(QStringLiteral("pantalla.db"));
    const std::unique_ptr<Database> other = Database::open(info);
    // The table is created only if it is missing, so the call can be repeated, and each call
    // commits one more row from a separate connection.
    Transaction save(*other);
    other->executeRaw(QStringLiteral("CREATE TABLE IF NOT EXISTS Guardados (N INTEGER)"));
    other->execute(QStringLiteral("INSERT INTO Guardados (N) VALUES (1)"));
    save.commit();
}

ScreenContext ListScreenFixture::context()
{
    // Dereferences db, settings, messages and permisos, so it must not be called before the
    // constructor has set them.
    return ScreenContext{state, *db, *settings, *messages, ui, *permisos, screens, host, nullptr};
}

std::unique_ptr<TestListScreen> ListScreenFixture::screen(TestListScreen::Rows rows)
{
    return screen(TestListScreen::toolSpec(), std::move(rows));
}

std::unique_ptr<TestListScreen> ListScreenFixture::screen(ListScreen::Spec spec, TestListScreen::Rows rows)
{
    return std::make_unique<TestListScreen>(context(), std::move(spec), std::move(rows));
}
