// The tool editor's picture box over a real image database: choosing, cancelling and clearing a picture
// and what is saved, "other" emptying the box, query mode paging through the pictures with both buttons
// off, and stored pictures that are gone or cannot be drawn.
#include "CatalogsFixture.h"
#include "EditorHerramienta.h"
#include "TestImages.h"
#include "clsSrvImagenes.h"
#include "frmCatHerramienta.h"
#include "frmMovHerramienta.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

class frmMovHerramientaImagenTest : public CatalogsFixture
{
protected:
    frmMovHerramientaImagenTest()
    {
        // The image database beside the main file, opened as the program opens it at log-in.
        f.state.connection.connection.dataSource = f.folders.path(QStringLiteral("pantalla.db"));
        imagenes = clsSrvImagenes::AbreBaseImagenes(f.state.connection.connection);
        // imagenes owns the database, and baseImagenes keeps only its pointer.
        baseImagenes = imagenes.get();
    }

    // Stores `bytes` in the image database as the program does (from a file); returns the new id.
    qint64 guardaImagen(const QByteArray& bytes, const QString& nombre)
    {
        const QString ruta = f.folders.path(nombre);
        QFile archivo(ruta);
        EXPECT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(bytes);
        // The file is closed before AgregaImagen reads it, so all its bytes are on disk.
        archivo.close();
        clsSrvImagenes srv(*imagenes);
        return srv.AgregaImagen(ruta, nombre, 2);
    }
    // Opens the tool editor in the given mode and starts it. The tests use 0 for a new tool and 1
    // with an id for an existing one.
    std::unique_ptr<frmMovHerramienta> editor(int modo, qint64 id = -1)
    {
        auto d = std::make_unique<frmMovHerramienta>(context());
        d->gTipoProceso = modo;
        d->glngIDActivo = id;
        d->inicia();
        return d;
    }
    // Fills the key, the description Pinzas and the unit Pieza so the tool can be saved.
    static void llena(frmMovHerramienta& d, const QString& clave)
    {
        d.txtClave->setText(clave);
        d.txtDescripcion->setText(QStringLiteral("Pinzas"));
        d.cboUnidad->setCurrentIndex(d.cboUnidad->findText(QStringLiteral("Pieza")));
    }
    // Size of the picture in the box; an empty pixmap gives 0 by 0.
    static QSize mostrada(const frmMovHerramienta& d) { return d.Image1->pixmap().size(); }
    // Reads the tool back through EditorHerramienta and returns the image id it holds. The tests
    // expect -1 when there is none.
    qint64 imagenGuardada(qint64 idHerramienta)
    {
        EditorHerramienta e(db(), 1);
        CamposHerramienta c;
        EXPECT_TRUE(e.lee(idHerramienta, c));
        return c.idImagen;
    }
    qint64 idDeClave(const QString& clave)
    {
        return db()
            .scalar(QStringLiteral("SELECT ID_HERRAMIENTA FROM CatHerramientas WHERE CLAVE_HERRAMIENTA = ?"),
                    {clave}, ColumnType::Integer)
            .toInt64();
    }

    std::unique_ptr<Database> imagenes;
};

TEST_P(frmMovHerramientaImagenTest, ChosenPictureIsShownFittedItsIdSavedAndOtherEmptiesTheBox)
{
    struct Case
    {
        QSize imagen;
        QSize mostrada;
    };
    // A picture that fits keeps its size; a larger one is reduced with its proportions kept.
    const Case cases[] = {
        {{40, 20}, {40, 20}}, {{215, 215}, {215, 215}}, {{430, 100}, {215, 50}}, {{100, 860}, {25, 215}}};
    int n = 0;
    // Worked sizes for the larger cases: 430 by 100 scaled by 215/430 gives 215 by 50, and 100 by
    // 860 scaled by 215/860 gives 25 by 215.
    for (const Case& c : cases) {
        const QString clave = QStringLiteral("P-%1").arg(++n);
        const QByteArray bytes = solidPng(c.imagen);
        // The recording dialogs hand back this id and these bytes when the choose button is
        // pressed.
        dialogs.imagenElegida = guardaImagen(bytes, clave + QStringLiteral(".png"));
        dialogs.bytesElegidos = bytes;
        auto d = editor(0);
        EXPECT_EQ(d->idImagen(), -1);
        EXPECT_TRUE(d->Image1->pixmap().isNull());
        EXPECT_EQ(d->Image1->text(), QStringLiteral("Sin imagen"));
        d->cmdEligeImagen->click();
        EXPECT_EQ(d->idImagen(), dialogs.imagenElegida);
        EXPECT_EQ(mostrada(*d), c.mostrada) << clave.toStdString();
        llena(*d, clave);
        // Other saves the tool with the chosen image id, then resets the box for the next tool.
        d->cmdOtro->click();
        EXPECT_EQ(imagenGuardada(idDeClave(clave)), dialogs.imagenElegida) << clave.toStdString();
        EXPECT_EQ(d->idImagen(), -1) << "the next tool starts without a picture";
        EXPECT_TRUE(d->Image1->pixmap().isNull());
    }
}

TEST_P(frmMovHerramientaImagenTest, CancelKeepsThePictureClearSavesNoImageAndDoubleClickOpensTheViewer)
{
    const qint64 imagen = guardaImagen(solidPng({60, 30}), QStringLiteral("llave.png"));
    const qint64 id = herramienta(QStringLiteral("L-1"), QStringLiteral("Llave"), false, imagen);
    auto d = editor(1, id);
    EXPECT_EQ(d->idImagen(), imagen);
    EXPECT_EQ(mostrada(*d), QSize(60, 30));

    // A chooser result of -1 means cancelled, and the current picture is kept.
    dialogs.imagenElegida = -1;
    d->cmdEligeImagen->click();
    EXPECT_EQ(d->idImagen(), imagen);
    EXPECT_EQ(mostrada(*d), QSize(60, 30));

    // A double click on the picture label opens the viewer for the shown image.
    QMouseEvent doble(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(d->Image1, &doble);
    EXPECT_EQ(dialogs.llamadas.last(), (RecordingDialogs::Llamada{QStringLiteral("visor"), imagen, 0}));

    d->cmdQuitaImagen->click();
    EXPECT_EQ(d->idImagen(), -1);
    EXPECT_TRUE(d->Image1->pixmap().isNull());
    // The call count is kept, so the second double click can be shown to record nothing.
    const qsizetype llamadas = dialogs.llamadas.size();
    QCoreApplication::sendEvent(d->Image1, &doble);
    EXPECT_EQ(dialogs.llamadas.size(), llamadas) << "no viewer on an empty box";
    d->cmdAceptar->click();
    EXPECT_EQ(imagenGuardada(id), -1);
    const Value guardado =
        db().scalar(QStringLiteral("SELECT ID_IMAGEN FROM CatHerramientas WHERE ID_HERRAMIENTA = ?"), {id},
                    ColumnType::Integer);
    // A tool without an image may be stored either as null or as -1.
    EXPECT_TRUE(guardado.isNull() || guardado.toInt64() == -1);
}

TEST_P(frmMovHerramientaImagenTest, QueryDisablesBothButtonsAndPagingShowsEachToolsPicture)
{
    const qint64 a = guardaImagen(solidPng({20, 10}), QStringLiteral("a.png"));
    const qint64 c = guardaImagen(solidPng({30, 30}), QStringLiteral("c.png"));
    herramienta(QStringLiteral("A"), QStringLiteral("Arco"), false, a);
    herramienta(QStringLiteral("B"), QStringLiteral("Broca"));
    herramienta(QStringLiteral("C"), QStringLiteral("Cincel"), false, c);
    // Query is opened from the list screen, and Next walks its tools A, B and C.
    frmCatHerramienta lista(context());
    lista.load();
    QList<std::pair<qint64, QSize>> vistas;
    f.ui.answerExecAs<frmMovHerramienta>([&vistas](frmMovHerramienta& d) {
        EXPECT_FALSE(d.cmdEligeImagen->isEnabled());
        EXPECT_FALSE(d.cmdQuitaImagen->isEnabled());
        for (int i = 0; i < 3; ++i) {
            vistas.append({d.idImagen(), mostrada(d)});
            d.cmdSiguiente->click();
        }
        d.cmdAceptar->click();
        return d.result();
    });
    lista.gClickBotton(frmCatHerramienta::CmdConsultar);
    lista.runPendingCommand();
    // B has no picture, so its entry is id -1 with a 0 by 0 pixmap.
    const QList<std::pair<qint64, QSize>> esperadas = {{a, {20, 10}}, {-1, {0, 0}}, {c, {30, 30}}};
    EXPECT_EQ(vistas, esperadas);
}

TEST_P(frmMovHerramientaImagenTest, StoredPictureGoneOrUndrawableLeavesTheBoxEmpty)
{
    struct Case
    {
        const char* nombre;
        bool existe;
        const char* mensaje; // what the error reporter shows, or nothing
        bool conservaId;
    };
    // A deleted image means the tool has none; bytes that are no picture are reported, the id stays.
    const Case cases[] = {
        {"borrada", false, nullptr, false},
        {"ilegible", true, "No se puede mostrar la imagen", true},
    };
    for (const Case& k : cases) {
        const QString nombre = QString::fromLatin1(k.nombre);
        // In the absent case, 9999 is an id under which nothing was stored. In the unreadable
        // case, bytes that are no picture are stored under a .jpg name.
        const qint64 imagen =
            k.existe ? guardaImagen("esto no es una imagen", nombre + QStringLiteral(".jpg")) : 9999;
        const qint64 id = herramienta(nombre, QStringLiteral("Martillo"), false, imagen);
        // Only the unreadable case queues a message, and verify checks it was shown.
        if (k.mensaje) f.ui.answerMessage(MsgButton::Ok, QString::fromUtf8(k.mensaje));
        auto d = editor(1, id);
        f.ui.verify();
        EXPECT_EQ(d->txtClave->text(), nombre) << "the rest of the tool is shown";
        EXPECT_TRUE(d->Image1->pixmap().isNull()) << k.nombre;
        // A missing image clears the id to -1, while unreadable bytes keep it.
        EXPECT_EQ(d->idImagen(), k.conservaId ? imagen : -1) << k.nombre;
    }
}

TOOLCRIB_INSTANTIATE_BACKENDS(frmMovHerramientaImagenTest);

} // namespace
