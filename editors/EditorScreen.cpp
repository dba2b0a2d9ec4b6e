#include "editors/EditorScreen.h"

#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/UpDownBuddy.h"
#include "core/mdlInput.h"
#include "platform/Database.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSpinBox>

Database gfnOpenProject() { return Database(gState().gsAppPath + QStringLiteral("/QVR-PC.dat")); }

void gsbCentreScreen(QWidget *screen)
{
    QWidget *frame = screen;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(screen->parentWidget()))
        frame = sub;
    if (QWidget *area = frame->parentWidget()) {
        frame->move((area->width() - frame->width()) / 2, (area->height() - frame->height()) / 2);
    } else {
        centreInMainWindow(frame);
    }
    if (QWidget *main = mainWindow())
        main->unsetCursor();
}

void gsbBindNumberBox(QLineEdit *box, QSpinBox *upDown)
{
    gsbBindKeyFilter(box, KeyFilterKind::DigitOnly);
    gsbBindUpDown(upDown, box);
    gsbBindSelectAllOnFocus(box);
}

bool gfnfClearAllGesture(const QMouseEvent *release)
{
    const Qt::KeyboardModifiers held =
        release->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return release->button() == Qt::RightButton && held == (Qt::ShiftModifier | Qt::ControlModifier);
}
