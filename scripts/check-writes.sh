#!/usr/bin/env bash
# Fails when the programs write, append to, rename or delete a file anywhere but through the
# file seam (core/SafeFileWrite, core/mdlFile): there every such change is a step at which a
# test can make the disk full or the file refused, and a failure is told by its cause and file.
# Looks at the product folders of the tree (or of the folder given as $1), never at tests, and
# names each offending line.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
folders=(core shell schedule editors devicedata link session live printing qztool platform)
find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) -print0 \
    | xargs -0 -r perl -ne '
        BEGIN {
            # The seam itself.
            %seam = map { $_ => 1 } qw(core/SafeFileWrite.cpp core/mdlFile.cpp);
            # Each exception, the file and the text it may hold there, and why.
            @allowed = (
                # The database seam: SQLite writes its own files, and the fault hook of
                # platform/DatabaseFault.h makes each statement a step.
                [q(platform/Database.cpp), qr/QFile::remove|sqlite3_open/],
                [q(platform/MasterJournals.cpp), qr/QFile::(remove|resize)/],
                # The printers a test puts in place of the real ones print into PDF files.
                [q(platform/Printers.cpp), qr/setOutputFileName/],
                # Probes: they open a file to learn whether a write would be let through, and
                # write no byte (a probe file made is deleted through the seam).
                [q(core/ProgramFolder.cpp), qr/O_WRONLY|O_CREAT|O_RDWR/],
                [q(core/mdlDrive.cpp), qr/mkstemps/],
                [q(session/mdlNetReceive.cpp), qr/O_RDWR/],
                # The instance lock: Qt makes and removes its lock file by its own protocol, and
                # a lock it cannot make is answered as a lock, not as a lost write.
                [q(core/InstanceLock.cpp), qr/QLockFile/],
                # Work in place on a scratch file the seam opened for it (gsbOpenScratchForUpdate).
                [q(devicedata/mdlMakeSchedule.cpp), qr/file\.resize/],
            );
        }
        next if $seam{$ARGV};
        s{//.*}{};
        # A file or folder object of this file, whose own remove or rename is a change too.
        $object{$ARGV}{$1} = 1 while /\b(?:QFile|QDir)\s+(\w+)\s*[({;=]/g;
        my $own = join("|", keys %{$object{$ARGV}}) || "(?!)";
        if (/Q(?:IODevice(?:Base)?|File(?:Device)?)::(?:WriteOnly|Append|ReadWrite|Truncate|NewOnly)
            |QFile::(?:remove|rename|copy|resize|link|moveToTrash|setPermissions)\s*\(
            |($own)(?:\.|->)(?:remove|rename|copy|resize|link|moveToTrash|rmdir|rmpath|removeRecursively)\s*\(
            |QDir\b[^;]*\.(?:remove|rename|rmdir|rmpath|removeRecursively)\s*\(
            |\bQ(?:Save|Temporary)File\b|\bQPdfWriter\b|setOutputFileName|<QLockFile>\s*\(
            |std::(?:ofstream|fstream)|\bf?open\s*\([^;]*"[wa]b?\+?"
            |(?:^\s*|[(=,;!{&|?]\s*|\breturn\s+)(?:::|std::)?(?:rename|remove|unlink|unlinkat|truncate|ftruncate|mkstemps?|creat)\s*\(
            |\bO_(?:WRONLY|RDWR|CREAT|APPEND|TRUNC)\b
            |\bsqlite3_open
            |\.save\s*\(\s*[^)\s]/x) {
            my $line = $_;
            next if grep { $ARGV eq $_->[0] && $line =~ $_->[1] } @allowed;
            print "$ARGV:$.: $line";
            $bad = 1;
        }
    } continue { close ARGV if eof; END { exit($bad ? 1 : 0) } ' || {
    echo "A file above is changed outside the file seam: write it through core/SafeFileWrite.h or core/mdlFile.h." >&2
    exit 1
}
