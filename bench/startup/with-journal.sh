#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the start-up benchmark with the program's journal in fresh data and settings folders
# (removed afterwards), set up as one of three classrooms:
#   sqlite          the default local journal, no server
#   server          a server in the settings file that does not answer (nothing listens on
#                   127.0.0.1:9), nothing waiting to be sent
#   server-waiting  the same, with one finished attempt waiting in the outbox, so the journal
#                   tries the server (and loads PostgreSQL's client library) as it starts
# Usage (under Xvfb): with-journal.sh CASE BENCH_STARTUP PROGRAM BARE [RUNS]
set -euo pipefail
case_name=$1
bench=$2
program=$3
shift 3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
unset FRACTION_TEST_JOURNAL
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME/fraction-test"
case $case_name in
sqlite) ;;
server | server-waiting)
    printf '[journal]\nserver=postgresql://pupil:secret@127.0.0.1:9/journal\n' \
        >"$XDG_CONFIG_HOME/fraction-test/fraction-test.ini"
    ;;
*)
    echo "unknown case $case_name (sqlite, server, server-waiting)" >&2
    exit 2
    ;;
esac
if [[ $case_name == server-waiting ]]; then
    # One start makes the journal's file; then an attempt cut off earlier, waiting in the outbox.
    "$program" >/dev/null
    id=0b6a2d0e-1111-4222-8333-944445555666
    sqlite3 "$XDG_DATA_HOME/fraction-test/journal.sqlite" <<SQL
INSERT INTO attempt (id, pupil, host, program_version, started_at, ended_at, seconds_used, ending)
VALUES ('$id', 'Иванов Пётр', 'class-pc-01', '1.0', '2026-03-14T08:00:00.000Z',
        '2026-03-14T08:05:00.000Z', 300, 'interrupted');
INSERT INTO outbox (attempt_id, queued_at) VALUES ('$id', '2026-03-14T08:05:00.000Z');
SQL
fi
"$bench" "$program" "$@"
if [[ $case_name == server-waiting ]]; then
    waiting=$(sqlite3 "$XDG_DATA_HOME/fraction-test/journal.sqlite" "SELECT count(*) FROM outbox")
    [[ $waiting == 1 ]] || { echo "the attempt did not stay in the outbox" >&2; exit 1; }
fi
