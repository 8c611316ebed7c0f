// Backup now and restore from the screen: the reminder's date moves only after a backup that worked,
// and a backup restored into a new file opens with the same documents and a stock that verifies; a wrong
// password or an existing file is refused with nothing made.
#include "frmRespaldo.h"
#include "AppState.h"
#include "ConfigFixture.h"
#include "VerificadorExistencias.h"
#include "clsSrvConfiguracion.h"

#include <QInputDialog>
#include <QLabel>
#include <QPushButton>

namespace {

// Fixture for the backup screen on a file database, with a fixed reminder date, one document and a
// fixed "today".
class frmRespaldoTest : public ConfigFixture
{
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        if (IsSkipped()) return;
        // Backup and restore copy the database file itself, so every other backend is skipped.
        if (backend() != Backend::SQLite)
            GTEST_SKIP() << "a file crib; the server's restore is tested in the library";
        // The screen takes the file and password for the copy from the connection in the running
        // state.
        f.state.connection.connection = connectionInfo();
        f.state.general.RespaldoFechaUltimo = QStringLiteral("2025-01-01");
        f.state.general.FormatoFechaGen = QStringLiteral("dd/MM/yyyy");
        // One movement document gives the restored copy something to count.
        db().execute(
            QStringLiteral(
                "INSERT INTO MovimientosMaster (TIPO, ID_CONCEPTO, ID_USUARIO, FECHA) VALUES (1, 1, -1, ?)"),
            {QDate(2025, 1, 31)});
    }
    // Backups go to a folder inside the test folder, and today is fixed at 2025-02-14 so the new
    // reminder date is known.
    std::unique_ptr<frmRespaldo> pantalla()
    {
        auto p = std::make_unique<frmRespaldo>(context());
        p->gCarpetaRespaldos = folder() + QStringLiteral("/respaldos");
        p->gHoy = [] { return QDate(2025, 2, 14); };
        p->gReFormLoad();
        return p;
    }
    static qint64 documentos(Database& base)
    {
        return base.scalar(QStringLiteral("SELECT count(*) FROM MovimientosMaster"), {}, ColumnType::Integer)
            .toInt64();
    }
    // Answers the next password prompt with the given text and accepts it.
    void contestaClave(const QString& clave)
    {
        f.ui.answerExecAs<QInputDialog>([clave](QInputDialog& d) {
            d.setTextValue(clave);
            return QDialog::Accepted;
        });
    }
};

TEST_P(frmRespaldoTest, ABackupMovesTheReminderAndRestoresIntoANewFileWithTheSameData)
{
    auto p = pantalla();
    // The stored ISO date is shown in the dd/MM/yyyy format set up in SetUp.
    EXPECT_EQ(p->lblUltimo->text(), QStringLiteral("Último respaldo: 01/01/2025"));

    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("respaldos"));
    p->cmdRespaldar->click();
    clsSrvConfiguracion config(db());
    config.Refresca();
    EXPECT_EQ(config.Lee(SeccionConfig::General, QStringLiteral("RespaldoFechaUltimo")),
              QStringLiteral("2025-02-14"));
    EXPECT_EQ(f.state.general.RespaldoFechaUltimo, QStringLiteral("2025-02-14"));
    EXPECT_EQ(p->lblUltimo->text(), QStringLiteral("Último respaldo: 14/02/2025"));
    // Exactly one backup file must exist; it is the source for each restore below.
    const QStringList copias = QDir(p->gCarpetaRespaldos).entryList({QStringLiteral("*.db")}, QDir::Files);
    ASSERT_EQ(copias.size(), 1);
    const QString copia = QDir(p->gCarpetaRespaldos).filePath(copias.first());

    // A wrong password makes nothing; an existing file is never written.
    const QString nueva = folder() + QStringLiteral("/restaurada.db");
    f.ui.answerOpenFile(copia);
    // The wrong password is refused with a message, and no target file is created.
    contestaClave(QStringLiteral("otra"));
    f.ui.answerSaveFile(nueva);
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("contraseña es otra"));
    p->cmdRestaurar->click();
    EXPECT_FALSE(QFileInfo::exists(nueva));
    f.ui.answerOpenFile(copia);
    contestaClave(connectionInfo().password);
    // Restoring onto the open database file is refused with a message.
    f.ui.answerSaveFile(connectionInfo().dataSource);
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("base de datos abierta"));
    p->cmdRestaurar->click();

    f.ui.answerOpenFile(copia);
    contestaClave(connectionInfo().password);
    f.ui.answerSaveFile(nueva);
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("se restauró"));
    p->cmdRestaurar->click();
    ConnectionInfo restaurada = connectionInfo();
    restaurada.dataSource = nueva;
    // The restored file is opened as its own database with the same password, and compared with
    // the live one on document count and stock check.
    auto db2 = Database::open(restaurada);
    EXPECT_EQ(documentos(*db2), documentos(db()));
    EXPECT_EQ(VerificadorExistencias(*db2).VerificaExistencias(),
              VerificadorExistencias(db()).VerificaExistencias());
}

TEST_P(frmRespaldoTest, AFailedBackupLeavesTheReminderAsItWas)
{
    auto p = pantalla();
    // A plain file takes the backups folder's path, so the folder cannot be created and the backup
    // fails.
    QFile bloqueo(folder() + QStringLiteral("/respaldos"));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly)); // a file where the folder should be
    bloqueo.close();
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("carpeta de respaldos"));
    p->cmdRespaldar->click();
    EXPECT_EQ(f.state.general.RespaldoFechaUltimo, QStringLiteral("2025-01-01"));
    clsSrvConfiguracion config(db());
    config.Refresca();
    // The date was set only in the running state, so after a failed backup the store still has no
    // value for it.
    EXPECT_EQ(config.Lee(SeccionConfig::General, QStringLiteral("RespaldoFechaUltimo")), QString());
}

// Runs each test once per database backend.
TOOLCRIB_INSTANTIATE_BACKENDS(frmRespaldoTest);

} // namespace
