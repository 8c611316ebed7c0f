#pragma once
// EditorHerramienta: what the tool editor does without its widgets — read a tool, build the record the
// service saves, and the checks of a save in their order, each answering the message it shows.
//
// The editor screen owns one, for one mode fixed at opening (0 add, 1 modify, 3 query). It remembers the
// key and the serial tracking the tool had when it was shown (a modify that only changes the key's letter
// case asks no existence question; tracking switched on or off is told to the service by flags), and the
// serial number rows captured in this dialog. Every service is created for the call; a save is one
// service transaction. Service errors are thrown as ServiceError for the screen to report.

#include "RecordSet.h"

#include <QString>

class Database;

struct CamposHerramienta
{
    QString clave;
    QString descripcion;
    QString especificaciones;
    QString localizacion;
    qint64 idUnidad = -1;        // -1: none chosen
    qint64 idClasificacion = -1; // -1: none chosen
    qint64 idImagen = -1;        // -1: no picture
    bool serie = false;
    QString unidad; // descriptions, as read
    QString clasificacion;
    bool operator==(const CamposHerramienta&) const = default;
};

class EditorHerramienta
{
public:
    // Where the screen puts the focus after a refused save.
    enum class Foco
    {
        Ninguno,
        Clave,
        Descripcion,
        Unidad
    };

    struct Resultado
    {
        bool guardado = false;
        int mensaje = 0;   // message to show when refused (0 none)
        QString argumento; // its argument
        Foco foco = Foco::Ninguno;
    };

    EditorHerramienta(Database& db, int modo);

    int modo() const { return m_modo; }
    // Reads tool `id` and remembers its key and tracking as they were; false when it no longer exists.
    bool lee(qint64 id, CamposHerramienta& campos);
    qint64 idActivo() const { return m_id; }
    bool serieInicial() const { return m_serieInicial; }

    // The save: the checks (508 description, key, unit; serial rows 718 then 1060 on a modify with rows
    // captured; 710 for a key in use), then the add or the change. `textoProceso` names the work.
    Resultado guarda(const CamposHerramienta& campos, const QString& textoProceso);

    // --- serial numbers ---
    // The tool's serial rows for the serial number screen, read once per dialog; message 739 (and
    // nothing kept) when it has none.
    int preparaSeries();
    bool seriesCapturadas() const { return m_seriesLeidas; }
    RecordSet& series() { return m_series; }
    void marcaSeriesModificadas() { m_seModificoSerie = true; }
    bool seModificoSerie() const { return m_seModificoSerie; }
    // The tracking box changed to `nuevo` on a modify: message 719 when units are in custody (the box
    // goes back); else `capturaAhora` tells whether the serial numbers must be typed at once.
    int cambiaSerie(bool nuevo, bool& capturaAhora);

    // The one-row record the service saves.
    RecordSet registro(const CamposHerramienta& campos) const;
    // The existence condition for a key, with the key quoted as a literal.
    static QString condicionClave(const QString& clave);

private:
    Database& m_db;
    int m_modo;
    qint64 m_id = -1;
    QString m_claveInicial;
    bool m_serieInicial = false;
    bool m_seriesLeidas = false;
    bool m_seModificoSerie = false;
    RecordSet m_series;
};
