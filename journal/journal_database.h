// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a journal: the local SQLite file (for the pupil's program: created, checked and
// migrated forward on open; for a reader: opened read-only, changing nothing) or the classroom's
// PostgreSQL server (named by a connection URI), and which of the two this computer is set up
// to read.
//
// Opening never throws and never waits on the user: what went wrong comes back as one plain
// Russian sentence that says what to check. It does not read or write attempts
// (attempt_store.h) and keeps no connection of its own.
#pragma once

#include "journal/backend.h"

#include <QString>

#include <optional>

namespace journal {

// A named Qt SQL connection: QSqlDatabase::database(Name) in the thread that opened it.
// Version is the journal's schema version: always the newest for a local file (it is migrated
// on open); a server may be older, and then only what its tables hold is read and written.
struct Connection {
    QString Name;
    Backend Kind;
    int Version = 0;
};

// Db is set when the journal can be used. Problem is plain Russian and says what to check;
// it is empty when all went well, and may be set together with Db for something the reader
// should know although the journal opened (a corrupt file was moved aside and a new one begun).
struct OpenResult {
    std::optional<Connection> Db;
    QString Problem;
};

// The local journal at `path`: created (mode 0600, its folder too) when missing, migrated
// forward to this program's schema, a file that is not a database moved aside (never deleted)
// and a fresh one begun. A journal from a newer program is refused and left unchanged.
OpenResult OpenSqlite(const QString& path);

// The local journal at `path` for reading (an export, the teacher's window): opened read-only,
// so nothing is created, migrated, chmod-ed or moved aside, whoever runs it. A missing or empty
// file, a damaged one, one that is not a journal or is of another schema version is refused
// with a line that says so and left as it is. Damaged journals the pupil's program set aside
// beside it are named in Problem, with Db set.
OpenResult OpenSqliteForReading(const QString& path);

// True for a connection that may not write (a local file opened for reading).
bool IsReadOnly(const Connection& c);

// For one change to a journal opened for reading (the teacher's delete): a second connection to
// the same file that may write; nothing is created, chmod-ed or migrated. The caller closes it
// with CloseConnection as soon as the change is made. Problem is a lower-case clause.
OpenResult OpenForChange(const Connection& readOnly);

// The server named by postgresql://user:password@host:port/dbname (postgres:// too; the
// password may be left to ~/.pgpass; query items such as ?sslmode=require are passed to
// libpq, sslmode=verify-full and sslrootcert=FILE among them). Gives up on a silent server after
// a few seconds. A server journal at another schema version than this program's is refused:
// a newer one needs a newer program, an older one the administrator's upgrade.
OpenResult OpenServer(const QString& uri);

// The journal this computer is set up with, for reading: FRACTION_TEST_JOURNAL (a URI or an
// SQLite file), else the server in the settings file, else the local file
// (OpenSqliteForReading).
OpenResult OpenForReading();

// QStandardPaths::AppDataLocation + "/journal.sqlite".
QString LocalJournalPath();

// Closes and forgets the connection; call it in the thread that opened it.
void CloseConnection(const Connection& c);

// The newest schema version of each kind this program knows.
inline constexpr int kSqliteSchemaVersion = 4;
inline constexpr int kServerSchemaVersion = 3;
// The first versions that hold classes, the roster and each attempt's class, roster pupil and
// time allowed.
inline constexpr int kSqliteRosterVersion = 4;
inline constexpr int kServerRosterVersion = 3;
// The oldest server journal this program uses: the one that stamps and bounds what it is sent.
inline constexpr int kServerStampsVersion = 2;

// Whether the journal behind `c` holds the roster (and the attempts' class and time allowed).
bool HasRoster(const Connection& c);

// The URI with its password replaced by "***", for messages and logs.
QString UriForMessages(const QString& uri);

} // namespace journal
