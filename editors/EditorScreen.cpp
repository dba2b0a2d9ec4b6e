#include "editors/EditorScreen.h"

#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/UpDownBuddy.h"
#include "core/mdlInput.h"
#include "platform/Database.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSpinBox>

QLabel *namedLabel(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    return named(new QLabel(text, parent), name, place);
}

bool gfnfIsEnterKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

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
