#include "core/ModalWait.h"

#include "core/ScreenLifetime.h"
#include "platform/YieldSeam.h"

#include <QDialog>
#include <QTimer>

int gsbRunModalWait(QDialog &dialog, const char *where)
{
    stopIfUnloaded();
    int result = QDialog::Rejected;
    {
        const EndsWithUnload closes([&dialog] { dialog.reject(); });
        // The yield begins once the dialog stands in front.
        QTimer::singleShot(0, &dialog, [where] { gsbNoteYield(where); });
        result = dialog.exec();
    }
    // The answer goes nowhere if the screen that asked was unloaded meanwhile.
    stopIfUnloaded();
    return result;
}
