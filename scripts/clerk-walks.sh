#!/usr/bin/env bash
# The long run of the clerk's walks (tests/support/ClerkWalkRuns.h): walks of both programs, in
# each way they start, side by side, each walk one seed; a failing walk is replayed and shrunk
# where it runs. Prints each failure with its seed and the command that replays it, then what
# the walks reached of the two programs (scripts/clerk-reach.sh), and the walks and actions a
# minute. Builds first unless NO_BUILD=1.
#
#   scripts/clerk-walks.sh [-j jobs] [-n walks | -m minutes] [-s most actions a walk] [-S first seed] [-x]
#
# By default 3 jobs for 10 minutes, walks of up to 40 actions, seeds from the clock, offscreen;
# -x puts each walk on a real desktop of its own (an X server, a window manager and a panel).
set -uo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build}
jobs=3 walks=0 minutes=10 steps=40 seed=$(date +%s) on_desktop=0
while getopts j:n:m:s:S:x option; do
    case $option in
    j) jobs=$OPTARG ;;
    n) walks=$OPTARG ;;
    m) minutes=$OPTARG ;;
    s) steps=$OPTARG ;;
    S) seed=$OPTARG ;;
    x) on_desktop=1 ;;
    *) sed -n '8p' "$0" >&2; exit 2 ;;
    esac
done
if [[ ${NO_BUILD:-0} != 1 ]]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null &&
        nice cmake --build "$dir" -j"$jobs" --target test_walks test_qzwalks test_shell test_qzshell desktop-panel >/dev/null || exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The inventory, from the screen tours, taken again whenever the programs were built anew.
inventory=$dir/clerk-inventory.txt
if [[ ! -s $inventory || $inventory -ot $dir/bin/test_shell || $inventory -ot $dir/bin/test_qzshell ]]; then
    scripts/clerk-reach.sh inventory "$dir" "$inventory" || echo "the screen tours listed no inventory" >&2
fi

# Every way a program starts, taken in turn: "<binary> <test>".
mapfile -t starts < <(for binary in test_walks test_qzwalks; do
    "$dir/bin/$binary" --gtest_list_tests --gtest_filter='*Walks*' 2>/dev/null |
        awk -v b="$binary" '/^[^ ]/ { suite = $1 } /^  / { print b " " suite $1 }'
done)
(( ${#starts[@]} )) || { echo "no walks listed" >&2; exit 1; }

export QVR_REACH_FILE=$work/reach QVR_WALK_STEPS=$steps QT_QPA_PLATFORM=offscreen
# With -x each walk runs on a desktop of its own (scripts/real-display.sh), else offscreen.
desktop=()
(( on_desktop )) && desktop=(scripts/real-display.sh --)
walk() {
    local n=$1 binary test
    read -r binary test <<<"${starts[n % ${#starts[@]}]}"
    RC_PARAMS="seed=$((seed + n)) max_success=1" "${desktop[@]}" "$dir/bin/$binary" --gtest_filter="$test" >"$work/walk$n.out" 2>&1
    echo $? >"$work/walk$n.status"
}
began=$(date +%s)
n=0
while (( walks > 0 ? n < walks : $(date +%s) - began < minutes * 60 )); do
    while (( $(jobs -rp | wc -l) >= jobs )); do wait -n; done
    walk "$n" &
    n=$((n + 1))
done
wait
ended=$(date +%s)

status=0
for out in "$work"/walk*.out; do
    [[ $(cat "${out%.out}.status") == 0 ]] && continue
    status=1
    echo "== $(basename "$out" .out): $(grep -m1 -o 'Walks/[A-Za-z]*' "$out")"
    grep -E 'WALK-FAILED|this walk again|Falsifiable|reproduce|judge ' "$out" | head -20
done
echo
touch "$QVR_REACH_FILE"
scripts/clerk-reach.sh summary "$inventory" "$QVR_REACH_FILE"
cat "$work"/walk*.out | awk -v secs=$((ended - began)) '
    /WALK-SUMMARY/ { sub(/.*: /, ""); w += $1; a += $3 }
    END { m = (secs > 0 ? secs : 1) / 60; printf "%d walks, %d actions in %d s: %.1f walks, %.0f actions a minute\n", w, a, secs, w / m, a / m }'
exit $status
