/*
 * Adds demonstration content to a freshly generated crib. It creates three tool packages through
 * the catalogue service, each holding up to three of the lowest-numbered tools with quantities 1,
 * 2 and 3. It then draws pictures with QPainter, writes each one to a PNG in a temporary folder,
 * and stores it through the image service of the image database opened from the connection info.
 * The returned picture ids are written into ID_IMAGEN of the first four tools and first two
 * employees. A final wide logo picture is stored but not linked to any row. Resumen counts the
 * packages and pictures added.
 */
#include "CatalogosDemo.h"

#include "clsSrvCatalogos.h"
#include "clsSrvImagenes.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

namespace {

// A picture of simple shapes in the given colours (no text: no fonts are needed to draw it).
QImage dibujo(QSize tamano, QColor fondo, QColor figura, int forma)
{
    QImage img(tamano, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, tamano.width(), tamano.height());
    g.setColorAt(0, fondo.lighter(140));
    g.setColorAt(1, fondo);
    p.fillRect(img.rect(), g);
    p.setPen(QPen(figura.darker(160), 4));
    p.setBrush(figura);
    // The shape area leaves a 20% margin on every side. For 200×160 it spans x 40..160 and y
    // 32..128, which is 120×96.
    const QRectF r = QRectF(img.rect())
                         .adjusted(tamano.width() * 0.2, tamano.height() * 0.2, -tamano.width() * 0.2,
                                   -tamano.height() * 0.2);
    // forma % 4 maps any integer onto the four shapes, with the fourth as default.
    switch (forma % 4) {
    case 0: // a wrench-like bar
        p.translate(r.center());
        p.rotate(-35);
        // After the translate and rotate, coordinates are relative to the area's centre. The bar
        // is r's full width and a fifth of its height (120×19.2 at 200×160), with a circle on its
        // right end.
        p.drawRoundedRect(QRectF(-r.width() / 2, -r.height() / 10, r.width(), r.height() / 5), 8, 8);
        p.drawEllipse(QPointF(r.width() / 2, 0), r.height() / 5, r.height() / 5);
        break;
    case 1: // a head and shoulders
        p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.3), r.width() * 0.22,
                      r.width() * 0.22);
        // Qt angles are in sixteenths of a degree, so 0 to 180 * 16 draws the upper half of an
        // ellipse below the head.
        p.drawChord(QRectF(r.left(), r.top() + r.height() * 0.6, r.width(), r.height() * 0.8), 0, 180 * 16);
        break;
    case 2: // a box of tools
        p.drawRect(QRectF(r.left(), r.center().y(), r.width(), r.height() / 2));
        p.drawArc(QRectF(r.center().x() - r.width() / 5, r.center().y() - r.height() / 5, r.width() * 0.4,
                         r.height() * 0.4),
                  0, 180 * 16);
        break;
    default: { // a drill bit
        QPainterPath path;
        path.moveTo(r.left(), r.center().y());
        path.lineTo(r.right(), r.top() + r.height() * 0.4);
        path.lineTo(r.right(), r.top() + r.height() * 0.6);
        path.closeSubpath();
        p.drawPath(path);
    }
    }
    return img;
}

qint64 guarda(clsSrvImagenes& srv, const QTemporaryDir& dir, const QImage& img, const QString& descripcion,
              int clasificacion)
{
    // The same file name is reused for every picture and removed after each store, so AgregaImagen
    // must have read the file before it returns.
    const QString ruta = QDir(dir.path()).filePath(QStringLiteral("imagen.png"));
    img.save(ruta, "PNG");
    const qint64 id = srv.AgregaImagen(ruta, descripcion, clasificacion);
    QFile::remove(ruta);
    return id;
}

QList<qint64> primeros(Database& db, const QString& tabla, const QString& campo, int cuantos)
{
    const RecordSet rs =
        db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 LIMIT %3").arg(campo, tabla).arg(cuantos), {},
                 {{campo, ColumnType::Integer, 0}});
    QList<qint64> ids;
    for (int i = 0; i < rs.recordCount(); ++i)
        ids << rs.valueAt(i, 0).toInt64();
    return ids;
}

} // namespace

CatalogosDemo::Resumen CatalogosDemo::agrega(Database& crib, const ConnectionInfo& info)
{
    Resumen r;
    const QList<qint64> herramientas =
        primeros(crib, QStringLiteral("CatHerramientas"), QStringLiteral("ID_HERRAMIENTA"), 12);
    clsSrvCatalogos catalogos(crib);
    const char* const paquetes[] = {"Kit de electricista", "Kit de mecánico", "Kit de soldadura"};
    for (int i = 0; i < 3; ++i) {
        RecordSet p({{QStringLiteral("DESCRIPCION"), ColumnType::Text, 255}});
        p.addNew();
        p.setValue(u"DESCRIPCION", QString::fromUtf8(paquetes[i]));
        p.update();
        const qint64 id = catalogos.AgregaCatalogo(3, p);
        // Package i takes tools 3i, 3i+1 and 3i+2 with quantities 1, 2 and 3. With fewer than nine
        // tools, the later packages get fewer tools or none, but are still created and counted.
        for (int j = 0; j < 3 && i * 3 + j < herramientas.size(); ++j)
            catalogos.GuardaHerramientaPaquete(id, herramientas[i * 3 + j], Decimal4::fromInt(j + 1));
        ++r.paquetes;
    }

    auto base = clsSrvImagenes::AbreBaseImagenes(info);
    clsSrvImagenes imagenes(*base);
    QTemporaryDir dir;
    const QColor colores[] = {QColor(0x2e, 0x86, 0xc1), QColor(0xd3, 0x54, 0x00), QColor(0x27, 0xae, 0x60),
                              QColor(0x8e, 0x44, 0xad), QColor(0xc0, 0x39, 0x2b), QColor(0x16, 0xa0, 0x85)};
    for (int i = 0; i < 4 && i < herramientas.size(); ++i) {
        // The second tool gets shape 3 instead of 1, so only employees get the head-and-shoulders
        // figure; tools 0, 2 and 3 keep shapes 0, 2 and 3.
        const qint64 id = guarda(imagenes, dir, dibujo({200, 160}, colores[i], Qt::lightGray, i == 1 ? 3 : i),
                                 QStringLiteral("Herramienta %1").arg(i + 1), 2);
        crib.execute(QStringLiteral("UPDATE CatHerramientas SET ID_IMAGEN = ? WHERE ID_HERRAMIENTA = ?"),
                     {id, herramientas[i]});
        ++r.imagenes;
    }
    const QList<qint64> empleados =
        primeros(crib, QStringLiteral("CatHerrEmpleados"), QStringLiteral("ID_EMPLEADO"), 2);
    for (int i = 0; i < empleados.size(); ++i) {
        // At most two employees are fetched, so colores[4 + i] stays within the six colours.
        const qint64 id =
            guarda(imagenes, dir, dibujo({150, 180}, colores[4 + i], QColor(0xf5, 0xcb, 0xa7), 1),
                   QStringLiteral("Empleado %1").arg(i + 1), 2);
        crib.execute(QStringLiteral("UPDATE CatHerrEmpleados SET ID_IMAGEN = ? WHERE ID_EMPLEADO = ?"),
                     {id, empleados[i]});
        ++r.imagenes;
    }
    // The logo's id is not kept and the picture is linked to no row; it is counted like the
    // others.
    guarda(imagenes, dir, dibujo({700, 80}, QColor(0x1b, 0x4f, 0x72), QColor(0xf3, 0x9c, 0x12), 2),
           QStringLiteral("Logotipo de la empresa"), 1);
    ++r.imagenes;
    return r;
}
