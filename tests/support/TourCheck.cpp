#include "tests/support/TourCheck.h"

#include "core/ScreenFocus.h"
#include "core/WindowsFonts.h"
#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"
#include "tests/support/ScreenFaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QScopeGuard>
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
    EXPECT_TRUE(frame->grab().save(file)) << file.toStdString();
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

void expectOtherPagesWhole(QWidget *screen, QWidget *frame, const QString &file)
{
    forEachOtherPage(screen, [&](QTabWidget *pages, int page) {
        for (const QString &fault : screenFaults(screen) + captionFaults(screen))
            ADD_FAILURE() << "page " << page << " of " << pages->objectName().toStdString() << ": " << fault.toStdString();
        QString pageFile = file;
        pageFile.insert(pageFile.lastIndexOf(u'.'), QStringLiteral("-%1-%2").arg(pages->objectName()).arg(page));
        saveTourPicture(frame, pageFile);
    });
}

namespace {

// The columns of a view that are cut at its right edge or lie out of view across, and the
// visible ones whose header text does not fit; one line each. With `scrollAcross`, columns that
// begin at or past the right edge of a view that scrolls across to them are no fault.
QStringList columnFaults(const QAbstractItemView *view, const QHeaderView *header, bool scrollAcross)
{
    // A column's closing grid line may end a pixel or two past the view.
    constexpr int slack = 2;
    QStringList faults;
    const QString name = view->objectName().isEmpty() ? QString::fromLatin1(view->metaObject()->className()) : view->objectName();
    const int room = view->viewport()->width();
    const bool scrolls = scrollAcross && view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
                         && view->horizontalScrollBar()->isVisible();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        const QString text = view->model()->headerData(logical, Qt::Horizontal).toString();
        const int left = header->sectionPosition(logical);
        const int width = header->sectionSize(logical);
        if (scrolls && left >= room)
            continue;
        if (left + width > room + slack)
            faults << QStringLiteral("%1: column %2 \"%3\" (%4 to %5) does not lie whole in its %6-pixel view")
                          .arg(name)
                          .arg(logical + 1)
                          .arg(text)
                          .arg(left)
                          .arg(left + width)
                          .arg(room);
        if (!header->isVisible() || text.isEmpty())
            continue;
        QStyleOptionHeader option;
        option.initFrom(header);
        option.orientation = Qt::Horizontal;
        option.section = logical;
        option.text = text;
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
            option.sortIndicator = QStyleOptionHeader::SortDown;
        const int need = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
        if (need > width)
            faults << QStringLiteral("%1: the header \"%2\" of column %3 is cut (%4 of %5 pixels)")
                          .arg(name, text)
                          .arg(logical + 1)
                          .arg(width)
                          .arg(need);
    }
    return faults;
}

QStringList shownColumnFaults(QWidget *screen, bool scrollAcross)
{
    QStringList faults;
    for (QAbstractItemView *view : screen->findChildren<QAbstractItemView *>()) {
        if (!view->isVisible() || !view->model())
            continue;
        if (const auto *table = qobject_cast<const QTableView *>(view))
            faults << columnFaults(view, table->horizontalHeader(), scrollAcross);
        else if (const auto *tree = qobject_cast<const QTreeView *>(view))
            faults << columnFaults(view, tree->header(), scrollAcross);
    }
    return faults;
}

} // namespace

void expectColumnsWhole(QWidget *screen, bool scrollAcross)
{
    // The columns as the operator sees them: laid out once the event loop has come round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (const QString &fault : shownColumnFaults(screen, scrollAcross))
        ADD_FAILURE() << fault.toStdString();
    forEachOtherPage(screen, [screen, scrollAcross](QTabWidget *pages, int page) {
        for (const QString &fault : shownColumnFaults(screen, scrollAcross))
            ADD_FAILURE() << "page " << page << " of " << pages->objectName().toStdString() << ": " << fault.toStdString();
    });
}
