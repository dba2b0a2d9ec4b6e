/*
 * Sends Qt widgets a second press, an Esc or a close request, and works out which screen these
 * would meet. A caller tests an event with isRepeatablePress, lets RepeatedPress copy what it
 * needs, and calls deliver later, which sends a captured press at most once. For Esc and ✕,
 * frontScreen and its relatives choose the target and tell whether the input can take effect
 * there; the escapeOrClose functions send it without checking that again.
 */
#include "tests/support/ClerkInputs.h"

#include "core/MainWindowRef.h"
#include "tests/support/TestWait.h"
#include "tests/support/WindowSystemClose.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>

namespace {

bool isButtonKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The button (MsgResult) a closed box ended with: the standard box tells the button pressed (its
// ✕ counts as its escape button), the program's own box its result; 0 when none.
int boxAnswer(QWidget *box)
{
    if (auto *standard = qobject_cast<QMessageBox *>(box)) {
        const QAbstractButton *pressed = standard->clickedButton();
        // The number is what follows the first underscore in the pressed button's name:
        // cmdResult_6 gives 6, and a name without an underscore leaves an empty text, which toInt
        // turns into 0.
        return pressed ? pressed->objectName().section(QLatin1Char('_'), 1).toInt() : 0;
    }
    if (auto *dialog = qobject_cast<QDialog *>(box))
        return dialog->result();
    return 0;
}

bool isBoxOrStandardDialog(const QWidget *window)
{
    for (const char *kind : {"frmMsgBox", "QMessageBox", "QFileDialog", "QAbstractPrintDialog", "QPageSetupDialog",
                             "QPrintPreviewDialog"})
        if (window->inherits(kind))
            return true;
    return false;
}

// The foremost sub-window of the main window, unless it is the menu.
QWidget *frontSubWindowScreen(QWidget *main)
{
    const auto *area = main->findChild<QMdiArea *>();
    // StackingOrder lists the frames from the bottom up, so the loop runs backwards to meet the
    // topmost first. Hidden and empty frames are passed over, but a menu in front ends the search
    // with null rather than with the screen beneath it.
    const QList<QMdiSubWindow *> frames = area ? area->subWindowList(QMdiArea::StackingOrder) : QList<QMdiSubWindow *>();
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame)
        if ((*frame)->isVisible() && (*frame)->widget())
            return (*frame)->widget()->objectName() == QLatin1String("frmMainMenu") ? nullptr : (*frame)->widget();
    return nullptr;
}

bool isMain(const QWidget *window)
{
    return window == mainWindow() || window->objectName() == QLatin1String("frmMain");
}

} // namespace

bool isRepeatablePress(QObject *receiver, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(receiver);
    if (!widget)
        return false;
    const auto *button = qobject_cast<QAbstractButton *>(widget);
    if (event->type() == QEvent::MouseButtonRelease) {
        if (button && button->isCheckable())
            return false;
        // The event may go to a part inside the value control, such as a spin box's line edit, so
        // the parents are searched as well.
        for (QWidget *w = widget; w; w = w->parentWidget())
            if (qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QAbstractSlider *>(w) || qobject_cast<QComboBox *>(w))
                return false;
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return isButtonKey(key) || (key == Qt::Key_Space && button && !button->isCheckable());
}

// Expects an event that isRepeatablePress accepted: whatever is not a mouse release is read as a
// key event. The values are copied because the event does not outlive its delivery, and the
// control is held in a QPointer because the first press may delete it.
RepeatedPress::RepeatedPress(QObject *receiver, QEvent *event)
    : m_pending(true), m_control(qobject_cast<QWidget *>(receiver))
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_click = true;
        m_press = ScreenPress{mouse->globalPosition().toPoint(), mouse->button(), mouse->modifiers(), mouse->timestamp()};
    } else {
        const auto *key = static_cast<QKeyEvent *>(event);
        m_key = key->key();
        m_modifiers = int(key->modifiers());
    }
}

void RepeatedPress::deliver()
{
    // Cleared before anything is sent: the press can open a nested event loop, and a deliver()
    // called from inside it must find nothing left to send.
    if (!std::exchange(m_pending, false))
        return;
    if (m_click) {
        pressAgainAt(m_press);
        return;
    }
    // The keyboard goes to the window in front and its focus, as the window system sends it.
    if (m_control && m_control->isVisible() && (QGuiApplication::focusWindow() || QApplication::focusWidget()))
        QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key(m_key), Qt::KeyboardModifiers(m_modifiers));
}

QWidget *frontScreen()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return isBoxOrStandardDialog(modal) ? nullptr : modal;
    QWidget *main = mainWindow();
    QWidget *active = QApplication::activeWindow();
    // Having no active window is treated like having the main window active, so a visible main
    // window still yields its front sub-window.
    if (main && main->isVisible() && (!active || active == main))
        return frontSubWindowScreen(main);
    if (!active || !active->isVisible() || isMain(active) || isBoxOrStandardDialog(active))
        return nullptr;
    return active;
}

QWidget *screenUnderTheClerksClose()
{
    QWidget *front = frontScreen();
    QWidget *main = mainWindow();
    // The box is passed over only where the screen below offers its ✕; otherwise the box itself is
    // returned.
    if (front && front->inherits("frmDlgConnecting") && main && main->isVisible())
        if (QWidget *under = frontSubWindowScreen(main); under && screenCloseOffered(under))
            return under;
    return front;
}

bool screenCloseOffered(QWidget *screen)
{
    QWidget *frame = childWindowFrame(screen);
    if (frame != screen)
        return frame->windowFlags() & Qt::WindowCloseButtonHint;
    // A child screen that stands alone only because the test gave it no main window has no
    // frame of its own in the program; a dialog or a window made as one has.
    return mainWindow() || qobject_cast<QDialog *>(screen) || (screen->windowFlags() & Qt::CustomizeWindowHint);
}

QAbstractButton *escapeButtonOf(QWidget *screen)
{
    // What each screen is made to do with Esc: the screens not named here keep it to no effect.
    // Both programs have an option screen of one name: QVR-PC's, with 設定, is left by 戻る.
    struct EscapeButton {
        const char *screen;
        const char *button;
        const char *beside = nullptr;
    };
    static const EscapeButton buttons[] = {
        {"frmAbout", "cmdOK"},           {"frmInputPassword", "cmdExit"},  {"frmMain", "cmdEnd"},
        {"frmMaintenance", "cmdExit"},   {"frmNetSendReceive", "cmdBack"}, {"frmPrintPreview", "cmdBack"},
        {"frmSelDayPattern", "cmdCancel"}, {"frmSetOption", "cmdBack", "cmdSettei"}, {"frmSetPassword", "cmdBack"},
        {"frmSettingNew", "cmdCancel"},  {"frmShowError", "cmdBack"},     {"frmUtilDayStep", "cmdBack"},
        {"frmUtilFirmUp", "cmdBack"},    {"frmUtilMenu", "cmdBack"},      {"frmUtilMoveUpDown", "cmdBack"},
        {"frmUtilYear", "cmdBack"},      {"frmVersion", "cmdOK"},
    };
    // Class names are compared exactly, so a class derived from a listed one does not match. A
    // frmSetOption holding cmdSettei gives its cmdBack; one without it runs through the rest of
    // the table and gives null.
    for (const EscapeButton &entry : buttons)
        if (qstrcmp(screen->metaObject()->className(), entry.screen) == 0
            && (!entry.beside || screen->findChild<QWidget *>(QLatin1String(entry.beside))))
            return screen->findChild<QAbstractButton *>(QLatin1String(entry.button));
    return nullptr;
}

// The search for a cell editor climbs from the focused widget to the screen. A view that holds the
// focus itself is skipped: only a view above the focused widget means that an editor inside it has
// the keys.
bool escapeReachesItsForm(QWidget *screen)
{
    if (!screen->isEnabled() || QApplication::activePopupWidget())
        return false;
    // A cell being edited takes Esc for itself.
    for (QWidget *w = screen->focusWidget(); w && w != screen; w = w->parentWidget())
        if (w != screen->focusWidget() && qobject_cast<QAbstractItemView *>(w))
            return false;
    const QWidget *focus = screen->focusWidget();
    return !focus || focus->isEnabled();
}

void escapeOrCloseScreen(QWidget *screen, bool escape)
{
    if (escape) {
        QWidget *focus = screen->focusWidget();
        QTest::keyClick(focus && focus->isVisible() ? focus : screen, Qt::Key_Escape);
    } else {
        windowSystemClose(*childWindowFrame(screen));
    }
}

int escapeOrCloseBox(QWidget *box, bool escape, int answer)
{
    // The Esc or ✕ may delete the box, so afterwards it is looked at only through this pointer; a
    // deleted box can no longer tell its button and counts as 0.
    QPointer<QWidget> shown(box);
    if (escape) {
        QWidget *focus = box->focusWidget();
        QTest::keyClick(focus ? focus : box, Qt::Key_Escape);
    } else {
        windowSystemClose(*box);
    }
    if (!shown)
        return 0;
    if (!shown->isVisible())
        return boxAnswer(shown);
    // The box stayed open, so it gets the flow's answer: 6 presses cmdResult_6. The result is -1
    // even if that click closes it, because the Esc or ✕ did not.
    if (auto *button = shown->findChild<QAbstractButton *>(QStringLiteral("cmdResult_%1").arg(answer)); button && button->isVisible())
        button->click();
    return -1;
}

// Cuts the first three characters unchecked, so mnuExit becomes trayMenuExit; trayMenuKinds tests
// for the prefix before it calls this.
QString trayMenuKind(const QAction *entry) { return QStringLiteral("trayMenu") + entry->objectName().mid(3); }

QStringList trayMenuKinds(QMenu *menu)
{
    QStringList kinds;
    if (!menu)
        return kinds;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator() && action->isVisible() && action->isEnabled() && action->objectName().startsWith(QLatin1String("mnu")))
            kinds << trayMenuKind(action);
    return kinds;
}

void pickTrayMenuEntry(QMenu *menu, const QString &kind)
{
    QAction *entry = menu->findChild<QAction *>(QStringLiteral("mnu") + kind.mid(QStringLiteral("trayMenu").size()));
    if (!entry)
        return;
    // popup() returns at once, where exec() would block until the menu closed, so the wait and the
    // click can follow here.
    menu->popup(QCursor::pos());
    if (!testWaitFor([menu] { return menu->isVisible(); }, 1000))
        return;
    // The clerk's click on the entry: the menu closes and the entry runs.
    if (entry->isEnabled())
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    else
        menu->hide();
}
