/*
 * Registers substitutes for the font names the program asks for, and switches single controls to
 * the fixed-pitch face.
 */
#include "core/WindowsFonts.h"

#include <QFont>
#include <QGuiApplication>
#include <QWidget>

void installWindowsFonts()
{
    // The list is in order of preference, so the fallback must stay last.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), {kFixedGothic, kFallbackGothic});
    for (const QString &name : {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS UI Gothic"), QStringLiteral("Arial")})
        QFont::insertSubstitutions(name, {kProportionalGothic, kFallbackGothic});
    // A form's own font: what a control shows when it names none.
    QGuiApplication::setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
}

void useFixedPitchFont(QWidget *control)
{
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    // The size is read before setFont replaces the control's font.
    font.setPointSizeF(control->font().pointSizeF());
    control->setFont(font);
}
