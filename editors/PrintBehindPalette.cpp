/*
 * Runs the print dialog with the calling screen and the palette out of the way, watching both
 * through QPointer because either may be gone when the dialog returns.
 */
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
    QPointer<frmInputPattern> palette = frmInputPattern::loaded();
    const bool hadPalette = palette && palette->isVisible();
    if (hadPalette)
        palette->hide();
    gsbShowPrintSetting(iPrintMode, 0, databasePath);
    if (!alive)
        return;
    // A palette that was not showing before stays hidden, and an empty paletteAgain counts as yes.
    if (hadPalette && palette && (!paletteAgain || paletteAgain()))
        palette->show();
    screen.setEnabled(true);
}
