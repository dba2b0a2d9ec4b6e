#include "tests/support/TourCheck.h"

#include "core/ScreenFocus.h"
#include "core/WindowsFonts.h"
#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"
#include "tests/support/DesktopJudges.h"
#include "tests/support/ScreenFaults.h"
#include "tests/support/XDisplay.h"
#include "tests/support/XHand.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

void expectShownWhole(QWidget *screen, QWidget *frame, const QSize &formTwips)
{
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->isMinimized());
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame)) {
        EXPECT_FALSE(sub->isShaded());
        EXPECT_EQ(sub->widget(), screen);
    }
    if (formTwips.isValid()) {
        const QSize form = formTwips / 15;
        EXPECT_NEAR(screen->width(), form.width(), 2) << "form width";
        EXPECT_NEAR(screen->height(), form.height(), 2) << "form height";
    }
    EXPECT_FALSE(frame->windowIcon().isNull());
    EXPECT_EQ(frame->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey()) << "the program's icon";
    for (const QString &fault : screenFaults(screen))
        ADD_FAILURE() << fault.toStdString();
}

void expectCaptionsClear(QWidget *screen)
{
    for (const QString &fault : captionFaults(screen))
        ADD_FAILURE() << fault.toStdString();
}

void expectInside(const QRect &frame, const QRect &area, bool scrolls)
{
    if (frame.width() <= area.width() && frame.height() <= area.height())
        EXPECT_TRUE(area.contains(frame)) << "frame outside its area";
    else
        EXPECT_TRUE(area.contains(frame.topLeft()) && scrolls) << "frame larger than its area, its corner outside";
}

void expectCentred(const QRect &frame, const QRect &area)
{
    EXPECT_NEAR(frame.x() - area.x(), std::max(0, (area.width() - frame.width()) / 2), 1) << "not centred";
    EXPECT_NEAR(frame.y() - area.y(), std::max(0, (area.height() - frame.height()) / 2), 1) << "not centred";
}

void saveTourPicture(QWidget *frame, const QString &file)
{
    QDir().mkpath(QFileInfo(file).path());
    const QPixmap picture = XHand::available() ? frame->screen()->grabWindow(0) : frame->grab();
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
}

void tourClick(QWidget *control)
{
    EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString() << " is hidden from the clerk";
    if (!XHand::available()) {
        QTest::mouseClick(control, Qt::LeftButton);
        return;
    }
    // The clerk clicks what the screen shows: its window on the screen where the program placed
    // it (a window the window manager brings back from the task bar moves there a moment
    // later), the control in front of the rest of its window where the click lands.
    QWidget *window = control->window();
    // An option or tick box takes a click on its box or caption, which begin at its left; the
    // rest of its width may be empty.
    const bool choice = qobject_cast<QCheckBox *>(control) || qobject_cast<QRadioButton *>(control);
    const QPoint aim = choice ? QPoint(std::min(control->width(), control->height()) / 2, control->height() / 2)
                              : control->rect().center();
    const QPoint at = control->mapTo(window, aim);
    const auto inFront = [&] {
        const QWidget *there = window->childAt(at);
        return XDisplay::origin(window->winId()) == window->mapToGlobal(QPoint(0, 0)) && there
               && (there == control || control->isAncestorOf(there));
    };
    if (!QTest::qWaitForWindowExposed(window) || !QTest::qWaitFor(inFront)) {
        const QWidget *there = window->childAt(at);
        ADD_FAILURE() << control->objectName().toStdString() << " is not in front where the clerk clicks it: "
                      << (there ? there->objectName().toStdString() : "nothing") << " is";
    }
    XHand::click(control, aim);
}

void tourKey(QWidget *control, Qt::Key key)
{
    if (XHand::available())
        XHand::key(key);
    else
        QTest::keyClick(control, key);
}

void awaitFramed(QWidget *window)
{
    if (!XHand::available() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window)) << window->objectName().toStdString() << " never shown";
    // A window the window manager leaves without a frame (a tool window) keeps its size.
    static_cast<void>(QTest::qWaitFor([window] { return window->frameGeometry() != window->geometry(); }, 1000));
}

QString realDisplayName()
{
    if (!XHand::available())
        return {};
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen->size();
    const bool panel = screen->availableGeometry() != screen->geometry();
    return QStringLiteral("x11-%1x%2%3").arg(size.width()).arg(size.height()).arg(panel ? QStringLiteral("-panel") : QString());
}

void expectDesktopJudged(bool settled)
{
    if (!XHand::available())
        return;
    QStringList faults = wholeFaults() + readableFaults();
    if (settled)
        faults += mappedFaults() + focusFaults();
    for (const QString &fault : faults)
        ADD_FAILURE() << fault.toStdString();
}

void expectButtonsInView(QWidget *screen, QWidget *view)
{
    for (QAbstractButton *button : screen->findChildren<QAbstractButton *>()) {
        if (!button->isVisible())
            continue;
        const QRect place(button->mapTo(view, QPoint(0, 0)), button->size());
        EXPECT_TRUE(view->rect().contains(place))
            << button->objectName().toStdString() << " lies outside the visible work area";
    }
}

void expectTabOrderReading(QWidget *screen)
{
    const QList<QWidget *> stops = screenTabStops(screen);
    const auto place = [screen](const QWidget *w) { return QRect(w->mapTo(screen, QPoint(0, 0)), w->size()); };
    // Tab goes round: in reading order it goes back once only, from the last control to the first.
    QStringList backs;
    for (qsizetype i = 0; stops.size() > 1 && i < stops.size(); ++i) {
        const QWidget *fromControl = stops[i];
        const QWidget *toControl = stops[(i + 1) % stops.size()];
        const QRect from = place(fromControl);
        const QRect to = place(toControl);
        const bool sameLine = to.top() < from.bottom() && from.top() < to.bottom();
        const bool whollyLeft = to.right() < from.left();
        const bool whollyAbove = to.bottom() < from.top();
        const bool notRight = to.left() <= from.left();
        if ((sameLine && whollyLeft) || (whollyAbove && notRight))
            backs << fromControl->objectName() + QStringLiteral(" → ") + toControl->objectName();
    }
    EXPECT_LE(backs.size(), 1) << "Tab goes back " << backs.join(QStringLiteral(", ")).toStdString();
}

void expectFocusInside(QWidget *screen, const char *control)
{
    // The control that has the focus whenever the screen's window is active (the test's window
    // system activates no window again once a dialog in front of it has closed).
    QWidget *focus = screen->window()->focusWidget();
    ASSERT_TRUE(focus) << "no focus";
    EXPECT_TRUE(focus != screen && screen->isAncestorOf(focus))
        << "the focus is on " << focus->objectName().toStdString() << " of " << focus->window()->objectName().toStdString();
    if (!control)
        return;
    auto *named = screen->findChild<QWidget *>(QLatin1String(control));
    ASSERT_TRUE(named) << control;
    EXPECT_TRUE(focus == named || named->isAncestorOf(focus))
        << "the focus is on " << focus->objectName().toStdString() << ", not " << control;
}

void expectNoNetworkToolbar(QWidget *screen)
{
    for (QWidget *toolbar : screen->findChildren<QWidget *>(QStringLiteral("netTool")))
        EXPECT_FALSE(toolbar->isVisible()) << "the network toolbar shows";
}

void expectRuleFonts(QWidget *screen)
{
    // Compared as the font database spells them (it may give the localised family name).
    const QStringList ruleFonts{QFontInfo(QFont(kFixedGothic)).family(), QFontInfo(QFont(kProportionalGothic)).family()};
    QList<QWidget *> controls = screen->findChildren<QWidget *>();
    controls.prepend(screen);
    for (QWidget *control : controls) {
        const QString family = QFontInfo(control->font()).family();
        EXPECT_TRUE(ruleFonts.contains(family))
            << control->objectName().toStdString() << " (" << control->metaObject()->className() << ") draws in "
            << family.toStdString() << " asked as " << control->font().family().toStdString();
    }
}

void expectControlsFollowRowOne(QWidget *screen, const std::vector<ActiveRowControls> &ties)
{
    for (const ActiveRowControls &tie : ties) {
        const auto *list = screen->findChild<SpreadGrid *>(QLatin1String(tie.list));
        ASSERT_TRUE(list) << tie.list;
        if (!list->isVisible() || !list->isEnabled())
            continue;
        EXPECT_EQ(list->ActiveRow(), 1) << tie.list << " not clicked yet";
        const bool enabled = tie.enabledOver(*list, 1);
        for (const char *name : tie.controls) {
            const auto *control = screen->findChild<QWidget *>(QLatin1String(name));
            ASSERT_TRUE(control) << name;
            EXPECT_EQ(control->isEnabled(), enabled) << name << " does not follow row 1 of " << tie.list;
        }
    }
}

void TourVisitor::visit(const std::function<QWidget *()> &find, bool modal, const std::function<void()> &open,
                        const Look &look)
{
    bool seen = false;
    // The look holds this call's locals: it goes on every way out, a failed wait included.
    const auto forget = qScopeGuard([this] { m_look = {}; });
    m_look = [&](QWidget *screen) {
        // Seen by the poll and by the prompt seam alike, it is looked at once.
        if (seen)
            return;
        seen = true;
        look(screen);
    };
    bool opened = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *screen = find();
        if (!screen || !screen->isEnabled() || !(opened || modal) || seen)
            return;
        poll.stop();
        m_look(screen);
    });
    poll.start();
    open();
    opened = true;
    QTRY_VERIFY_WITH_TIMEOUT(seen, m_waitMs);
}

void TourVisitor::promptShows()
{
    PromptSeam::queueInteraction([this](QWidget *dialog) {
        if (m_look)
            m_look(dialog);
    });
}

void forEachOtherPage(QWidget *screen, const std::function<void(QTabWidget *, int)> &look)
{
    for (QTabWidget *pages : screen->findChildren<QTabWidget *>()) {
        if (!pages->isVisibleTo(screen))
            continue;
        const int first = pages->currentIndex();
        for (int page = 0; page < pages->count(); ++page) {
            if (page == first || !pages->isTabEnabled(page) || !pages->isTabVisible(page))
                continue;
            pages->setCurrentIndex(page);
            // The page as the operator sees it: laid out once the event loop has come round.
            QCoreApplication::processEvents();
            look(pages, page);
        }
        pages->setCurrentIndex(first);
    }
}

namespace {

// The screen in one of its states, checked as it is at load, and pictured as `file` with `state`
// added to its name.
void expectStateWhole(QWidget *screen, QWidget *frame, const QString &file, const QString &state)
{
    for (const QString &fault : screenFaults(screen) + captionFaults(screen))
        ADD_FAILURE() << fault.toStdString();
    expectDesktopJudged(false);
    QString stateFile = file;
    stateFile.insert(stateFile.lastIndexOf(u'.'), u'-' + state);
    saveTourPicture(frame, stateFile);
}

// The controls the screen shows now.
QSet<const QWidget *> shownNow(const QWidget *screen)
{
    QSet<const QWidget *> shown;
    for (const QWidget *w : screen->findChildren<QWidget *>())
        if (w->isVisible())
            shown.insert(w);
    return shown;
}

} // namespace

void expectOtherPagesWhole(QWidget *screen, QWidget *frame, const QString &file)
{
    forEachOtherPage(screen, [&](QTabWidget *pages, int page) {
        SCOPED_TRACE("page " + std::to_string(page) + " of " + pages->objectName().toStdString());
        expectStateWhole(screen, frame, file, QStringLiteral("%1-%2").arg(pages->objectName()).arg(page));
    });
}

void forEachChoiceShowingMore(QWidget *screen, const std::function<void(QAbstractButton *choice)> &look)
{
    QList<QPointer<QAbstractButton>> choices;
    for (QAbstractButton *button : screen->findChildren<QAbstractButton *>())
        if (qobject_cast<QRadioButton *>(button) || qobject_cast<QCheckBox *>(button))
            choices.append(button);
    for (QAbstractButton *choice : choices) {
        if (!choice || !choice->isVisible() || !choice->isEnabled() || (choice->isChecked() && choice->autoExclusive()))
            continue;
        QList<std::pair<QPointer<QAbstractButton>, bool>> was;
        for (QAbstractButton *other : choices)
            if (other)
                was.append({other, other->isChecked()});
        const QSet<const QWidget *> before = shownNow(screen);
        tourClick(choice);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (choice && shownNow(screen) != before)
            look(choice);
        // Set back as the clerk would: the option chosen before, the tick given again or taken.
        for (const auto &[other, checked] : was)
            if (other && other->isChecked() != checked && other->isVisible() && other->isEnabled() && (checked || !other->autoExclusive()))
                tourClick(other);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

void expectChoicesWhole(QWidget *screen, QWidget *frame, const QString &file)
{
    forEachChoiceShowingMore(screen, [&](QAbstractButton *choice) {
        SCOPED_TRACE(choice->objectName().toStdString() + " chosen");
        expectStateWhole(screen, frame, file, choice->objectName());
    });
}

namespace {

// Each fault `faultsOf` finds on the page each tab set shows and on every other page of it.
void expectNoFaultOnAnyPage(QWidget *screen, const std::function<QStringList()> &faultsOf)
{
    // The screen as the operator sees it: laid out once the event loop has come round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (const QString &fault : faultsOf())
        ADD_FAILURE() << fault.toStdString();
    forEachOtherPage(screen, [&faultsOf](QTabWidget *pages, int page) {
        for (const QString &fault : faultsOf())
            ADD_FAILURE() << "page " << page << " of " << pages->objectName().toStdString() << ": " << fault.toStdString();
    });
}

// The grids the screen shows now with fewer than `rows` rows whole; one line each.
QStringList fewRowFaults(QWidget *screen, int rows)
{
    QStringList faults;
    for (const QTableView *grid : screen->findChildren<QTableView *>()) {
        if (!grid->isVisible() || grid->model()->rowCount() == 0)
            continue;
        const int shown = grid->viewport()->height() / grid->rowHeight(0);
        if (shown < rows)
            faults << QStringLiteral("%1 shows %2 rows whole, not %3").arg(grid->objectName()).arg(shown).arg(rows);
    }
    return faults;
}

} // namespace

void expectColumnsWhole(QWidget *screen, bool scrollAcross)
{
    expectNoFaultOnAnyPage(screen, [=] { return columnFaults(screen, scrollAcross); });
}

void expectGridRowsShown(QWidget *screen, int rows)
{
    expectNoFaultOnAnyPage(screen, [=] { return fewRowFaults(screen, rows); });
}
