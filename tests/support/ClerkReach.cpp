/*
 * Lists the controls that shown screens hold and records which of them input events reach, as
 * lines appended to one file. recordIfAsked opens the file and puts a Recorder on the application;
 * a Show event then leads through offer and controlsOf to the inventory, an input event through
 * controlHit and screenOf to a press line. Both paths take names from the same helpers, since only
 * equal names match a press to its offer. Lines go through writeLine, which does nothing while
 * reachFile is negative, so noteDialog may be called with recording off.
 */
#include "tests/support/ClerkReach.h"

#include "core/SharedProgramState.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <fcntl.h>
#include <unistd.h>

namespace ClerkReach {
namespace {

bool ownName(const QObject *object)
{
    const QString name = object->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

bool isScreen(const QWidget *widget)
{
    // A menu is a window to Qt, so it must be ruled out before isWindow() is asked; screenOf can
    // then climb past it to the window that opened it.
    if (qobject_cast<const QMenu *>(widget))
        return false;
    if (widget->isWindow())
        return true;
    const auto *frame = qobject_cast<const QMdiSubWindow *>(widget->parentWidget());
    return frame && frame->widget() == widget;
}

// A named widget that takes the clerk's input itself. The parts of a composite control (a combo's
// or a number box's text, a tab set's scroll buttons, a view's scroll bars) are its own and not
// counted apart.
bool takesInput(const QWidget *widget)
{
    if (!ownName(widget) || qobject_cast<const QScrollBar *>(widget))
        return false;
    const QWidget *owner = widget->parentWidget();
    if (qobject_cast<const QComboBox *>(owner) || qobject_cast<const QAbstractSpinBox *>(owner) || qobject_cast<const QTabBar *>(owner))
        return false;
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QComboBox *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QAbstractSlider *>(widget)
        || qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget);
}

// Each tab of a tab set is a control of its own: "<set>[<index>]".
QString tabName(const QTabBar *bar, int index)
{
    // A tab widget's inner bar carries a name given by Qt, so the set's own name is used: the
    // third tab of tabMain is tabMain[2].
    const QWidget *set = qobject_cast<const QTabWidget *>(bar->parentWidget()) ? bar->parentWidget() : bar;
    return QStringLiteral("%1[%2]").arg(set->objectName()).arg(index);
}

bool namedTabBar(const QTabBar *bar)
{
    return ownName(bar) || (qobject_cast<const QTabWidget *>(bar->parentWidget()) && ownName(bar->parentWidget()));
}

int reachFile = -1;

QString programName() { return gProgram().programName; }

void writeLine(QStringList fields)
{
    if (reachFile < 0)
        return;
    fields.prepend(programName());
    // A tab or line break inside a name would shift the columns or split the line, so both become
    // blanks.
    for (QString &field : fields)
        field.replace(u'\t', u' ').replace(u'\n', u' ');
    const QByteArray line = fields.join(u'\t').toUtf8() + '\n';
    // One write per line: lines of processes appending at once never mix.
    [[maybe_unused]] const ssize_t written = ::write(reachFile, line.constData(), size_t(line.size()));
}

void offer(QWidget *screen)
{
    const QString name = screenName(screen);
    writeLine({QStringLiteral("offer"), name});
    for (const QString &control : controlsOf(screen))
        writeLine({QStringLiteral("offer"), name, control});
}

class Recorder : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && isScreen(widget)) {
                writeLine({QStringLiteral("screen"), screenName(widget)});
                // A screen lists its controls once per run: later showings add nothing.
                if (!mOffered.contains(screenName(widget))) {
                    // Screens are told apart by name, not by object: a second window of the same
                    // name gets its screen line but no new offers.
                    mOffered.insert(screenName(widget));
                    offer(widget);
                }
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            // Qt reports a double click as press, release, double click, release. controlHit drops
            // releases outside menus, so a double click on a button leaves two press lines.
            if (const QString control = controlHit(watched, event); !control.isEmpty())
                if (QWidget *screen = screenOf(qobject_cast<QWidget *>(watched)))
                    writeLine({QStringLiteral("press"), screenName(screen), control});
            break;
        default:
            break;
        }
        return false;
    }

private:
    QSet<QString> mOffered;
};

} // namespace

QWidget *screenOf(QWidget *widget)
{
    while (widget) {
        if (auto *menu = qobject_cast<QMenu *>(widget); menu && !menu->parentWidget())
            return menu;   // a menu of its own (the notification area's): a screen of its own
        if (isScreen(widget))
            return widget;
        widget = widget->parentWidget();
    }
    return nullptr;
}

QString screenName(QWidget *screen)
{
    return ownName(screen) ? screen->objectName() : QString::fromLatin1(screen->metaObject()->className());
}

QStringList controlsOf(QWidget *screen)
{
    QStringList controls;
    for (QWidget *widget : screen->findChildren<QWidget *>()) {
        // findChildren goes down the whole tree, so a main window's search also meets the controls
        // of its sub-windows' forms; those belong to their own screens.
        if (screenOf(widget) != screen)
            continue;
        if (auto *bar = qobject_cast<QTabBar *>(widget); bar && namedTabBar(bar))
            for (int i = 0; i < bar->count(); ++i)
                controls << tabName(bar, i);
        else if (takesInput(widget))
            controls << widget->objectName();
    }
    for (QAction *action : screen->findChildren<QAction *>()) {
        auto *owner = qobject_cast<QWidget *>(action->parent());
        // An action that opens a submenu is no entry to pick. One whose parent is no widget, such
        // as an action group, cannot be traced to a screen and counts for the one searched.
        if (ownName(action) && !action->menu() && (!owner || screenOf(owner) == screen))
            controls << action->objectName();
    }
    controls.removeDuplicates();
    controls.sort();
    return controls;
}

QString controlHit(QObject *receiver, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(receiver);
    if (!widget)
        return {};
    const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
        || event->type() == QEvent::MouseButtonDblClick;
    if (auto *menu = qobject_cast<QMenu *>(widget)) {
        // An entry is picked where the press comes up, or by a key on the entry lit.
        QAction *entry = mouse ? menu->actionAt(static_cast<QMouseEvent *>(event)->position().toPoint()) : menu->activeAction();
        const bool picks = event->type() == QEvent::MouseButtonRelease
            || (event->type() == QEvent::KeyPress
                && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter));
        return entry && picks && ownName(entry) ? entry->objectName() : QString();
    }
    // Outside menus the press has already counted; naming the control for the release too would
    // record one click twice.
    if (event->type() == QEvent::MouseButtonRelease)
        return {};
    // Only the mouse points at a tab. A key on the bar goes on to the loop below, where a tab bar
    // does not itself count as a control.
    if (auto *bar = qobject_cast<QTabBar *>(widget); bar && mouse && namedTabBar(bar)) {
        const int index = bar->tabAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        return index >= 0 ? tabName(bar, index) : QString();
    }
    // The receiver may be an inner part, such as a grid's viewport, so the search climbs to the
    // first control that counts. It stops short of the screen, which leaves a click on the
    // background without a name.
    for (QWidget *part = widget; part && !isScreen(part); part = part->parentWidget())
        if (takesInput(part))
            return part->objectName();
    return {};
}

void recordIfAsked()
{
    const QByteArray file = qgetenv("QVR_REACH_FILE");
    // A second call must not install another filter, or each event would be written twice.
    if (file.isEmpty() || reachFile >= 0)
        return;
    reachFile = ::open(file.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    // The application object must exist by now, as it owns the recorder. A failed open leaves
    // reachFile at -1 and recording off.
    if (reachFile >= 0)
        qApp->installEventFilter(new Recorder(qApp));
}

void noteDialog(const QString &kind) { writeLine({QStringLiteral("dialog"), kind}); }

} // namespace ClerkReach
