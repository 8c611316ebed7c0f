/*
 * Lets two processes meet through step files: marca commits each text whole through QSaveFile, and
 * espera polls every 50 ms until the file appears or time runs out.
 */
#include "Senales.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSaveFile>
#include <QTest>

void Senales::marca(const QString& paso, const QString& texto) const
{
    QSaveFile f(m_carpeta + u'/' + paso);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(texto.toUtf8());
        f.commit();
    }
}

QString Senales::espera(const QString& paso, bool* llego, int segundos) const
{
    QFile f(m_carpeta + u'/' + paso);
    const QDeadlineTimer limite(segundos * 1000);
    while (!f.exists() && !limite.hasExpired())
        QTest::qWait(50);
    // A file that exists but cannot be opened counts as not arrived.
    const bool ok = f.exists() && f.open(QIODevice::ReadOnly);
    if (llego) *llego = ok;
    return ok ? QString::fromUtf8(f.readAll()) : QString();
}
