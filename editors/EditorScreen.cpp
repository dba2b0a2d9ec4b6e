/*
 * Common building blocks for editor windows: labels, a load wrapper, number boxes and one event
 * handler. A window hands in what is specific to it as functions, namely its loading, its focus
 * order and its clear-all, and nothing is remembered here between calls.
 */
#include "editors/EditorScreen.h"

#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/UpDownBuddy.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "core/mdlWheelScroll.h"
#include "platform/Database.h"
#include "platform/SpreadGrid.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTimer>

QLabel *namedLabel(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    return named(new QLabel(text, parent), name, place);
}

QLabel *namedLabel(QWidget *parent, const QString &name, const QString &text, const QRect &place)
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

bool gfnfLoadScreen(QWidget *screen, const std::function<void()> &load)
{
    screen->setEnabled(false);
    centreScreen(screen);
    bool loaded = true;
    // The screen is enabled inside the try, after the load, so a load that throws leaves it
    // disabled until it closes.
    try {
        load();
        screen->setEnabled(true);
    } catch (...) {
        // A load that refreshes the project's usage marks writes it: a refusal is told by its cause.
        gsbTellCaughtError();
        // Closing waits for the event loop, so the caller still has its window when it gets false.
        // With the screen as context, the timer is dropped if the window is deleted first.
        QTimer::singleShot(0, screen, &QWidget::close);
        loaded = false;
    }
    if (QWidget *main = mainWindow())
        main->unsetCursor();
    return loaded;
}

void gsbBindNumberBox(QLineEdit *box, QSpinBox *upDown)
{
    gsbBindKeyFilter(box, KeyFilterKind::DigitOnly);
    gsbBindUpDown(upDown, box);
    gsbBindSelectAllOnFocus(box);
}

bool gfnfClearAllGesture(const QMouseEvent *release)
{
    // Masking first ignores other modifiers, such as the keypad flag; comparing for equality then
    // makes a held Alt fail the test.
    const Qt::KeyboardModifiers held =
        release->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return release->button() == Qt::RightButton && held == (Qt::ShiftModifier | Qt::ControlModifier);
}

bool gfnfEditorEvent(QWidget *screen, QObject *watched, QEvent *event,
                     const std::function<QWidget *(QObject *)> &nextOnEnter, QObject *deleteButton,
                     const std::function<void()> &clearAll)
{
    // Enter is settled before the other cases and for whichever control is watched, the delete
    // button and grids included.
    if (gfnfIsEnterKey(event)) {
        if (QWidget *next = nextOnEnter(watched)) {
            gsbSetFocusSafe(next);
            return true;
        }
        return false;
    }
    if (watched == deleteButton && event->type() == QEvent::MouseButtonRelease &&
        gfnfClearAllGesture(static_cast<QMouseEvent *>(event))) {
        gsbRunGuarded(clearAll);
        return true;
    }
    // Focus events still return false, so the grid goes on to do its own focus handling.
    if (auto *grid = qobject_cast<SpreadGrid *>(watched)) {
        if (event->type() == QEvent::FocusIn)
            gsbWheelHook(screen, grid);
        else if (event->type() == QEvent::FocusOut)
            gsbWheelUnhook();
    }
    return false;
}
