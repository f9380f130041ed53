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

# A byte order mark is no part of the first line, whether or not a newline ends it: a line of
# exactly the longest length after one is taken, from a file and through a pipe alike.
{ printf '\357\273\277state'; printf '%4091s' ''; } >"$work/longest.pomelo"
expect 0 "$work/out" "$work/err" -- "$pomelo" --headless --script "$work/longest.pomelo"
grep -q '"event":"state"' "$work/out" || fail "the longest first line after a mark did not run from a file"
cat "$work/longest.pomelo" | "$pomelo" --headless >"$work/out" 2>"$work/err" &&
    [ ! -s "$work/err" ] && grep -q '"event":"state"' "$work/out" ||
    fail "the longest first line after a mark did not run through a pipe: $(head -c 300 "$work/err")"

# A command that fails while playing stops the run with status 2 and one line on stderr.
printf 'press secondClick\nwait 1\npress launch\n' >"$work/bad.pomelo"
expect 2 "$work/out" "$work/err" -- "$pomelo" --headless --script "$work/bad.pomelo"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "a bad line gave more than one line: $(cat "$work/err")"
expect 2 "$work/out" "$work/err" -- "$pomelo" --headless --script "$work/missing.pomelo"

# Input and output at the edges: every fault gets one line on standard error and a status,
# never a silent exit 0, a hang or a run that eats memory.
printf 'press secondClick\n' >"$work/one.pomelo"
{
    for _ in $(seq 3000); do printf 'press aboutClick\nwait 30\n'; done
} >"$work/long.pomelo"
mkdir "$work/dir"
for _ in $(seq 9300); do echo "wait 1000000"; done >"$work/clock.pomelo"
# name, shell command ($p is the binary), status, what standard error says; tab-separated
while IFS=$'\t' read -r name command want message; do
    [ -z "$name" ] && continue
    p="$pomelo" w="$work" timeout 60 bash -c "trap '' PIPE; $command" >/dev/null 2>"$work/err"
    got=$?
    [ "$got" -eq "$want" ] || fail "$name: exited $got, wanted $want: $(head -c 300 "$work/err")"
    grep -qF -- "$message" "$work/err" || fail "$name: stderr lacks '$message': $(head -c 300 "$work/err")"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: wanted one line on stderr: $(head -c 300 "$work/err")"
done <<'CASES'
closed stdout	$p --headless --script $w/one.pomelo >&-	1	cannot write the log: Bad file descriptor
full disk	$p --headless --script $w/one.pomelo >/dev/full	1	cannot write the log: No space left on device
stdout read-only	$p --headless --script $w/one.pomelo 1</dev/null	1	cannot write the log: Bad file descriptor
reader gone	$p --headless --seed 1 --script $w/long.pomelo | head -1; exit ${PIPESTATUS[0]}	1	cannot write the log: Broken pipe
reader gone in a day's wait	printf 'wait 86400\n' | $p --headless --autoplay --seed 1 | head -1; exit ${PIPESTATUS[1]}	1	cannot write the log: Broken pipe
script is a folder	$p --headless --script $w/dir	2	/dir': Is a directory
stdin is a folder	$p --headless < /	2	cannot read script '-': Is a directory
stdin closed	$p --headless <&-	2	cannot read script '-': Bad file descriptor
script is a device	$p --headless --script /dev/zero	2	cannot read script '/dev/zero': not a regular file or a pipe
stdin is a device	$p --headless < /dev/zero	2	script line 1: longer than 4096 bytes
tilt file is a device	$p --headless --tilt-file /dev/zero --script $w/one.pomelo	2	--tilt-file /dev/zero: cannot read: not a regular file
name with a newline	$p --headless --script "$(printf 'a\nb')"	2	cannot read script 'a\nb': No such file
escape in a script	printf 'press \033]0;owned\007\n' | $p --headless	2	no shown button wired to '\x1b]0;owned\x07'
NUL in a script	printf 'wait 1\0\n' | $p --headless	2	'1\0' is not a number of seconds
waits past the clock	$p --headless --script $w/clock.pomelo	2	line 4001: the waits add up to more than 4000000000 seconds
autoplay beside a press	printf 'wait 1\npress secondClick\n' | $p --headless --autoplay	2	line 2: press is not allowed here
CASES
# The reader that went away stops the run at once, not after 3000 commands or a simulated day.
start=$(date +%s%N)
bash -c "trap '' PIPE; '$pomelo' --headless --seed 1 --script '$work/long.pomelo' | head -1" >/dev/null 2>&1
bash -c "trap '' PIPE; echo 'wait 86400' | '$pomelo' --headless --autoplay | head -1" >/dev/null 2>&1
[ $((($(date +%s%N) - start) / 1000000)) -lt 5000 ] || fail "a closed pipe did not stop the run at once"

# --tilt-file in the headless mode replays on simulated time: the cloud follows the recording,
# and a script tilt after it takes over.
printf '0.1 1\n0.6 -1\n' >"$work/walk.tilt"
printf 'press secondClick\npress easyClick\npress tapStart\nwait 0.5\nstate\nwait 0.2\nstate\ntilt 0\nwait 0.2\nstate\n' |
    "$pomelo" --headless --seed 3 --tilt-file "$work/walk.tilt" >"$work/tilted" 2>"$work/err" ||
    fail "tilt file in the headless mode: $(cat "$work/err")"
clouds=$(grep -o '"cloud":{"x":[0-9.]*' "$work/tilted" | cut -d: -f3 | tr '\n' ' ')
[ "$clouds" = "320 195 195 " ] || fail "the recorded tilt did not steer as recorded: $clouds"

# The bot plays for as long as the script's waits say, the same way for the same seed.
printf 'wait 600\nstate\n' >"$work/hour.pomelo"
for run in 1 2; do
    expect 0 "$work/bot$run" "$work/err" -- "$pomelo" --headless --seed 8 --autoplay --script "$work/hour.pomelo"
done
cmp -s "$work/bot1" "$work/bot2" || fail "the bot played differently with the same seed"
grep -q '"event":"end"' "$work/bot1" || fail "the bot finished no game in ten minutes"
tail -1 "$work/bot1" | grep -q '"event":"state","time":600,' || fail "the state line did not run at 600 s"
levels=$(grep -o '"level":"[a-z]*"' "$work/bot1" | head -3 | tr '\n' ' ')
[ "$levels" = '"level":"easy" "level":"medium" "level":"hard" ' ] ||
    fail "the bot did not play the three levels in turn: $levels"
expect 0 "$work/bot3" "$work/err" -- "$pomelo" --headless --seed 8 --autoplay=hard --script "$work/hour.pomelo"
grep -q '"level":"easy"' "$work/bot3" && fail "--autoplay=hard played easy"
expect 2 "$work/out" "$work/err" -- "$pomelo" --headless --autoplay fast --script "$work/hour.pomelo"
grep -q "'fast' is not a level" "$work/err" || fail "a bad level is not named: $(cat "$work/err")"

if [ "$failures" -eq 0 ]; then
    echo "headless mode: all checks passed"
    exit 0
fi
exit 1
