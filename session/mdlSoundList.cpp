/*
 * Keeps a transfer screen's sound list entirely in the text of its grid cells, with no separate
 * model behind it. Setup sizes the grid and clears the marks, and has to run before rows are
 * filled. Filling writes a sound's kind into its own cell, and that cell later decides whether the
 * row can be marked and how much weight it gets in the totals. Marking and counting then work on
 * the cells alone. The legend is built separately and shares only the icons.
 */
#include "session/mdlSoundList.h"

#include "core/ScreenKit.h"
#include "core/SoundIcon.h"
#include "core/mdlDisplayText.h"
#include "devicedata/mdlSoundGrid.h"
#include "platform/SpreadGrid.h"
#include "session/SoundTransfer.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// The mark column keeps "True"/"False" as its text; the operator sees a check box.
class SoundMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        // The text is read as the mark and then cleared, so the style draws just the cell's
        // background and selection, and the word does not show under the box.
        const bool marked = cell.text == QLatin1String("True");
        cell.text.clear();
        QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        QStyleOptionButton box;
        // The style supplies the indicator's size; its position is then replaced by the centre of
        // the cell.
        box.rect = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, cell.widget);
        box.rect.moveCenter(option.rect.center());
        box.state = (marked ? QStyle::State_On : QStyle::State_Off) | (option.state & QStyle::State_Enabled);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, cell.widget);
    }
};

// A developer's column widens to the widest value it has been given, so the value shows whole;
// the name column gives way.
void widenForValue(SpreadGrid &grid, int col, const QString &value)
{
    if (grid.ColHidden(col))
        return;
    // Fitting sets the width for this one value, which may be narrower than before. Taking the
    // larger of the two widths means a column at 60 stays at 60 when the new value needs only 40.
    const int shown = grid.ColWidth(col);
    fitGridColumn(grid, col, value);
    grid.setColWidth(col, std::max(shown, grid.ColWidth(col)));
}

} // namespace

void gsbSetupSoundList(SpreadGrid &grid, int rows, const SoundIcon &icons, bool debug)
{
    grid.setMaxCols(SoundListCol::Count);
    grid.setMaxRows(rows);
    grid.setRowHeight(0, 0);   // the lists carry no header texts
    grid.setRowHeight(-1, 18);
    grid.setColWidth(SoundListCol::Header, 34);   // room for a received sound's id
    grid.setColWidth(SoundListCol::Mark, 24);
    grid.setColWidth(SoundListCol::Name, 150);
    grid.setColWidth(SoundListCol::Time, 44);
    fillGridWidth(&grid, SoundListCol::Name);
    // The view counts columns from 0 without the row header, hence the minus 1. The view does not
    // take ownership of a delegate, so the grid is made its parent to delete it.
    grid.setItemDelegateForColumn(SoundListCol::Mark - 1, new SoundMarkDelegate(&grid));
    gsbDrawSoundCell(grid, icons, SoundListCol::Name, SoundListCol::Kind);
    // Column 2 has no entry in SoundListCol and stays hidden in debug mode too.
    grid.setColHiddenAt(2, true);
    for (int col : {SoundListCol::Duration, SoundListCol::Kind, SoundListCol::Size})
        grid.setColHiddenAt(col, !debug);
    // Room for a sound of some minutes at the highest quality; a longer one widens its column.
    if (debug) {
        fitGridColumn(grid, SoundListCol::Duration, QStringLiteral("000000"));
        fitGridColumn(grid, SoundListCol::Kind, QStringLiteral("0"));
        fitGridColumn(grid, SoundListCol::Size, QStringLiteral("00000000"));
    }
    for (int row = 1; row <= rows; ++row)
        gsbSetSoundRowMark(grid, row, false);
}

// The mark is left as it was, so a caller that refills a marked row with another sound, or with
// none, has to reset the mark itself.
void gsbFillSoundRow(SpreadGrid &grid, int row, const SoundListRow &sound)
{
    grid.SetText(SoundListCol::Name, row, sound.name.trimmed());
    grid.SetText(SoundListCol::Kind, row, QString::number(sound.kind));
    // Kind alone decides whether there is a sound: with kind 0, a duration or size left in the
    // record is not shown.
    const bool has = sound.kind != 0;
    grid.SetText(SoundListCol::Duration, row, has ? QString::number(sound.duration) : QString());
    grid.SetText(SoundListCol::Time, row, has ? gfnsMsecToText(sound.duration, false) : QString());
    grid.SetText(SoundListCol::Size, row, has ? QString::number(sound.size) : QStringLiteral("0"));
    for (int col : {SoundListCol::Duration, SoundListCol::Size})
        widenForValue(grid, col, grid.GetText(col, row));
}

SoundListCount gfnCountMarked(const SpreadGrid &grid)
{
    SoundListCount total;
    for (int row = 1; row <= grid.MaxRows(); ++row) {
        if (!gfnfSoundRowMarked(grid, row))
            continue;
        ++total.count;
        // Kind weights the duration: marked rows of 3000 ms with kind 1 and 2000 ms with kind 4
        // give a count of 2 and a time of 3000 + 8000 = 11000.
        total.time += qint64(gfndblSoundCell(grid, SoundListCol::Duration, row) * gfndblSoundCell(grid, SoundListCol::Kind, row));
    }
    return total;
}

bool gfnfSetRowMark(SpreadGrid &grid, int col, int row, bool mark)
{
    // Row 0 is the header, so valid rows run from 1 to MaxRows inclusive.
    if (col != SoundListCol::Mark || row < 1 || row > grid.MaxRows())
        return false;
    // Only setting a mark needs a sound; clearing one is accepted on an empty row as well.
    if (mark && gfndblSoundCell(grid, SoundListCol::Kind, row) == 0)
        return false;
    gsbSetSoundRowMark(grid, row, mark);
    return true;
}

void gsbSelectRows(SpreadGrid &grid, int mode)
{
    grid.setReDraw(false);
    for (int row = 1; row <= grid.MaxRows(); ++row) {
        bool mark = false;
        // A mode other than ssAll and ssNone reverses the mark. Rows of kind 0 skip this and are
        // written as unmarked, even if they carried a mark before.
        if (gfndblSoundCell(grid, SoundListCol::Kind, row) != 0)
            mark = mode == ssAll ? true : mode == ssNone ? false : !gfnfSoundRowMarked(grid, row);
        gsbSetSoundRowMark(grid, row, mark);
    }
    grid.setReDraw(true);
}

SoundLegend gfnBuildSoundLegend(QGroupBox &frame, const SoundIcon &icons)
{
    const std::array<QString, 3> notes{QStringLiteral("標準"), QStringLiteral("高音質１"), QStringLiteral("高音質２")};
    const std::array<QString, 3> formats{QStringLiteral("u-Law 8ﾋﾞｯﾄ ﾓﾉﾗﾙ 22.050kHz"), QStringLiteral("PCM 16ﾋﾞｯﾄ ﾓﾉﾗﾙ 22.050kHz"),
                                         QStringLiteral("PCM 16ﾋﾞｯﾄ ﾓﾉﾗﾙ 44.100kHz")};
    const std::array<const char *, 3> pictures{"imgExStd", "imgExHigh1", "imgExHigh2"};
    const std::array<int, 3> kinds{1, 2, 4};
    SoundLegend legend;
    // Constructed on the frame, the layout installs itself there, so the frame must not have a
    // layout yet. The frame owns the labels, and the returned pointers are valid only as long as
    // it lives.
    auto *grid = new QGridLayout(&frame);
    for (int i = 0; i < 3; ++i) {
        const size_t k = size_t(i);
        QLabel *picture = named(new QLabel(&frame), pictures[k]);
        picture->setPixmap(icons.GetIcon(kinds[k]));
        QLabel *note = named(new QLabel(notes[k], &frame), indexedName("lblNote", i));
        // The format labels take indexes 4 to 6, so lblNote[3] stays null and must be skipped by
        // code that walks the array. They are hidden and never added to the layout.
        QLabel *format = named(new QLabel(formats[k], &frame), indexedName("lblNote", i + 4));
        format->hide();
        picture->setToolTip(formats[k]);
        note->setToolTip(formats[k]);
        grid->addWidget(picture, i, 0);
        grid->addWidget(note, i, 1);
        legend.pictures[k] = picture;
        legend.lblNote[k] = note;
        legend.lblNote[k + 4] = format;
    }
    return legend;
}
