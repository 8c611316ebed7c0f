#include "clsSelectorConexion.h"

#include "BotonesDialogo.h"
#include "CambioClaveArchivo.h"
#include "Ui.h"
#include "modCfgAplicacion.h"
#include "modErrYMsg.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int Section = 23;
constexpr int MsgFaltaArchivo = 2302;
constexpr int MsgNoExisteArchivo = 2303;
constexpr int MsgYaExisteArchivo = 2304;
constexpr int MsgClavesDistintas = 2305;
constexpr int MsgFaltaServidor = 2306;
constexpr int MsgClaveCorta = 2960;
constexpr int DefaultPort = 5432;

// Data source of a server: host, and ":port" unless it is the default port.
QString serverSource(const QString& host, int port)
{
    // The host is always trimmed. For example, " db1 " with port 5432 gives "db1", and with port
    // 5433 it gives "db1:5433"; selectKnown splits that form back.
    return port == DefaultPort ? host.trimmed() : QStringLiteral("%1:%2").arg(host.trimmed()).arg(port);
}

} // namespace

clsSelectorConexion::clsSelectorConexion(modErrYMsg& messages, Ui& ui, modCfgAplicacion& settings,
                                         AppFolders folders, Opener opener, QWidget* parent)
    : QDialog(parent), m_messages(messages), m_ui(ui), m_settings(settings), m_folders(std::move(folders)),
      m_opener(std::move(opener)), m_known(new QListWidget(this)), m_openFile(new QRadioButton(this)),
      m_newFile(new QRadioButton(this)), m_server(new QRadioButton(this)), m_pages(new QStackedWidget(this)),
      m_path(new QLineEdit(this)), m_browse(new QPushButton(this)), m_confirm(new QLineEdit(this)),
      m_host(new QLineEdit(this)), m_port(new QSpinBox(this)), m_catalog(new QLineEdit(this)),
      m_user(new QLineEdit(this)), m_password(new QLineEdit(this)), m_workDate(new QDateEdit(this))
{
    setObjectName(QStringLiteral("clsSelectorConexion"));
    m_openFile->setText(text(2302));
    m_newFile->setText(text(2303));
    m_server->setText(text(2307));
    m_browse->setText(m_messages.text(2062, 20));
    m_password->setEchoMode(QLineEdit::Password);
    m_confirm->setEchoMode(QLineEdit::Password);
    m_port->setRange(1, 65535);
    m_port->setValue(DefaultPort);
    m_workDate->setCalendarPopup(true);
    m_workDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_workDate->setDate(QDate::currentDate());
    m_path->setMinimumWidth(360);

    auto* filePage = new QWidget(this);
    auto* fileForm = new QFormLayout(filePage);
    fileForm->setContentsMargins(0, 0, 0, 0);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_browse);
    fileForm->addRow(text(2304), pathRow);

    auto* serverPage = new QWidget(this);
    auto* serverForm = new QFormLayout(serverPage);
    serverForm->setContentsMargins(0, 0, 0, 0);
    serverForm->addRow(text(2308), m_host);
    serverForm->addRow(text(2309), m_port);
    serverForm->addRow(text(2311), m_catalog);
    serverForm->addRow(text(2312), m_user);

    m_pages->addWidget(filePage);
    m_pages->addWidget(serverPage);

    auto* knownBox = new QGroupBox(text(2300), this);
    auto* knownLayout = new QVBoxLayout(knownBox);
    knownLayout->addWidget(m_known);
    m_known->setMaximumHeight(120);

    auto* whereBox = new QGroupBox(text(2301), this);
    auto* whereLayout = new QVBoxLayout(whereBox);
    whereLayout->addWidget(m_openFile);
    whereLayout->addWidget(m_newFile);
    whereLayout->addWidget(m_server);
    whereLayout->addWidget(m_pages);

    auto* common = new QFormLayout;
    common->addRow(text(2305), m_password);
    auto* confirmLabel = new QLabel(text(2306), this);
    confirmLabel->setObjectName(QStringLiteral("lblConfirma"));
    common->addRow(confirmLabel, m_confirm);
    common->addRow(text(2313), m_workDate);

    auto* buttons = botonesAceptarCancelar(*this, m_messages);
    m_ok = buttons->button(QDialogButtonBox::Ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(knownBox);
    layout->addWidget(whereBox);
    layout->addLayout(common);
    layout->addWidget(buttons);

    // The signals are connected before the first row or button is set below, so the initial
    // selection fills the fields and switches the page.
    m_knownEntries = KnownDatabases::read(m_settings);
    for (const KnownDatabase& e : m_knownEntries) {
        auto* item =
            new QListWidgetItem(QIcon::fromTheme(e.isFile() ? QStringLiteral("application-x-sqlite3")
                                                            : QStringLiteral("network-server-database")),
                                e.description(), m_known);
        item->setToolTip(e.description());
    }
    knownBox->setVisible(!m_knownEntries.isEmpty());
    connect(m_known, &QListWidget::currentRowChanged, this, &clsSelectorConexion::selectKnown);
    connect(m_known, &QListWidget::itemDoubleClicked, this, [this] { m_password->setFocus(); });

    for (QRadioButton* b : {m_openFile, m_newFile, m_server})
        connect(b, &QRadioButton::toggled, this, &clsSelectorConexion::updateMode);
    connect(m_browse, &QPushButton::clicked, this, &clsSelectorConexion::browse);

    // With remembered entries, the first one is selected and its kind sets the mode. Without any,
    // the dialog starts in new-file mode with a suggested path.
    if (!m_knownEntries.isEmpty()) {
        m_known->setCurrentRow(0);
    } else {
        m_newFile->setChecked(true);
    }
    updateMode();
    m_password->setFocus();
}

clsSelectorConexion::~clsSelectorConexion() = default;

QString clsSelectorConexion::text(int number) const
{
    return m_messages.text(number, Section);
}

QString clsSelectorConexion::defaultNewFile() const
{
    const QDir data(m_folders.data);
    QString candidate = data.filePath(QStringLiteral("herramientas.tcdb"));
    // Tries "herramientas.tcdb", then "herramientas2.tcdb", "herramientas3.tcdb" and so on, giving
    // the first name that doesn't exist in the data folder.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = data.filePath(QStringLiteral("herramientas%1.tcdb").arg(n));
    return QDir::toNativeSeparators(candidate);
}

void clsSelectorConexion::selectKnown(int row)
{
    if (row < 0 || row >= m_knownEntries.size()) return;
    const KnownDatabase& e = m_knownEntries.at(row);
    if (e.isFile()) {
        m_openFile->setChecked(true);
        m_path->setText(e.dataSource);
    } else {
        m_server->setChecked(true);
        const qsizetype colon = e.dataSource.lastIndexOf(u':');
        bool ok = false;
        // Splits at the last colon. "db1:5433" gives host "db1" and port 5433. "db1", or a
        // non-numeric part after the colon, keeps the whole text as the host with port 5432. A
        // colon in first place is not taken as a port separator.
        const int port = colon > 0 ? e.dataSource.mid(colon + 1).toInt(&ok) : 0;
        m_host->setText(ok ? e.dataSource.left(colon) : e.dataSource);
        m_port->setValue(ok ? port : DefaultPort);
        m_catalog->setText(e.catalog);
        m_user->setText(e.user);
    }
    // The password is never remembered, so it is cleared on each selection.
    m_password->clear();
    m_confirm->clear();
    updateMode();
}

void clsSelectorConexion::updateMode()
{
    // Page 1 is the server form; open-file and new-file both use the file page.
    m_pages->setCurrentIndex(m_server->isChecked() ? 1 : 0);
    const bool creating = m_newFile->isChecked();
    m_confirm->setVisible(creating);
    if (auto* label = findChild<QLabel*>(QStringLiteral("lblConfirma"))) label->setVisible(creating);
    // Fills in a suggested path only when the field is empty, so a path the user typed is kept.
    if (creating && m_path->text().trimmed().isEmpty()) m_path->setText(defaultNewFile());
}

void clsSelectorConexion::browse()
{
    FileDialogRequest request;
    request.title = text(m_newFile->isChecked() ? 2303 : 2302);
    // Starts in the data folder when no path is given; otherwise it starts in the folder of the
    // current path.
    request.folder = m_path->text().isEmpty() ? m_folders.data : QFileInfo(m_path->text()).absolutePath();
    // Our own extension first; files of earlier versions and plain SQLite files open too.
    request.filters = {FileFilter{text(2314), QStringLiteral("*.tcdb;*.db;*.sqlite;*.sqlite3")},
                       FileFilter{text(2315), QStringLiteral("*")}};
    request.suggestedName = QFileInfo(m_path->text()).fileName();
    const QString chosen =
        m_newFile->isChecked() ? m_ui.chooseSaveFile(request) : m_ui.chooseOpenFile(request);
    // A cancelled file dialog returns an empty name and leaves the path unchanged.
    if (!chosen.isEmpty()) m_path->setText(QDir::toNativeSeparators(chosen));
}

std::optional<ConnectionInfo> clsSelectorConexion::checkedInfo()
{
    ConnectionInfo info;
    // Server mode needs host, catalog and user. The password is taken as typed, without trimming,
    // and may be empty.
    if (m_server->isChecked()) {
        if (m_host->text().trimmed().isEmpty() || m_catalog->text().trimmed().isEmpty() ||
            m_user->text().trimmed().isEmpty()) {
            m_messages.showMessage(MsgFaltaServidor, 48);
            return std::nullopt;
        }
        info.kind = 1;
        info.dataSource = serverSource(m_host->text(), m_port->value());
        info.catalog = m_catalog->text().trimmed();
        info.user = m_user->text().trimmed();
        info.password = m_password->text();
        return info;
    }
    const QString path = m_path->text().trimmed();
    if (path.isEmpty()) {
        m_messages.showMessage(MsgFaltaArchivo, 48);
        m_path->setFocus();
        return std::nullopt;
    }
    info.kind = ConnectionInfo::FileDatabase;
    // Stored as an absolute path with forward separators, so relative input is resolved against
    // the current folder.
    info.dataSource = QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath();
    info.password = m_password->text();
    const bool exists = QFileInfo::exists(info.dataSource);
    // A new file must not exist yet, needs a password at least LargoMinimo long and matching its
    // confirmation. Its folder is created here, before the opener runs. Open-file mode only needs
    // the file to exist.
    if (m_newFile->isChecked()) {
        if (exists) {
            m_messages.showMessage(MsgYaExisteArchivo, 48, {info.dataSource});
            return std::nullopt;
        }
        // A crib the program makes is always encrypted.
        if (m_password->text().size() < CambioClaveArchivo::LargoMinimo) {
            m_messages.showMessage(MsgClaveCorta, 48, {QString::number(CambioClaveArchivo::LargoMinimo)});
            m_password->selectAll();
            m_password->setFocus();
            return std::nullopt;
        }
        if (m_password->text() != m_confirm->text()) {
            m_messages.showMessage(MsgClavesDistintas, 48);
            m_confirm->clear();
            m_confirm->setFocus();
            return std::nullopt;
        }
        QDir().mkpath(QFileInfo(info.dataSource).absolutePath());
    } else if (!exists) {
        m_messages.showMessage(MsgNoExisteArchivo, 48, {info.dataSource});
        return std::nullopt;
    }
    return info;
}

void clsSelectorConexion::accept()
{
    const auto info = checkedInfo();
    if (!info) return;
    const bool created = m_newFile->isChecked();
    try {
        BusyCursor busy(m_ui);
        // The opener may throw. On failure the dialog stays open with the password selected so the
        // user can retype it.
        m_db = m_opener(*info);
    } catch (...) {
        m_db.reset();
        // A file this dialog created but could not open is not left behind.
        if (created && info->isFile()) QFile::remove(info->dataSource);
        m_messages.reportError(QStringLiteral("clsSelectorConexion"));
        m_password->selectAll();
        m_password->setFocus();
        return;
    }
    m_info = *info;
    // Only the kind, source, catalog and user are remembered; the password is not.
    KnownDatabase known;
    known.kind = info->kind;
    known.dataSource = info->dataSource;
    known.catalog = info->catalog;
    known.user = info->user;
    KnownDatabases::remember(m_settings, known);
    QDialog::accept();
}

ConnectionRecord clsSelectorConexion::EligeConexion(const QString& title)
{
    setWindowTitle(title);
    ConnectionRecord record;
    const int result = m_ui.exec(*this);
    // A record is cancelled only when the dialog was not accepted. An accepted dialog without a
    // database gives a record that is neither valid nor cancelled.
    if (result != QDialog::Accepted || !m_db) {
        record.cancelled = result != QDialog::Accepted;
        return record;
    }
    record.valid = true;
    record.connection = m_info;
    record.description = m_db->description();
    record.infoText1 = m_info.dataSource;
    record.infoText2 = m_info.catalog;
    return record;
}

QDate clsSelectorConexion::FechaTrabajo() const
{
    return m_workDate->date();
}

std::unique_ptr<Database> clsSelectorConexion::takeDatabase()
{
    // Moves the database out to the caller, so a second call returns null.
    return std::move(m_db);
}
