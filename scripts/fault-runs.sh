#!/usr/bin/env bash
# Runs the whole fault matrix: every flow, every sampled step, every fault that can happen there
# (tests/support/FaultRun.h), and prints its summary. Builds first unless NO_BUILD=1.
# Each flow's test prints a FAULT-SUMMARY line and, for every run that broke a check, the
# invariant and the command that runs it again; the line names the kinds offered at the flow's
# steps, the kinds its runs met and the folders watched. Every flow goes side by side, each in a
# process of its own, and they share QVR_FAULT_JOBS run slots (the number of cores by default),
# so that one flow's waits, and the last runs of a flow, leave room for another's runs.
# Last it prints, for both programs, the screens and controls some flow's runs reached out of
# all a clerk can reach (scripts/clerk-reach.sh), and those none reaches.
set -uo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build}
[[ ${NO_BUILD:-0} == 1 ]] || scripts/build.sh "$dir" || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QVR_FAULT_JOBS=${QVR_FAULT_JOBS:-$(nproc)}
# The shared slots: one byte each in a pipe kept open here for the whole run.
export QVR_FAULT_TOKENS=$work/slots
mkfifo "$QVR_FAULT_TOKENS" && exec 3<>"$QVR_FAULT_TOKENS" || exit 1
head -c "$QVR_FAULT_JOBS" /dev/zero >&3
# What the flows' runs reach, each run of each flow appending to the one file.
export QVR_REACH_FILE=$work/reached
: >"$QVR_REACH_FILE"
for binary in "$dir"/bin/test_*; do
    [[ -x $binary ]] || continue
    name=$(basename "$binary")
    # The flows: "<suite>." lines, then "  <test>  # GetParam() = ..." lines beneath them.
    "$binary" --gtest_list_tests --gtest_filter='*FaultRuns*' 2>/dev/null |
        awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }' >"$work/$name.flows"
    while read -r flow; do
        out="$work/$name.${flow##*/}"
        (QVR_FAULT_ALL=1 "$binary" --gtest_filter="$flow" >"$out.out" 2>&1; echo $? >"$out.status") &
    done <"$work/$name.flows"
done
wait
status=0
for output in "$work"/*.out; do
    grep -E 'FAULT-SUMMARY|breaks|again:' "$output"
    [[ $(cat "${output%.out}.status") == 0 ]] || status=1
done
echo
echo "Fault matrix:"
cat "$work"/*.out | grep -o 'FAULT-SUMMARY.*' | sed 's/^FAULT-SUMMARY /  /'
cat "$work"/*.out | awk '/FAULT-SUMMARY/ {
        for (i = 1; i <= NF; ++i) { split($i, kv, "="); if (kv[1] == "runs") runs += kv[2]; if (kv[1] == "alike") alike += kv[2];
                                     if (kv[1] == "failed") failed += kv[2];
                                     if (kv[1] == "steps") steps += kv[2] }
        flows++
        match($0, /\[[^]]*\]/); s = substr($0, RSTART + 1, RLENGTH - 2); n = split(s, parts, " ")
        for (i = 1; i < n; i += 2) by[parts[i]] += parts[i + 1]
     }
     END { printf "  total: %d flows, %d steps, %d runs (and %d lasting plans their one-off run stood for), %d failed runs (a %d, b %d, c %d, d %d, e %d, f %d)\n",
                  flows, steps, runs, alike, failed, by["a"], by["b"], by["c"], by["d"], by["e"], by["f"] }'
echo "  time: $SECONDS s"
echo
echo "Reached by the flows:"
if scripts/clerk-reach.sh inventory "$dir" "$work/inventory"; then
    # The tours' own lines offer what a clerk can reach; only the flows' lines tell what was reached.
    grep -P '^[^\t]*\toffer\t' "$work/inventory" >"$work/offers"
    scripts/clerk-reach.sh summary "$work/offers" "$QVR_REACH_FILE" | sed 's/^/  /'
else
    echo "  (no inventory: the screen tours recorded nothing)"
fi
exit $status
