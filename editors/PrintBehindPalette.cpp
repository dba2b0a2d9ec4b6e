#include "editors/PrintBehindPalette.h"

#include "printing/mdlPrintSetting.h"
#include "schedule/frmInputPattern.h"

#include <QPointer>
#include <QWidget>

void gsbPrintBehindPalette(QWidget &screen, int iPrintMode, const std::function<bool()> &paletteAgain,
                           const QString &databasePath)
{
    const QPointer<QWidget> alive(&screen);
    screen.setEnabled(false);
    const bool hadPalette = frmInputPattern::isLoaded() && frmInputPattern::Get().isVisible();
    if (hadPalette)
        frmInputPattern::Get().hide();
    gsbShowPrintSetting(iPrintMode, 0, databasePath);
    if (!alive)
        return;
    if (hadPalette && frmInputPattern::isLoaded() && (!paletteAgain || paletteAgain()))
        frmInputPattern::Get().show();
    screen.setEnabled(true);
}
