#pragma once
// How the day-pattern screens read a number back from a box or grid cell: the leading whole
// number of what is shown, so "12ch", " 5" and a label's "3" all read as numbers and an empty
// or non-numeric text reads as 0 (never an error while a row is gathered).

#include <QString>

// Blanks skipped, an optional sign, then single-byte digits; 0 when there are none.
int shownNumber(const QString &text);
