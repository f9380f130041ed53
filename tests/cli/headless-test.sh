#!/usr/bin/env bash
# What the real binary adds to the headless mode that the unit tests cannot see: scripts from a
# file or standard input, the log on standard output, and the exit statuses. (The log's content
# and its determinism: tests/HeadlessTest.cpp. Help, version and bad flags: tests/e2e.)
set -uo pipefail
pomelo="$1"
scripts="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect STATUS OUTFILE ERRFILE -- COMMAND...: runs it and checks the exit status.
expect() {
    local want="$1" out="$2" err="$3"
    shift 4
    "$@" >"$out" 2>"$err" </dev/null
    local got=$?
    [ "$got" -eq "$want" ] || fail "'$*' exited $got, wanted $want: $(head -c 300 "$err")"
}

# The checked-in tour, from a file: every screen, a catch and the end of a game.
expect 0 "$work/log1" "$work/err" -- "$pomelo" --headless --seed 5 --script "$scripts/tour.pomelo"
for want in '"event":"present","time":1,"screen":"EasyView"' '"event":"end"'; do
    grep -q "$want" "$work/log1" || fail "tour log has no line matching $want"
done
[ -s "$work/err" ] && fail "the tour wrote to stderr: $(head -c 300 "$work/err")"

# A script on standard input, with "-".
printf 'press secondClick\nstate\n' | "$pomelo" --headless --seed 1 - >"$work/stdin" 2>"$work/err" ||
    fail "script from standard input failed: $(cat "$work/err")"
grep -q '"event":"present".*"controller":"SecondView"' "$work/stdin" || fail "stdin script did not run"

# A command that fails while playing stops the run with status 2 and one line on stderr.
printf 'press secondClick\nwait 1\npress launch\n' >"$work/bad.pomelo"
expect 2 "$work/out" "$work/err" -- "$pomelo" --headless --script "$work/bad.pomelo"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "a bad line gave more than one line: $(cat "$work/err")"
expect 2 "$work/out" "$work/err" -- "$pomelo" --headless --script "$work/missing.pomelo"

if [ "$failures" -eq 0 ]; then
    echo "headless mode: all checks passed"
    exit 0
fi
exit 1
