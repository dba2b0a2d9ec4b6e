#pragma once
// Texts shown for stored values in grids, labels and printed lists.

#include <QString>

// The repeat count, empty for chime 0 (none) and 31 (external).
QString gfnsChimeRepeatText(int chime, int repeat);

// Comment templates: a final "＞" marks an entry with second-level entries, a "＊" the place
// where the chosen second-level text goes.
bool gfnfCommentHasMark(const QString &text);
// The template as shown when no second-level entry is chosen ("第＊時限＞" gives "第時限").
QString gfnsCommentStrip(const QString &templateText);
// The template with a second-level text put in ("第＊時限＞" and "３" give "第３時限").
QString gfnsCommentMerge(const QString &templateText, const QString &second);
