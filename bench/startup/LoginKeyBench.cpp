// login_key_bench CRIB: what opening an encrypted crib and its pictures costs after the password, against
// one key derivation. The crib's key comes from TOOLCRIB_DB_PASSWORD. Prints
//   TIME login_key_derivation   one derivation of the password (the floor of any open)
//   TIME login_open_files       the crib and its pictures file, as the log-in opens them
//   TIME login_change_user      the pictures again from the open crib, as a change of user does
//   TIME login_open_files_password_keyed  the crib and a pictures file keyed with the password itself (as
//                               before: a second derivation)
//   RATIO login_open_files      open_files ÷ derivation (one derivation per log-in: close to 1)
// The pictures file is made beside a copy of the crib in a temporary folder; the crib itself is not touched.
// login_key_bench --encrypt PLAIN.db NEW.db writes an encrypted copy of a generated plain crib.
#include "BenchTiming.h"
#include "FileKey.h"
#include "SchemaMigrator.h"
#include "SqliteDatabase.h"
#include "clsSrvImagenes.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using BenchTiming::elapsedMs;
using BenchTiming::median;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString password = qEnvironmentVariable("TOOLCRIB_DB_PASSWORD");
    if (argc == 4 && QByteArray(argv[1]) == "--encrypt" && !password.isEmpty()) {
        SqliteDatabase::open(QString::fromLocal8Bit(argv[2]), QString())
            ->exportTo(QString::fromLocal8Bit(argv[3]), password);
        return 0;
    }
    if (argc < 2 || password.isEmpty()) {
        std::fprintf(stderr, "usage: TOOLCRIB_DB_PASSWORD=… login_key_bench CRIB.db\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString crib = dir.filePath(QStringLiteral("crib.tcdb"));
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), crib)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 2;
    }
    ConnectionInfo info;
    info.dataSource = crib;
    info.password = password;
    {
        auto db = SqliteDatabase::open(crib, password, true);
        clsSrvImagenes::AbreBaseImagenes(info, db.get()); // made now, so every run below opens it
    }
    const QString passwordKeyed = dir.filePath(QStringLiteral("antes.tcimg"));
    SchemaMigrator::upgrade(*SqliteDatabase::open(passwordKeyed, password), QStringLiteral("images"));
    const QByteArray salt = FileKey::saltOf(crib);
    std::vector<double> derive, open, change, before;
    for (int i = 0; i < 5; ++i) {
        derive.push_back(elapsedMs([&] { FileKey::derive(password, salt); }));
        std::unique_ptr<SqliteDatabase> db;
        std::unique_ptr<Database> images;
        open.push_back(elapsedMs([&] {
            db = SqliteDatabase::open(crib, password, true);
            images = clsSrvImagenes::AbreBaseImagenes(info, db.get());
        }));
        images.reset();
        change.push_back(elapsedMs([&] { images = clsSrvImagenes::AbreBaseImagenes(info, db.get()); }));
        images.reset();
        db.reset();
        before.push_back(elapsedMs([&] {
            db = SqliteDatabase::open(crib, password, true);
            images = SqliteDatabase::open(passwordKeyed, password, true);
        }));
    }
    std::printf("TIME login_key_derivation %.1f\nTIME login_open_files %.1f\nTIME login_change_user %.1f\n"
                "TIME login_open_files_password_keyed %.1f\nRATIO login_open_files %.2f\n",
                median(derive), median(open), median(change), median(before), median(open) / median(derive));
    return 0;
}
