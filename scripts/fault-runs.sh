#!/usr/bin/env bash
# Runs the whole fault matrix: every flow, every sampled step, every fault that can happen there
# (tests/support/FaultRun.h), and prints its summary. Builds first unless NO_BUILD=1.
# Each flow's test prints a FAULT-SUMMARY line and, for every run that broke a check, the
# invariant and the command that runs it again; the line names the kinds offered at the flow's
# steps, the kinds its runs met and the folders watched. A flow's runs go QVR_FAULT_JOBS at a time (the
# number of cores by default).
set -uo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build}
[[ ${NO_BUILD:-0} == 1 ]] || scripts/build.sh "$dir" || exit 1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
export QVR_FAULT_JOBS=${QVR_FAULT_JOBS:-$(nproc)}
for binary in "$dir"/bin/test_*; do
    [[ -x $binary ]] || continue
    "$binary" --gtest_list_tests --gtest_filter='*FaultRuns*' 2>/dev/null | grep -q FaultRuns || continue
    QVR_FAULT_ALL=1 "$binary" --gtest_filter='*FaultRuns*' 2>&1 | tee -a "$out" | grep -E 'FAULT-SUMMARY|breaks|again:'
    [[ ${PIPESTATUS[0]} == 0 ]] || status=1
done
echo
echo "Fault matrix:"
grep -o 'FAULT-SUMMARY.*' "$out" | sed 's/^FAULT-SUMMARY /  /'
awk '/FAULT-SUMMARY/ {
        for (i = 1; i <= NF; ++i) { split($i, kv, "="); if (kv[1] == "runs") runs += kv[2]; if (kv[1] == "failed") failed += kv[2];
                                     if (kv[1] == "steps") steps += kv[2]; if (kv[1] == "seconds") secs += kv[2] }
        flows++
        match($0, /\[[^]]*\]/); s = substr($0, RSTART + 1, RLENGTH - 2); n = split(s, parts, " ")
        for (i = 1; i < n; i += 2) by[parts[i]] += parts[i + 1]
     }
     END { printf "  total: %d flows, %d steps, %d runs, %d failed runs (a %d, b %d, c %d, d %d, e %d, f %d), %d s\n",
                  flows, steps, runs, failed, by["a"], by["b"], by["c"], by["d"], by["e"], by["f"], secs }' "$out"
exit $status
