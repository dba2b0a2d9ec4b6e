#include "core/mdlDisplayText.h"

namespace {
const QString commentMark = QStringLiteral("＞");
const QString insertMark = QStringLiteral("＊");
}

QString gfnsChimeRepeatText(int chime, int repeat)
{
    return (chime == 0 || chime == 31) ? QString() : QString::number(repeat);
}

bool gfnfCommentHasMark(const QString &text) { return text.endsWith(commentMark); }

QString gfnsCommentStrip(const QString &templateText)
{
    QString text = templateText;
    if (gfnfCommentHasMark(text))
        text.chop(commentMark.size());
    return text.remove(insertMark).trimmed();
}

QString gfnsCommentMerge(const QString &templateText, const QString &second)
{
    QString text = templateText;
    if (gfnfCommentHasMark(text))
        text.chop(commentMark.size());
    const qsizetype star = text.indexOf(insertMark);
    return star < 0 ? second : text.replace(star, insertMark.size(), second).trimmed();
}
