// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV export read back with a real CSV parser (Python's csv module): every field of every
// attempt comes back, names and typed texts with commas, quotes, line breaks and Cyrillic
// included; then the same through the real program's --export-csv, without a display, into a
// file, a FIFO or a device. A journal that cannot be read whole gives status 1, one line and no
// CSV file.
#include "attempt_samples.h"
#include "damaged_journal.h"
#include "unprivileged.h"

#include "journal/attempt_check.h"
#include "journal/attempt_store.h"
#include "journal/csv_export.h"
#include "journal/journal_database.h"
#include "tests/support/genuine_attempt.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>

using journal_test::RunningAttempt;
using journal_test::SampleAttempt;

namespace {

// The records as Python's csv module reads them (the byte order mark dropped, as a spreadsheet
// does).
std::optional<QList<QStringList>> ParseWithPython(const QByteArray& csv)
{
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c", "import csv, io, json, sys\n"
                        "text = io.TextIOWrapper(sys.stdin.buffer, encoding='utf-8-sig', "
                        "newline='')\n"
                        "json.dump(list(csv.reader(text, strict=True)), sys.stdout)\n"});
    python.write(csv);
    python.closeWriteChannel();
    if (!python.waitForFinished(20000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return std::nullopt;
    }
    QList<QStringList> records;
    const QJsonArray parsed = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    for (const QJsonValue record : parsed) {
        QStringList fields;
        for (const QJsonValue field : record.toArray()) {
            fields << field.toString();
        }
        records << fields;
    }
    return records;
}

// A field as the pupil or the program wrote it: one protective apostrophe dropped.
std::string Text(const QString& field)
{
    return (field.startsWith('\'') ? field.mid(1) : field).toStdString();
}

std::optional<int> OptionalNumber(const QString& field)
{
    return field.isEmpty() ? std::nullopt : std::optional<int>(field.toInt());
}

engine::Int16 Small(const QString& field)
{
    return static_cast<engine::Int16>(field.toInt());
}

// An attempt rebuilt from one CSV record, found by the header's column names.
journal::StoredAttempt ReadBack(const QStringList& header, const QStringList& record)
{
    const auto field = [&](const QString& name) {
        const qsizetype at = header.indexOf(name);
        return at >= 0 && at < record.size() ? record.at(at) : QStringLiteral("<missing>");
    };
    const auto time = [](const QString& text) {
        return text.isEmpty() ? QDateTime()
                              : QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss").toUTC();
    };
    journal::StoredAttempt a;
    a.Id = field("Код попытки");
    a.Pupil = QString::fromStdString(Text(field("Ученик")));
    a.Host = QString::fromStdString(Text(field("Компьютер")));
    a.ProgramVersion = QString::fromStdString(Text(field("Версия программы")));
    a.ClassName = QString::fromStdString(Text(field("Класс")));
    a.StartedAt = time(field("Начало"));
    a.EndedAt = time(field("Конец"));
    a.Record.SecondsUsed = field("Секунд").toInt();
    for (const auto end : {engine::AttemptEnd::Running, engine::AttemptEnd::HandedIn,
                           engine::AttemptEnd::TimedOut, engine::AttemptEnd::Interrupted}) {
        if (field("Как закончен") == journal::EndingText(end)) {
            a.Record.End = end;
        }
    }
    a.Record.RightCount = OptionalNumber(field("Верных ответов"));
    a.Record.GradeText = Text(field("Отметка словами"));
    a.Record.Mark = OptionalNumber(field("Отметка"));
    for (int n = 1; n <= engine::kAttemptRows; ++n) {
        const QString p = QStringLiteral("Задание %1: ").arg(n);
        engine::RowRecord& row = a.Record.Rows.at(static_cast<std::size_t>(n - 1));
        row.Op = field(p + "действие") == "деление" ? engine::Operation::Divide
                                                    : engine::Operation::Multiply;
        const auto fraction = [&](const QString& what) {
            return engine::Fraction{Small(field(p + what + ", числитель")),
                                    Small(field(p + what + ", знаменатель")),
                                    Small(field(p + what + ", целая часть"))};
        };
        row.First = fraction("первая дробь");
        row.Second = fraction("вторая дробь");
        row.Key = fraction("ответ");
        row.Typed = {Text(field(p + "введено, целая часть")), Text(field(p + "введено, числитель")),
                     Text(field(p + "введено, знаменатель"))};
        const QString verdict = field(p + "итог");
        row.Right = verdict.isEmpty() ? std::nullopt : std::optional<bool>(verdict == "верно");
    }
    return a;
}

QDateTime ToSeconds(const QDateTime& t)
{
    return t.isValid() ? t.addMSecs(-t.time().msec()) : t;
}

std::vector<journal::StoredAttempt> Awkward()
{
    std::vector<journal::StoredAttempt> all;
    all.push_back(SampleAttempt(QStringLiteral("Иванов, Иван \"Ваня\"")));
    all.back().ClassName = QStringLiteral("6А, \"вечерний\"");
    auto running = RunningAttempt(QStringLiteral("Jean-Luc O'Neil"));
    running.StartedAt = running.StartedAt.addSecs(60);
    running.Record.Rows[0].Typed = {"=HYPERLINK(\"x\")", "+1", "@cmd"};
    running.Record.Rows[1].Typed = {"'quoted'", "-2", " 3 "};
    running.Record.Rows[2].Typed = {"две\nстроки", "таб\tуляция", "\"\""};
    all.push_back(running);
    auto timedOut = SampleAttempt(QStringLiteral("Ёлкина-Щукина Злата"));
    timedOut.StartedAt = timedOut.StartedAt.addSecs(120);
    timedOut.Host = QStringLiteral("=1+1");
    timedOut.ClassName = QStringLiteral("=6Б");
    timedOut.Record.End = engine::AttemptEnd::TimedOut;
    timedOut.Record.SecondsUsed = 600;
    timedOut.Record.GradeText = "Плохо, \"два\"";
    timedOut.Record.Mark = 2;
    timedOut.Record.Rows[9].First = {-32768, 32767, -1};
    all.push_back(timedOut);
    // As the window reports a test: it holds together. Two rows left empty, as the CSV shows.
    auto genuine = SampleAttempt(QStringLiteral("Честная Вера"));
    genuine.StartedAt = genuine.StartedAt.addSecs(180);
    genuine.EndedAt = genuine.StartedAt.addSecs(500);
    genuine.Record = test_support::GenuineAttempt(0x3FF & ~0x2U, 0x30);
    all.push_back(genuine);
    // The same with its mark raised afterwards.
    auto forged = genuine;
    forged.Id = journal::NewAttemptId();
    forged.StartedAt = forged.StartedAt.addSecs(60);
    forged.EndedAt = forged.EndedAt.addSecs(60);
    forged.Record.Mark = 5;
    forged.Record.GradeText = "5. Отличная работа";
    all.push_back(forged);
    return all;
}

// The attempt as every reader shows it: the key, the verdicts, the count and the mark the
// engine gives it (an exercise the test does not make has an empty key).
journal::StoredAttempt AsJudged(journal::StoredAttempt a)
{
    const engine::AttemptReview review = journal::CheckAttempt(a);
    for (int n = 0; n < engine::kAttemptRows; ++n) {
        engine::RowRecord& row = a.Record.Rows.at(n);
        row.Key = review.Keys.at(n).value_or(engine::Fraction{0, 0, 0});
        row.Right = review.Right.at(n);
    }
    a.Record.RightCount = review.RightCount;
    a.Record.GradeText = review.GradeText;
    a.Record.Mark = review.Mark;
    return a;
}

struct ProgramRun {
    int Status = -1;
    QByteArray Out;
    QString Err;
};

// The real program's --export-csv on `journal` into `target`, without a display, in `folder`.
ProgramRun RunExport(const QString& journal, const QString& target, const QString& folder = {})
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("FRACTION_TEST_JOURNAL", journal);
    program.setProcessEnvironment(env);
    if (!folder.isEmpty()) {
        program.setWorkingDirectory(folder);
    }
    program.start(FRACTION_TEST_PROGRAM, {"--export-csv", target});
    if (!program.waitForFinished(20000) || program.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return {program.exitCode(), program.readAllStandardOutput(),
            QString::fromUtf8(program.readAllStandardError())};
}

} // namespace

class TestCsvExport : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path_;
    std::vector<journal::StoredAttempt> attempts_;

    void CompareWithStored(const QByteArray& csv)
    {
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        QVERIFY(csv.endsWith("\r\n"));
        const auto records = ParseWithPython(csv);
        QVERIFY(records);
        QCOMPARE(records->size(), qsizetype(attempts_.size()) + 1);
        const QStringList header = records->first();
        QCOMPARE(header.size(), 11 + engine::kAttemptRows * 14 + 1 + engine::kAttemptRows + 1);
        QCOMPARE(QSet<QString>(header.begin(), header.end()).size(), header.size());
        for (std::size_t i = 0; i < attempts_.size(); ++i) {
            const QStringList& record = records->at(qsizetype(i) + 1);
            QCOMPARE(record.size(), header.size());
            journal::StoredAttempt expected = AsJudged(attempts_.at(i));
            QCOMPARE(record.at(header.indexOf("Проверка")),
                     journal::CheckTextOf(journal::CheckAttempt(attempts_.at(i))));
            expected.StartedAt = ToSeconds(expected.StartedAt);
            expected.EndedAt = ToSeconds(expected.EndedAt);
            const journal::StoredAttempt back = ReadBack(header, record);
            QCOMPARE(back.Id, expected.Id);
            QCOMPARE(back.Pupil, expected.Pupil);
            QCOMPARE(back.Host, expected.Host);
            QCOMPARE(back.StartedAt, expected.StartedAt);
            QCOMPARE(back.EndedAt, expected.EndedAt);
            QCOMPARE(back.Record.Rows, expected.Record.Rows);
            QCOMPARE(back.ClassName, expected.ClassName);
            QCOMPARE(back.ProgramVersion, expected.ProgramVersion);
            QCOMPARE(back.Record.SecondsUsed, expected.Record.SecondsUsed);
            QCOMPARE(back.Record.GradeText, expected.Record.GradeText);
            QCOMPARE(back.Record.Mark, expected.Record.Mark);
            QCOMPARE(back.Record.End, expected.Record.End);
            QVERIFY(back == expected);
        }
    }

private slots:
    void initTestCase()
    {
        path_ = dir_.filePath("journal.sqlite");
        const auto opened = journal::OpenSqlite(path_);
        QVERIFY(opened.Db);
        attempts_ = Awkward();
        for (const auto& a : attempts_) {
            journal::SaveAttempt(*opened.Db, a);
        }
        journal::CloseConnection(*opened.Db);
    }

    void everyFieldComesBack()
    {
        const auto opened = journal::OpenSqlite(path_);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        journal::WriteCsv(*opened.Db, {}, out);
        journal::CloseConnection(*opened.Db);
        CompareWithStored(out.data());
    }

    // What the CSV says of an attempt that holds together and of the same with its mark raised.
    void checkColumnSaysWhatDoesNotHoldTogether()
    {
        const auto opened = journal::OpenSqlite(path_);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        journal::WriteCsv(*opened.Db, {}, out);
        journal::CloseConnection(*opened.Db);
        const auto records = ParseWithPython(out.data());
        QVERIFY(records);
        const QStringList header = records->first();
        const qsizetype check = header.indexOf("Проверка");
        const qsizetype mark = header.indexOf("Отметка");
        // After the columns programs read by position.
        QCOMPARE(check, 11 + engine::kAttemptRows * 14);
        // The class comes after every other column, so they keep their places.
        QCOMPARE(header.last(), QStringLiteral("Класс"));
        const QStringList& genuine = records->at(records->size() - 2);
        const QStringList& forged = records->at(records->size() - 1);
        QCOMPARE(genuine.at(check), QStringLiteral("сходится"));
        QCOMPARE(genuine.at(mark), QStringLiteral("2"));
        QCOMPARE(forged.at(check), QStringLiteral("не сходится: отметка не сходится с ответами"));
        // The mark the answers earn, not the one stored.
        QCOMPARE(forged.at(mark), QStringLiteral("2"));
        // Empty boxes stay empty.
        QCOMPARE(genuine.at(header.indexOf("Задание 5: введено, целая часть")), QString());
        QCOMPARE(genuine.at(header.indexOf("Задание 5: итог")), QStringLiteral("неверно"));
        // What each wrong row reveals; nothing beside a right one.
        QCOMPARE(genuine.at(header.indexOf("Задание 5: ошибка")), QStringLiteral("нет ответа"));
        QCOMPARE(genuine.at(header.indexOf("Задание 1: ошибка")), QString());
        QVERIFY(!genuine.at(header.indexOf("Задание 2: ошибка")).isEmpty());
        QCOMPARE(forged.at(header.indexOf("Задание 2: ошибка")),
                 genuine.at(header.indexOf("Задание 2: ошибка")));
    }

    void formulasAreNotFormulas()
    {
        const auto opened = journal::OpenSqlite(path_);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        journal::WriteCsv(*opened.Db, {}, out);
        journal::CloseConnection(*opened.Db);
        const auto records = ParseWithPython(out.data());
        QVERIFY(records);
        for (const QStringList& record : *records) {
            for (const QString& field : record) {
                QVERIFY2(field.isEmpty() || !QStringLiteral("=+@").contains(field.front()),
                         qPrintable(field));
            }
        }
    }

    void exportCommandWritesTheSame_data()
    {
        QTest::addColumn<bool>("toFile");
        QTest::newRow("standard output") << false;
        QTest::newRow("file") << true;
    }

    void exportCommandWritesTheSame()
    {
        QFETCH(bool, toFile);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        env.insert("FRACTION_TEST_JOURNAL", path_);
        program.setProcessEnvironment(env);
        const QString target = toFile ? dir_.filePath("out.csv") : QStringLiteral("-");
        program.start(FRACTION_TEST_PROGRAM, {"--export-csv", target});
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.readAllStandardError(), QByteArray());
        QCOMPARE(program.exitCode(), 0);
        QByteArray csv = program.readAllStandardOutput();
        if (toFile) {
            QCOMPARE(csv, QByteArray());
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            csv = file.readAll();
        }
        CompareWithStored(csv);
    }

    // The workbook the command writes has every attempt once, in start order, with the mark the
    // answers earn as a number; a folder that does not exist gives one line and status 1.
    void exportXlsxCommand()
    {
        const auto run = [&](const QString& target) {
            auto program = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove("DISPLAY");
            env.remove("QT_QPA_PLATFORM");
            env.insert("FRACTION_TEST_JOURNAL", path_);
            program->setProcessEnvironment(env);
            program->start(FRACTION_TEST_PROGRAM, {"--export-xlsx", target});
            program->waitForFinished(20000);
            return program;
        };
        const QString target = dir_.filePath("out.xlsx");
        const auto written = run(target);
        QCOMPARE(written->readAllStandardError(), QByteArray());
        QCOMPARE(written->exitCode(), 0);
        QProcess python;
        python.start(
            "/usr/bin/python3",
            {"-c",
             "import json, sys, openpyxl\n"
             "ws = openpyxl.load_workbook(sys.argv[1])['Список']\n"
             "print(json.dumps([[r[9].value, r[7].value] for r in ws.iter_rows(min_row=2)]))",
             target});
        QVERIFY(python.waitForFinished(30000));
        const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
        std::vector<journal::StoredAttempt> ordered = attempts_;
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.StartedAt < b.StartedAt; });
        QCOMPARE(rows.size(), qsizetype(ordered.size()));
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            const QJsonArray row = rows.at(qsizetype(i)).toArray();
            QCOMPARE(row.at(0).toString(), ordered.at(i).Id);
            const std::optional<int> mark = journal::CheckAttempt(ordered.at(i)).Mark;
            QCOMPARE(row.at(1).isNull(), !mark.has_value());
            if (mark) {
                QCOMPARE(row.at(1).toInt(), *mark);
            }
        }

        const auto failed = run("/nonexistent/dir/out.xlsx");
        QCOMPARE(failed->exitCode(), 1);
        const QString err = QString::fromUtf8(failed->readAllStandardError());
        QVERIFY2(err.startsWith("fraction-test: ") && err.contains("out.xlsx"), qPrintable(err));
    }

    // Each fault gives status 1, one line on standard error without the password, nothing on
    // standard output, no CSV file and nothing made in the current folder.
    void exportCommandFailures_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::addColumn<QString>("target"); // "file": a new file in a folder of the test's own
        QTest::addColumn<QString>("says");
        QTest::newRow("malformed address") << "postgresql://u:secret@host:port/db"
                                           << "-"
                                           << "неверно";
        QTest::newRow("nothing on the port") << "postgresql://u:secret@127.0.0.1:1/db"
                                             << "-"
                                             << "не отвечает";
        QTest::newRow("mistyped scheme pgsql") << "pgsql://u:secret@127.0.0.1/db"
                                               << "file"
                                               << "«pgsql://» неизвестен";
        QTest::newRow("mistyped scheme postgresq") << "postgresq://u:sec@ret@127.0.0.1:5432/db"
                                                   << "file"
                                                   << "«postgresq://» неизвестен";
        QTest::newRow("unwritable output") << ""
                                           << "/nonexistent/dir/out.csv"
                                           << "out.csv";
        QTest::newRow("full device") << ""
                                     << "/dev/full"
                                     << "/dev/full";
        QTest::newRow("not a journal") << "foreign"
                                       << "file"
                                       << "не журнал";
        QTest::newRow("damaged page") << "damaged"
                                      << "file"
                                      << "Не удалось прочитать";
        QTest::newRow("unknown operation stored") << "nonsense"
                                                  << "file"
                                                  << "operation";
    }

    void exportCommandFailures()
    {
        QFETCH(QString, journal);
        QFETCH(QString, target);
        QFETCH(QString, says);
        QTemporaryDir work;
        if (journal.isEmpty()) {
            journal = path_;
        } else if (journal == "foreign") {
            journal = work.filePath("foreign.sqlite");
            QCOMPARE(journal_test::RunUnchecked(journal, {"CREATE TABLE recipes (name TEXT)"}),
                     QString());
        } else if (journal == "damaged") {
            journal = work.filePath("damaged.sqlite");
            QVERIFY(journal_test::FillJournal(journal, 300));
            QVERIFY(journal_test::DamageMiddlePages(journal));
        } else if (journal == "nonsense") {
            journal = work.filePath("nonsense.sqlite");
            QVERIFY(journal_test::FillJournal(journal, 3));
            QCOMPARE(journal_test::RunUnchecked(
                         journal, {"UPDATE attempt_row SET operation = 7 WHERE row_no = 5 AND "
                                   "attempt_id = (SELECT max(id) FROM attempt)"}),
                     QString());
        }
        const bool newFile = target == "file";
        if (newFile) {
            target = work.filePath("out.csv");
        }
        QTemporaryDir folder;
        const ProgramRun run = RunExport(journal, target, folder.path());
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Err.count('\n'), 1);
        QVERIFY2(run.Err.startsWith("fraction-test: ") && run.Err.contains(says),
                 qPrintable(run.Err));
        QVERIFY2(!run.Err.contains("secret") && !run.Err.contains("sec@") &&
                     !run.Err.contains("ret@"),
                 qPrintable(run.Err));
        QCOMPARE(run.Out, QByteArray());
        QVERIFY(!newFile || !QFileInfo::exists(target));
        QCOMPARE(QDir(work.path()).entryList({"out.csv*"}, QDir::AllEntries | QDir::Hidden),
                 QStringList());
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // Into anything that is not a regular file the CSV goes straight in; the FIFO or device
    // stays what it was.
    void exportIntoAFifoOrADevice_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to a FIFO") << "link";
        QTest::newRow("/dev/null") << "null";
    }

    void exportIntoAFifoOrADevice()
    {
        QFETCH(QString, kind);
        QTemporaryDir work;
        const QString fifo = work.filePath("pipe");
        QString target = fifo;
        if (kind == "null") {
            target = "/dev/null";
        } else {
            QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
            if (kind == "link") {
                target = work.filePath("link");
                QVERIFY(QFile::link(fifo, target));
            }
        }
        QProcess reader;
        if (kind != "null") {
            reader.start("/bin/cat", {fifo});
            QVERIFY(reader.waitForStarted());
        }
        const ProgramRun run = RunExport(path_, target);
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Status, 0);
        struct stat st {};
        if (kind == "null") {
            QVERIFY(stat("/dev/null", &st) == 0 && S_ISCHR(st.st_mode));
            return;
        }
        QVERIFY(reader.waitForFinished(20000));
        QVERIFY(lstat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        CompareWithStored(reader.readAllStandardOutput());
    }

    // An id that is not a UUID (a local file edited by hand) is written guarded, and said on
    // standard error; the export still succeeds.
    void idThatIsNotAUuidIsFlagged()
    {
        QTemporaryDir work;
        const QString journal = work.filePath("edited.sqlite");
        QVERIFY(journal_test::FillJournal(journal, 2));
        const QString forged = "=HYPERLINK(\"http://x\")";
        QCOMPARE(journal_test::RunUnchecked(
                     journal, {QStringLiteral("UPDATE attempt_row SET attempt_id = '%1' WHERE "
                                              "attempt_id = (SELECT min(id) FROM attempt)")
                                   .arg(forged),
                               QStringLiteral("UPDATE attempt SET id = '%1' WHERE id = "
                                              "(SELECT min(id) FROM attempt)")
                                   .arg(forged)}),
                 QString());
        const ProgramRun run = RunExport(journal, "-");
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Err.count('\n'), 1);
        QVERIFY2(run.Err.contains("не UUID") && run.Err.contains(forged), qPrintable(run.Err));
        const auto records = ParseWithPython(run.Out);
        QVERIFY(records);
        QCOMPARE(records->size(), 3);
        QStringList ids;
        for (qsizetype i = 1; i < records->size(); ++i) {
            ids << records->at(i).first();
        }
        QVERIFY2(ids.contains("'" + forged), qPrintable(ids.join(' ')));
    }

    // The guard: one apostrophe before = + - @, a TAB, a CR or an apostrophe, in every column a
    // pupil's computer fills with free text; other text as it is. (The grade in words is not
    // among them: the CSV gives the grade the answers earn, in the program's own words.)
    void freeTextIsGuarded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("=") << "=1+1"
                           << "'=1+1";
        QTest::newRow("+") << "+7"
                           << "'+7";
        QTest::newRow("-") << "-2"
                           << "'-2";
        QTest::newRow("@") << "@SUM(A1)"
                           << "'@SUM(A1)";
        QTest::newRow("TAB") << "\t=1"
                             << "'\t=1";
        QTest::newRow("CR") << "\r=1"
                            << "'\r=1";
        QTest::newRow("apostrophe") << "'a"
                                    << "''a";
        QTest::newRow("inside") << "a=1"
                                << "a=1";
        QTest::newRow("empty") << ""
                               << "";
    }

    void freeTextIsGuarded()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        const QStringList header = journal::CsvHeader();
        const std::string typed = text.toStdString();
        const std::vector<std::pair<QString, std::function<void(journal::StoredAttempt&)>>>
            columns = {
                {"Код попытки", [&](journal::StoredAttempt& a) { a.Id = text; }},
                {"Ученик", [&](journal::StoredAttempt& a) { a.Pupil = text; }},
                {"Компьютер", [&](journal::StoredAttempt& a) { a.Host = text; }},
                {"Версия программы", [&](journal::StoredAttempt& a) { a.ProgramVersion = text; }},
                {"Задание 3: введено, целая часть",
                 [&](journal::StoredAttempt& a) { a.Record.Rows[2].Typed.Whole = typed; }},
                {"Задание 10: введено, числитель",
                 [&](journal::StoredAttempt& a) { a.Record.Rows[9].Typed.Numerator = typed; }},
                {"Задание 1: введено, знаменатель",
                 [&](journal::StoredAttempt& a) { a.Record.Rows[0].Typed.Denominator = typed; }},
            };
        for (const auto& [column, set] : columns) {
            journal::StoredAttempt a = SampleAttempt();
            set(a);
            const QStringList fields = journal::CsvFields(a);
            const qsizetype at = header.indexOf(column);
            QVERIFY2(at >= 0, qPrintable(column));
            QCOMPARE(fields.at(at), written);
        }
    }

    void missingLocalJournalGivesTheHeaderAndIsNotCreated()
    {
        QTemporaryDir empty;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.insert("FRACTION_TEST_JOURNAL", empty.filePath("none.sqlite"));
        program.setProcessEnvironment(env);
        program.start(FRACTION_TEST_PROGRAM, {"--export-csv", "-"});
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitCode(), 0);
        const auto records = ParseWithPython(program.readAllStandardOutput());
        QVERIFY(records);
        QCOMPARE(records->size(), 1);
        QCOMPARE(records->first(), journal::CsvHeader());
        QVERIFY(!QFileInfo::exists(empty.filePath("none.sqlite")));
    }

    void versionAndHelpNeedNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("version") << QStringList{"--version"} << 0
                                 << QStringLiteral("fraction-test " FRACTION_TEST_VERSION "\n")
                                 << QString();
        QTest::newRow("help") << QStringList{"--help"} << 0 << QStringLiteral("--export-csv")
                              << QString();
        QTest::newRow("unknown option with a command")
            << QStringList{"--version", "--bogus"} << 2 << QString() << QStringLiteral("--bogus");
        QTest::newRow("two commands") << QStringList{"--version", "--export-csv", "-"} << 2
                                      << QString() << QStringLiteral("не сочетаются");
        QTest::newRow("export without a file")
            << QStringList{"--export-csv"} << 2 << QString() << QStringLiteral("имя файла");
    }

    void versionAndHelpNeedNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        program.setProcessEnvironment(env);
        program.start(FRACTION_TEST_PROGRAM, arguments);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitCode(), status);
        const QString stdoutText = QString::fromUtf8(program.readAllStandardOutput());
        const QString stderrText = QString::fromUtf8(program.readAllStandardError());
        if (status == 0) {
            QVERIFY2(stdoutText.contains(out), qPrintable(stdoutText));
            QVERIFY(stderrText.isEmpty());
        } else {
            QVERIFY(stdoutText.isEmpty());
            QCOMPARE(stderrText.count('\n'), 1);
            QVERIFY2(stderrText.contains(err), qPrintable(stderrText));
        }
    }
};

JOURNAL_TEST_MAIN(TestCsvExport)
#include "tst_csv_export.moc"
