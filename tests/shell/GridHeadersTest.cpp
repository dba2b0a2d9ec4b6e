// The grids' headers as the operator sees them: every grid that names its columns (and rows)
// shows those names, hidden columns included, never the grid's column numbers. Each screen is
// opened the way the operator opens it.
//
// The grids: the device-data screen's sound assignment grids (chimes, messages), the weekly,
// Saturday and monthly base grids, the national-holiday list, the yearly-holiday calendar and
// the year's month grids. The unit-write mode's assignment grids are checked with that mode
// (tests/session/FileMakeUnitTest.cpp).
#include "platform/SpreadGrid.h"
#include "shell/StartRoutine.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/StartUpFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <set>

namespace {

struct GridHeaders {
    const char *edition;
    std::vector<std::pair<const char *, const char *>> clicks; // (screen, button) from the main menu
    const char *grid;
    QStringList columns;           // headers of columns 1, 2, ...
    QStringList rows = {};         // headers of rows 1, 2, ..., where the grid names its rows
    std::set<int> hidden = {};     // the columns hidden, where the rule is the grid's own
};

QStringList words(const char *spaced) { return QString::fromUtf8(spaced).split(u' '); }

QStringList numbers(int from, int to)
{
    QStringList list;
    for (int n = from; n <= to; ++n)
        list << QString::number(n);
    return list;
}

const std::vector<GridHeaders> &gridHeaders()
{
    const auto soundColumns = [](bool chimes) {
        QStringList columns = words("ch 回数 装置表示 録音状態 ファイル名 再生時間 ファイルパス 再生時間(秒) 音質 本体録音時間 本体音質");
        if (!chimes)
            columns.removeAt(1);
        return columns;
    };
    const std::pair<const char *, const char *> fileMake{"frmMainMenu", "cmdMenu_5"};
    const std::pair<const char *, const char *> year{"frmMainMenu", "cmdMenu_2"};
    const QStringList weekdays = words("日 月 火 水 木 金 土");
    static const std::vector<GridHeaders> grids{
        // Drive mode: the unit's recording state and the developer's columns are hidden.
        {"/school", {fileMake}, "sstSource_0", soundColumns(true), {}, {4, 7, 8, 9, 10, 11}},
        {"/school", {fileMake}, "sstSource_1", soundColumns(false), {}, {3, 6, 7, 8, 9, 10}},
        {"/school", {year, {"frmPrgYear", "cmdShowPrgTunen_0"}}, "sstWeek", weekdays,
         words("１月 ２月 ３月 ４月 ５月 ６月 ７月 ８月 ９月 10月 11月 12月")},
        {"/school", {year, {"frmPrgYear", "cmdShowPrgTunen_0"}}, "sstSaturday", words("第１ 第２ 第３ 第４ 第５"),
         words("土曜日")},
        {"/general", {year, {"frmPrgYear", "cmdShowPrgTunen_0"}}, "sstMonth", weekdays,
         words("第１ 第２ 第３ 第４ 第５")},
        {"/school", {year, {"frmPrgYear", "cmdShowPrgTunen_1"}}, "sstSyukujitu",
         words("日付 祝日名 祝日 振替休日 日曜祝日 月 日にち")},
        {"/school", {year, {"frmPrgYear", "cmdShowPrgTunen_2"}}, "sstHoliday", numbers(1, 31),
         QString::fromUtf8(" 1月, 2月, 3月, 4月, 5月, 6月, 7月, 8月, 9月,10月,11月,12月").split(u',')},
        {"/school", {year}, "sstMonth_0", weekdays},
    };
    return grids;
}

class GridHeadersTest : public StartUpFixture, public ::testing::WithParamInterface<int> {};

// A widget of that name in a shown window; only shown itself when `shown` (a grid may wait on
// a hidden panel or page).
QWidget *findIn(const char *name, bool shown = true)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QWidget *w : top->findChildren<QWidget *>(QLatin1String(name)))
            if (w->isVisible() || !shown)
                return w;
    }
    return nullptr;
}

TEST_P(GridHeadersTest, EveryHeaderIsNamed)
{
    const GridHeaders &row = gridHeaders()[size_t(GetParam())];
    ASSERT_TRUE(gfnfStartProgram(environment(QLatin1String(row.edition))));
    for (const auto &[screen, button] : row.clicks) {
        QWidget *shown = nullptr;
        QTRY_VERIFY((shown = findIn(screen)) && shown->isEnabled());
        auto *control = shown->findChild<QPushButton *>(QLatin1String(button));
        ASSERT_TRUE(control) << button;
        QTest::mouseClick(control, Qt::LeftButton);
    }
    SpreadGrid *grid = nullptr;
    QTRY_VERIFY((grid = qobject_cast<SpreadGrid *>(findIn(row.grid, false))));
    // What the header items say, whether or not the column shows.
    QStringList columns;
    std::set<int> hidden;
    for (int col = 1; col <= grid->columnCount(); ++col) {
        columns << grid->model()->headerData(col - 1, Qt::Horizontal).toString();
        if (grid->ColHidden(col))
            hidden.insert(col);
    }
    EXPECT_EQ(columns, row.columns);
    if (!row.hidden.empty()) {
        EXPECT_EQ(hidden, row.hidden);
    }
    if (!row.rows.isEmpty()) {
        QStringList rows;
        for (int r = 1; r <= row.rows.size(); ++r)
            rows << grid->model()->headerData(r - 1, Qt::Vertical).toString();
        EXPECT_EQ(rows, row.rows);
    }
}

INSTANTIATE_TEST_SUITE_P(GridsThatNameTheirColumns, GridHeadersTest,
                         ::testing::Range(0, int(gridHeaders().size())),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(gridHeaders()[size_t(info.param)].grid) + '_' +
                                    std::string(gridHeaders()[size_t(info.param)].edition + 1);
                         });

} // namespace
