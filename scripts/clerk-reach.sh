#!/usr/bin/env bash
# What the clerk's actions reached of the two programs, out of all a clerk can reach.
#
#   scripts/clerk-reach.sh inventory <build dir> <file>   runs both screen tours, which show every
#                                                         screen in every state, recording into <file>
#   scripts/clerk-reach.sh summary <inventory> <file>...  prints, per program, "reached X of Y
#                                                         screens, A of B controls" and what none reached
#
# The lines are those the test programs write where QVR_REACH_FILE names a file
# (tests/support/ClerkReach.h): "offer" lines make the inventory, "screen" and "press" lines
# what was reached: the inventory is what its file offers, the runs' files tell what was reached.
set -uo pipefail

inventory() {
    local dir=$1 file=$2
    : >"$file"
    QVR_REACH_FILE=$file QT_QPA_PLATFORM=offscreen "$dir"/bin/test_shell --gtest_filter='*Tour*' >/dev/null 2>&1
    QVR_REACH_FILE=$file QT_QPA_PLATFORM=offscreen "$dir"/bin/test_qzshell --gtest_filter='*Tour*' >/dev/null 2>&1
    grep -q $'^[^\t]*\toffer\t' "$file"
}

summary() {
    awk -F'\t' '
        FNR == NR && $2 == "offer" && NF == 3 { screens[$1 FS $3] = 1; programs[$1] = 1 }
        FNR == NR && $2 == "offer" && NF == 4 { controls[$1 FS $3 FS $4] = 1; programs[$1] = 1 }
        FNR != NR && $2 == "screen" { shown[$1 FS $3] = 1 }
        FNR != NR && $2 == "press" { pressed[$1 FS $3 FS $4] = 1 }
        FNR != NR && $2 == "dialog" { asked[$1 FS $3] = 1 }
        function sorted(list, n,   i, j, t) {
            for (i = 2; i <= n; ++i)
                for (j = i; j > 1 && list[j - 1] > list[j]; --j) { t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
        }
        END {
            for (p in programs) {
                ns = rs = nc = rc = n = 0; split("", missed); kinds = ""
                for (k in screens) { split(k, f, FS); if (f[1] != p) continue; ++ns
                    if (k in shown) ++rs; else missed[++n] = "screen " f[2] }
                for (k in controls) { split(k, f, FS); if (f[1] != p) continue; ++nc
                    if (k in pressed) ++rc; else missed[++n] = "control " f[2] "/" f[3] }
                for (k in asked) { split(k, f, FS); if (f[1] == p) kinds = kinds " " f[2] }
                printf "%s: reached %d of %d screens, %d of %d controls\n", p, rs, ns, rc, nc
                if (kinds != "") printf "  boxes and pickers asked:%s\n", kinds
                if (n) print "  none reached:"
                sorted(missed, n)
                for (i = 1; i <= n; ++i) print "    " missed[i]
            }
        }' "$@"
}

case ${1:-} in
inventory) shift; inventory "$@" ;;
summary) shift; summary "$@" ;;
*) echo "usage: $0 inventory <build dir> <file> | summary <inventory> <file>..." >&2; exit 2 ;;
esac
