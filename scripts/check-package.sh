#!/usr/bin/env bash
# Checks what a built folder (build/, or the folder given as $1) installs: `cmake --install`
# lists every file it puts in its manifest, the starters too, so that removing what the manifest
# lists leaves nothing; and the Debian package holds both programs with their shipped files and
# their starters, links that resolve to the programs, and its copyright and changelog, depends on
# what they need to run, and, where lintian is installed, has none of the errors it finds.
# Leaves nothing behind.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath "${1:-build}")
out=$(mktemp -d)
trap 'rm -rf "$out" "$dir/install_manifest_Unspecified.txt" "$dir/install_manifest_debian-doc.txt"' EXIT
fail() { echo "package check: $*" >&2; exit 1; }
# An install by hand keeps its manifest, which tells what to remove.
manifestBefore=$(stat -c %Y.%s "$dir/install_manifest.txt" 2>/dev/null || echo none)

# Under the install prefix.
files=$(sort <<'LIST'
bin/QVR-PC
bin/QVR-PCQZ
lib/qvr-pc/Comment.dat
lib/qvr-pc/INSTALLED
lib/qvr-pc/Master.dat
lib/qvr-pc/QVR-PC
lib/qvr-pcqz/Alarm.wav
lib/qvr-pcqz/INSTALLED
lib/qvr-pcqz/Mastqz.dat
lib/qvr-pcqz/QVR-PCQZ
LIST
)
declare -A links=([bin/QVR-PC]=../lib/qvr-pc/QVR-PC [bin/QVR-PCQZ]=../lib/qvr-pcqz/QVR-PCQZ)
# The package's alone.
packageFiles="share/doc/qvr-pc/changelog.gz
share/doc/qvr-pc/copyright"

# Every rule installs into the one unnamed component, whose own manifest this install writes,
# so the build folder's install_manifest.txt stays the one of the administrator's install.
cmake --install "$dir" --component Unspecified --prefix "$out/prefix" >/dev/null
listed=$(sed "s|^$out/prefix/||" "$dir/install_manifest_Unspecified.txt" | sort)
[[ $listed == "$files" ]] || fail "install manifest differs:"$'\n'"$(diff <(echo "$files") <(echo "$listed"))"
xargs -d '\n' rm -f <"$dir/install_manifest_Unspecified.txt"
left=$(find "$out/prefix" ! -type d)
[[ -z $left ]] || fail "left after removing what the manifest lists: $left"

cpack --config "$dir/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
debs=("$out"/qvr-pc_*.deb)
deb=${debs[0]}
[[ -f $deb ]] || fail "no package was made"

# Every entry but the folders, a link with its target.
contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' | sort)
expected=$(while read -r file; do
    echo "./usr/$file${links[$file]:+ -> ${links[$file]}}"
done <<<"$files"$'\n'"$packageFiles" | sort)
[[ $contents == "$expected" ]] || fail "package contents differ:"$'\n'"$(diff <(echo "$expected") <(echo "$contents"))"

dpkg-deb -x "$deb" "$out/root"
for program in QVR-PC QVR-PCQZ; do
    [[ -x $out/root/usr/bin/$program && -f $out/root/usr/bin/$program ]] || fail "/usr/bin/$program leads to no program"
done

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6network6 libqt6printsupport6 libqt6multimedia6 libsqlite3-0 \
    qt6-qpa-plugins qt6-translations-l10n fonts-ipafont locales; do
    [[ ,$depends, =~ [,\ ]$package[,\ ] ]] || fail "Depends lacks $package: $depends"
done
if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb" >"$out/lintian.log" 2>&1 || { cat "$out/lintian.log"; fail "lintian found errors"; }
fi
[[ $(stat -c %Y.%s "$dir/install_manifest.txt" 2>/dev/null || echo none) == "$manifestBefore" ]] ||
    fail "making the package rewrote install_manifest.txt"
echo "package check: $(basename "$deb") passed"
