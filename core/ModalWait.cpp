#include "core/ModalWait.h"

#include "core/ScreenLifetime.h"

#include <QDialog>

int gsbRunModalWait(QDialog &dialog)
{
    stopIfUnloaded();
    int result = QDialog::Rejected;
    {
        const EndsWithUnload closes([&dialog] { dialog.reject(); });
        result = dialog.exec();
    }
    // The answer goes nowhere if the screen that asked was unloaded meanwhile.
    stopIfUnloaded();
    return result;
}
