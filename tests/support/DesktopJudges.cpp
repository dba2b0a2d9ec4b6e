/*
 * Compares what Qt believes about the program's windows with what the X server reports, and
 * returns each difference as a line of text. The judges start from the same list of shown
 * top-level windows, apart from the focus judge, which starts from the active one. The mapping and
 * focus judges depend on the window manager, so they poll until the faults are gone or the time is
 * up; the other judges look once, at the moment of the call. The snapshot at the end finds no
 * faults: it turns the visible, named controls into text that can be compared.
 */
#include "tests/support/DesktopJudges.h"

#include "tests/support/ScreenFaults.h"
#include "tests/support/XDisplay.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <unistd.h>

namespace {

// How long the window manager may take to map, unmap or activate a window.
constexpr int kWindowManagerMs = 1000;

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Takes any control as well as a window, since window() climbs to the top-level widget that holds
// it.
QString windowOf(const QWidget *w)
{
    const QWidget *window = w->window();
    return window->windowTitle().isEmpty() ? nameOf(window)
                                           : QStringLiteral("%1 「%2」").arg(nameOf(window), window->windowTitle());
}

// The windows the program shows now (a minimised one is put away, not shown).
QList<QWidget *> shownWindows()
{
    QList<QWidget *> shown;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && !top->isMinimized())
            shown.append(top);
    return shown;
}

// The faults `faultsNow` finds once the window manager has had its time, or none as soon as it
// finds none.
QStringList settledFaults(const std::function<QStringList()> &faultsNow)
{
    QStringList faults;
    // The result of the wait can be dropped because each poll leaves its answer in `faults`: empty
    // on success, the last look's faults on a timeout. The wait also runs the event loop, so the
    // program handles its pending window events between polls.
    static_cast<void>(QTest::qWaitFor([&] { return (faults = faultsNow()).isEmpty(); }, kWindowManagerMs));
    return faults;
}

// Checks in both directions: first each window Qt shows against the server, then each window the
// server shows for this process against Qt's list. The ids gathered in the first pass are what the
// second pass excludes, so the order matters.
QStringList mappedFaultsNow()
{
    QStringList faults;
    QSet<quint64> shown;
    for (QWidget *window : shownWindows()) {
        shown.insert(window->winId());
        // The position is compared only for a viewable window, so a window gives at most one fault
        // in this pass.
        if (!XDisplay::viewable(window->winId()))
            faults << QStringLiteral("%1: shown by the program, not on the screen").arg(windowOf(window));
        else if (const QPoint there = XDisplay::origin(window->winId()); there != window->mapToGlobal(QPoint(0, 0)))
            faults << QStringLiteral("%1: on the screen at %2,%3, not where the program has it (%4,%5)")
                          .arg(windowOf(window))
                          .arg(there.x())
                          .arg(there.y())
                          .arg(window->mapToGlobal(QPoint(0, 0)).x())
                          .arg(window->mapToGlobal(QPoint(0, 0)).y());
    }
    // A minimised window is not in `shown`, so it is reported here too if the server still has it
    // viewable.
    for (quint64 window : XDisplay::viewableWindowsOf(::getpid()))
        if (!shown.contains(window))
            faults << QStringLiteral("window 0x%1 「%2」 stays on the screen, closed or hidden by the program")
                          .arg(window, 0, 16)
                          .arg(XDisplay::windowName(window));
    return faults;
}

// Size before position: a 800 by 600 rectangle at 10,20 reads "800×600 at 10,20".
QString rectText(const QRect &r)
{
    return QStringLiteral("%1×%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The widget's own area in screen coordinates; for a window this leaves out the frame the window
// manager draws.
QRect globalRect(const QWidget *w) { return {w->mapToGlobal(QPoint(0, 0)), w->size()}; }

// Content larger than what holds it (a printed page in its preview) scrolls there by design, as
// do the controls on it.
bool scrolled(const QWidget *w)
{
    // Each step compares a widget with its direct parent. For an 80 wide button on a 900 wide page
    // in a 600 wide view, 80 against 900 passes, then 900 against 600 gives true, so the button
    // counts as scrolled although it is small itself.
    for (; w->parentWidget() && !w->isWindow(); w = w->parentWidget())
        if (w->width() > w->parentWidget()->width() || w->height() > w->parentWidget()->height())
            return true;
    return false;
}

// The first control holding `w` that cuts it, or null.
const QWidget *cutter(const QWidget *w)
{
    const QRect place = globalRect(w);
    // The walk ends below the window, so the window itself is never named as the holder. A control
    // touching its holder's edge is still contained: at x 80 and 20 wide it fits a holder 100
    // wide, at x 81 it is cut.
    for (const QWidget *holder = w->parentWidget(); holder && !holder->isWindow(); holder = holder->parentWidget())
        if (!globalRect(holder).contains(place))
            return holder;
    return nullptr;
}

QStringList wholeFaultsOf(QWidget *window, const QRect &area)
{
    QStringList faults;
    // The frame geometry includes the title bar and borders, so a window whose contents fit can
    // still fail here.
    if (!area.contains(window->frameGeometry()))
        faults << QStringLiteral("%1: its frame (%2) runs out of the work area (%3)")
                      .arg(windowOf(window), rectText(window->frameGeometry()), rectText(area));
    // The class test is for exactly QWidget's meta-object, so a subclass declared without Q_OBJECT
    // is passed over as a bare container as well.
    for (const auto &[control, name] : shownControls(window)) {
        // A bare container shows nothing of its own: its controls are judged.
        if (!control->isVisible() || !control->isEnabled() || control->metaObject() == &QWidget::staticMetaObject
            || scrolled(control))
            continue;
        const QRect place = globalRect(control);
        // Being cut is tested first and hides the work area test, so a control gives one fault at
        // most.
        if (const QWidget *holder = cutter(control))
            faults << QStringLiteral("%1: %2 (%3) is cut by %4 (%5)")
                          .arg(windowOf(window), name, rectText(place), nameOf(holder), rectText(globalRect(holder)));
        else if (!area.contains(place))
            faults << QStringLiteral("%1: %2 (%3) runs out of the work area (%4)").arg(windowOf(window), name, rectText(place), rectText(area));
    }
    return faults;
}

// The first two checks return at once because the later ones use both pointers. After that the
// faults add up, as a focus can be wrong in several ways together.
QStringList focusFaultsNow()
{
    QWidget *active = QApplication::activeWindow();
    if (!active)
        return {QStringLiteral("no window of the program is active")};
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return {QStringLiteral("%1: no control has the focus").arg(windowOf(active))};
    QStringList faults;
    if (focus->window() != active)
        faults << QStringLiteral("%1: the focus is on %2 of %3").arg(windowOf(active), nameOf(focus), windowOf(focus));
    if (!focus->isVisible() || !focus->isEnabled())
        faults << QStringLiteral("%1: the focus is on %2, which is %3")
                      .arg(windowOf(active), nameOf(focus), focus->isVisible() ? QStringLiteral("disabled") : QStringLiteral("hidden"));
    // Qt's idea of the active window can differ from the server's, so the server is asked which
    // window gets the keys.
    if (const quint64 keys = XDisplay::inputFocus(); keys != active->winId())
        faults << QStringLiteral("%1: the X server gives the keys to window 0x%2 「%3」")
                      .arg(windowOf(active))
                      .arg(keys, 0, 16)
                      .arg(XDisplay::windowName(keys));
    return faults;
}

// What a clerk sees of one control, or empty for a control that shows nothing of its own.
QString stateOf(const QWidget *w)
{
    if (const auto *box = qobject_cast<const QLineEdit *>(w))
        return box->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text() + (button->isCheckable() ? (button->isChecked() ? QStringLiteral(" ☑") : QStringLiteral(" ☐")) : QString());
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    // The index tells apart two entries with the same text.
    if (const auto *combo = qobject_cast<const QComboBox *>(w))
        return QStringLiteral("%1: %2").arg(combo->currentIndex()).arg(combo->currentText());
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
        return spin->text();
    if (const auto *slider = qobject_cast<const QAbstractSlider *>(w))
        return QString::number(slider->value());
    if (const auto *pages = qobject_cast<const QTabWidget *>(w))
        return QStringLiteral("page %1").arg(pages->currentIndex());
    if (const auto *stack = qobject_cast<const QStackedWidget *>(w))
        return QStringLiteral("page %1").arg(stack->currentIndex());
    if (const auto *text = qobject_cast<const QTextEdit *>(w))
        return text->toPlainText();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return plain->toPlainText();
    // Reads the whole model at its top level, not just the rows in sight, so a change scrolled out
    // of view still shows. A two by two grid with its second cell current gives "row 0 column 1 |
    // a|b|c|d"; with no current cell both numbers are -1. The cells are filled in last, so a "%1"
    // in their text is not taken for a place marker.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(w); view && view->model()) {
        const QAbstractItemModel *model = view->model();
        QStringList cells;
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
        return QStringLiteral("row %1 column %2 | %3")
            .arg(view->currentIndex().row())
            .arg(view->currentIndex().column())
            .arg(cells.join(u'|'));
    }
    return {};
}

} // namespace

QStringList mappedFaults() { return settledFaults(mappedFaultsNow); }

QStringList wholeFaults()
{
    QStringList faults;
    // When the two areas differ, the windows are still judged against Qt's. An invalid area from
    // the window manager skips the comparison.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The program places its windows in what Qt tells it the work area is: that must be the
    // window manager's, which leaves out the panel.
    if (const QRect managed = XDisplay::workArea(); managed.isValid() && managed != area)
        faults << QStringLiteral("the program's work area (%1) is not the window manager's (%2)").arg(rectText(area), rectText(managed));
    for (QWidget *window : shownWindows())
        faults << wholeFaultsOf(window, area);
    return faults;
}

QStringList readableFaults()
{
    QStringList faults;
    // The window's name goes in front of each fault so that faults of several open windows can be
    // told apart.
    for (QWidget *window : shownWindows())
        for (const QString &fault : cutTextFaults(window) + columnFaults(window, true))
            faults << windowOf(window) + QStringLiteral(": ") + fault;
    return faults;
}

QStringList focusFaults() { return settledFaults(focusFaultsNow); }

QStringList observableState()
{
    // The windows in an order of their own, as the application keeps them in none.
    QList<QStringList> windows;
    for (QWidget *window : shownWindows()) {
        QStringList lines{QStringLiteral("window %1%2").arg(windowOf(window), window->isActiveWindow() ? QStringLiteral(" (active)") : QString())};
        // Names starting with "qt_" belong to parts Qt builds inside its own widgets. A named
        // control without a state of its own still gets a line, so its appearing or vanishing
        // changes the snapshot.
        for (const QWidget *w : window->findChildren<QWidget *>())
            if (w->isVisible() && !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
                lines << QStringLiteral("  %1: %2").arg(nameOf(w), stateOf(w));
        windows.append(lines);
    }
    // Each window's lines are sorted as one block, by heading first and then by the control lines,
    // so equal headings still fall into a fixed order.
    std::sort(windows.begin(), windows.end());
    QStringList state;
    for (const QStringList &lines : windows)
        state << lines;
    return state;
}
