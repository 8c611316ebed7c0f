#pragma once
// FrenoAcceso: slows down the guessing of passwords at the log-in.
//
// It counts the wrong passwords given for each user at this workstation. The first few cost nothing
// (anyone mistypes); after them each further try waits a delay that doubles with every failure, from one
// second up to a quarter of an hour, counted from the last failure. A right password clears the count.
// The count lives where the caller keeps it (the workstation's settings), so quitting and starting the
// program again does not clear it; the clock is the caller's too, so tests wait for nothing.

#include <QDateTime>
#include <QString>
#include <functional>

class FrenoAcceso
{
public:
    struct Registro
    {
        int fallos = 0;
        QDateTime ultimo; // the last failure
    };
    using Lee = std::function<Registro(const QString& usuario)>;
    using Guarda = std::function<void(const QString& usuario, const Registro& registro)>;
    using Reloj = std::function<QDateTime()>;

    static constexpr int FallosLibres = 3;
    static constexpr int DemoraMaxima = 15 * 60; // seconds

    FrenoAcceso(
        Lee lee, Guarda guarda, Reloj reloj = [] { return QDateTime::currentDateTimeUtc(); });

    // Seconds the user must still wait before the next try; 0 when it may be made now.
    int Espera(const QString& usuario) const;
    void Fallo(const QString& usuario);
    void Exito(const QString& usuario);

    // The delay after `fallos` wrong passwords, in seconds.
    static int demora(int fallos);

private:
    Lee m_lee;
    Guarda m_guarda;
    Reloj m_reloj;
};
