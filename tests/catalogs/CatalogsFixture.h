#pragma once
// CatalogsFixture: a migrated crib on each back end under the list screen fixture, a screen
// registry whose dialogs record what the catalogue screens open and answer as the test says, and helpers
// to add tools.

#include "BackendTest.h"
#include "ListScreenFixture.h"
#include "RecordSet.h"

#include <QList>
#include <gtest/gtest.h>

// The serial number screen, the image catalogue and the image viewer, as lambdas that record each call.
class RecordingDialogs
{
public:
    RecordingDialogs();

    struct Llamada
    {
        QString pantalla;
        qint64 id = 0;
        int proceso = 0;
        bool operator==(const Llamada&) const = default;
    };

    ScreenRegistry registry;
    QList<Llamada> llamadas;
    // What the serial number screen does with the rows it is given, and whether it reports a change.
    std::function<bool(RecordSet&)> alEditarSeries = [](RecordSet&) { return false; };
    qint64 imagenElegida = -1;
    QByteArray bytesElegidos; // the picture handed back with imagenElegida
};

class CatalogsFixture : public BackendTest
{
protected:
    void SetUp() override;

    ScreenContext context();
    // A tool with unit "Pieza"; returns its id.
    qint64 herramienta(const QString& clave, const QString& descripcion, bool serie = false,
                       qint64 idImagen = -1, const QString& clasificacion = {});
    qint64 unidad(const QString& descripcion);
    qint64 clasificacion(const QString& descripcion);
    // The keys of the rows of a record set in its current order.
    static QStringList claves(RecordSet& rs);

    ListScreenFixture f;
    RecordingDialogs dialogs;
    Database* baseImagenes = nullptr; // the screens' image database; none unless a test opens one
};
