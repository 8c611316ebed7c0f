// The auxiliary catalogues on a real crib and image database: every tab re-read on switching, an entry
// added and selected, delete refused for an entry in use, a package of three tools built through the
// package dialog with its tools in the second grid and one removed, and an image deleted after the
// tools and employees that showed it were cleared.
#include "frmCatalogosAux.h"
#include "CatalogsFixture.h"
#include "EditorEmpleado.h"
#include "TestImages.h"
#include "ValuePrint.h"
#include "clsSrvCatalogos.h"
#include "clsSrvEmpleados.h"
#include "clsSrvImagenes.h"
#include "frmAddHerrPaqu.h"
#include "frmAltaCatalogo.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

namespace {

class frmCatalogosAuxTest : public CatalogsFixture
{
protected:
    frmCatalogosAuxTest()
    {
        // The data source has to be set before AbreBaseImagenes, because that call opens the image
        // database from this connection.
        f.state.connection.connection.dataSource = f.folders.path(QStringLiteral("pantalla.db"));
        base = clsSrvImagenes::AbreBaseImagenes(f.state.connection.connection);
        // base owns the image database and baseImagenes keeps only its raw pointer, so base must
        // outlive every use of that pointer.
        baseImagenes = base.get();
    }
    // Builds the screen over the fixture context and loads it. After loading, the first tab's
    // catalogue (type 1) is already read.
    std::unique_ptr<frmCatalogosAux> abre()
    {
        auto s = std::make_unique<frmCatalogosAux>(context());
        s->load();
        return s;
    }
    // Collects the DESCRIPCION of every row in record-set order. It reads each row by index with
    // valueAt instead of walking the rows with moveNext.
    static QStringList filas(RecordSet& rs)
    {
        QStringList out;
        for (int i = 0; i < rs.recordCount(); ++i)
            out << rs.valueAt(i, rs.fieldIndex(u"DESCRIPCION")).toString();
        return out;
    }
    // Makes current the first grid row whose DESCRIPCION equals the text, using the record-set row
    // index as the model row. With no match, FAIL ends this helper and marks the test failed.
    static void alRenglon(ListScreen& s, const QString& descripcion)
    {
        RecordSet& rs = s.recordSet();
        for (int i = 0; i < rs.recordCount(); ++i)
            if (rs.valueAt(i, rs.fieldIndex(u"DESCRIPCION")).toString() == descripcion) {
                s.grid()->setCurrentIndex(s.model().index(i, 0));
                return;
            }
        FAIL() << "no row " << descripcion.toStdString();
    }
    // Presses the command button, then runs the command it queued. This lets the command's dialogs
    // and database changes finish before the test's next line.
    static void ejecuta(ListScreen& s, int comando)
    {
        s.gClickBotton(comando);
        s.runPendingCommand();
    }
    // Adds a package through the catalogue service, not through the screen. A one-column record
    // set carries the description, and the id AgregaCatalogo returns is passed back.
    qint64 paquete(const QString& descripcion)
    {
        RecordSet r({{QStringLiteral("DESCRIPCION"), ColumnType::Text, 255}});
        r.addNew();
        r.setValue(u"DESCRIPCION", descripcion);
        r.update();
        return clsSrvCatalogos(db()).AgregaCatalogo(TipoCatalogo::Paquetes, r);
    }
    std::unique_ptr<Database> base;
};

TEST_P(frmCatalogosAuxTest, EachTabShowsItsCatalogueReadAgainOnSwitching)
{
    auto s = abre();
    EXPECT_EQ(s->titlePanel()->text(), QStringLiteral("Catálogos - Catálogos auxiliares"));
    // Type 1 is the tab shown first, and its catalogue already holds the unit Pieza.
    EXPECT_EQ(s->tipoActual(), 1);
    EXPECT_TRUE(filas(s->recordSet()).contains(QStringLiteral("Pieza")));
    EXPECT_EQ(s->tabCatalogos->count(), 4);

    // Switching tabs reads again: a package added meanwhile shows.
    s->cambiaPestana(3);
    // A new crib has no packages, so on tab 3 modify, delete and print are off while the add-tool
    // button shows.
    EXPECT_EQ(s->recordSet().recordCount(), 0);
    for (int code :
         {frmCatalogosAux::CmdModificar, frmCatalogosAux::CmdEliminar, frmCatalogosAux::CmdImprimir})
        EXPECT_FALSE(s->button(code)->isEnabled()) << "empty catalogue: " << code;
    EXPECT_TRUE(s->button(frmCatalogosAux::CmdAgregarHerramienta)->isVisibleTo(s.get()));
    paquete(QStringLiteral("Soldadura"));
    // Going to tab 0 and back forces a real change of tab. Setting the index of the tab already
    // shown emits no change in Qt, so nothing would be read again.
    s->tabCatalogos->setCurrentIndex(0);
    s->tabCatalogos->setCurrentIndex(3);
    EXPECT_EQ(filas(s->recordSet()), QStringList{"Soldadura"});

    // The 300 by 40 PNG is written, then stored as classification 1 after the screen has loaded.
    // Tab 8 can only show it if switching reads the images again.
    clsSrvImagenes(*base).AgregaImagen(
        [&] {
            const QString ruta = f.folders.path(QStringLiteral("logo.png"));
            QFile a(ruta);
            EXPECT_TRUE(a.open(QIODevice::WriteOnly));
            a.write(solidPng({300, 40}));
            return ruta;
        }(),
        QStringLiteral("Logo"), 1);
    // Tab 8 is the image catalogue, and column 1 shows the classification's name, here that of
    // classification 1.
    s->cambiaPestana(8);
    EXPECT_EQ(s->model().displayText(0, 1), QStringLiteral("Imagen ancha (logotipo)"));
    EXPECT_FALSE(s->button(frmCatalogosAux::CmdModificar)->isEnabled()) << "an image has nothing to change";
    EXPECT_FALSE(s->button(frmCatalogosAux::CmdAgregarHerramienta)->isVisibleTo(s.get()));
    // The preview keeps the stored size, 300 by 40.
    EXPECT_EQ(s->imagenMostrada().size(), QSize(300, 40));
}

TEST_P(frmCatalogosAuxTest, AddSelectsTheNewEntryAndDeleteIsRefusedWhileInUse)
{
    herramienta(QStringLiteral("T-1"), QStringLiteral("Taladro")); // uses the unit "Pieza"
    auto s = abre();
    // The entry dialog's answer is queued before the command runs. It checks the dialog is for
    // catalogue type 1, types Galón and accepts.
    f.ui.answerExecAs<frmAltaCatalogo>([](frmAltaCatalogo& d) {
        EXPECT_EQ(d.glbytCatalogoDe, 1);
        d.entrada()->setText(QStringLiteral("Galón"));
        d.cmdAceptar->click();
        return d.result();
    });
    ejecuta(*s, frmCatalogosAux::CmdAgregar);
    // After adding, the current row is the new entry, not the first row of the catalogue.
    ASSERT_FALSE(s->recordSet().isEof());
    EXPECT_EQ(s->recordSet().value(u"DESCRIPCION").toString(), QStringLiteral("Galón"));

    alRenglon(*s, QStringLiteral("Pieza"));
    // Two answers are queued: Yes to the confirmation, then Ok to a refusal containing "se usa",
    // because Taladro uses Pieza.
    f.ui.answerMessage(MsgButton::Yes).answerMessage(MsgButton::Ok, QStringLiteral("se usa"));
    ejecuta(*s, frmCatalogosAux::CmdEliminar);
    EXPECT_TRUE(filas(s->recordSet()).contains(QStringLiteral("Pieza")));

    alRenglon(*s, QStringLiteral("Galón"));
    // No tool uses Galón, so only the confirmation naming it is answered and the row goes.
    f.ui.answerMessage(MsgButton::Yes, QStringLiteral("¿Eliminar «Galón»?"));
    ejecuta(*s, frmCatalogosAux::CmdEliminar);
    EXPECT_FALSE(filas(s->recordSet()).contains(QStringLiteral("Galón")));
}

TEST_P(frmCatalogosAuxTest, APackageOfThreeToolsIsBuiltShownChangedAndOneRemoved)
{
    const QStringList claves = {"A-1", "B-1", "C-1"};
    for (const QString& c : claves)
        herramienta(c, QStringLiteral("Herramienta ") + c);
    paquete(QStringLiteral("Kit de banco"));
    auto s = abre();
    s->cambiaPestana(3);
    // The change-tool button is off while the package has no tools.
    EXPECT_FALSE(s->button(frmCatalogosAux::CmdCambiarHerramienta)->isEnabled()) << "no tools yet";
    // The whole package is built in one opening. Other, for the first two tools, keeps the dialog
    // open, and Accept adds the third. Combo indices 0, 1 and 2 get quantities 1, 2 and 3.
    f.ui.answerExecAs<frmAddHerrPaqu>([](frmAddHerrPaqu& d) {
        EXPECT_EQ(d.gDescPaquete, QStringLiteral("Kit de banco"));
        for (int i = 0; i < 3; ++i) {
            d.cboHerramienta->setCurrentIndex(i);
            d.txtCantidad->setValue(i + 1);
            (i < 2 ? d.cmdOtro : d.cmdAceptar)->click();
        }
        return d.result();
    });
    ejecuta(*s, frmCatalogosAux::CmdAgregarHerramienta);
    ASSERT_EQ(s->herramientasPaquete().recordCount(), 3);
    EXPECT_EQ(s->grdHerramientas->model()->rowCount(), 3);
    EXPECT_TRUE(s->button(frmCatalogosAux::CmdCambiarHerramienta)->isEnabled());
    EXPECT_TRUE(s->cmdBorraProd->isEnabled());

    // Row 1 is B-1, added with quantity 2. The change dialog must open on that key and quantity,
    // and raises the quantity to 6.
    s->grdHerramientas->setCurrentIndex(s->grdHerramientas->model()->index(1, 0));
    f.ui.answerExecAs<frmAddHerrPaqu>([](frmAddHerrPaqu& d) {
        EXPECT_EQ(d.gClavHerramienta, QStringLiteral("B-1"));
        EXPECT_EQ(d.gCantidadHerr, Decimal4::fromInt(2));
        d.txtCantidad->setValue(6);
        d.cmdAceptar->click();
        return d.result();
    });
    ejecuta(*s, frmCatalogosAux::CmdCambiarHerramienta);

    // Row 0, A-1, is removed with the remove button after a Yes to the question.
    s->grdHerramientas->setCurrentIndex(s->grdHerramientas->model()->index(0, 0));
    f.ui.answerMessage(MsgButton::Yes, QStringLiteral("¿Desea eliminar"));
    s->cmdBorraProd->click();
    // The main grid's current row is still the package, and its id is used to read the stored
    // lines back.
    const qint64 kit = s->currentRowId();
    RecordSet lineas = clsSrvCatalogos(db()).ObtenHerramientasPaquete(kit);
    QStringList vistas;
    for (lineas.moveFirst(); !lineas.isEof(); lineas.moveNext())
        vistas << lineas.value(u"CLAVE_HERRAMIENTA").toString() + u'=' +
                      lineas.value(u"CANTIDAD").toDecimal().toString();
    // Quantities print with four decimals. A-1 is gone and B-1 holds the changed 6.
    EXPECT_EQ(vistas, (QStringList{"B-1=6.0000", "C-1=3.0000"}));
    // The second grid's record set agrees with what was stored.
    EXPECT_EQ(s->herramientasPaquete().recordCount(), 2);
}

TEST_P(frmCatalogosAuxTest, DeletingAnImageClearsItFromToolsAndEmployeesFirst)
{
    const QString ruta = f.folders.path(QStringLiteral("llave.png"));
    {
        QFile a(ruta);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(solidPng({50, 50}));
    }
    // Both images come from the same file. Only the first is deleted, so the second shows that
    // unrelated references survive.
    const qint64 imagen = clsSrvImagenes(*base).AgregaImagen(ruta, QStringLiteral("Llave"), 2);
    const qint64 otra = clsSrvImagenes(*base).AgregaImagen(ruta, QStringLiteral("Otra"), 2);
    const qint64 h = herramienta(QStringLiteral("L-1"), QStringLiteral("Llave"), false, imagen);
    const qint64 h2 = herramienta(QStringLiteral("L-2"), QStringLiteral("Llave 2"), false, otra);
    // An employee also shows the first image, so the delete has to clear an employee reference as
    // well as a tool's.
    CamposEmpleado c;
    c.nombre = QStringLiteral("Ana");
    c.idImagen = imagen;
    const qint64 e = clsSrvEmpleados(db()).AgregaEmpleado(EditorEmpleado::registro(c));

    auto s = abre();
    s->cambiaPestana(8);
    alRenglon(*s, QStringLiteral("Llave"));
    // One Yes answers the delete, even though a tool and an employee show the image.
    f.ui.answerMessage(MsgButton::Yes);
    ejecuta(*s, frmCatalogosAux::CmdEliminar);
    EXPECT_EQ(filas(s->recordSet()), QStringList{"Otra"});
    EXPECT_TRUE(clsSrvImagenes(*base).ObtenImagen(imagen).isEmpty());
    // Reads ID_IMAGEN from a table by its key column. Table and column are literals of this test,
    // and only the id is bound.
    const auto imagenDe = [&](const char* tabla, const char* campo, qint64 id) {
        return db().scalar(QStringLiteral("SELECT ID_IMAGEN FROM %1 WHERE %2 = ?")
                               .arg(QString::fromLatin1(tabla), QString::fromLatin1(campo)),
                           {id}, ColumnType::Integer);
    };
    // The references to the deleted image are now null.
    EXPECT_TRUE(imagenDe("CatHerramientas", "ID_HERRAMIENTA", h).isNull());
    EXPECT_TRUE(imagenDe("CatHerrEmpleados", "ID_EMPLEADO", e).isNull());
    // The tool showing the other image still points at it.
    EXPECT_EQ(imagenDe("CatHerramientas", "ID_HERRAMIENTA", h2).toInt64(), otra);
}

TOOLCRIB_INSTANTIATE_BACKENDS(frmCatalogosAuxTest);

} // namespace
