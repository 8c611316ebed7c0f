#pragma once
// ResguardosDriver: the custody screens driven as a user drives them — the custody editor and the returns
// screen opened with "new" from the custody list (its custody tab and its returns tab), the package chooser
// and the serial-number screen they open, the receipts printed to PDF, and the cancel of a return.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Jornada;

class ResguardosDriver
{
public:
    explicit ResguardosDriver(Jornada& jornada) : m_j(jornada) {}

    struct Prestamo
    {
        QString clave;
        QString cantidad;
        QStringList unidades = {}; // the serial numbers ticked for a serial-numbered tool
    };
    struct Resguardo
    {
        QString empleado;
        QString paquete = {};             // imported first when not empty
        QStringList unidadesPaquete = {}; // units ticked for the package's serial-numbered line
        QList<Prestamo> lineas = {};      // typed after the package
    };

    // Saves a custody document and prints its receipt to a PDF file; returns the file's path.
    QString resguarda(const Resguardo& r);
    // Types `cantidad` of `clave` for `empleado`; the editor refuses it for stock. Returns the texts of the
    // messages shown; the editor is then cancelled without saving.
    QStringList resguardoSinExistencia(const QString& empleado, const QString& clave,
                                       const QString& cantidad);
    // Saves a return of `empleado`: one scan per entry of `escaneos` (a tool key or a serial number), and
    // the units of `inservibles` marked unusable (written off). Prints its receipt to PDF; returns the path.
    QString devuelve(const QString& empleado, const QStringList& escaneos,
                     const QStringList& inservibles = {});
    // Types `cantidad` of `clave` for `empleado`, runs `antesDeAceptar` (another workstation gets ready)
    // and accepts, answering No to the receipt. Returns an empty text when the custody was saved; else the
    // text of the refusal shown, after which the editor is cancelled.
    QString resguardoEnCarrera(const QString& empleado, const QString& clave, const QString& cantidad,
                               const std::function<void()>& antesDeAceptar);
    // Cancels return document `numero` from the returns tab of the custody list.
    void cancelaDevolucion(qint64 numero);
    // The documents of the custody (tab 0) or returns (tab 1) tab as "number:status text", in grid order.
    QStringList documentos(int pestana);

private:
    Jornada& m_j;
};
