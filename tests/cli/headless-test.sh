#!/usr/bin/env bash
# The real binary's headless mode: the log, its determinism, scripts from a file or standard
# input, and the exit status of a bad script. (Help, version and bad flags: tests/e2e.)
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

# The checked-in tour: screens, a catch and the end of a game, the same twice over.
expect 0 "$work/log1" "$work/err" -- "$pomelo" --headless --seed 5 --script "$scripts/tour.pomelo"
expect 0 "$work/log2" "$work/err" -- "$pomelo" --headless --seed 5 --script "$scripts/tour.pomelo"
cmp -s "$work/log1" "$work/log2" || fail "same seed and script gave different logs"
for want in '"event":"present","time":1,"screen":"EasyView"' '"event":"catch"' '"event":"end"' \
    '"event":"dismiss","time":[0-9.]*,"screen":"SecondView","controller":"EasyView"'; do
    grep -q "$want" "$work/log1" || fail "tour log has no line matching $want"
done

# A script on standard input, with "-".
printf 'press secondClick\nstate\n' | "$pomelo" --headless --seed 1 - >"$work/stdin" 2>"$work/err" ||
    fail "script from standard input failed: $(cat "$work/err")"
grep -q '"event":"present".*"controller":"SecondView"' "$work/stdin" || fail "stdin script did not run"

# A bad line stops the run with its number and status 2.
printf 'press secondClick\nwait 1\npress launch\n' >"$work/bad.pomelo"
expect 2 "$work/out" "$work/err" -- "$pomelo" --headless --script "$work/bad.pomelo"
grep -q "line 3" "$work/err" || fail "bad line error does not name line 3: $(cat "$work/err")"
expect 2 "$work/out" "$work/err" -- "$pomelo" --headless --script "$work/missing.pomelo"

if [ "$failures" -eq 0 ]; then
    echo "headless mode: all checks passed"
    exit 0
fi
exit 1
