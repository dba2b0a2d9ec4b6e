#!/usr/bin/env bash
# Proves that the fault matrix sees: each patch in tests/fault-proofs/ undoes one mend of the
# programs, and names the one matrix case that must then fail and the check it must fail. The
# script builds a scratch copy of HEAD (build-proofs/, kept, so later runs build incrementally),
# runs every case on it unpatched (it must pass), then applies each patch in turn, builds the
# case's test program, runs the case and reports whether the named check failed. Not part of CI.
#
#   scripts/fault-proofs.sh                 every patch
#   scripts/fault-proofs.sh close-after-f6  the patches whose names hold the word
#
# A patch starts with its case, then the diff (`git diff` of the undone mend):
#   # binary: test_shell
#   # flow: Flows/LiveFaultRuns.Matrix/NetMoveUpDown
#   # plan: frame 0x51|1|refuseF6       (step|occurrence|kind, or - for the fault-free run)
#   # fails: c
# A patch may name several plans (one `# plan:` line each, the same fault met by other kinds):
# each must pass unpatched and fail the check patched. A race that only a busy machine meets
# names how many copies of each plan run at once (`# crowd: 12`): the plan fails when any copy
# fails, and passes unpatched only when every copy passes.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scratch=${PROOF_DIR:-$root/build-proofs}
src=$(realpath -m "$scratch/src")
build=$(realpath -m "$scratch/build")
jobs=${PROOF_JOBS:-$(nproc)}

field() { sed -n "s/^# $1: //p" "$2" | head -1; }

if [[ ! -d $src ]]; then
    mkdir -p "$scratch"
    git worktree add --detach "$src" HEAD >/dev/null || exit 1
fi
git -C "$src" checkout -q -f --detach "$(git rev-parse HEAD)" && git -C "$src" clean -qfd || exit 1
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null || exit 1

# Runs one plan of a patch's case on the scratch build; prints the matrix's lines; true when the
# check failed.
run_case() {
    local patch=$1 plan=$2 binary flow check step occ kind out outs crowd
    binary=$(field binary "$patch") flow=$(field flow "$patch") check=$(field fails "$patch")
    crowd=$(field crowd "$patch")
    # "-": the fault-free run alone proves it (a planned kind no step offers adds a run that
    # meets nothing).
    [[ $plan == - ]] && plan='-|0|none'
    IFS='|' read -r step occ kind <<<"$plan"
    cmake --build "$build" -j"$jobs" --target "$binary" >/dev/null || { echo "  build failed"; return 2; }
    outs=$(mktemp -d)
    (cd "$build/bin" && for ((copy = 0; copy < ${crowd:-1}; ++copy)); do
        QVR_FAULT_STEP=$step QVR_FAULT_OCC=$occ QVR_FAULT_KIND=$kind "./$binary" --gtest_filter="$flow" >"$outs/$copy" 2>&1 &
    done; wait)
    out=$(cat "$outs"/*)
    rm -r "$outs"
    grep -E 'FAULT-SUMMARY|breaks|fault-free run of' <<<"$out" | sed 's/^/  /' | cut -c1-400
    grep -qE " breaks $check: |fault-free run of .* fails \($check\)" <<<"$out"
}

patches=()
for patch in tests/fault-proofs/*.patch; do
    [[ $# == 0 || $(basename "$patch") == *"$1"* ]] && patches+=("$patch")
done
status=0
for patch in "${patches[@]}"; do
    name=$(basename "$patch" .patch)
    mapfile -t plans < <(sed -n 's/^# plan: //p' "$patch")
    echo "== $name unpatched"
    unproven=0
    for plan in "${plans[@]}"; do
        run_case "$patch" "$plan" && { echo "  FAILS without its patch at $plan: the case does not prove it"; unproven=1; }
    done
    if ((unproven)); then
        status=1
        continue
    fi
    echo "== $name"
    if ! git -C "$src" apply "$root/$patch"; then
        echo "  does not apply"
        status=1
        continue
    fi
    for plan in "${plans[@]}"; do
        if run_case "$patch" "$plan"; then
            echo "PROVED $name: $(field fails "$patch") fails at $(field flow "$patch") $plan"
        else
            echo "NOT PROVED $name at $plan"
            status=1
        fi
    done
    git -C "$src" checkout -q -f . && git -C "$src" clean -qfd
done
exit $status
