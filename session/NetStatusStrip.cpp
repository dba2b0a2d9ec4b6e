/*
 * Paints the main window's link strip from connection states, unit modes and screen names, and
 * answers two questions about the main menu's debug items. Both work through a registered pointer,
 * one to the strip and one to the menu hook, held for the whole program. Each control and callback
 * is checked before use, so a partly filled strip is served as far as it goes. The cancel button
 * follows the unit mode, while the other link buttons follow the screen's name.
 */
#include "session/NetStatusStrip.h"

#include "core/ProgramState.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTime>
#include <QWidget>

namespace {
// Borrowed, not owned: whoever registers the strip must keep it alive until another pointer, or
// nullptr, is registered.
const NetStatusStrip *gStrip = nullptr;

void fillBack(QWidget *widget, const QColor &colour)
{
    // Without auto-fill, Qt need not paint a child widget's own Window colour, and the new palette
    // could stay invisible.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

// The system colour for inactive caption text.
QColor inactiveCaptionText() { return QPalette().color(QPalette::Inactive, QPalette::WindowText); }

// The text for a unit mode and what that mode does to the cancel button; Unchanged leaves the
// button as the previous mode set it.
struct ModeText {
    QString text;
    enum { Off, On, Unchanged } cancel;
};

ModeText modeText(qint32 mode)
{
    switch (mode) {
    case 0: return {QStringLiteral("待機中"), ModeText::Off};
    case 1: return {QStringLiteral("自動放送"), ModeText::Off};
    case 16: return {QStringLiteral("待機中自動放送"), ModeText::Off};
    case 17: return {QStringLiteral("日課パターン放送中"), ModeText::Off};
    case 32:
    case 33: return {QStringLiteral("手動放送中"), ModeText::On};
    case 48:
    case 49: return {QStringLiteral("リモート放送中"), ModeText::On};
    case 64:
    case 65: return {QStringLiteral("ＬＡＮ手動放送中"), ModeText::On};
    case 255: return {QStringLiteral("本体操作中"), ModeText::Unchanged};
    // An unlisted mode is shown in upper-case hexadecimal, so 80 ends the text with "50". The cast
    // makes a negative value print as its 32-bit pattern.
    default:
        return {QStringLiteral("本体動作モード：") + QString::number(quint32(mode), 16).toUpper(), ModeText::Off};
    }
}
} // namespace

void gsbSetNetStatusStrip(const NetStatusStrip *strip) { gStrip = strip; }
const NetStatusStrip *gNetStatusStrip() { return gStrip; }

void gsbShowConnectState(qint16 state)
{
    if (!gStrip || (state != 0 && state != 7))
        return;
    const bool connected = state == 7;
    if (gStrip->imgConnect)
        gStrip->imgConnect->setPixmap(gStrip->ilsConnect[connected ? 1 : 0]);
    if (gStrip->picDisplay)
        fillBack(gStrip->picDisplay, connected ? QColor(160, 255, 160) : QColor(224, 224, 224));
    if (gStrip->lblModeStatus) {
        gStrip->lblModeStatus->setEnabled(connected);
        if (!connected)
            gStrip->lblModeStatus->clear();
    }
    // Only a closed link resets the lamp here; after connecting it keeps its colour until
    // gsbShowUnitModeStrip sets it.
    if (!connected && gStrip->fillActMode)
        gStrip->fillActMode(inactiveCaptionText());
}

void gsbShowUnitModeStrip(qint32 modeStatus, quint8 connectMode)
{
    if (!gStrip)
        return;
    const bool visible = connectMode != 1;
    if (gStrip->lblModeStatus)
        gStrip->lblModeStatus->setVisible(visible);
    if (visible && gStrip->fillActMode) {
        // The low four bits choose the lamp: 16 gives 0 and black, 17 gives 1 and green, 255 gives
        // 15 and red.
        const int low = modeStatus & 0x0F;
        gStrip->fillActMode(low == 0 ? QColor(Qt::black) : low == 1 ? QColor(0, 255, 0) : QColor(255, 0, 0));
    }
    const ModeText shown = modeText(modeStatus);
    if (gStrip->lblModeStatus)
        gStrip->lblModeStatus->setText(shown.text);
    // Mode 33 enables the button unless the connect mode is 1; mode 255 skips this line, so an
    // earlier state survives.
    if (gStrip->cmdCancel && shown.cancel != ModeText::Unchanged)
        gStrip->cmdCancel->setEnabled(shown.cancel == ModeText::On && connectMode != 1);
    if (gStrip->lblUpdateTime)
        gStrip->lblUpdateTime->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void gsbHideStrip()
{
    if (!gStrip)
        return;
    if (gStrip->imgConnect)
        gStrip->imgConnect->setPixmap(gStrip->ilsConnect[0]);
    if (gStrip->picToolbar)
        gStrip->picToolbar->hide();
}

void gsbRestoreStripCursor()
{
    if (gStrip && gStrip->restoreCursor)
        gStrip->restoreCursor();
}

void gsbNetToolbarState(const QString &formName, bool fEnabled, int showMode)
{
    if (!gStrip)
        return;
    if (formName == QLatin1String("frmMainMenu")) {
        for (QLabel *label : {gStrip->lblModeStatus, gStrip->lblUpdateTime}) {
            if (label) {
                label->clear();
                label->setEnabled(fEnabled);
            }
        }
        if (gStrip->fillActMode)
            gStrip->fillActMode(inactiveCaptionText());
    } else {
        if (gStrip->lblUpdateTime)
            gStrip->lblUpdateTime->setEnabled(true);
        if (gStrip->cmdTimeAdjust)
            gStrip->cmdTimeAdjust->setVisible(formName == QLatin1String("frmNetSendReceive") && gState().gfDebugMode);
    }
    auto set = [](QPushButton *button, bool on) {
        if (button)
            button->setEnabled(on);
    };
    // A screen name not listed here leaves the buttons as they were. Enabling never touches
    // cmdCancel, so once switched off below it waits for gsbShowUnitModeStrip to show a mode that
    // allows it.
    if (fEnabled) {
        if (formName == QLatin1String("frmNetDayStep")) {
            set(gStrip->cmdActMode, showMode != 1);
            set(gStrip->cmdStart, false);
        } else if (formName == QLatin1String("frmNetMoveUpDown") || formName == QLatin1String("frmNetYear")) {
            set(gStrip->cmdActMode, true);
            set(gStrip->cmdStart, false);
        } else if (formName == QLatin1String("frmNetSendReceive") || formName == QLatin1String("frmNetReceive")
                   || formName == QLatin1String("frmFileMake")) {
            set(gStrip->cmdActMode, true);
            set(gStrip->cmdStart, false);
            set(gStrip->cmdTimeAdjust, true);
        } else if (formName == QLatin1String("frmNetManualBroadcast")) {
            set(gStrip->cmdActMode, false);
            set(gStrip->cmdStart, false);
        }
    } else {
        for (QPushButton *button : {gStrip->cmdActMode, gStrip->cmdCancel, gStrip->cmdStart, gStrip->cmdTimeAdjust})
            set(button, false);
    }
    // Qt keeps a child that was disabled explicitly disabled when its parent is enabled again, so
    // this does not undo the button choices above.
    if (gStrip->picToolbar)
        gStrip->picToolbar->setEnabled(fEnabled);
}

namespace {
const NetMenuHook *gMenuHook = nullptr;
}

void gsbSetNetMenuHook(const NetMenuHook *hook) { gMenuHook = hook; }
const NetMenuHook *gNetMenuHook() { return gMenuHook; }

// The order of the tests matters: a missing hook or an empty callback gives false, whereas calling
// an empty std::function would throw.
bool gfnfNetFrameDumpChecked() { return gMenuHook && gMenuHook->frameDumpChecked && gMenuHook->frameDumpChecked(); }

bool gfnfNetShowLogChecked() { return gMenuHook && gMenuHook->showNetLogChecked && gMenuHook->showNetLogChecked(); }
