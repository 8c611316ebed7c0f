// The general configuration dialog on a real crib: only what changed is written, to the store it
// belongs to, and the running program takes it at once; two commands on one key stop the save with the
// earlier values already written; the company logo is stored and removed.
#include "frmCfgGeneral.h"
#include "AppState.h"
#include "ConfigFixture.h"
#include "clsSrvConfiguracion.h"
#include "frmCfgRejillas.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Fixture for the general configuration dialog: each test starts from a crib whose store and
// running state agree on the company name and the date format, so a dialog opened and closed
// unchanged has nothing to write.
class frmCfgGeneralTest : public ConfigFixture
{
protected:
    // Seeds the two values in the database and the same two in the in-memory state. The dialog
    // then opens with matching values, and the running-state checks start from what the store
    // holds.
    void SetUp() override
    {
        ConfigFixture::SetUp();
        // A backend that is not available skips the test; nothing may be written after that.
        if (IsSkipped()) return;
        clsSrvConfiguracion config(db());
        config.Escribe(SeccionConfig::Empresa, QStringLiteral("Nombre"), QStringLiteral("Taller Norte"));
        config.Escribe(SeccionConfig::General, QStringLiteral("FormatoFechaGen"),
                       QStringLiteral("dd/MM/yyyy"));
        f.state.company.Nombre = QStringLiteral("Taller Norte");
        f.state.general.FormatoFechaGen = QStringLiteral("dd/MM/yyyy");
    }
    // Builds a loaded dialog; gReFormLoad must run before any control is read or changed, since it
    // fills them.
    std::unique_ptr<frmCfgGeneral> dialogo()
    {
        auto d = std::make_unique<frmCfgGeneral>(context());
        // Counts each time the dialog asks for the new look to be applied: 0 is expected after an
        // unchanged OK and 1 after one save.
        d->gReaplica = [this] { ++reaplicaciones; };
        d->gReFormLoad();
        return d;
    }
    // Every stored database setting, "SECCION.CLAVE=valor" sorted.
    QStringList configuracion()
    {
        QStringList filas;
        db().forEach(
            QStringLiteral("SELECT SECCION, CLAVE, VALOR FROM Configuracion"), {},
            {{QStringLiteral("SECCION"), ColumnType::Text, 50},
             {QStringLiteral("CLAVE"), ColumnType::Text, 100},
             {QStringLiteral("VALOR"), ColumnType::Text, 0}},
            [&](const Value* v) {
                filas << QStringLiteral("%1.%2=%3").arg(v[0].toString(), v[1].toString(), v[2].toString());
            });
        // Sorted so two snapshots compare equal whatever order the backend returns rows in.
        filas.sort();
        return filas;
    }
    // Raw bytes of the settings file, or empty when it cannot be opened, so a file never created
    // compares equal before and after.
    QByteArray ini()
    {
        QFile file(f.settings->filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Reads with the default "(nada)", so a key never written is told apart from one written as
    // empty; form and section default to 0.
    QString lee(const char* clave, int form = 0, int seccion = 0)
    {
        return f.settings->read(seccion, QString::fromLatin1(clave), QStringLiteral("(nada)"), form);
    }
    // The logo counts as stored when the logo query returns at least one row.
    bool tieneLogo() { return clsSrvConfiguracion(db()).ObtenLogo().recordCount() > 0; }
    int reaplicaciones = 0;
};

TEST_P(frmCfgGeneralTest, OkWithoutChangesWritesNothing)
{
    const QStringList antes = configuracion();
    const QByteArray iniAntes = ini();
    auto d = dialogo();
    EXPECT_EQ(d->txtGrupEmpresa[0]->text(), QStringLiteral("Taller Norte"));
    EXPECT_EQ(d->cboFormatosFecha->currentText(), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(d->cboTeclasFuncion[0]->currentText(), QStringLiteral("F2"));
    d->cmdOK->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // Database rows and the settings file both compare unchanged, proving an OK without edits
    // writes nothing to either store.
    EXPECT_EQ(configuracion(), antes);
    EXPECT_EQ(ini(), iniAntes);
    EXPECT_FALSE(tieneLogo());
    EXPECT_EQ(reaplicaciones, 0);
}

TEST_P(frmCfgGeneralTest, ChangedValuesGoToTheirStoresAndTakeEffectAtOnce)
{
    auto d = dialogo();
    d->rtfDomicilio->setPlainText(QStringLiteral("Av. Hidalgo 12\nMonterrey"));
    d->TxtNumGen->setValue(30);
    // Index 0 stores the date format as empty, as checked below in both the store and the running
    // state.
    d->cboFormatosFecha->setCurrentIndex(0); // the system default
    d->chkSalvafiltros->setChecked(false);
    d->cboTeclasFuncion[1]->setCurrentText(QStringLiteral("F5"));
    // Answers the colour dialog that cmdColorFondo opens, as if yellow were chosen and accepted.
    f.ui.answerExecAs<QColorDialog>([](QColorDialog& c) {
        c.setCurrentColor(QColor(255, 255, 0));
        return QDialog::Accepted;
    });
    d->cmdColorFondo->click();
    // Answers the grid dialog: it must offer 9 colour buttons, and alternating rows is turned on
    // before it is accepted.
    f.ui.answerExecAs<frmCfgRejillas>([](frmCfgRejillas& r) {
        EXPECT_EQ(r.cmdColores.size(), 9);
        r.chkAlternar->setChecked(true);
        r.cmdAceptar->click();
        return r.result();
    });
    d->cmdCofigGrids->click();
    d->cmdOK->click();
    ASSERT_EQ(d->result(), QDialog::Accepted);

    clsSrvConfiguracion config(db());
    config.Refresca();
    EXPECT_EQ(config.Lee(SeccionConfig::Empresa, QStringLiteral("Domicilio")),
              QStringLiteral("Av. Hidalgo 12\nMonterrey"));
    EXPECT_EQ(config.Lee(SeccionConfig::General, QStringLiteral("TiempoRefreshData")), QStringLiteral("30"));
    EXPECT_EQ(config.Lee(SeccionConfig::General, QStringLiteral("FormatoFechaGen")), QString());
    // Rfc was never touched, so no row for it may exist in any section.
    EXPECT_FALSE(configuracion().join(u' ').contains(QStringLiteral("Rfc"))) << "unchanged, not written";
    EXPECT_EQ(lee("SalvarFiltro", 1, 4), QStringLiteral("0"));
    // Red 255, green 255, blue 0 packed blue-high as 0x00BBGGRR gives 0x0000FFFF.
    EXPECT_EQ(lee("BackColorFormMDI"), QString::number(0x0000FFFF)) << "yellow as a Windows colour";
    // 116 is the code stored for F5, the key chosen for the second command above.
    EXPECT_EQ(lee("LastKeyFind"), QStringLiteral("116"));
    EXPECT_EQ(lee("LastKeyInsert"), QStringLiteral("(nada)")) << "unchanged, not written";
    EXPECT_EQ(lee("grAlternarRenglones"), QStringLiteral("1"));
    // Only alternating rows changed in the grid dialog, so the grid colours stay unwritten.
    EXPECT_EQ(lee("GridEditForeColorCaptura"), QStringLiteral("(nada)"));

    // The running program holds the new values and the main window was asked to show them.
    EXPECT_EQ(f.state.general.TiempoRefreshData, 30);
    EXPECT_TRUE(f.state.general.FormatoFechaGen.isEmpty());
    EXPECT_EQ(f.state.appearance.BackColorFormMDI, 0x0000FFFFu);
    EXPECT_EQ(f.state.appearance.LastKeyFind, 116u);
    EXPECT_EQ(f.state.appearance.grid[0], 1u);
    EXPECT_EQ(f.state.company.Domicilio, QStringLiteral("Av. Hidalgo 12\nMonterrey"));
    EXPECT_EQ(reaplicaciones, 1);
}

TEST_P(frmCfgGeneralTest, TwoCommandsOnOneKeyStopTheSaveAfterTheCompanyData)
{
    auto d = dialogo();
    d->txtGrupEmpresa[0]->setText(QStringLiteral("Taller Sur"));
    // The second command already uses F3, so this choice puts two commands on one key.
    d->cboTeclasFuncion[0]->setCurrentText(QStringLiteral("F3")); // F3 is the find key
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("misma tecla"));
    d->cmdOK->click();
    EXPECT_NE(d->result(), QDialog::Accepted) << "the dialog stays open";
    clsSrvConfiguracion config(db());
    config.Refresca();
    // The company name is written before the key check stops the save, so it stays stored although
    // the dialog is still open.
    EXPECT_EQ(config.Lee(SeccionConfig::Empresa, QStringLiteral("Nombre")), QStringLiteral("Taller Sur"));
    EXPECT_EQ(lee("LastKeyInsert"), QStringLiteral("(nada)"));
    // The running state keeps the code for F2, the key shown when the dialog opened.
    EXPECT_EQ(f.state.appearance.LastKeyInsert, 113u);

    d->cboTeclasFuncion[0]->setCurrentText(QStringLiteral("F9"));
    d->cmdOK->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // Once the keys no longer collide, the second OK writes 120 for F9 and the running state takes
    // it.
    EXPECT_EQ(lee("LastKeyInsert"), QStringLiteral("120"));
    EXPECT_EQ(f.state.appearance.LastKeyInsert, 120u);
}

TEST_P(frmCfgGeneralTest, TheLogoIsStoredAndRemoved)
{
    const QString png = QDir(folder()).filePath(QStringLiteral("logo.png"));
    QImage imagen(60, 20, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    // A real 60 by 20 image that loads, next to a file holding text that does not.
    ASSERT_TRUE(imagen.save(png));
    const QString roto = QDir(folder()).filePath(QStringLiteral("roto.png"));
    {
        QFile file(roto);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no es una imagen");
    }

    auto d = dialogo();
    // With no stored logo there is nothing to remove.
    EXPECT_FALSE(d->cmdQuitarLogo->isEnabled());
    f.ui.answerOpenFile(roto);
    // The broken file raises a message, answered with OK.
    f.ui.answerMessage(MsgButton::Ok);
    d->cmdLogo->click();
    EXPECT_FALSE(d->cmdQuitarLogo->isEnabled()) << "a broken file is not kept";
    f.ui.answerOpenFile(png);
    d->cmdLogo->click();
    EXPECT_TRUE(d->cmdQuitarLogo->isEnabled());
    // The chosen logo is held by the dialog only until OK writes it.
    EXPECT_FALSE(tieneLogo()) << "nothing is stored before OK";
    d->cmdOK->click();
    ASSERT_TRUE(tieneLogo());

    // A fresh dialog loads the stored logo; removing it and pressing OK deletes it from the store.
    auto otro = dialogo();
    EXPECT_TRUE(otro->cmdQuitarLogo->isEnabled()) << "the stored logo is shown";
    otro->cmdQuitarLogo->click();
    otro->cmdOK->click();
    EXPECT_FALSE(tieneLogo());
}

// Runs each test once per database backend.
TOOLCRIB_INSTANTIATE_BACKENDS(frmCfgGeneralTest);

} // namespace
