// SPDX-License-Identifier: GPL-3.0-or-later
// Where the journal is, as the environment and the settings files say: the administrator's
// system-wide file, the user's own file over it, FRACTION_TEST_JOURNAL over both (an address or
// an SQLite file).
#include "journal/journal_database.h"
#include "journal/journal_settings.h"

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
        qputenv(journal::kJournalEnvironmentVariable, QFile::encodeName(dir.filePath("j.sqlite")));
        const journal::OpenResult file = journal::OpenForReading();
        QVERIFY2(file.Db, qPrintable(file.Problem));
        QCOMPARE(file.Db->Kind, journal::Backend::Sqlite);
        journal::CloseConnection(*file.Db);
        QVERIFY(QFileInfo::exists(dir.filePath("j.sqlite")));

        qputenv(journal::kJournalEnvironmentVariable, "postgresql://u:secret@127.0.0.1:bad/db");
        const journal::OpenResult server = journal::OpenForReading();
        QVERIFY(!server.Db);
        QVERIFY(server.Problem.contains("postgresql://u:***@127.0.0.1:bad/db"));
        qunsetenv(journal::kJournalEnvironmentVariable);
    }
};

QTEST_GUILESS_MAIN(TestJournalSettings)
#include "tst_journal_settings.moc"
