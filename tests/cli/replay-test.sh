#!/usr/bin/env bash
# The real binary's replays: --record in the headless mode and `--headless --replay` giving the
# recorded log byte for byte; every way a replay can be wrong getting one line on standard error
# and its exit status; a recording that cannot be written, or that a signal ends, never lost in
# silence. (The format and the session's side: tests/ReplayTest.cpp. The window and the browser:
# tests/e2e/replay_window_test.py, tests/web/replay.test.mjs.)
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

# The tour and a bot's ten minutes, recorded and replayed: the same log, byte for byte.
"$pomelo" --headless --seed 5 --script "$scripts/tour.pomelo" --record "$work/tour.replay" \
    >"$work/tour.log" 2>"$work/err" || fail "recording the tour: $(cat "$work/err")"
"$pomelo" --headless --replay "$work/tour.replay" >"$work/tour.again" 2>"$work/err" ||
    fail "replaying the tour: $(cat "$work/err")"
cmp -s "$work/tour.log" "$work/tour.again" || fail "the replayed tour's log differs"
[ -s "$work/err" ] && fail "replaying wrote to stderr: $(cat "$work/err")"
printf 'wait 600\n' | "$pomelo" --headless --autoplay --record "$work/bot.replay" >"$work/bot.log" ||
    fail "recording the bot without a seed"
head -1 "$work/bot.replay" | grep -Eq '^pomelo-replay 1 pomelo [^ ]+ seed [0-9]+$' ||
    fail "the first line names no format, build and seed: $(head -1 "$work/bot.replay")"
"$pomelo" --headless --replay "$work/bot.replay" >"$work/bot.again" || fail "replaying the bot"
cmp -s "$work/bot.log" "$work/bot.again" || fail "the replayed bot's log differs"
# Recording changes nothing: the same seed and script without --record give the same log.
"$pomelo" --headless --seed 5 --script "$scripts/tour.pomelo" >"$work/tour.plain"
cmp -s "$work/tour.log" "$work/tour.plain" || fail "recording changed the tour's log"

# Broken replays: one line each, naming what is wrong.
version=$(head -1 "$work/bot.replay" | cut -d' ' -f4)
sed "1s/ $version / 0.0.1 /" "$work/bot.replay" >"$work/old.replay"
# Bytes of a fixed seed: fresh ones start with a newline once in 256 runs, and a blank first line
# is rightly reported as line 2.
python3 -c 'import random, sys; r = random.Random(7)
sys.stdout.buffer.write(bytes(r.randrange(256) for _ in range(6000)))' >"$work/random.replay"
lines=$(wc -l <"$work/bot.replay")
head -c $(($(wc -c <"$work/bot.replay") / 2)) "$work/bot.replay" >"$work/cut.replay"
# A press of another level: the game goes another way, and a digest after it says so.
sed '0,/ press easyClick$/s// press hardClick/' "$work/bot.replay" >"$work/changed.replay"
cmp -s "$work/bot.replay" "$work/changed.replay" && fail "the bot pressed no easyClick to change"
printf 'pomelo-replay 1 pomelo %s seed 1\n100 jump\n' "$version" >"$work/bad.replay"
# name, shell command ($p is the binary), status, what standard error says; tab-separated
while IFS=$'\t' read -r name command want message; do
    [ -z "$name" ] && continue
    p="$pomelo" w="$work" timeout 60 bash -c "$command" >"$work/out" 2>"$work/err"
    got=$?
    [ "$got" -eq "$want" ] || fail "$name: exited $got, wanted $want: $(head -c 300 "$work/err")"
    grep -qF -- "$message" "$work/err" || fail "$name: stderr lacks '$message': $(head -c 300 "$work/err")"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: wanted one line on stderr: $(head -c 300 "$work/err")"
done <<'CASES'
another version	$p --headless --replay $w/old.replay	2	replay line 1: recorded by 'pomelo 0.0.1', and this is pomelo
random bytes	$p --headless --replay $w/random.replay	2	replay line 1: not a replay
a bad line	$p --headless --replay $w/bad.replay	2	replay line 2: unknown input 'jump'
a changed line	$p --headless --replay $w/changed.replay	2	the game went another way
cut short	$p --headless --replay $w/cut.replay	0	cut.replay' is cut short after line
no such replay	$p --headless --replay $w/missing.replay	2	cannot read replay
a folder	$p --headless --replay $w	2	Is a directory
with a script	$p --headless --replay $w/bot.replay --script $w/tour.replay	2	give no --script with it
with a seed	$p --headless --replay $w/bot.replay --seed 3	2	give no --seed with it
full disk	printf 'wait 5\n' | $p --headless --record /dev/full	1	cannot write the replay '/dev/full': No space left on device
unwritable	printf 'wait 5\n' | $p --headless --record $w/no/such/dir/x	1	cannot write the replay
CASES
# The cut replay's log is the recorded log as far as it goes.
"$pomelo" --headless --replay "$work/cut.replay" >"$work/cut.log" 2>/dev/null
[ -s "$work/cut.log" ] || fail "the cut replay played nothing"
cmp -s "$work/cut.log" <(head -c "$(wc -c <"$work/cut.log")" "$work/bot.log") ||
    fail "the cut replay's log is not the start of the recorded log"
[ "$lines" -gt 100 ] || fail "ten minutes of the bot made only $lines lines"

# SIGINT while the script waits on standard input: the recording is closed, and replays.
fifo="$work/script"
mkfifo "$fifo"
"$pomelo" --headless --seed 4 --script "$fifo" --record "$work/interrupted.replay" \
    >"$work/interrupted.log" 2>"$work/err" &
game=$!
exec 3>"$fifo"
printf 'press secondClick\npress easyClick\npress tapStart\nwait 30\n' >&3
for _ in $(seq 100); do
    grep -q '"event":"start"' "$work/interrupted.log" 2>/dev/null && break
    sleep 0.05
done
kill -INT "$game"
wait "$game"
status=$?
exec 3>&-
[ "$status" -eq 0 ] || fail "SIGINT ended a headless recording with status $status: $(cat "$work/err")"
tail -1 "$work/interrupted.replay" | grep -Eq ' end [0-9]+ [0-9a-f]{16} [0-9a-f]{16}$' ||
    fail "SIGINT left the replay without its end line: $(tail -1 "$work/interrupted.replay")"
"$pomelo" --headless --replay "$work/interrupted.replay" >"$work/interrupted.again" 2>"$work/err" ||
    fail "the interrupted recording does not replay: $(cat "$work/err")"
cmp -s "$work/interrupted.log" "$work/interrupted.again" || fail "the interrupted recording's log differs"

if [ "$failures" -eq 0 ]; then
    echo "replays: all checks passed"
    exit 0
fi
exit 1
