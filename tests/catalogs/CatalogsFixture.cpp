/*
 * Gives the catalogue tests a migrated database, a screen context and helpers that look up
 * catalogue ids or add a tool. SetUp prepares the back end and then migrates it. context() joins
 * the list-screen fixture's state with this fixture's database, the recording dialogs' registry
 * and baseImagenes into one ScreenContext. RecordingDialogs registers one handler per request
 * type. Each handler appends a Llamada to llamadas, and the editing and choosing handlers write
 * back the answer the test put in alEditarSeries, imagenElegida and bytesElegidos before it opened
 * the screen.
 */
#include "CatalogsFixture.h"

#include "Database.h"
#include "ImageCatalogRequest.h"
#include "ImageViewerRequest.h"
#include "SchemaMigrator.h"
#include "SeriesRequest.h"
#include "clsSrvHerramientas.h"

RecordingDialogs::RecordingDialogs()
{
    // Records the tool id and the process. hayCambios is only written when the request carries
    // rows, so a request without rows keeps the hayCambios it came with.
    registry.addDialog<SeriesRequest>([this](SeriesRequest& r) {
        llamadas.append({QStringLiteral("series"), r.idHerramienta, r.proceso});
        if (r.series) r.hayCambios = alEditarSeries(*r.series);
    });
    registry.addDialog<ImageCatalogRequest>([this](ImageCatalogRequest& r) {
        // In Consulta mode the catalogue only shows an image, so the call is recorded with the
        // requested id and nothing is written back.
        if (r.modo == ImageCatalogRequest::Consulta) {
            llamadas.append({QStringLiteral("imagen"), r.idImagen, 0});
            return;
        }
        llamadas.append({QStringLiteral("elige"), imagenElegida, 0});
        // A negative imagenElegida means a cancelled choice. The default -1 gives cancelado true,
        // idImagen -1 and an empty picture. A value of 5 gives cancelado false, idImagen 5 and
        // bytesElegidos.
        r.cancelado = imagenElegida < 0;
        r.idImagen = imagenElegida;
        r.imagen = imagenElegida < 0 ? QByteArray() : bytesElegidos;
    });
    registry.addDialog<ImageViewerRequest>([this](ImageViewerRequest& r) {
        llamadas.append({QStringLiteral("visor"), r.idImagen, 0});
    });
}

void CatalogsFixture::SetUp()
{
    // The base setup runs first because migrate() works on the database the base prepares.
    BackendTest::SetUp();
    migrate();
}

ScreenContext CatalogsFixture::context()
{
    return ScreenContext{f.state,          db(),   *f.settings, *f.messages, f.ui, *f.permisos,
                         dialogs.registry, f.host, baseImagenes};
}

qint64 CatalogsFixture::unidad(const QString& descripcion)
{
    // Unlike clasificacion, this has no null check: the scalar goes straight through toInt64 even
    // when no unit has that description.
    return db()
        .scalar(QStringLiteral("SELECT ID_UNIDADES FROM CatUnidades WHERE DESCRIPCION = ?"), {descripcion},
                ColumnType::Integer)
        .toInt64();
}

qint64 CatalogsFixture::clasificacion(const QString& descripcion)
{
    const Value v =
        db().scalar(QStringLiteral("SELECT ID_CLASIFICACIONES FROM CatClasificaciones WHERE DESCRIPCION = ?"),
                    {descripcion}, ColumnType::Integer);
    // A classification that isn't found gives -1 instead of a null.
    return v.isNull() ? -1 : v.toInt64();
}

qint64 CatalogsFixture::herramienta(const QString& clave, const QString& descripcion, bool serie,
                                    qint64 idImagen, const QString& clase)
{
    // Builds a one-row record set with the columns the tool service reads. The row is added and
    // committed with update() before AgregaHerramienta takes it and returns the new id.
    RecordSet r({{QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 255},
                 {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
                 {QStringLiteral("ID_CLASIFICACIONES"), ColumnType::Integer, 0},
                 {QStringLiteral("ID_UNIDAD"), ColumnType::Integer, 0},
                 {QStringLiteral("ID_IMAGEN"), ColumnType::Integer, 0},
                 {QStringLiteral("SERIE"), ColumnType::Boolean, 0}});
    r.addNew();
    r.setValue(u"CLAVE_HERRAMIENTA", clave);
    r.setValue(u"DESCRIPCION", descripcion);
    // An empty clase leaves the classification null. A name that isn't in CatClasificaciones
    // resolves to -1 through clasificacion.
    r.setValue(u"ID_CLASIFICACIONES", clase.isEmpty() ? Value() : Value(clasificacion(clase)));
    r.setValue(u"ID_UNIDAD", unidad(QStringLiteral("Pieza")));
    r.setValue(u"ID_IMAGEN", idImagen);
    r.setValue(u"SERIE", serie);
    r.update();
    clsSrvHerramientas srv(db());
    return srv.AgregaHerramienta(r);
}

QStringList CatalogsFixture::claves(RecordSet& rs)
{
    QStringList out;
    // The loop moves the cursor through every row, so the position is saved first and restored
    // afterwards. A negative position (no current row) is not restored, which leaves the set at
    // its end.
    const int keep = rs.absolutePosition();
    for (rs.moveFirst(); !rs.isEof(); rs.moveNext())
        out.append(rs.value(u"CLAVE_HERRAMIENTA").toString());
    if (keep >= 0) rs.setAbsolutePosition(keep);
    return out;
}
