#include "core/GuardedApplication.h"

#include "core/DisabledScreenClose.h"
#include "core/FocusSelection.h"
#include "core/FormKeys.h"
#include "core/WindowsFonts.h"
#include "core/frmMsgBox.h"
#include "core/ModalWait.h"
#include "core/OptionBoxClick.h"
#include "core/OptionGroupTab.h"
#include "core/ScreenLifetime.h"
#include "core/StrayKeyRelease.h"
#include "core/mdlErrorReport.h"
#include "platform/StdDialogs.h"

#include <QWidget>

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // The boxes that code without widgets asks for are shown by these windows.
    setMsgBoxWindow(&frmMsgBox::showRequest);
    StdDialogs::setMessageBoxWindow([](const QString &text, int icon, int buttons, int defButton, const QString &title,
                                       const PromptSeam::Interaction &drive) {
        const int answer = StdDialogs::messageBoxWindow(text, icon, buttons, defButton, title, drive);
        // The answer goes nowhere if the screen that asked was unloaded meanwhile.
        stopIfUnloaded();
        return answer;
    });
    StdDialogs::setDialogRunner(&gsbRunModalWait);
    installWindowsFonts();
    takeOptionBoxClicksOnWholeWidth(this);
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // A screen is destroyed only once its own handlers have returned.
    if (event->type() == QEvent::DeferredDelete && holdDeletion(receiver))
        return true;
    bool handled = false;
    // Enter and Esc go where the desktop sends them before any control sees them, and Tab meets
    // an option group at its selected option; a key released over another control than the one
    // that took its press is not seen at all. A text box shows its selection only with the focus.
    gsbRunGuarded(receiver, [&] {
        showSelectionWithFocusOnly(receiver, event);
        offerSelectedOptions(receiver, event);
        handled = refusedWhileDisabled(receiver, event) || strayKeyRelease(receiver, event) || formKeyPress(receiver, event)
                  || QApplication::notify(receiver, event);
    });
    // A close that went through unloads a screen deleted on close at once, though its deletion
    // may wait for its handlers.
    if (event->type() == QEvent::Close && event->isAccepted() && receiver->isWidgetType()
        && static_cast<QWidget *>(receiver)->testAttribute(Qt::WA_DeleteOnClose))
        noteUnloaded(receiver);
    return handled;
}
