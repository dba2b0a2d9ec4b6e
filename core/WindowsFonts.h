#pragma once
// The desktop's font names that screens and printed pages ask for, served by the Japanese
// fonts of this system. "ＭＳ ゴシック" gets the monospaced face, whose half-width letters are
// half an em wide like the original's, so pages laid out in runs of "N" and "Ｗ" keep their
// width.

void gsbSubstituteWindowsFonts();
