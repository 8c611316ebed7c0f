#pragma once
// CatalogosDriver: the catalogue screens driven as a user drives them — the auxiliary catalogues (units,
// classifications, packages), the tool list with its editor and the employee list with its editor. Each
// step opens the module through the main window's menu and types into the editor it opens.

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class Jornada;

class CatalogosDriver
{
public:
    explicit CatalogosDriver(Jornada& jornada) : m_j(jornada) {}

    struct Herramienta
    {
        QString clave;
        QString descripcion;
        QString unidad;
        QString clasificacion;
        bool serie = false;
    };

    // Adds an entry to the units (tab 0) or classifications (tab 1) catalogue.
    void unidad(const QString& descripcion) { entradaAuxiliar(0, descripcion); }
    void clasificacion(const QString& descripcion) { entradaAuxiliar(1, descripcion); }
    // Adds the tools in one run of the tool editor: "save and another" after each, Accept after the last.
    void herramientas(const QList<Herramienta>& herramientas);
    // Adds the employees in one run of the employee editor, as the tools.
    void empleados(const QStringList& nombres);
    // Adds a package and puts (tool key, quantity) lines in it.
    void paquete(const QString& nombre, const QList<std::pair<QString, int>>& lineas);

private:
    void entradaAuxiliar(int pestana, const QString& descripcion);

    Jornada& m_j;
};
