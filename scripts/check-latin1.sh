#!/usr/bin/env bash
# Fails when a Latin-1 view or conversion of Qt is given a literal that is not ASCII: Qt reads
# such a literal's UTF-8 bytes as Latin-1 characters, so a Japanese text never equals the text
# it was written as. Such texts are QStringLiteral or u"" literals. Looks at every C++ file of
# the tree (or of the folder given as $1) and names each offending literal.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
find . \( -path './build*' -o -path './.*' \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 \
    | xargs -0 -r perl -0777 -ne '
        # A string or character literal (adjacent string literals joined), its escapes kept.
        my $lit = qr/(?:"(?:[^"\\\n]|\\.)*"\s*)+|\x27(?:[^\x27\\\n]|\\.)+\x27/;
        while (/(QLatin1(?:String(?:View)?|Char)\s*[({]\s*($lit)|fromLatin1\s*\(\s*($lit)|($lit)_L1\b)/g) {
            my ($call, $text) = ($1, $2 // $3 // $4);
            my $at = $-[0];
            # Bytes past ASCII, written as they are or as hex, octal or u escapes.
            next unless $text =~ /[^\x00-\x7F]|\\x0*[89a-fA-F][0-9a-fA-F]|\\[23][0-7][0-7]|\\[uU]/;
            my $line = 1 + (substr($_, 0, $at) =~ tr/\n//);
            print "$ARGV:$line: $call\n";
            $bad = 1;
        }
        END { exit($bad ? 1 : 0) }
    ' || {
    echo "A Latin-1 text above is not ASCII: write it as QStringLiteral(\"...\") or u\"...\"." >&2
    exit 1
}
