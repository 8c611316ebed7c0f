#pragma once
// The fixture of the printing tests: a migrated SQLite crib database, the program's folders below a
// temporary root, the built-in catalog, a ScriptedUi, and the application state the report services
// read (company, version). pdfText() reads a PDF back with pdftotext (the test is skipped, saying so,
// where poppler-utils is missing).

#include "AppState.h"
#include "Database.h"
#include "MessageCatalog.h"
#include "RecordSet.h"
#include "ReportServices.h"
#include "ScriptedUi.h"
#include "TestFolders.h"

#include <gtest/gtest.h>
#include <memory>

class ReportPrintFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    ReportServices services() { return ReportServices{state, *db, catalog, ui}; }
    // A path for a PDF in this test's folder.
    QString pdfPath(const QString& name) const { return folders.path(name + QStringLiteral(".pdf")); }
    // Scripts the next print choice as a PDF file at `path`.
    void answerPdf(const QString& path) { ui.answerPrint({PrintTarget::PdfFile, path}); }

public:
    // The text of a PDF, pages separated by form feeds; empty when it cannot be read. `keepLayout` keeps
    // each printed line on one line of text. (The shell's printing tests read their PDFs with it too.)
    static QString pdfText(const QString& path, bool keepLayout = false);
    static bool havePdfToText();

protected:
    TestFolders folders;
    std::unique_ptr<Database> db;
    MessageCatalog catalog = MessageCatalog::builtIn();
    ScriptedUi ui;
    AppState state;
};

// A record set from column names and types and rows of values, for the report kinds' data.
RecordSet makeSet(const QList<Column>& columns, const QList<QList<Value>>& rows);
