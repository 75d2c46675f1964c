// SPDX-License-Identifier: GPL-3.0-or-later
// Where the journal is, as the environment and the settings files say: the administrator's
// system-wide file, the user's own file over it, FRACTION_TEST_JOURNAL over both (an address or
// an SQLite file). An address of an unknown kind is refused, never taken for a file, and a
// password in an address never reaches a message.
#include "attempt_samples.h"

#include "journal/attempt_store.h"
#include "journal/journal_database.h"
#include "journal/journal_settings.h"
#include "journal/pupil_journal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void WriteIni(const QString& folder, const QString& server)
{
    QDir().mkpath(folder + "/fraction-test");
    QFile ini(folder + "/fraction-test/fraction-test.ini");
    if (ini.open(QIODevice::WriteOnly)) {
        ini.write("[journal]\nserver=" + server.toUtf8() + "\n");
    }
}

} // namespace

class TestJournalSettings : public QObject {
    Q_OBJECT

    // QSettings looks up the user's folder once per process, so it stays one folder here.
    QTemporaryDir userDir_;

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName("fraction-test");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(userDir_.path()));
    }

    void whereTheJournalIs_data()
    {
        QTest::addColumn<QString>("system");      // server in the administrator's file
        QTest::addColumn<QString>("user");        // server in the user's file
        QTest::addColumn<QString>("environment"); // FRACTION_TEST_JOURNAL
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("local"); // "" = the default local file
        const QString pupils = "postgresql://fraction_pupil:p@school:5432/fraction_test";
        const QString teachers = "postgresql://fraction_teacher@school/fraction_test";
        const QString other = "postgres://someone@elsewhere/db";
        QTest::newRow("nothing set") << ""
                                     << ""
                                     << ""
                                     << ""
                                     << "";
        QTest::newRow("administrator's file") << pupils << ""
                                              << "" << pupils << "";
        QTest::newRow("user's file over it") << pupils << teachers << "" << teachers << "";
        QTest::newRow("environment over both") << pupils << teachers << other << other << "";
        QTest::newRow("environment names a file") << pupils << ""
                                                  << "/srv/exam/j.sqlite"
                                                  << ""
                                                  << "/srv/exam/j.sqlite";
        QTest::newRow("spaces around") << QString("  " + pupils + "  ") << ""
                                       << "" << pupils << "";
        const QString mistyped = "pgsql://fraction_pupil:p@school/fraction_test";
        QTest::newRow("mistyped scheme in the environment") << ""
                                                            << "" << mistyped << mistyped << "";
        QTest::newRow("mistyped scheme in the file") << "postgresq://u:p@school/db"
                                                     << ""
                                                     << ""
                                                     << "postgresq://u:p@school/db"
                                                     << "";
    }

    void whereTheJournalIs()
    {
        QFETCH(QString, system);
        QFETCH(QString, user);
        QFETCH(QString, environment);
        QFETCH(QString, server);
        QFETCH(QString, local);
        QTemporaryDir dir;
        const QString systemDir = dir.filePath("etc-xdg");
        QDir().mkpath(systemDir);
        if (!system.isEmpty()) {
            WriteIni(systemDir, system);
        }
        QDir(userDir_.filePath("fraction-test")).removeRecursively();
        if (!user.isEmpty()) {
            WriteIni(userDir_.path(), user);
        }
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(systemDir));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
        if (environment.isEmpty()) {
            qunsetenv(journal::kJournalEnvironmentVariable);
        } else {
            qputenv(journal::kJournalEnvironmentVariable, environment.toUtf8());
        }
        const journal::JournalSettings s = journal::ConfiguredJournalSettings();
        QCOMPARE(s.ServerUri, server);
        const QString expectedLocal =
            local.isEmpty() ? dir.filePath("data/fraction-test/journal.sqlite") : local;
        QCOMPARE(s.LocalPath, expectedLocal);
        QCOMPARE(journal::LocalJournalPath(), dir.filePath("data/fraction-test/journal.sqlite"));
        QCOMPARE(s.LogPath, QFileInfo(expectedLocal).absolutePath() + "/journal.log");
        qunsetenv(journal::kJournalEnvironmentVariable);
    }

    // Who takes a test, from the same files: the user's over the administrator's, the journal's
    // environment variable not in the way, an unknown word kept for the log.
    void identityFromTheSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<bool>("environment");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("unknown");
        const int account = int(journal::IdentityMode::Account);
        const int list = int(journal::IdentityMode::List);
        const int ask = int(journal::IdentityMode::Ask);
        QTest::newRow("nothing set") << QByteArray() << QByteArray() << false << account << "";
        QTest::newRow("administrator's list")
            << QByteArray("[pupil]\nidentity=list\n") << QByteArray() << false << list << "";
        QTest::newRow("user's over it")
            << QByteArray("[pupil]\nidentity=list\n") << QByteArray("[pupil]\nidentity= ASK \n")
            << false << ask << "";
        QTest::newRow("with the journal in the environment")
            << QByteArray("[pupil]\nidentity=ask\n") << QByteArray() << true << ask << "";
        QTest::newRow("unknown word") << QByteArray("[pupil]\nidentity=списком\n") << QByteArray()
                                      << false << account << "списком";
    }

    void identityFromTheSettingsFile()
    {
        QFETCH(QByteArray, system);
        QFETCH(QByteArray, user);
        QFETCH(bool, environment);
        QTemporaryDir dir;
        const QString systemDir = dir.filePath("etc-xdg");
        QDir().mkpath(systemDir + "/fraction-test");
        QDir(userDir_.filePath("fraction-test")).removeRecursively();
        for (const auto& [folder, text] : {std::pair{systemDir, system}, {userDir_.path(), user}}) {
            if (!text.isEmpty()) {
                QDir().mkpath(folder + "/fraction-test");
                QFile ini(folder + "/fraction-test/fraction-test.ini");
                QVERIFY(ini.open(QIODevice::WriteOnly));
                ini.write(text);
            }
        }
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(systemDir));
        if (environment) {
            qputenv(journal::kJournalEnvironmentVariable, "/srv/exam/j.sqlite");
        }
        const journal::JournalSettings s = journal::ConfiguredJournalSettings();
        qunsetenv(journal::kJournalEnvironmentVariable);
        QTEST(int(s.Identity), "mode");
        QTEST(s.UnknownIdentity, "unknown");
    }

    void openForReadingFollowsTheSettings()
    {
        QTemporaryDir dir;
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.filePath("none")));
        const QString path = dir.filePath("j.sqlite");
        qputenv(journal::kJournalEnvironmentVariable, QFile::encodeName(path));
        // Reading makes no journal where there is none.
        const journal::OpenResult missing = journal::OpenForReading();
        QVERIFY(!missing.Db);
        QVERIFY2(missing.Problem.contains(path), qPrintable(missing.Problem));
        QVERIFY(!QFileInfo::exists(path));

        journal::CloseConnection(*journal::OpenSqlite(path).Db);
        const journal::OpenResult file = journal::OpenForReading();
        QVERIFY2(file.Db, qPrintable(file.Problem));
        QCOMPARE(file.Db->Kind, journal::Backend::Sqlite);
        QVERIFY(journal::IsReadOnly(*file.Db));
        journal::CloseConnection(*file.Db);

        qputenv(journal::kJournalEnvironmentVariable, "postgresql://u:secret@127.0.0.1:bad/db");
        const journal::OpenResult server = journal::OpenForReading();
        QVERIFY(!server.Db);
        QVERIFY(server.Problem.contains("postgresql://u:***@127.0.0.1:bad/db"));
        qunsetenv(journal::kJournalEnvironmentVariable);
    }

    // A mistyped or unknown scheme is refused with a line that names it; nothing is made in the
    // current folder (a file or folder named after the address).
    void unknownSchemesAreRefused_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("pgsql") << "pgsql://fraction_pupil:pw1@school/fraction_test"
                               << "pgsql";
        QTest::newRow("postgresq") << "postgresq://fraction_pupil:pw1@school:5432/fraction_test"
                                   << "postgresq";
        QTest::newRow("capitals, a password with an @")
            << "MySQL://fraction_pupil:pw1@pw2@school/fraction_test"
            << "MySQL";
        QTest::newRow("file") << "file:///srv/exam/journal.sqlite"
                              << "file";
    }

    void unknownSchemesAreRefused()
    {
        QFETCH(QString, address);
        QFETCH(QString, scheme);
        QTemporaryDir dir;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.filePath("none")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
        qputenv(journal::kJournalEnvironmentVariable, address.toUtf8());
        const journal::JournalSettings settings = journal::ConfiguredJournalSettings();
        QCOMPARE(settings.ServerUri, address);
        const journal::OpenResult opened = journal::OpenForReading();
        qunsetenv(journal::kJournalEnvironmentVariable);
        QDir::setCurrent(before);
        QVERIFY(!opened.Db);
        QVERIFY2(opened.Problem.contains(QStringLiteral("«%1://» неизвестен").arg(scheme)),
                 qPrintable(opened.Problem));
        QVERIFY2(!opened.Problem.contains("pw"), qPrintable(opened.Problem));
        QVERIFY(!opened.Problem.contains('\n'));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // The pupil's program with a mistyped address: the test is kept in the local file, the
    // refusal is in the journal's log without the password, and no file or folder is made
    // from the address.
    void mistypedSchemeIsLoggedForThePupil()
    {
        QTemporaryDir dir;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.filePath("none")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
        qputenv(journal::kJournalEnvironmentVariable, "pgsql://fraction_pupil:pw1@pw2@school/db");
        const journal::JournalSettings settings = journal::ConfiguredJournalSettings();
        qunsetenv(journal::kJournalEnvironmentVariable);
        {
            journal::PupilJournal pupil(settings);
            pupil.Report(journal_test::SampleAttempt().Record);
            pupil.Shutdown();
            QVERIFY(pupil.LocalSaveCount() > 0);
        }
        QDir::setCurrent(before);
        QFile log(settings.LogPath);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        QVERIFY2(logged.contains(QStringLiteral("«pgsql://» неизвестен")), qPrintable(logged));
        QVERIFY2(!logged.contains("pw"), qPrintable(logged));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"data"}));
        const journal::OpenResult local = journal::OpenSqliteForReading(settings.LocalPath);
        QVERIFY2(local.Db, qPrintable(local.Problem));
        QCOMPARE(journal::LoadAttempts(*local.Db, {}).size(), 1U);
        journal::CloseConnection(*local.Db);
    }

    // The password is found after the address is split up: an unencoded '@' in it, a '?' in
    // it, or a password=… query item never shows, whole or in part.
    void passwordsAreRedacted_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "postgresql://u:pw1@school/db"
                               << "postgresql://u:***@school/db";
        QTest::newRow("unencoded @") << "postgresql://u:pw1@pw2@school:5432/db"
                                     << "postgresql://u:***@school:5432/db";
        QTest::newRow("unencoded @ and ? with a query")
            << "postgresql://u:pw1?pw2@pw3@school/db?sslmode=require"
            << "postgresql://u:***@school/db?sslmode=require";
        QTest::newRow("query item") << "postgresql://u@school/db?sslmode=require&password=pw1"
                                    << "postgresql://u@school/db?sslmode=require&password=***";
        QTest::newRow("query item first, in capitals")
            << "postgresql://u@school/db?PASSWORD=pw1@pw2&sslmode=require"
            << "postgresql://u@school/db?PASSWORD=***&sslmode=require";
        QTest::newRow("both") << "postgres://u:pw1@school/db?password=pw2"
                              << "postgres://u:***@school/db?password=***";
        QTest::newRow("no password") << "postgresql://u@school:5432/db"
                                     << "postgresql://u@school:5432/db";
        QTest::newRow("unknown scheme") << "pgsql://u:pw1@pw2@school/db"
                                        << "pgsql://u:***@school/db";
        QTest::newRow("not even a scheme") << "pg sql://u:pw1@pw2@school/db"
                                           << "pg sql://u:***@school/db";
    }

    void passwordsAreRedacted()
    {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        QCOMPARE(journal::UriForMessages(address), shown);
        // And the line that refuses or fails to reach it (nothing listens on port 1).
        QString reachable = address;
        reachable.replace("school:5432", "127.0.0.1:1").replace("school", "127.0.0.1:1");
        const journal::OpenResult opened = journal::OpenServer(reachable);
        QVERIFY(!opened.Db);
        QVERIFY2(!opened.Problem.contains("pw"), qPrintable(opened.Problem));
    }
};

QTEST_GUILESS_MAIN(TestJournalSettings)
#include "tst_journal_settings.moc"
