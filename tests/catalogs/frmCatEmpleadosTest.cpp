// The employee list and editor on a real crib: what the list shows and its sort, the commands that
// depend on the row, delete refused by custody and answered for a row deleted elsewhere, the e-mail
// checks and URL, and the editor's checks in their order, "other" with the capture flags, and query
// paging.
#include "frmCatEmpleados.h"
#include "CatalogsFixture.h"
#include "CuadroImagen.h"
#include "EmployeeEditorRequest.h"
#include "ReglasListaEmpleados.h"
#include "clsSrvEmpleados.h"
#include "frmCfgCaptura.h"
#include "frmMovEmpleados.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class frmCatEmpleadosTest : public CatalogsFixture
{
protected:
    // Fills only the name, department, mail and image fields and turns them into a record with
    // EditorEmpleado::registro. It inserts that record through clsSrvEmpleados and returns the
    // service's id, which later tests use to link stock or delete the employee. An image of -1 is
    // what every call that passes no picture gets.
    qint64 empleado(const QString& nombre, const QString& depto = {}, const QString& correo = {},
                    qint64 imagen = -1)
    {
        CamposEmpleado c;
        c.nombre = nombre;
        c.departamento = depto;
        c.correo = correo;
        c.idImagen = imagen;
        clsSrvEmpleados srv(db());
        return srv.AgregaEmpleado(EditorEmpleado::registro(c));
    }
    // The screen is loaded before it is handed back, so its record set and grid already hold the
    // rows when the test starts checking.
    std::unique_ptr<frmCatEmpleados> abre()
    {
        auto s = std::make_unique<frmCatEmpleados>(context());
        s->load();
        return s;
    }
    // Walks the record set from position 0 and makes the first row whose NOMBRE matches current in
    // the grid; the row-dependent commands then follow that row. With duplicate names the first
    // one wins. FAIL() records a fatal failure and returns from this helper only, so the calling
    // test keeps running.
    static void alRenglon(ListScreen& s, const QString& nombre)
    {
        RecordSet& rs = s.recordSet();
        for (int i = 0; i < rs.recordCount(); ++i) {
            rs.setAbsolutePosition(i);
            if (rs.value(u"NOMBRE").toString() == nombre) {
                s.grid()->setCurrentIndex(s.model().index(i, 0));
                return;
            }
        }
        FAIL() << "no row " << nombre.toStdString();
    }
    // Reads from the first row to end-of-file, so names come in the record set's current sort and
    // filter order. The cursor is left at EOF, and a test that needs a current row has to set one
    // again.
    static QStringList nombres(RecordSet& rs)
    {
        QStringList out;
        for (rs.moveFirst(); !rs.isEof(); rs.moveNext())
            out.append(rs.value(u"NOMBRE").toString());
        return out;
    }
    // The click is followed by runPendingCommand so the command has run before the test looks at
    // its effects.
    static void ejecuta(ListScreen& s, int comando)
    {
        s.gClickBotton(comando);
        s.runPendingCommand();
    }
    // Reads the stored employees through the service with an empty condition, apart from any list
    // screen, so the result shows what reached the database.
    QStringList guardados()
    {
        clsSrvEmpleados srv(db());
        RecordSet rs = srv.ObtenEmpleados(QString());
        return nombres(rs);
    }
};

TEST_P(frmCatEmpleadosTest, ShowsTheEmployeesWithTitleCountAndNameAsTieBreak)
{
    empleado(QStringLiteral("Rosa"), QStringLiteral("Taller"));
    empleado(QStringLiteral("Ana"), QStringLiteral("Taller"));
    empleado(QStringLiteral("Beto"), QStringLiteral("Almacén"));
    auto s = abre();
    EXPECT_EQ(s->titlePanel()->text(), QStringLiteral("Catálogos - Empleados"));
    EXPECT_EQ(s->statusPanel(1)->text(), QStringLiteral("Empleados: 3"));
    EXPECT_EQ(f.state.currentModule, 2);
    // Column 1 sorts by department and breaks ties by name in the same direction. Descending,
    // Taller comes before Almacén, and within Taller Rosa comes before Ana, giving Rosa, Ana,
    // Beto.
    s->ordenar(1, ListScreen::Descendente);
    EXPECT_EQ(s->recordSet().sort(), QStringLiteral("DEPARTAMENTO DESC, NOMBRE DESC"));
    EXPECT_EQ(nombres(s->recordSet()), (QStringList{"Rosa", "Ana", "Beto"}));
    // Sorting by the name column itself needs no tie-break, so the sort holds only NOMBRE.
    s->ordenar(0, ListScreen::Ascendente);
    EXPECT_EQ(s->recordSet().sort(), QStringLiteral("NOMBRE ASC"));
}

TEST_P(frmCatEmpleadosTest, ImageAndMailCommandsFollowTheCurrentRow)
{
    empleado(QStringLiteral("Con foto"), {}, {}, 12);
    empleado(QStringLiteral("Con correo"), {}, QStringLiteral("ana@taller.mx"));
    empleado(QStringLiteral("Sin nada"));
    auto s = abre();
    struct Case
    {
        QString nombre;
        bool imagen, correo;
    };
    // Each row enables only the command its data supports: a picture id enables the image viewer,
    // and an address enables mail.
    const Case cases[] = {{"Con foto", true, false}, {"Con correo", false, true}, {"Sin nada", false, false}};
    for (const Case& c : cases) {
        alRenglon(*s, c.nombre);
        EXPECT_EQ(s->button(frmCatEmpleados::CmdVerImagen)->isEnabled(), c.imagen) << c.nombre.toStdString();
        EXPECT_EQ(s->button(frmCatEmpleados::CmdCorreo)->isEnabled(), c.correo) << c.nombre.toStdString();
    }
    alRenglon(*s, QStringLiteral("Con foto"));
    // The image command on the row with picture 12 is logged by the recording dialogs as one call
    // to the image screen carrying that id.
    ejecuta(*s, frmCatEmpleados::CmdVerImagen);
    ASSERT_EQ(dialogs.llamadas.size(), 1);
    EXPECT_EQ(dialogs.llamadas[0], (RecordingDialogs::Llamada{QStringLiteral("imagen"), 12, 0}));
}

TEST_P(frmCatEmpleadosTest, MailIsCheckedThenStartedWithTheAddressAndSubject)
{
    struct Case
    {
        QString correo;
        QString mensaje; // what is refused; empty when the mail starts
    };
    // The last address has blanks around it and is accepted, so outer blanks are trimmed. An inner
    // blank, as in "ana perez", is refused, and so is an address carrying a query part.
    const Case cases[] = {
        {QStringLiteral("   "), QStringLiteral("no tiene dirección")},
        {QStringLiteral("ana.taller.mx"), QStringLiteral("le falta la arroba")},
        {QStringLiteral("ana@taller.mx?cc=jefe@x.mx"), QStringLiteral("no es válida")},
        {QStringLiteral("ana perez@taller.mx"), QStringLiteral("no es válida")},
        {QStringLiteral(" ana@taller.mx "), QString()},
    };
    for (const Case& c : cases) {
        // Each case gets its own employee, E0 to E4, named from its index in the array, and a
        // freshly opened list so that new row is present.
        const QString nombre = QStringLiteral("E") + QString::number(&c - cases);
        empleado(nombre, {}, c.correo);
        auto s = abre();
        alRenglon(*s, nombre);
        f.ui.clearRecords();
        // Only refused addresses expect a message; the text is the part of the refusal that the
        // case names.
        if (!c.mensaje.isEmpty()) f.ui.answerMessage(MsgButton::Ok, c.mensaje);
        s->gsbEnviaCorreo();
        // A URL is opened exactly when no refusal was expected.
        EXPECT_EQ(f.ui.openedUrls().isEmpty(), !c.mensaje.isEmpty()) << c.correo.toStdString();
    }
    ASSERT_EQ(f.ui.openedUrls().size(), 1);
    // The address goes out trimmed, with a fixed subject percent-encoded in the fully encoded
    // form.
    EXPECT_EQ(f.ui.openedUrls()[0].toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:ana@taller.mx?subject=Herramientas%20del%20almac%C3%A9n"));
    // Any busy indicator raised while sending was closed again.
    EXPECT_EQ(f.ui.busyDepth(), 0);

    // A desktop without a mail program says so.
    f.ui.setOpenUrlResult(false);
    // E4 holds the accepted address from the loop, so only the desktop's failure to open the URL
    // can stop it. This time the mail goes through the list command instead of the direct call.
    auto s = abre();
    alRenglon(*s, QStringLiteral("E4"));
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("programa de correo"));
    ejecuta(*s, frmCatEmpleados::CmdCorreo);
}

TEST_P(frmCatEmpleadosTest, DeleteAsksIsRefusedForCustodyAndAnswersARowDeletedElsewhere)
{
    const qint64 conResguardo = empleado(QStringLiteral("Con resguardo"));
    const qint64 ajeno = empleado(QStringLiteral("Ajeno"));
    empleado(QStringLiteral("Suelto"));
    const qint64 h = herramienta(QStringLiteral("T-1"), QStringLiteral("Taladro"));
    // A stock row with balance 0 is enough to refuse the delete: the message speaks of tools held
    // now or before.
    db().execute(QStringLiteral("INSERT INTO ExistenciasEmpleado (ID_EMPLEADO, ID_HERRAMIENTA, BALANCE) "
                                "VALUES (?, ?, 0)"),
                 {conResguardo, h});
    auto s = abre();

    alRenglon(*s, QStringLiteral("Suelto"));
    // Answering No to the question leaves all three employees.
    f.ui.answerMessage(MsgButton::No, QStringLiteral("¿Eliminar al empleado Suelto?"));
    ejecuta(*s, frmCatEmpleados::CmdEliminar);
    EXPECT_EQ(guardados().size(), 3);

    alRenglon(*s, QStringLiteral("Con resguardo"));
    // Yes to the question is followed by the custody refusal, and the row stays.
    f.ui.answerMessage(MsgButton::Yes)
        .answerMessage(MsgButton::Ok, QStringLiteral("tiene o tuvo herramientas"));
    ejecuta(*s, frmCatEmpleados::CmdEliminar);
    EXPECT_EQ(guardados().size(), 3);

    // Deleted at another workstation while this list still shows it.
    clsSrvEmpleados(db()).EliminaEmpleado(ajeno, QString());
    alRenglon(*s, QStringLiteral("Ajeno"));
    f.ui.answerMessage(MsgButton::Yes).answerMessage(MsgButton::Ok, QStringLiteral("ya no existe"));
    ejecuta(*s, frmCatEmpleados::CmdEliminar);
    // After the stale delete is answered, the list is read again, so only the two remaining
    // employees are shown.
    EXPECT_EQ(nombres(s->recordSet()), (QStringList{"Con resguardo", "Suelto"})) << "the list was read again";

    alRenglon(*s, QStringLiteral("Suelto"));
    f.ui.answerMessage(MsgButton::Yes);
    ejecuta(*s, frmCatEmpleados::CmdEliminar);
    // A free employee answered with Yes is deleted in the database and in the list.
    EXPECT_EQ(guardados(), QStringList{"Con resguardo"});
    EXPECT_EQ(s->recordSet().recordCount(), 1);
}

TEST_P(frmCatEmpleadosTest, EditorRefusesInThePartsOrderAndAModifyOfOnlyTheCaseAsksNothing)
{
    empleado(QStringLiteral("Ana López"));
    const qint64 beto = empleado(QStringLiteral("Beto"));
    struct Case
    {
        int modo;
        QString nombre;
        QString mensaje; // empty: saved
    };
    // Blank names are refused before duplicates. The duplicate check ignores case in both add and
    // modify. Renaming Beto to BETO only matches Beto himself, so it saves without a question, and
    // Carla is new.
    const Case cases[] = {
        {0, QStringLiteral("   "), QStringLiteral("Faltan datos obligatorios: Nombre")},
        {0, QStringLiteral("ANA LÓPEZ"), QStringLiteral("Ya existe un empleado")},
        {1, QStringLiteral("ana lópez"), QStringLiteral("Ya existe un empleado")},
        {1, QStringLiteral("BETO"), QString()},
        {0, QStringLiteral("Carla"), QString()},
    };
    for (const Case& c : cases) {
        frmMovEmpleados d(context());
        // Mode 0 adds with no active id; mode 1 modifies Beto's record.
        d.gTipoProceso = c.modo;
        d.glngIDActivo = c.modo == 1 ? beto : -1;
        d.inicia();
        d.txtNombre->setText(c.nombre);
        if (!c.mensaje.isEmpty()) f.ui.answerMessage(MsgButton::Ok, c.mensaje);
        d.cmdAceptar->click();
        // gUvoCambios is set only when the record was saved.
        EXPECT_EQ(d.gUvoCambios, c.mensaje.isEmpty()) << c.nombre.toStdString();
    }
    // BETO is stored in its new case, and Ana López is still there only once.
    EXPECT_EQ(guardados(), (QStringList{"Ana López", "BETO", "Carla"}));
}

// Escape, Cancelar and the window's close ask before dropping what was typed; No keeps the editor open
// with the text, and an editor nobody typed in closes without a question.
TEST_P(frmCatEmpleadosTest, ClosingWithTypedDataAsksFirst)
{
    struct Way
    {
        const char* name;
        std::function<void(frmMovEmpleados&)> close;
    };
    const Way ways[] = {
        {"Escape", [](frmMovEmpleados& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"Cancelar", [](frmMovEmpleados& d) { d.cmdCancelar->click(); }},
        {"window close", [](frmMovEmpleados& d) { d.close(); }},
    };
    // For each way of closing, an editor nobody typed in is tried first, then one holding a typed
    // name.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        frmMovEmpleados untouched(context());
        untouched.inicia();
        untouched.show();
        way.close(untouched);
        EXPECT_FALSE(untouched.isVisible()) << "nothing typed: no question";

        frmMovEmpleados d(context());
        d.inicia();
        d.show();
        d.txtNombre->setText(QStringLiteral("Dora"));
        // No to the discard question must keep the window and the typed name; the next close
        // answers Yes.
        f.ui.answerMessage(MsgButton::No, QStringLiteral("¿Desea descartar lo capturado?"));
        way.close(d);
        EXPECT_TRUE(d.isVisible()) << "No keeps the editor";
        EXPECT_EQ(d.txtNombre->text(), QStringLiteral("Dora"));
        f.ui.answerMessage(MsgButton::Yes, QStringLiteral("descartar"));
        way.close(d);
        EXPECT_FALSE(d.isVisible());
        f.ui.verify();
    }
    // No way of closing saved the typed name.
    EXPECT_EQ(guardados(), QStringList{}) << "nothing saved";
}

TEST_P(frmCatEmpleadosTest, OtherKeepsTheFlaggedFieldsAndDropsThePicture)
{
    // The picture chooser will hand back image 7 when the editor asks for one.
    dialogs.imagenElegida = 7;
    frmMovEmpleados d(context());
    d.gTipoProceso = 0;
    d.inicia();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Agregar Empleados"));
    // The capture settings dialog that the advanced button opens marks two fields to keep after
    // Other.
    f.ui.answerExecAs<frmCfgCaptura>([](frmCfgCaptura& cfg) {
        cfg.chkEmpl[2]->setChecked(true); // DEPARTAMENTO
        cfg.chkEmpl[5]->setChecked(true); // CORREO_ELECTRONICO
        return QDialog::Accepted;
    });
    d.cmdAvanzado->click();
    d.txtNombre->setText(QStringLiteral("Dora"));
    d.txtPuesto->setText(QStringLiteral("Tornera"));
    d.txtDepartamento->setText(QStringLiteral("Taller"));
    d.txtCorreo_Electronico->setText(QStringLiteral("dora@taller.mx"));
    d.cmdEligeImagen->click();
    EXPECT_EQ(d.cuadroImagen->idImagen(), 7);
    // Other saves Dora, then clears the form except the flagged fields. The form afterwards holds
    // only department and mail, with no picture.
    d.cmdOtro->click();

    CamposEmpleado esperado;
    esperado.departamento = QStringLiteral("Taller");
    esperado.correo = QStringLiteral("dora@taller.mx");
    EXPECT_EQ(d.campos(), esperado);
    EditorEmpleado e(db(), 1);
    CamposEmpleado guardado;
    // The record read back by the id the editor kept shows that the name, job and picture were
    // saved before the form was cleared.
    ASSERT_TRUE(e.lee(d.glngIDActivo, guardado));
    EXPECT_EQ(guardado.nombre, QStringLiteral("Dora"));
    EXPECT_EQ(guardado.puesto, QStringLiteral("Tornera"));
    EXPECT_EQ(guardado.idImagen, 7);
}

TEST_P(frmCatEmpleadosTest, QueryPagesThroughTheListAndModifyOfADeletedEmployeeRefreshes)
{
    empleado(QStringLiteral("Ana"), QStringLiteral("Taller"));
    empleado(QStringLiteral("Beto"), QStringLiteral("Almacén"));
    const qint64 ciro = empleado(QStringLiteral("Ciro"));
    auto s = abre();
    alRenglon(*s, QStringLiteral("Beto"));
    // Query mode opens on Beto read-only, with the picture button off. Next reaches Ciro, Next at
    // the end beeps once, and two steps back land on Ana.
    f.ui.answerExecAs<frmMovEmpleados>([this](frmMovEmpleados& d) {
        EXPECT_TRUE(d.txtNombre->isReadOnly());
        EXPECT_FALSE(d.cmdEligeImagen->isEnabled());
        EXPECT_EQ(d.txtDepartamento->text(), QStringLiteral("Almacén"));
        d.cmdSiguiente->click();
        EXPECT_EQ(d.txtNombre->text(), QStringLiteral("Ciro"));
        d.cmdSiguiente->click(); // the end: a beep, nothing moves
        EXPECT_EQ(f.ui.beeps(), 1);
        d.cmdAnterior->click();
        d.cmdAnterior->click();
        EXPECT_EQ(d.txtNombre->text(), QStringLiteral("Ana"));
        d.cmdAceptar->click();
        return QDialog::Accepted;
    });
    ejecuta(*s, frmCatEmpleados::CmdConsultar);

    // Ciro is deleted through the service while the list still shows him; Modify then reports that
    // he no longer exists.
    clsSrvEmpleados(db()).EliminaEmpleado(ciro, QString());
    alRenglon(*s, QStringLiteral("Ciro"));
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("ya no existe"));
    ejecuta(*s, frmCatEmpleados::CmdModificar);
    // The list is read again after that answer, so Ciro is gone.
    EXPECT_EQ(nombres(s->recordSet()), (QStringList{"Ana", "Beto"}));
}

TEST_P(frmCatEmpleadosTest, AnEmployeeWhoLeftIsMarkedAndKeptButNotWhileHoldingTools)
{
    const qint64 ana = empleado(QStringLiteral("Ana"));
    const qint64 beto = empleado(QStringLiteral("Beto"));
    // Beto holds stock, so marking him inactive is refused with a message, while Ana holds none
    // and is saved.
    db().execute(QStringLiteral("INSERT INTO ExistenciasEmpleado (ID_EMPLEADO, ID_HERRAMIENTA, BALANCE) "
                                "VALUES (?, ?, 10000)"),
                 {beto, herramienta(QStringLiteral("T-1"), QStringLiteral("Taladro"))});
    for (const qint64 id : {ana, beto}) {
        frmMovEmpleados d(context());
        d.gTipoProceso = 1;
        d.glngIDActivo = id;
        d.inicia();
        d.chkInactivo->setChecked(true);
        if (id == beto) f.ui.answerMessage(MsgButton::Ok, QStringLiteral("todavía tiene herramientas"));
        d.cmdAceptar->click();
        EXPECT_EQ(d.gUvoCambios, id == ana);
    }
    auto s = abre();
    // Inactive employees are still listed.
    EXPECT_EQ(nombres(s->recordSet()), (QStringList{"Ana", "Beto"})) << "the list keeps him";
    alRenglon(*s, QStringLiteral("Ana"));
    EXPECT_EQ(s->model().data(s->model().index(s->recordSet().absolutePosition(), 6), Qt::CheckStateRole),
              QVariant(Qt::Checked));
    // Only Beto counts as active through the service.
    EXPECT_EQ(clsSrvEmpleados(db()).ObtenEmpleados(QStringLiteral("INACTIVO = FALSE")).recordCount(), 1);
}

TEST_P(frmCatEmpleadosTest, AddFromTheListSelectsTheNewEmployee)
{
    empleado(QStringLiteral("Ana"));
    auto s = abre();
    f.ui.answerExecAs<frmMovEmpleados>([](frmMovEmpleados& d) {
        d.txtNombre->setText(QStringLiteral("Zoe"));
        d.cmdAceptar->click();
        // The scripted editor returns its own result after Aceptar, so the list sees an accepted
        // add.
        return d.result();
    });
    ejecuta(*s, frmCatEmpleados::CmdAgregar);
    // After the add, the record set's current row is the new employee.
    ASSERT_FALSE(s->recordSet().isEof());
    EXPECT_EQ(s->recordSet().value(u"NOMBRE").toString(), QStringLiteral("Zoe"));
}

// Another screen's in-place registration: the editor starts with the name typed there, and the employee
// saved under it comes back as the one to choose.
TEST_P(frmCatEmpleadosTest, AnAddRequestStartsWithTheProposedName)
{
    const ScreenContext c = context();
    EmployeeEditorRequest alta{c, EmployeeEditorRequest::Agregar};
    // The proposed name has blanks around it, and the editor shows it trimmed.
    alta.nombrePropuesto = QStringLiteral(" Zoe Ruiz ");
    f.ui.answerExecAs<frmMovEmpleados>([](frmMovEmpleados& d) {
        EXPECT_EQ(d.txtNombre->text(), QStringLiteral("Zoe Ruiz"));
        d.cmdAceptar->click();
        return d.result();
    });
    frmMovEmpleados::abre(alta);
    // The request reports the save and the new employee's id back to the caller.
    EXPECT_TRUE(alta.uvoCambios);
    EXPECT_GT(alta.idActivo, 0);
    EXPECT_TRUE(guardados().contains(QStringLiteral("Zoe Ruiz")));
}

TOOLCRIB_INSTANTIATE_BACKENDS(frmCatEmpleadosTest);

} // namespace
