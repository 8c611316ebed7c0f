// The image catalogue screens over a real image database: the size limits by classification, the
// refusals of the file dialog in their order, the picker handing back id and picture (and nothing when
// cancelled), the read-only viewer, adding one picture and many at once with a bad file among good ones,
// and a bulk run cancelled half way.
#include "AltaMasivaImagenes.h"
#include "CatalogsFixture.h"
#include "ReglasImagenes.h"
#include "TestImages.h"
#include "clsSrvImagenes.h"
#include "frmBuscaImagenes.h"
#include "frmControlImagenes.h"
#include "frmVisorImagenReal.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Fixture that opens the image database beside the test's data file. It also offers helpers to
// write files, store solid pictures and list stored descriptions.
class frmImagenesTest : public CatalogsFixture
{
protected:
    frmImagenesTest()
    {
        f.state.connection.connection.dataSource = f.folders.path(QStringLiteral("pantalla.db"));
        base = clsSrvImagenes::AbreBaseImagenes(f.state.connection.connection);
        baseImagenes = base.get();
    }
    // Writes the bytes to a file of that name in the test folder and returns its path. A failed
    // open is recorded as a failure, but the path is still returned.
    QString archivo(const QString& nombre, const QByteArray& bytes)
    {
        const QString ruta = f.folders.path(nombre);
        QFile a(ruta);
        EXPECT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(bytes);
        return ruta;
    }
    // Stores a solid PNG of the given size, with the name as description, in classification 2
    // unless another is given. Returns the new image id.
    qint64 guarda(const QString& nombre, QSize tamano, int clasificacion = 2)
    {
        return clsSrvImagenes(*base).AgregaImagen(archivo(nombre + QStringLiteral(".png"), solidPng(tamano)),
                                                  nombre, clasificacion);
    }
    // Descriptions of every stored image, in the order ObtenImagenes returns them. The
    // expectations below are in description order.
    QStringList descripciones()
    {
        RecordSet rs = clsSrvImagenes(*base).ObtenImagenes();
        QStringList out;
        for (rs.moveFirst(); !rs.isEof(); rs.moveNext())
            out << rs.value(u"DESCRIPCION").toString();
        return out;
    }
    std::unique_ptr<Database> base;
};

TEST_P(frmImagenesTest, SizeLimitsByClassificationAcceptThePictureAtTheLimit)
{
    // mensaje 0 means accepted; otherwise it is the number of the refusal message.
    struct Case
    {
        QSize tamano;
        int clasificacion;
        int mensaje;
    };
    // Classification 2 accepts exactly 215 by 215 and refuses one pixel more either way.
    // Classification 3 refuses 216 by 216 with the same message. Classification 1 accepts 710 wide
    // by 85 high, refuses one more either way, and accepts 300 by 20.
    const Case cases[] = {
        {{215, 215}, 2, 0}, {{216, 215}, 2, 735}, {{215, 216}, 2, 735}, {{216, 216}, 3, 735},
        {{710, 85}, 1, 0},  {{711, 85}, 1, 727},  {{710, 86}, 1, 727},  {{300, 20}, 1, 0},
    };
    for (const Case& c : cases) {
        const ReglasImagenes::Revision r = ReglasImagenes::revisaTamano(c.tamano, c.clasificacion);
        EXPECT_EQ(r.mensaje, c.mensaje) << c.tamano.width() << "x" << c.tamano.height();
        // A refusal's arguments are the limit's height, then its width.
        if (c.mensaje != 0) {
            const QSize max = ReglasImagenes::limite(c.clasificacion);
            EXPECT_EQ(r.argumentos,
                      (QStringList{QString::number(max.height()), QString::number(max.width())}));
        }
    }
    // The description from a file name drops the folder and only the last extension, then is
    // upper-cased, so the dot inside the name stays.
    EXPECT_EQ(ReglasImagenes::descripcionDeArchivo(QStringLiteral("/fotos/llave inglesa.v2.PNG")),
              QStringLiteral("LLAVE INGLESA.V2"));
}

TEST_P(frmImagenesTest, FileDialogRefusesInOrderAndHandsBackWhatToStore)
{
    const QString buena = archivo(QStringLiteral("taladro.png"), solidPng({200, 100}));
    const QString grande = archivo(QStringLiteral("grande.png"), solidPng({300, 100}));
    // The broken file is the first 40 bytes of a valid PNG, and the text file holds no image at
    // all.
    const QString rota = archivo(QStringLiteral("rota.png"), solidPng({20, 20}).left(40));
    const QString texto = archivo(QStringLiteral("notas.txt"), QByteArray("no soy una imagen"));
    frmBuscaImagenes d(context());
    d.gClasificacionImagen = 2;
    // The classification is fixed at 2, so the combo is off and shows 2.
    d.gPermiteCambiarClasificacion = false;
    d.inicia();
    EXPECT_FALSE(d.cboClasificacion->isEnabled());
    EXPECT_EQ(d.cboClasificacion->currentData().toInt(), 2);

    // Accept with no file chosen is refused first, naming the file as missing.
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("Faltan datos obligatorios: Archivo"));
    d.cmdAceptar->click();
    struct Case
    {
        QString ruta;
        QString descripcion;
        QString mensaje;
    };
    // The refusals come in this order: a description of spaces only counts as missing, then
    // unknown type, then unreadable picture, then too large for classification 2. Each refusal
    // leaves the dialog cancelled.
    const Case cases[] = {
        {buena, QStringLiteral("  "), QStringLiteral("Faltan datos obligatorios: Descripción")},
        {texto, QStringLiteral("Notas"), QStringLiteral("no es una imagen de un tipo conocido")},
        {rota, QStringLiteral("Rota"), QStringLiteral("No se puede leer la imagen del archivo rota.png")},
        {grande, QStringLiteral("Grande"), QStringLiteral("como máximo 215 pixeles de alto y 215 de ancho")},
    };
    for (const Case& c : cases) {
        f.ui.answerOpenFile(c.ruta);
        d.cmdExaminar->click();
        d.txtDescripcion->setText(c.descripcion);
        f.ui.answerMessage(MsgButton::Ok, c.mensaje);
        d.cmdAceptar->click();
        EXPECT_TRUE(d.gCanceloFrm) << c.ruta.toStdString();
    }
    f.ui.answerOpenFile(buena);
    d.cmdExaminar->click();
    // Choosing a file fills the description from its name.
    EXPECT_EQ(d.txtDescripcion->text(), QStringLiteral("TALADRO"));
    EXPECT_FALSE(d.picVistaPrevia->pixmap().isNull());
    // Surrounding spaces are trimmed from the description handed back.
    d.txtDescripcion->setText(QStringLiteral("  Taladro de banco "));
    d.cmdAceptar->click();
    EXPECT_FALSE(d.gCanceloFrm);
    EXPECT_EQ(d.gImagenArchivoConRuta, buena);
    EXPECT_EQ(d.gDescripcion, QStringLiteral("Taladro de banco"));
    EXPECT_EQ(d.gClasificacionImagen, 2);
}

TEST_P(frmImagenesTest, PickerHandsBackTheChosenImageAndItsPictureOrNothingWhenCancelled)
{
    guarda(QStringLiteral("Martillo"), {40, 20});
    const qint64 broca = guarda(QStringLiteral("Broca"), {30, 60});
    {
        frmControlImagenes d(context());
        // A preselected id makes that image current when the picker opens.
        d.gIDImageSelected = broca;
        d.inicia();
        EXPECT_EQ(d.imagenes().recordCount(), 2);
        EXPECT_EQ(d.idActual(), broca);
        EXPECT_EQ(d.vistaPrevia().size(), QSize(30, 60));
        // Close only shows in read-only mode.
        EXPECT_FALSE(d.cmdCerrar->isVisibleTo(&d));
        d.cmdAceptar->click();
        EXPECT_FALSE(d.gCancelo);
        EXPECT_EQ(d.gIDImagen, broca);
        // gImagen holds the same bytes the image database returns for that id.
        EXPECT_EQ(d.gImagen, clsSrvImagenes(*base).ObtenImagen(broca));
    }
    frmControlImagenes d(context());
    // With nothing preselected, the first row is Broca, because rows come in description order.
    d.inicia();
    EXPECT_EQ(d.imagenes().value(u"DESCRIPCION").toString(), QStringLiteral("Broca")) << "by description";
    d.cmdCancelar->click();
    EXPECT_TRUE(d.gCancelo);
    // Cancelling hands back id -1 and no bytes.
    EXPECT_EQ(d.gIDImagen, -1);
    EXPECT_TRUE(d.gImagen.isEmpty());
}

TEST_P(frmImagenesTest, ReadOnlyShowsOnePictureAndTheViewerShowsItWholeOrFitted)
{
    const qint64 logo = guarda(QStringLiteral("Logo"), {700, 80}, 1);
    frmControlImagenes d(context());
    d.gIDImageSelected = logo;
    d.gbolSoloLectura = true;
    d.inicia();
    // Read-only hides the list and the add button and shows close.
    EXPECT_FALSE(d.grdImagenes->isVisibleTo(&d));
    EXPECT_FALSE(d.cmdAgregar->isVisibleTo(&d));
    EXPECT_TRUE(d.cmdCerrar->isVisibleTo(&d));
    EXPECT_EQ(d.vistaPrevia().size(), QSize(700, 80));
    // The box is 215 wide. For 700 by 80 the scale is 215/700, and 80 × 215/700 ≈ 24.6, shown as
    // 25 high.
    EXPECT_EQ(d.picVistaPrevia->pixmap().size(), QSize(215, 25)) << "reduced to the box";

    frmVisorImagenReal v(context());
    ASSERT_TRUE(v.muestraImagen(logo));
    // The viewer shows the real size until fitting is turned on.
    EXPECT_EQ(v.picImagen->pixmap().size(), QSize(700, 80));
    v.resize(400, 300);
    // Fitted to a 400 by 300 window, the picture becomes narrower than 400.
    v.setAjustar(true);
    EXPECT_LT(v.picImagen->pixmap().width(), 400);
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("ya no existe"));
    // The image service was given no image under logo + 100, so the viewer reports it and returns
    // false.
    EXPECT_FALSE(v.muestraImagen(logo + 100));
}

TEST_P(frmImagenesTest, AddOneThenManyWithABadFileAmongGoodOnes)
{
    guarda(QStringLiteral("Arco"), {20, 20});
    frmControlImagenes d(context());
    d.inicia();
    const QString pinzas = archivo(QStringLiteral("pinzas.png"), solidPng({50, 50}));
    // The file dialog is answered by taking the file directly, and the description comes from its
    // name, PINZAS.
    f.ui.answerExecAs<frmBuscaImagenes>([&](frmBuscaImagenes& b) {
        b.tomaArchivo(pinzas);
        b.cmdAceptar->click();
        return b.result();
    });
    d.cmdAgregar->click();
    EXPECT_EQ(d.imagenes().value(u"DESCRIPCION").toString(), QStringLiteral("PINZAS"))
        << "the new one is chosen";

    // Four files: two good ones, one 400 by 400 (too large for classification 2), and a .jpg whose
    // bytes are no picture.
    const QStringList varias = {archivo(QStringLiteral("sierra.png"), solidPng({60, 60})),
                                archivo(QStringLiteral("enorme.png"), solidPng({400, 400})),
                                archivo(QStringLiteral("roto.jpg"), QByteArray("JFIF?")),
                                archivo(QStringLiteral("llave.png"), solidPng({70, 30}))};
    // The run must end with a detail box whose text contains "no se agregaron".
    f.ui.answerOpenFiles(varias).expectDetailBox(QStringLiteral("no se agregaron"));
    d.cmdAgregarVarias->click();
    // Only the two good files are added, beside Arco and PINZAS.
    EXPECT_EQ(descripciones(), (QStringList{"Arco", "LLAVE", "PINZAS", "SIERRA"}));
    ASSERT_FALSE(f.ui.shown().isEmpty());
    const QStringList detalle = f.ui.shown().last().details;
    // One detail per refused file, in the order given: first the size refusal, then the unreadable
    // file by name.
    ASSERT_EQ(detalle.size(), 2);
    EXPECT_TRUE(detalle[0].contains(QStringLiteral("215 pixeles"))) << detalle[0].toStdString();
    EXPECT_TRUE(detalle[1].contains(QStringLiteral("roto.jpg"))) << detalle[1].toStdString();
    // After the run, the current row is the last image added.
    EXPECT_EQ(d.imagenes().value(u"DESCRIPCION").toString(), QStringLiteral("LLAVE")) << "the last one added";
}

TEST_P(frmImagenesTest, ABulkRunCancelledKeepsWhatItStoredBefore)
{
    QStringList archivos;
    for (const char* n : {"a.png", "b.png", "c.png"})
        archivos << archivo(QString::fromLatin1(n), solidPng({10, 10}));
    QList<int> llamadas;
    // The callback receives done and total after each stored file, and its result decides whether
    // to go on. It returns false once two are done.
    const auto r = AltaMasivaImagenes::agrega(*base, archivos, 2, [&](int hechos, int total) {
        // Each call is encoded as done×10+total, so 13 means 1 of 3 and 23 means 2 of 3.
        llamadas << hechos * 10 + total;
        return hechos < 2;
    });
    // The run stops after b, so c is never stored, and the two already stored stay.
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.agregadas.size(), 2);
    EXPECT_EQ(llamadas, (QList<int>{13, 23}));
    EXPECT_EQ(descripciones(), (QStringList{"A", "B"}));
}

TOOLCRIB_INSTANTIATE_BACKENDS(frmImagenesTest);

} // namespace
