#include "tests/support/ScreenFaults.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTableView>
#include <QTreeView>
#include <QWidget>
#include <algorithm>

namespace {

// Parts of a compound control (a grid's cells, a spin box's editor) belong to the control.
bool insideCompound(const QWidget *w, const QWidget *screen)
{
    for (const QWidget *p = w->parentWidget(); p && p != screen; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p) || qobject_cast<const QAbstractSpinBox *>(p) ||
            qobject_cast<const QComboBox *>(p) || qobject_cast<const QTabBar *>(p))
            return true;
    return w->objectName().startsWith(QLatin1String("qt_"));
}

// The one-line text a control shows, or empty.
QString shownText(const QWidget *w)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(w); label && !label->wordWrap() && label->pixmap().isNull())
        return label->text();
    return {};
}

// The room a control's text needs: a push button its text within its frame (the style's
// least width of a button is no need of the text), any other control its size hint.
QSize textNeed(const QWidget *w, const QString &text)
{
    if (qobject_cast<const QPushButton *>(w)) {
        const QFontMetrics metrics = w->fontMetrics();
        QString shown = text;
        shown.remove(QLatin1Char('&'));
        return {metrics.horizontalAdvance(shown) + 6, metrics.height()};
    }
    const QSize hint = w->sizeHint();
    return {hint.width(), std::min(hint.height(), w->fontMetrics().height())};
}

// A grid whose columns stop short of its right edge, or whose rows stop short of its bottom
// with no more rows to scroll to, shows an empty strip; one whose last column runs past its
// edge with no scroll bar to bring it in shows that column cut.
QStringList gridFaults(const QTableView *grid, const QString &name)
{
    // The last pixel or two of a header line and a cell's grid line are no strip.
    constexpr int slack = 2;
    QStringList faults;
    const QSize view = grid->viewport()->size();
    const int columns = grid->horizontalHeader()->length();
    const bool scrollsAcross = grid->horizontalScrollBar()->isVisible();
    if (!scrollsAcross && columns + slack < view.width())
        faults << QStringLiteral("%1: its columns leave an empty strip of %2 pixels at the right").arg(name).arg(view.width() - columns);
    if (!scrollsAcross && columns > view.width() + slack)
        faults << QStringLiteral("%1: its last column is cut by %2 pixels").arg(name).arg(columns - view.width());
    const int rows = grid->verticalHeader()->length();
    if (!grid->verticalScrollBar()->isVisible() && rows + slack < view.height())
        faults << QStringLiteral("%1: its rows leave an empty strip of %2 pixels at the bottom").arg(name).arg(view.height() - rows);
    return faults;
}

// The columns whose cells hold free text the operator wrote (a comment, a name shown on the
// unit): such a text may be cut by its column. A value never may.
bool freeTextColumn(const QAbstractItemView *view, int column)
{
    static const QStringList freeText{QStringLiteral("コメント"), QStringLiteral("装置表示"), QStringLiteral("本体表示")};
    return freeText.contains(view->model()->headerData(column, Qt::Horizontal).toString().trimmed());
}

// Cells of a list or grid whose text does not fit its cell, so that the view draws it cut short
// with "…": what the cell's delegate needs for its text, icon and margins against the cell's
// width. Every row counts, shown or scrolled out of view. A column drawn by a delegate of its
// own (a mark, an icon beside a name) shows what that delegate makes of its text, not the text.
QStringList elidedCells(const QAbstractItemView *view, const QString &name)
{
    QStringList faults;
    const QAbstractItemModel *model = view->model();
    if (!model)
        return faults;
    const auto *table = qobject_cast<const QTableView *>(view);
    const auto *tree = qobject_cast<const QTreeView *>(view);
    QStyleOptionViewItem base;
    base.initFrom(view);
    base.widget = view;
    base.font = view->font();
    const int iconSide = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    base.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(iconSide, iconSide);
    base.features = QStyleOptionViewItem::HasDisplay;
    for (int column = 0; column < model->columnCount(); ++column) {
        if ((table && table->isColumnHidden(column)) || (tree && tree->isColumnHidden(column)) || freeTextColumn(view, column)
            || view->itemDelegateForColumn(column))
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            if ((table && table->isRowHidden(row)) || (tree && tree->isRowHidden(row, QModelIndex())))
                continue;
            const QModelIndex index = model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            const QRect cell = view->visualRect(index);
            if (text.isEmpty() || cell.isEmpty())
                continue;
            const int need = view->itemDelegateForIndex(index)->sizeHint(base, index).width();
            if (need > cell.width())
                faults << QStringLiteral("%1: the text \"%2\" of row %3, column %4 is cut short (%5 of %6 pixels)")
                              .arg(name, text)
                              .arg(row + 1)
                              .arg(column + 1)
                              .arg(cell.width())
                              .arg(need);
        }
    }
    return faults;
}

// Where a frame's caption shows its letters (from their top to their baseline); empty for a
// frame without a caption.
QRect captionLetters(const QGroupBox *frame)
{
    if (frame->title().isEmpty())
        return {};
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.textAlignment = frame->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (frame->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (frame->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    const QFontMetrics metrics = frame->fontMetrics();
    const int top = label.top() + (label.height() - metrics.height()) / 2;
    return {label.left(), top, label.width(), metrics.ascent() + 1};
}

// columnFaults() for one view and its header.
QStringList viewColumnFaults(const QAbstractItemView *view, const QHeaderView *header, bool scrollAcross)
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

// The tabs of a bar that show their caption cut short or lie out of the bar's view, one line each.
QStringList cutTabs(const QTabBar *bar, const QString &name)
{
    QStringList faults;
    const int frame = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        QString text = bar->tabText(i);
        text.remove(QLatin1Char('&'));
        const QRect tab = bar->tabRect(i);
        const int need = bar->fontMetrics().horizontalAdvance(text) + frame;
        if (tab.width() < need || !bar->rect().contains(tab))
            faults << QStringLiteral("%1: the tab \"%2\" is cut (%3 of %4 pixels)").arg(name, text).arg(tab.width()).arg(need);
    }
    return faults;
}

} // namespace

QList<std::pair<QWidget *, QString>> shownControls(QWidget *screen)
{
    QList<std::pair<QWidget *, QString>> shown;
    for (QWidget *w : screen->findChildren<QWidget *>())
        if (w->isVisibleTo(screen) && w->window() == screen->window() && !insideCompound(w, screen))
            shown.append({w, w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName()});
    return shown;
}

QStringList screenFaults(QWidget *screen)
{
    QStringList faults;
    for (const auto &[w, name] : shownControls(screen)) {
        // Content larger than what holds it (a page in its view) scrolls there by design.
        const QSize room = w->parentWidget()->size();
        const bool scrolled = w->width() > room.width() || w->height() > room.height();
        if (!scrolled && !w->parentWidget()->rect().contains(w->geometry()))
            faults << QStringLiteral("%1 sticks out of %2").arg(name, w->parentWidget()->objectName());
        if (const auto *grid = qobject_cast<const QTableView *>(w))
            faults << gridFaults(grid, name);
    }
    return faults + cutTextFaults(screen);
}

QStringList cutTextFaults(QWidget *screen)
{
    QStringList faults;
    for (const auto &[w, name] : shownControls(screen)) {
        if (const auto *view = qobject_cast<const QAbstractItemView *>(w))
            faults << elidedCells(view, name);
        if (const auto *bar = qobject_cast<const QTabBar *>(w))
            faults << cutTabs(bar, name);
        const QString text = shownText(w);
        const QSize need = textNeed(w, text);
        // A line's leading may be a pixel or two short: only a text that loses glyphs counts.
        if (!text.isEmpty() && (need.width() > w->width() || need.height() > w->height() + 2))
            faults << QStringLiteral("%1: its text \"%2\" is cut (%3×%4 of %5×%6 pixels)")
                          .arg(name, text)
                          .arg(w->width())
                          .arg(w->height())
                          .arg(need.width())
                          .arg(need.height());
    }
    return faults;
}

QStringList captionFaults(QWidget *screen)
{
    QStringList faults;
    for (const auto &[w, name] : shownControls(screen)) {
        // A label that shows nothing (a place to click over a caption) hides none of it.
        const auto *label = qobject_cast<const QLabel *>(w);
        const bool showsNothing = label && label->text().isEmpty() && label->pixmap().isNull() && !label->autoFillBackground();
        if (const auto *frame = qobject_cast<const QGroupBox *>(w->parentWidget());
            frame && !showsNothing && w->geometry().intersects(captionLetters(frame)))
            faults << QStringLiteral("%1 covers the caption of %2").arg(name, frame->objectName());
    }
    return faults;
}

QStringList columnFaults(QWidget *screen, bool scrollAcross)
{
    QStringList faults;
    for (QAbstractItemView *view : screen->findChildren<QAbstractItemView *>()) {
        if (!view->isVisible() || !view->model())
            continue;
        if (const auto *table = qobject_cast<const QTableView *>(view))
            faults << viewColumnFaults(view, table->horizontalHeader(), scrollAcross);
        else if (const auto *tree = qobject_cast<const QTreeView *>(view))
            faults << viewColumnFaults(view, tree->header(), scrollAcross);
    }
    return faults;
}
