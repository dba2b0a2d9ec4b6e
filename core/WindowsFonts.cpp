#include "core/WindowsFonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

void gsbSubstituteWindowsFonts()
{
    const QString sans = QStringLiteral("Noto Sans CJK JP");
    const QString mono = QStringLiteral("Noto Sans Mono CJK JP");
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), {mono, sans});
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), sans);
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), sans);
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), sans);
}
