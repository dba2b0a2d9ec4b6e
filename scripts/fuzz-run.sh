#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a bounded time, then runs the
# test of session screens unloaded under their boxes in the same sanitized build.
# FUZZ_SECONDS: the time per target (20); FUZZ_JOBS: build jobs (all processors);
# FUZZ_SEED: libFuzzer's seed (1), fixed so that a failing run can be repeated.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
seed=${FUZZ_SEED:-1}
jobs=${FUZZ_JOBS:-$(nproc)}
# Recording every allocation's stack costs most of the time of a target that allocates per
# input; a caller's own options still apply, and win over this one.
export ASAN_OPTIONS="malloc_context_size=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# Line tables only: a report names its lines, without the time full debug information costs.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DQVR_BUILD_FUZZ=ON -DQVR_BUILD_TESTS=OFF -DQVR_BUILD_LIFETIME_TEST=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_all test_lifetime
for target in build-fuzz/bin/fuzz_*; do
    name=$(basename "$target")
    corpus=$(mktemp -d)
    seeds=fuzz/corpus/${name#fuzz_}
    [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
    echo "== $name for ${seconds}s"
    QT_QPA_PLATFORM=offscreen "$target" -max_total_time="$seconds" -seed="$seed" -timeout=10 -rss_limit_mb=2048 "$corpus"
    rm -rf "$corpus"
done
# A screen's object outlives none of its handlers: a read of a freed screen, or any undefined
# behaviour on the way, fails the run.
# What Qt allocates once and keeps to the end is no leak of this test's concern.
echo "== test_lifetime"
QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS="detect_leaks=0:$ASAN_OPTIONS" \
    build-fuzz/bin/test_lifetime
