/*
 * Locates a PostgreSQL client program, turns a connection's data source and user into its
 * command-line options, and runs it with the database, password and encoding passed through the
 * environment. encuentra and argumentosConexion prepare the path and the arguments a caller hands
 * to ejecuta. ejecuta blocks until the process ends and reports its exit code and the tail of its
 * error output in a Salida.
 */
#include "ProgramaPostgres.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace ProgramaPostgres {

QString encuentra(const QString& programa)
{
    // An absolute path is accepted only when it is executable. A bare name goes to the PATH
    // lookup, which gives an empty string when nothing matches.
    if (QFileInfo(programa).isAbsolute()) return QFileInfo(programa).isExecutable() ? programa : QString();
    return QStandardPaths::findExecutable(programa);
}

QStringList argumentosConexion(const ConnectionInfo& conexion)
{
    QString host = conexion.dataSource.trimmed(), port;
    // Bracketed form: "[::1]:5433" finds ']' at 4, so the rest is ":5433", port becomes "5433" and
    // host "::1". Text with '[' but no ']' stays whole as the host.
    if (host.startsWith(u'[')) {
        const qsizetype close = host.indexOf(u']');
        if (close > 0) {
            if (host.mid(close + 1).startsWith(u':')) port = host.mid(close + 2);
            host = host.mid(1, close - 1);
        }
    } else if (host.count(u':') == 1) {
        port = host.section(u':', 1);
        host = host.section(u':', 0, 0);
    }
    QStringList arguments;
    if (!host.isEmpty()) arguments << QStringLiteral("--host=") + host;
    if (!port.isEmpty()) arguments << QStringLiteral("--port=") + port;
    if (!conexion.user.isEmpty()) arguments << QStringLiteral("--username=") + conexion.user;
    return arguments;
}

Salida ejecuta(const QString& ruta, const QStringList& argumentos, const ConnectionInfo& conexion)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGDATABASE"), conexion.catalog);
    environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    environment.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    // Removed first, so an empty password leaves the variable unset instead of passing on one from
    // our own environment.
    environment.remove(QStringLiteral("PGPASSWORD"));
    if (!conexion.password.isEmpty()) environment.insert(QStringLiteral("PGPASSWORD"), conexion.password);

    QProcess process;
    process.setProgram(ruta);
    process.setArguments(argumentos);
    process.setProcessEnvironment(environment);
    // With standard input on the null device, a program that asks for a password reads end of file
    // instead of waiting for input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    Salida salida;
    // When the program cannot start, termino stays false and codigo stays -1, with Qt's reason as
    // the error text.
    if (!process.waitForStarted()) {
        salida.errores = process.errorString();
        return salida;
    }
    process.waitForFinished(-1);
    // Only the last 1000 characters of the error output are kept, decoded with the local 8-bit
    // encoding.
    salida.errores = QString::fromLocal8Bit(process.readAllStandardError()).trimmed().right(1000);
    salida.termino = process.exitStatus() == QProcess::NormalExit;
    // A crash counts as not finished, so its exit code is reported as -1.
    salida.codigo = salida.termino ? process.exitCode() : -1;
    // A crash that wrote nothing on its error output is reported with Qt's description of the
    // failure.
    if (!salida.termino && salida.errores.isEmpty()) salida.errores = process.errorString();
    return salida;
}

} // namespace ProgramaPostgres
