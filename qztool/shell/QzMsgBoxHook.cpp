/*
 * Registers a callback with frmMsgBox that searches the application's top-level windows by object
 * name when told a box is showing.
 */
#include "qztool/shell/QzMsgBoxHook.h"

#include "core/frmMsgBox.h"
#include "core/mdlWindow.h"

#include <QApplication>
#include <QWidget>

void gsbInstallQzMsgBoxHook()
{
    frmMsgBox::setShowingHook([](bool showing) {
        if (!showing)
            return;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("frmMonitorQZ") && window->isVisible())
                gfnlSetTopMost(window, 0);
        }
    });
}
