#include "core/mdlInput.h"
#include "platform/Database.h"
#include "platform/SpreadGrid.h"
#include "tests/support/ProgramFolderTest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QStringList itemsOf(const QComboBox &combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

QStringList itemsOf(const QListWidget &list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}

// A preset-comment database of our own with one table laid out as the shipped ones are.
class CommentListTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        comments.open(programFile(QStringLiteral("CommentFixture.dat")), Database::Mode::Create);
        comments.executeScript(QStringLiteral(
            "CREATE TABLE tblSchoolPattern (fldNo INTEGER, fldComment1 TEXT, fldComment2 TEXT, fldCommentQVR TEXT);"
            // rows out of fldNo order on purpose: the order comes from fldNo
            "INSERT INTO tblSchoolPattern VALUES"
            " (4, '行事＞', ' 運動会 ', 'ｳﾝﾄﾞｳｶｲ'),"
            " (1, ' 授業 ', '', 'ｼﾞｭｷﾞｮｳ'),"
            " (2, ' 授業 ', '', 'ｼﾞｭｷﾞｮｳ'),"
            " (3, '行事＞', '', ''),"
            " (5, '行事＞', '文化祭', 'ﾌﾞﾝｶｻｲ'),"
            " (6, ' 授業 ', '', 'ｼﾞｭｷﾞｮｳ'),"
            " (7, '父母''会＞', '総会', 'ｿｳｶｲ');"));
        window.setLayout(new QVBoxLayout);
        window.layout()->addWidget(&combo);
        window.layout()->addWidget(&list);
    }

    Database comments;
    QWidget window;
    QComboBox combo;
    QListWidget list;
};

TEST_F(CommentListTest, FirstLevelListMergesOnlyConsecutiveRepeats)
{
    combo.addItem(QStringLiteral("old"));
    gsbFillComment1Combo(comments, &combo, QStringLiteral("tblSchoolPattern"));
    EXPECT_EQ(itemsOf(combo), (QStringList{QStringLiteral("授業"), QStringLiteral("行事＞"), QStringLiteral("授業"),
                                           QStringLiteral("父母'会＞")}));
    EXPECT_TRUE(combo.updatesEnabled());
}

TEST_F(CommentListTest, SecondLevelListSkipsEmptyEntriesAndTakesTheFocus)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    list.hide();
    list.setEnabled(false);
    gsbFillComment2List(comments, &list, QStringLiteral("tblSchoolPattern"), QStringLiteral("行事＞"));
    EXPECT_EQ(itemsOf(list), (QStringList{QStringLiteral("運動会"), QStringLiteral("文化祭")}));
    EXPECT_TRUE(list.isVisible());
    EXPECT_TRUE(list.isEnabled());
    EXPECT_TRUE(list.hasFocus());

    // A first-level text with an apostrophe is matched like any other.
    gsbFillComment2List(comments, &list, QStringLiteral("tblSchoolPattern"), QStringLiteral("父母'会＞"));
    EXPECT_EQ(itemsOf(list), QStringList{QStringLiteral("総会")});
}

TEST_F(CommentListTest, MissingTableReachesTheCaller)
{
    try {
        gsbFillComment1Combo(comments, &combo, QStringLiteral("tblGeneralPattern"));
        FAIL() << "no error for a missing table";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), DbErrorNo::TableNotFound);
    }
    EXPECT_TRUE(combo.updatesEnabled());
}

TEST(FocusSafe, FocusesOnlyAnEnabledVisibleControl)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit;
    auto *second = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);

    gsbSetFocusSafe(second);   // window hidden: nothing
    EXPECT_NE(window.focusWidget(), second);
    gsbSetFocusSafe(nullptr);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    second->setEnabled(false);
    gsbSetFocusSafe(second);
    EXPECT_TRUE(first->hasFocus());
    second->setEnabled(true);
    gsbSetFocusSafe(second);
    EXPECT_TRUE(second->hasFocus());
}

TEST(SpreadSelectBlock, ClearsFromTheFirstColumnOnAndGreysWhenAsked)
{
    SpreadGrid grid;
    grid.setMaxRows(3);
    grid.setMaxCols(4);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 4; ++c)
            grid.SetText(c, r, QStringLiteral("x"));
    grid.SetText(3, 0, QStringLiteral("header"));
    grid.setRow(2);
    grid.setCol(3);
    grid.setLock(false);

    gsbSpreadSelectBlock(&grid, 3, true, true);

    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 4; ++c) {
            grid.setRow(r);
            grid.setCol(c);
            EXPECT_EQ(grid.Text().isEmpty(), c >= 3) << c << "," << r;
            EXPECT_EQ(grid.BackColor(), c >= 3 ? 0xE2E2E2u : SpreadGrid::White) << c << "," << r;
        }
    }
    EXPECT_EQ(grid.GetText(3, 0), QStringLiteral("header"));
    grid.setRow(2);
    grid.setCol(3);
    EXPECT_FALSE(grid.Lock());   // cell settings other than the text stay
    EXPECT_TRUE(grid.ReDraw());
    EXPECT_FALSE(grid.BlockMode());

    gsbSpreadSelectBlock(&grid, 1, false, false);
    grid.setRow(1);
    grid.setCol(1);
    EXPECT_EQ(grid.Text(), QString());
    EXPECT_EQ(grid.BackColor(), SpreadGrid::White);
}

TEST(TextSelectAll, SelectsTheWholeText)
{
    QLineEdit box(QStringLiteral("ｶﾅ漢字"));
    box.setSelection(1, 1);
    gsbTextSelectAll(&box);
    EXPECT_EQ(box.selectedText(), QStringLiteral("ｶﾅ漢字"));
}

} // namespace
