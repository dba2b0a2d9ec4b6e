/*
 * Drives the input helpers through real Qt widgets and checks what the operator would see: text,
 * cursor, selection, focus and the number of beeps. Keystrokes and committed words are synthesized
 * events delivered synchronously, so a check can follow directly. Beeps are read from a counter
 * shared by the whole process, which is why they are measured around one action at a time. The
 * comment-list tests read a small database built for each test, and the reading test also relies
 * on the shared program state.
 */
#include "core/CommentSchema.h"
#include "core/FormKeys.h"
#include "core/ProgramState.h"
#include "core/mdlInput.h"
#include "platform/Database.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "tests/support/HandClick.h"
#include "tests/support/ProgramFolderTest.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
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

// Runs an action and says how many beeps it sounded.
template <typename Action>
int beepsOf(Action action)
{
    // The counter keeps running across tests, so only the difference around the action counts and
    // no reset is needed.
    const int before = SystemBeep::count();
    action();
    return SystemBeep::count() - before;
}

void typeKey(QWidget *box, int key, const QString &text)
{
    // The text travels separately from the key code, so a character without a Qt key of its own,
    // such as ベ with Key_unknown, can still be typed.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &release);
}

// What the desktop input method sends when the operator commits a word.
void commitWord(QWidget *box, const QString &word)
{
    // An event with only a commit string ends a running composition: the committed word takes the
    // place of the composed text.
    QInputMethodEvent event;
    event.setCommitString(word);
    QApplication::sendEvent(box, &event);
}

TEST(KeyFilterBinding, TypedAndCommittedCharactersPassTheBoxFilter)
{
    enum Route { Key, Commit };
    // Both routes have to give the same kind of result. For example, committing １２ab３ into an
    // empty digit box converts three characters and refuses two, giving "123" and 2 beeps, while
    // typing "a" after "1" leaves "1" with 1 beep. Backspace has to pass the digit filter, or the
    // operator could not correct an entry.
    const struct {
        KeyFilterKind kind;
        Route route;
        int key;
        const char *typed;
        const char *before;
        const char *after;
        int beeps;
    } cases[] = {
        {KeyFilterKind::DigitOnly, Commit, 0, "０", "", "0", 0},
        {KeyFilterKind::DigitOnly, Key, Qt::Key_5, "5", "1", "15", 0},
        {KeyFilterKind::DigitOnly, Key, Qt::Key_A, "a", "1", "1", 1},
        {KeyFilterKind::DigitOnly, Key, Qt::Key_Backspace, "\b", "12", "1", 0},
        {KeyFilterKind::DigitOnly, Commit, 0, "１２ab３", "", "123", 2},
        {KeyFilterKind::AnsiOnly, Commit, 0, "Ａ", "", "A", 0},
        {KeyFilterKind::AnsiOnly, Key, Qt::Key_A, "A", "", "A", 0},
        {KeyFilterKind::AnsiOnly, Commit, 0, "ガ", "", "ｶﾞ", 0},
        {KeyFilterKind::AnsiOnly, Key, Qt::Key_unknown, "ベ", "", "ﾍﾞ", 0},
        {KeyFilterKind::AnsiOnly, Commit, 0, "が", "", "", 1},
        {KeyFilterKind::AnsiOnly, Key, Qt::Key_AsciiTilde, "~", "x", "x", 1},
        {KeyFilterKind::AnsiOnly, Key, Qt::Key_unknown, "ｱ", "", "ｱ", 0},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(c.typed);
        // The cursor starts behind the initial text, so typing 5 into "1" gives "15".
        QLineEdit box(QString::fromUtf8(c.before));
        gsbBindKeyFilter(&box, c.kind);
        const int beeps = beepsOf([&] {
            if (c.route == Key)
                typeKey(&box, c.key, typed);
            else
                commitWord(&box, typed);
        });
        EXPECT_EQ(box.text(), QString::fromUtf8(c.after));
        EXPECT_EQ(beeps, c.beeps);
    }
}

TEST(KeyFilterBinding, EnterStaysTheScreensOwn)
{
    QWidget screen;
    keepOwnEnterRule(&screen);
    // The box belongs to the screen, which deletes it at the end of the test.
    auto *box = new QLineEdit(QStringLiteral("12"), &screen);
    gsbBindKeyFilter(box, KeyFilterKind::DigitOnly);
    // The digit filter on its own refuses code 13 with a beep, so silence together with exactly
    // one returnPressed shows that Enter was not treated as a refused character.
    QSignalSpy entered(box, &QLineEdit::returnPressed);
    EXPECT_EQ(beepsOf([&] { typeKey(box, Qt::Key_Return, QStringLiteral("\r")); }), 0);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(box->text(), QStringLiteral("12"));
}

TEST(TextFilterBinding, PastedTextLosesRefusedCharactersWithOneBeepEach)
{
    QLineEdit box;
    gsbBindTextFilter(&box);
    // paste() reads the application's clipboard, so the text has to be put there first.
    QApplication::clipboard()->setText(QStringLiteral("aあb"));
    EXPECT_EQ(beepsOf([&] { box.paste(); }), 1);
    EXPECT_EQ(box.text(), QStringLiteral("ab"));
    // The cursor stands behind the two characters that were kept, not where the three pasted ones
    // would have ended.
    EXPECT_EQ(box.cursorPosition(), 2);
}

TEST(TextClampNumber, WritesBackOnlyACorrectedNumberSelected)
{
    // Being written back and beeping are separate results. "05" is in range, so it is silent, but
    // its text changes to "5" and is therefore selected; "5" needs no change and is left
    // unselected. An empty box counts as out of range and gets the minimum, 1.
    const struct {
        const char *text;
        const char *after;
        bool selected;
        int beeps;
    } cases[] = {{"5", "5", false, 0}, {"", "1", true, 1}, {"12", "9", true, 1}, {"05", "5", true, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        QLineEdit box(QString::fromUtf8(c.text));
        // Nothing is selected beforehand, so a selection found afterwards comes from the clamp.
        box.setCursorPosition(0);
        EXPECT_EQ(beepsOf([&] { gsbTextClampNumber(&box, 1, 9); }), c.beeps);
        EXPECT_EQ(box.text(), QString::fromUtf8(c.after));
        EXPECT_EQ(box.hasSelectedText(), c.selected);
    }
}

// Plays the two steps of an input method on one box: composing kana, then committing the converted
// word. The kana has to come first, because a word such as 学校 no longer carries its reading.
class ImeReadingTest : public ProgramFolderTest {
protected:
    void typeAndConvert(const QString &kana, const QString &word)
    {
        // Preedit text only: the box shows it as being composed, but it is not yet part of text().
        QInputMethodEvent composing(kana, {});
        QApplication::sendEvent(&name, &composing);
        commitWord(&name, word);
    }
    QLineEdit name;
};

TEST_F(ImeReadingTest, ReadingIsHandedOutOnceAsHalfWidthKatakana)
{
    // The box is made the target before any composition, so the kana events that follow are the
    // ones read.
    gsbImeSetTarget(&name);
    EXPECT_EQ(gfnsImeReading(), QString());   // nothing committed yet
    typeAndConvert(QStringLiteral("がっこう"), QStringLiteral("学校"));
    EXPECT_EQ(gfnsImeReading(), QStringLiteral("ｶﾞｯｺｳ"));
    EXPECT_EQ(gfnsImeReading(), QString());
    // Emptying gsImeReading makes the same reading come out again, with no new composition in
    // between.
    gState().gsImeReading.clear();   // the name field was emptied
    EXPECT_EQ(gfnsImeReading(), QStringLiteral("ｶﾞｯｺｳ"));

    // A new composition gives its own reading straight away, without gsImeReading being cleared
    // first.
    typeAndConvert(QStringLiteral("ホール"), QStringLiteral("ホール"));
    EXPECT_EQ(gfnsImeReading(), QStringLiteral("ﾎｰﾙ"));
}

// A preset-comment database of our own, its tables as the shipped one has them.
class CommentListTest : public ProgramFolderTest {
protected:
    // The base set-up runs first because the database is created inside the program folder.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        comments.open(programFile(QStringLiteral("CommentFixture.dat")), Database::Mode::Create);
        createCommentTables(comments);
        // The padded ' 授業 ' and ' 運動会 ' show that blanks are trimmed. Numbers 1 and 2 are
        // neighbours while 6 repeats them after a gap, 3 has an empty second level, and the
        // doubled apostrophe in 7 is SQL for a single one.
        comments.executeScript(QStringLiteral(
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
    // Adding combo and list to the layout makes them children of window. They must stay declared
    // after it: members are destroyed in reverse order, so both leave their parent before window
    // deletes its remaining children.
    QWidget window;
    QComboBox combo;
    QListWidget list;
};

TEST_F(CommentListTest, FirstLevelListMergesOnlyConsecutiveRepeats)
{
    // An entry from before, which the fill has to remove.
    combo.addItem(QStringLiteral("old"));
    gsbFillComment1Combo(comments, &combo, QStringLiteral("tblSchoolPattern"));
    // In fldNo order, 1 and 2 merge, 3 to 5 merge, and 6 starts a second 授業 because other entries
    // stand between.
    EXPECT_EQ(itemsOf(combo), (QStringList{QStringLiteral("授業"), QStringLiteral("行事＞"), QStringLiteral("授業"),
                                           QStringLiteral("父母'会＞")}));
    EXPECT_TRUE(combo.updatesEnabled());
}

TEST_F(CommentListTest, SecondLevelListSkipsEmptyEntriesAndTakesTheFocus)
{
    window.show();
    // hasFocus() is true only inside the active window, so the focus check below depends on this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A hidden or disabled widget cannot take the focus, so the fill has to show and enable the
    // list before focusing it.
    list.hide();
    list.setEnabled(false);
    // Numbers 3, 4 and 5 match; 3 is dropped because its second level is empty.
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
    // Caught by hand because the error number matters as well as the type.
    try {
        gsbFillComment1Combo(comments, &combo, QStringLiteral("tblNoSuchComment"));
        FAIL() << "no error for a missing table";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), DbErrorNo::TableNotFound);
    }
    // Painting has to be on again after the exception too, or the combo would stay frozen on the
    // screen.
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
    // focusWidget() also remembers a focus request made while the window is hidden, so it would
    // reveal a call that hasFocus() misses.
    EXPECT_NE(window.focusWidget(), second);
    // A null control is accepted and does nothing.
    gsbSetFocusSafe(nullptr);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    // While second is disabled the request is dropped and first keeps the focus; once enabled, the
    // same call moves it.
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
    // SetText takes the column first and then the row.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 4; ++c)
            grid.SetText(c, r, QStringLiteral("x"));
    // Row 0 holds the headers, which the clearing must not touch.
    grid.SetText(3, 0, QStringLiteral("header"));
    // Cell (column 3, row 2) lies inside the cleared block and is unlocked, to show below that its
    // lock setting survives.
    grid.setRow(2);
    grid.setCol(3);
    grid.setLock(false);

    gsbSpreadSelectBlock(&grid, 3, true, true);

    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 4; ++c) {
            // Row and Col choose the cell that Text() and BackColor() read, so both are set before
            // each check.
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
    // Repainting is on and block mode is off again, so later row and column settings address
    // single cells.
    EXPECT_TRUE(grid.ReDraw());
    EXPECT_FALSE(grid.BlockMode());

    // With both flags false the text is still cleared, now from column 1, but the cell stays
    // white.
    gsbSpreadSelectBlock(&grid, 1, false, false);
    grid.setRow(1);
    grid.setCol(1);
    EXPECT_EQ(grid.Text(), QString());
    EXPECT_EQ(grid.BackColor(), SpreadGrid::White);
}

// A box that selects its text as it gets the focus is typed over whole, whichever way the
// focus came: a click too, where the hand moves a little while the button is held.
TEST(SelectAllOnFocus, TheNextKeyReplacesTheWholeTextHoweverTheFocusCame)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QLineEdit;
    auto *box = new QLineEdit;
    auto *after = new QLineEdit;
    for (QLineEdit *control : {before, box, after})
        layout->addWidget(control);
    gsbBindSelectAllOnFocus(box);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Between the second and the third digit.
    box->setText(QStringLiteral("12345"));
    box->setCursorPosition(2);
    // Asked for only after the window is shown, when the box has its final geometry. Each round
    // sets the same text, so one point serves them all.
    const QPoint inText = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();

    const struct {
        const char *way;
        std::function<void()> focus;
    } ways[] = {
        {"a click into the text", [&] { handClick(box, inText); }},
        {"a click after the text", [&] { handClick(box, rightEnd(box)); }},
        {"Tab", [&] { QTest::keyClick(before, Qt::Key_Tab); }},
        {"Shift+Tab",
         [&] {
             // Each round starts in the box before, so the focus first has to go behind the target
             // for Shift+Tab to step back onto it.
             after->setFocus();
             QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
         }},
        {"the program", [&] { box->setFocus(); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        // Leaving the box first makes every way cause a real focus change; a box that still had
        // the focus from the last round would get no focus event.
        before->setFocus();
        box->setText(QStringLiteral("12345"));
        way.focus();
        // Lets work posted by the focus change run before the key arrives.
        QCoreApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClicks(box, QStringLiteral("7"));
        // If the text were not selected, the 7 would be added to the five digits instead of
        // replacing them.
        EXPECT_EQ(box->text().toStdString(), "7");
    }
}

TEST(TextSelectAll, SelectsTheWholeText)
{
    QLineEdit box(QStringLiteral("ｶﾅ漢字"));
    // Starts from a partial selection, which has to grow to the whole text.
    box.setSelection(1, 1);
    gsbTextSelectAll(&box);
    EXPECT_EQ(box.selectedText(), QStringLiteral("ｶﾅ漢字"));
}

} // namespace
