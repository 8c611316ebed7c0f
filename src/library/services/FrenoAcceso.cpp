#include "FrenoAcceso.h"

#include <algorithm>

FrenoAcceso::FrenoAcceso(Lee lee, Guarda guarda, Reloj reloj)
    : m_lee(std::move(lee)), m_guarda(std::move(guarda)), m_reloj(std::move(reloj))
{
}

int FrenoAcceso::demora(int fallos)
{
    if (fallos < FallosLibres) return 0;
    const int doblajes = std::min(fallos - FallosLibres, 12); // 2^12 s is past the ceiling already
    return std::min(1 << doblajes, DemoraMaxima);
}

int FrenoAcceso::Espera(const QString& usuario) const
{
    const Registro r = m_lee(usuario);
    const int demoraTotal = demora(r.fallos);
    if (demoraTotal == 0 || !r.ultimo.isValid()) return 0;
    const qint64 pasados = r.ultimo.secsTo(m_reloj());
    // A clock set back does not make the wait last for ever: never more than the whole delay.
    return int(std::clamp<qint64>(demoraTotal - std::max<qint64>(pasados, 0), 0, demoraTotal));
}

void FrenoAcceso::Fallo(const QString& usuario)
{
    Registro r = m_lee(usuario);
    r.fallos = std::min(r.fallos + 1, 1000);
    r.ultimo = m_reloj();
    m_guarda(usuario, r);
}

void FrenoAcceso::Exito(const QString& usuario)
{
    if (m_lee(usuario).fallos == 0) return;
    m_guarda(usuario, Registro{});
}
