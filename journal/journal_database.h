// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a journal: the local SQLite file (created, checked and migrated forward on open) or
// the classroom's PostgreSQL server (named by a connection URI), and which of the two this
// computer is set up to read.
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

// The server named by postgresql://user:password@host:port/dbname (postgres:// too; the
// password may be left to ~/.pgpass; query items such as ?sslmode=require are passed to
// libpq). Gives up on a silent server after a few seconds.
OpenResult OpenServer(const QString& uri);

// The journal this computer is set up with: FRACTION_TEST_JOURNAL (a URI or an SQLite file),
// else the server in the settings file, else the local file.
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

// Whether the journal behind `c` holds the roster (and the attempts' class and time allowed).
bool HasRoster(const Connection& c);

// The URI with its password replaced by "***", for messages and logs.
QString UriForMessages(const QString& uri);

} // namespace journal
