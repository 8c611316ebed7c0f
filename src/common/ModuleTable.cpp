/*
 * Holds the fixed table of the main window's modules and answers linear look-ups over it: by
 * module number, by menu or tool command id, and by list bar key. Text comparisons go through
 * same(), which ignores case and treats a null table entry as no match. needsAdministrator decides
 * by number alone and does not read the table. caption() turns a row's caption number into the
 * screen's name by reading section MainSection of the message texts.
 */
#include "ModuleTable.h"

#include "modErrYMsg.h"

namespace {

// The message section that each row's caption number is read from.
constexpr int MainSection = 10;

// clang-format off
constexpr ModuleDef Modules[] = {
    // number  command               button            menu group              list bar                         caption icons                                                right    refresh modal  screen
    {1,  "ID_MnuCatHerr",     nullptr,          "ID_MnuGrpCatalogos", "CAT_HERR",      "CATALOGOS", 80,  "tools",                   "applications-utilities",   1, 1,  true,  false, "frmCatHerramienta"},
    {2,  "ID_MnuCatEmpl",     nullptr,          "ID_MnuGrpCatalogos", "CAT_EMPL",      "CATALOGOS", 81,  "im-user",                 "x-office-contact",         1, 2,  true,  false, "frmCatEmpleados"},
    {3,  "ID_MnuCatAux",      nullptr,          "ID_MnuGrpCatalogos", "CAT_AUX",       "CATALOGOS", 82,  "view-catalog",            "x-office-address-book",    1, 3,  false, false, "frmCatalogosAux"},
    {8,  "ID_MnuMovimientos", nullptr,          "ID_MnuGrpHerr",      "ALM_MOVIM",     "ALMACEN",   83,  "document-import",         "package-x-generic",        2, 8,  true,  false, "frmPrincipalMovim"},
    {15, "ID_ExistValu",      nullptr,          "ID_MnuGrpHerr",      "ALM_EXIST",     "ALMACEN",   84,  "view-bank",               "x-office-spreadsheet",     2, 15, false, false, "frmExistHerr"},
    {16, "ID_ExistEmpl",      nullptr,          "ID_MnuGrpHerr",      "ALM_EXIST_EMP", "ALMACEN",   87,  "user-properties",         "preferences-desktop-user", 2, 16, false, false, "frmExistHerr"},
    {9,  "ID_MnuResguardo",   nullptr,          "ID_MnuGrpHerr",      "ALM_RESG",      "ALMACEN",   85,  "folder-documents",        "folder-documents",         2, 9,  true,  false, "frmResguardoMain"},
    {13, "ID_MnuHistoriales", nullptr,          "ID_MnuGrpHerr",      "ALM_HIST",      "ALMACEN",   86,  "view-history",            "view-history",             2, 14, true,  false, "frmHistHerr"},
    {5,  "ID_MnuOpciones",    "ID_BTNOPCIONES", nullptr,              nullptr,         nullptr,     54,  "configure",               nullptr,                    0, 0,  false, true,  "frmCfgGeneral"},
    {11, "ID_MnuLigaConQZ",   nullptr,          nullptr,              nullptr,         nullptr,     206, "network-connect",         nullptr,                    0, 0,  false, true,  "frmLigaConQZ"},
    {20, "ID_MnuUsuarios",    nullptr,          nullptr,              nullptr,         nullptr,     2850, "system-users",           nullptr,                    0, 0,  false, true,  "frmUsuarios"},
    {21, "ID_MnuRespaldo",    nullptr,          nullptr,              nullptr,         nullptr,     2851, "document-save",          nullptr,                    0, 0,  false, true,  "frmRespaldo"},
    {22, "ID_MnuImportarCsv", nullptr,          nullptr,              nullptr,         nullptr,     2852, "document-import",        nullptr,                    0, 0,  false, true,  "frmImportaCsv"},
    {23, "ID_MnuExportarCsv", nullptr,          nullptr,              nullptr,         nullptr,     2853, "document-export",        nullptr,                    0, 0,  false, true,  "frmExportaCsv"},
    {24, "ID_MnuMiClave",     nullptr,          nullptr,              nullptr,         nullptr,     2854, "dialog-password",        nullptr,                    0, 0,  false, true,  "frmUsuarioEditor"},
};
// clang-format on

bool same(const char* name, const QString& text)
{
    // A null entry never matches, so a row with no button or no list bar key is skipped instead of
    // being compared.
    return name && text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

namespace ModuleTable {

// The span views the static array, so it stays valid for the whole run of the program.
std::span<const ModuleDef> all()
{
    return Modules;
}

// Returns the first row with that number. The table has no duplicate numbers, so that row is the
// only one.
const ModuleDef* find(int number)
{
    for (const ModuleDef& m : Modules)
        if (m.number == number) return &m;
    return nullptr;
}

// Within each row the menu command is checked before the tool button. Rows are scanned in menu
// order and the first match wins.
const ModuleDef* findByCommand(const QString& id)
{
    for (const ModuleDef& m : Modules)
        if (same(m.command, id) || same(m.button, id)) return &m;
    return nullptr;
}

// Rows with a null list bar key, such as the modal screens, can never be found this way.
const ModuleDef* findByListBarKey(const QString& key)
{
    for (const ModuleDef& m : Modules)
        if (same(m.listBarKey, key)) return &m;
    return nullptr;
}

// The range covers modules 20 to 23 and leaves out 24, so the own-password screen needs no
// administrator.
bool needsAdministrator(int number)
{
    // Configuration, links, users, backup, restore, import and export change what every user works with.
    return number == 5 || number == 11 || (number >= 20 && number <= 23);
}

// Every '&' is removed, then trailing dots are chopped, and only then is the text trimmed.
// "&Opciones..." becomes "Opciones". "Opciones. " keeps its dot, because the trailing space stops
// the chop before the trim removes it.
QString caption(const modErrYMsg& messages, const ModuleDef& module)
{
    QString text = messages.text(module.caption, MainSection).remove(u'&');
    while (text.endsWith(u'.'))
        text.chop(1);
    return text.trimmed();
}

} // namespace ModuleTable
