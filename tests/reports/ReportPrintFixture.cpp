/*
 * Prepares each printing test and reads its PDFs back. SetUp starts the GUI test application and
 * skips the test when pdftotext is absent. It then opens and migrates a database file in the test
 * folders and fills in the state the reports read, all before any test body runs.
 */
#include "ReportPrintFixture.h"

#include "GuiTestApp.h"
#include "SchemaMigrator.h"

#include <QProcess>
#include <QStandardPaths>

void ReportPrintFixture::SetUp()
{
    guiTestApp();
    // GTEST_SKIP returns from SetUp, and the test body does not run.
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; scripts/setup.sh installs it";
    ConnectionInfo info;
    info.dataSource = folders.path(QStringLiteral("crib.db"));
    db = Database::open(info);
    SchemaMigrator::upgrade(*db, QStringLiteral("main"));
    state.folders = folders.folders();
    state.version = QStringLiteral("1.02");
    state.company.Nombre = QStringLiteral("Talleres Rivera");
    state.company.Departamento = QStringLiteral("Almacén de herramientas");
}

bool ReportPrintFixture::havePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString ReportPrintFixture::pdfText(const QString& path, bool keepLayout)
{
    QProcess p;
    QStringList arguments = {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")};
    if (keepLayout) arguments.prepend(QStringLiteral("-layout"));
    p.start(QStringLiteral("pdftotext"), arguments);
    // A run over 30 seconds or a nonzero exit gives an empty string, so the callers' contains
    // checks fail instead of hanging.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    // Ligatures ("ﬁ") come back as their letters.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

RecordSet makeSet(const QList<Column>& columns, const QList<QList<Value>>& rows)
{
    RecordSet set(columns);
    for (const QList<Value>& row : rows)
        set.appendRow(std::vector<Value>(row.begin(), row.end()));
    return set;
}
