#pragma once
// clsSelectorConexion: the dialog in which the user chooses the database to work on, and the work date.
//
// Three ways: a database of the list of known ones (kept in the settings store, see KnownDatabases),
// a file database on this computer (open an existing file, or create a new one — by default in the
// user's data folder), or a PostgreSQL server (host, port, database, user). The password is asked every
// time and never stored. Accepting checks the fields and opens the database with `opener`; a database
// that does not open (wrong password, damaged file, unreachable server) is reported and the dialog stays
// up, so the user can correct it or cancel. The opened database is handed over with takeDatabase().
//
// Shown through the Ui port (exec), so tests fill its fields and press its buttons.

#include "AppFolders.h"
#include "AppState.h"
#include "KnownDatabases.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class Ui;
class modCfgAplicacion;
class modErrYMsg;

class clsSelectorConexion : public QDialog
{
    Q_OBJECT
public:
    using Opener = std::function<std::unique_ptr<Database>(const ConnectionInfo&)>;

    clsSelectorConexion(modErrYMsg& messages, Ui& ui, modCfgAplicacion& settings, AppFolders folders,
                        Opener opener, QWidget* parent = nullptr);
    ~clsSelectorConexion() override;

    void DefineIdioma(int languageCode) { m_language = languageCode; }
    // Shows the dialog modally (through the Ui port) with `title`; the record says cancelled when the
    // user closed it, valid when a database was opened.
    ConnectionRecord EligeConexion(const QString& title);
    QDate FechaTrabajo() const;
    // The database opened on accepting (null before, or after it was taken).
    std::unique_ptr<Database> takeDatabase();

    // The path a new file database gets by default.
    QString defaultNewFile() const;
    // Fills the fields from a known database (the password is left empty).
    void selectKnown(int row);

    // Widgets, for tests and keyboard order.
    QListWidget* knownList() const { return m_known; }
    QRadioButton* openFileButton() const { return m_openFile; }
    QRadioButton* newFileButton() const { return m_newFile; }
    QRadioButton* serverButton() const { return m_server; }
    QLineEdit* pathEdit() const { return m_path; }
    QLineEdit* passwordEdit() const { return m_password; }
    QLineEdit* confirmEdit() const { return m_confirm; }
    QLineEdit* hostEdit() const { return m_host; }
    QSpinBox* portBox() const { return m_port; }
    QLineEdit* catalogEdit() const { return m_catalog; }
    QLineEdit* userEdit() const { return m_user; }
    QDateEdit* workDateEdit() const { return m_workDate; }
    QPushButton* okButton() const { return m_ok; }

    void accept() override;

private:
    void updateMode();
    void browse();
    std::optional<ConnectionInfo> checkedInfo();
    QString text(int number) const;

    modErrYMsg& m_messages;
    Ui& m_ui;
    modCfgAplicacion& m_settings;
    AppFolders m_folders;
    Opener m_opener;
    int m_language = 1;
    QList<KnownDatabase> m_knownEntries;
    std::unique_ptr<Database> m_db;
    ConnectionInfo m_info;

    QListWidget* m_known;
    QRadioButton* m_openFile;
    QRadioButton* m_newFile;
    QRadioButton* m_server;
    QStackedWidget* m_pages;
    QLineEdit* m_path;
    QPushButton* m_browse;
    QLineEdit* m_confirm;
    QLineEdit* m_host;
    QSpinBox* m_port;
    QLineEdit* m_catalog;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QDateEdit* m_workDate;
    QPushButton* m_ok;
};
