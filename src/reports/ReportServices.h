#pragma once
// ReportServices: what printing needs from the running program — the application state (reports
// folder, version, company data), the open database (settings store, report catalogue), the image
// database when there is one, the message catalog, the Ui port and the session's printer. Plain references,
// held for the length of one print; the shell builds it from what Main owns, tests from their own fakes.

struct AppState;
class Database;
class MessageCatalog;
class QPrinter;
class Ui;

struct ReportServices
{
    AppState& state;
    Database& database;
    const MessageCatalog& catalog;
    Ui& ui;
    Database* images = nullptr;  // the image database, for catalogue tables named "IMAGEN_TTX"
    QPrinter* printer = nullptr; // the printer chosen in the printer set-up; null: the system's default
};
