#pragma once
// EditorEmpleado: what the employee editor does without its widgets — read an employee, build the record
// the service saves, and the checks of a save in their order, each answering the message it shows.
//
// The editor screen owns one for the mode fixed at opening (0 add, 1 modify, 3 query). It remembers the
// name the employee had when shown, so a modify that only changes the letter case of his own name asks
// no existence question (the service's unique index still decides against another employee). Every
// service is created for the call; a save is one service transaction. Service errors are thrown as
// ServiceError for the screen to report.

#include "RecordSet.h"

#include <QString>

class Database;

struct CamposEmpleado
{
    QString nombre;
    QString puesto;
    QString departamento;
    QString telefono;
    QString extension;
    QString correo;
    qint64 idImagen = -1;  // -1: no picture
    bool inactivo = false; // he left: kept on file, left out of new documents
    bool operator==(const CamposEmpleado&) const = default;
};

class EditorEmpleado
{
public:
    enum class Foco
    {
        Ninguno,
        Nombre
    };

    struct Resultado
    {
        bool guardado = false;
        int mensaje = 0; // message to show when refused (0 none)
        Foco foco = Foco::Ninguno;
    };

    EditorEmpleado(Database& db, int modo);

    int modo() const { return m_modo; }
    // Reads employee `id` and remembers his name; false when he no longer exists.
    bool lee(qint64 id, CamposEmpleado& campos);
    // The fields of the current row of a list's record set (query mode pages through it).
    static CamposEmpleado deFila(const RecordSet& fila);
    qint64 idActivo() const { return m_id; }

    // The save: 508 for a blank name, 716 for a name another employee has, then the add or the change
    // (the service refuses marking inactive one who holds tools: ServiceError 2708).
    // `textoProceso` names the work; idActivo() then names the employee saved.
    Resultado guarda(const CamposEmpleado& campos, const QString& textoProceso);

    // The one-row record the service saves (texts of 255, ID_IMAGEN -1 for none, INACTIVO).
    static RecordSet registro(const CamposEmpleado& campos);
    // The existence condition for a name, with the name quoted as a literal.
    static QString condicionNombre(const QString& nombre);

private:
    Database& m_db;
    int m_modo;
    qint64 m_id = -1;
    QString m_nombreInicial;
};
