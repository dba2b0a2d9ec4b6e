// The step editor driven as the operator drives it: typing into the named boxes, clicking the
// named buttons and list rows, answering the questions through the prompt seam.

#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "core/mdlCodec.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"
#include "schedule/TimeChartView.h"
#include "schedule/mdlDayStep.h"
#include "schedule/mdlTimeChart.h"
#include "tests/support/DayStepTestWindow.h"
#include "tests/support/ProgramFolderTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <memory>

using namespace DayStep;
using Editor = DayStepTestWindow::Editor;

namespace {

// Opens the editor in a test window over a fresh project database. The helpers reach its controls
// by object name and send real key and mouse events, so the editor's own handlers do the work.
// table() and list() give the stored and the shown steps in the same text form, which lets a test
// compare them directly.
class DayStepEditorTest : public ProgramFolderTest {
protected:
    // The pattern under test. Steps stored under another number are bystanders that must neither
    // show nor change.
    static constexpr int Pattern = 3;

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The edit flags and the rest of this state are global, so they are reset before and after
        // each test to keep one test from reaching the next.
        resetDayStepState();
        db.open(programFile(QStringLiteral("QVR-PC.dat")), Database::Mode::Create);
        createProjectTables(db);
    }
    void TearDown() override
    {
        // The window works on db, so it has to go before the database is closed.
        window.reset();
        db.close();
        resetDayStepState();
        ProgramFolderTest::TearDown();
    }

    // patternNo is the pattern whose steps are edited. headerPatternNo names another pattern for
    // the header, as the live editor's test does with 103 and 3; it is 0 when there is none.
    void open(int patternNo, Editor editor = Editor::Offline, int headerPatternNo = 0)
    {
        window = std::make_unique<DayStepTestWindow>(db, editor);
        window->EditPatternNo = patternNo;
        window->show();
        // Qt gives keyboard focus only within the active window, and both the typing and the focus
        // checks depend on it.
        QApplication::setActiveWindow(window.get());
        window->load(patternNo, headerPatternNo);
    }

    template <typename W>
    W *find(const char *name)
    {
        W *widget = window->findChild<W *>(QLatin1String(name));
        // ASSERT cannot be used in a function that returns a value, so a missing control is
        // recorded as a failure and null is returned.
        if (!widget)
            ADD_FAILURE() << "no control " << name;
        return widget;
    }
    QLineEdit *box(const char *name) { return find<QLineEdit>(name); }
    SpreadGrid *steps() { return find<SpreadGrid>("sstBroadcast"); }
    SpreadGrid *periods() { return find<SpreadGrid>("sstStep"); }

    // Replaces the box's text by typing, one key at a time.
    void type(const char *name, const QString &text)
    {
        // Selecting everything lets the first key replace the old text. The handlers run after
        // each key, so they also see the half-typed value: 31 passes through 3.
        QLineEdit *edit = box(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Fills the step's own boxes, the ones with index 0. The message is typed last and its default
    // 0 means no message.
    void typeStep(int hour, int minute, int chime, int message = 0)
    {
        type("txtHour_0", QString::number(hour));
        type("txtMinute_0", QString::number(minute));
        type("txtChime", QString::number(chime));
        type("txtMessage_0", QString::number(message));
    }
    void click(const char *name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    // Where a row of the list shows, scrolled into view.
    static QPoint rowCentre(SpreadGrid *grid, int row)
    {
        // The list counts rows from 1, the table widget underneath from 0.
        QTableWidgetItem *cell = grid->item(row - 1, 0);
        if (!cell) {
            // A cell never written to has no item, and both scrolling and finding its place need
            // one. Writing an empty text creates it without changing what is shown.
            grid->SetText(1, row, QString());
            cell = grid->item(row - 1, 0);
        }
        grid->scrollToItem(cell);
        return grid->visualItemRect(cell).center();
    }
    void clickRow(SpreadGrid *grid, int row, Qt::KeyboardModifiers modifiers = {},
                  Qt::MouseButton button = Qt::LeftButton)
    {
        // The cells belong to the viewport and rowCentre() gives its point in viewport
        // coordinates, so the click has to go there and not to the grid itself.
        QTest::mouseClick(grid->viewport(), button, modifiers, rowCentre(grid, row));
    }

    void putStep(int patternNo, int hour, int minute, int second = 0, int joinSeq = 0, int joinFlg = 0,
                 int chime = 1)
    {
        // Columns not named here keep the table's defaults, so the step has no message unless a
        // test adds one.
        db.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldMinute, fldSecond, "
                                  "fldJoinSeq, fldJoinFlg, fldChime) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {patternNo, hour, minute, second, joinSeq, joinFlg, chime});
    }
    // hour:minute:second/sequence/flag of every step of the pattern in time order.
    QStringList table(int patternNo = Pattern)
    {
        QStringList rows;
        Statement s(db, QStringLiteral("SELECT fldHour, fldMinute, fldSecond, fldJoinSeq, fldJoinFlg FROM "
                                       "tblBroadcast WHERE fldPatternNo = ? ORDER BY fldHour, fldMinute, "
                                       "fldSecond, fldJoinSeq"),
                    {patternNo});
        // Minute and second are padded to two digits, the hour is not: a follower at half past
        // eight reads 8:30:00/1/1.
        while (s.next())
            rows << QStringLiteral("%1:%2:%3/%4/%5")
                        .arg(s.value(0).toInt())
                        .arg(s.value(1).toInt(), 2, 10, QLatin1Char('0'))
                        .arg(s.value(2).toInt(), 2, 10, QLatin1Char('0'))
                        .arg(s.value(3).toInt())
                        .arg(s.value(4).toInt());
        return rows;
    }
    // The list in the same form, from row 1 to the first empty row.
    QStringList list()
    {
        QStringList rows;
        for (int r = 1; r <= steps()->MaxRows() && !steps()->GetText(colKey, r).isEmpty(); ++r) {
            // Going through seconds removes the padding of the key text. 8:30:00 is 30600, which
            // gives 30600 / 3600 = 8 and 30600 / 60 % 60 = 30, written just as table() writes it.
            const int sec = gfnlTimeTextToSec(steps()->GetText(colKey, r));
            rows << QStringLiteral("%1:%2:%3/%4/%5")
                        .arg(sec / 3600)
                        .arg(sec / 60 % 60, 2, 10, QLatin1Char('0'))
                        .arg(sec % 60, 2, 10, QLatin1Char('0'))
                        .arg(steps()->GetText(colJoinSeq, r).toInt())
                        .arg(steps()->GetText(colJoinFlg, r));
        }
        return rows;
    }
    // Keeps the numbered messages only, in the order they were shown; plain message boxes are of
    // another kind and have no place in these comparisons.
    std::vector<int> shown()
    {
        std::vector<int> numbers;
        for (const PromptSeam::Prompt &prompt : PromptSeam::shown())
            if (prompt.kind == QStringLiteral("msgbox"))
                numbers.push_back(prompt.number);
        return numbers;
    }
    int selectedRow() { return steps()->ActiveRow(); }

    // Declared before window, so that it is destroyed after it.
    Database db;
    std::unique_ptr<DayStepTestWindow> window;
};

TEST_F(DayStepEditorTest, LoadingFillsHeaderListsAndChartSelectsRowOneAndClearsTheFlags)
{
    // The total of 95 minutes must come out as 1 hour and 35 minutes in the two labels.
    db.execute(QStringLiteral("INSERT INTO tblDayPattern (fldPatternNo, fldPatternName, fldPatternNameQVR, "
                              "fldTotalTime) VALUES (3, '通常日課', 'NORMAL', 95)"));
    putStep(Pattern, 8, 30, 0, 0, 1, 2);
    putStep(Pattern, 8, 30, 0, 1, 1, 4);
    putStep(Pattern, 12, 0);
    putStep(7, 9, 0);   // another pattern stays out
    db.execute(QStringLiteral("INSERT INTO tblBgm VALUES (3, 9, 0, 0, 10, 0, 0, '朝のＢＧＭ', 12)"));
    db.execute(QStringLiteral("INSERT INTO tblInterval VALUES (3, 13, 0, 0, 14, 0, 0, 5, 1, 2, 0, 0, 0, 0)"));
    // Sets all the flags beforehand; otherwise the last check could not tell whether loading
    // cleared them.
    gsbSetEditFlags(true, true, true);

    open(Pattern);
    EXPECT_EQ(find<QLabel>("lblPatternNo")->text(), QStringLiteral("3"));
    EXPECT_EQ(find<QComboBox>("cboComment1_0")->currentText(), QStringLiteral("通常日課"));
    EXPECT_EQ(box("txtCommentQvr")->text(), QStringLiteral("NORMAL"));
    EXPECT_EQ(find<QLabel>("lblTotalHour")->text(), QStringLiteral("1"));
    EXPECT_EQ(find<QLabel>("lblTotalMinute")->text(), QStringLiteral("35"));

    // Also shows that the step of pattern 7 stayed out, since table() reads pattern 3 alone.
    EXPECT_EQ(list(), table());
    EXPECT_EQ(steps()->GetText(colTime, 1), QStringLiteral(" 8:30"));
    EXPECT_EQ(steps()->GetText(colTime, 2), QStringLiteral("↓　"));
    EXPECT_EQ(periods()->GetText(1, 1), QStringLiteral(" 9:00"));
    // Column 6 holds the end with its seconds, while column 1 shows the start as hour and minute.
    EXPECT_EQ(periods()->GetText(6, 1), QStringLiteral("10:00:00"));
    EXPECT_EQ(periods()->GetText(4, 1), QStringLiteral("12"));
    // BGM periods begin at row 1 and the interval broadcast has row 7 to itself. Messages 1 and 2
    // are listed and the zeros after them are not.
    EXPECT_EQ(periods()->GetText(3, 7), QStringLiteral("　５分間隔 放送  1ch →  2ch"));

    // The chart shows the chime at 8:30, the BGM and the interval bands.
    TimeChartPicture &chart = find<TimeChartView>("picTimeChart")->picture();
    EXPECT_EQ(chart.pixelAtTwips(TimeChart::x(8, 30) + 5, TimeChart::ChimeTop + 100), TimeChart::ChimeColour);
    // 9:30 and 13:30 are the middles of the two stored periods, well away from the ends of their
    // bands.
    EXPECT_EQ(chart.pixelAtTwips(TimeChart::x(9, 30), TimeChart::BgmTop + 100), TimeChart::BgmColour);
    EXPECT_EQ(chart.pixelAtTwips(TimeChart::x(13, 30), TimeChart::IntervalTop + 100), TimeChart::IntervalColour);

    // Loading selects row 1, and the checks below show that the selection also filled the boxes
    // from that step.
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(find<QLabel>("lblBroadcastNo")->text(), QStringLiteral("1"));
    EXPECT_EQ(box("txtHour_0")->text(), QStringLiteral("8"));
    EXPECT_EQ(box("txtMinute_0")->text(), QStringLiteral("30"));
    EXPECT_EQ(box("txtChime")->text(), QStringLiteral("2"));
    EXPECT_EQ(find<QLabel>("lblStepNo")->text(), QStringLiteral("1"));
    EXPECT_EQ(find<QTabWidget>("tabStep")->currentIndex(), 0);
    EXPECT_FALSE(gfnfIsStepEdited());
}

TEST_F(DayStepEditorTest, LoadingFollowsTheEditionAndTheSettingsInUse)
{
    // Two steps that depend on the settings: a time signal without a chime, and a step at 20
    // seconds past the minute.
    db.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldMinute, fldSecond, fldChime, "
                              "fldMessage, fldTimeStamp) VALUES (3, 9, 0, 0, 0, 0, 1), (3, 10, 0, 20, 2, 0, 0)"));
    db.execute(QStringLiteral("INSERT INTO tblBgm VALUES (3, 9, 0, 0, 10, 0, 0, '', 12)"));
    struct Case {
        bool school, timeSignal, seconds;
        const char *signalChime, *secondKey;
        bool bgmListed;
    };
    // With seconds not in use the key reads 10:00:00 although the table holds 20 seconds. In
    // school mode the stored BGM period is left out of the list.
    const Case cases[] = {
        {false, true, true, "時報", "10:00:20", true},
        {true, false, false, "外部", "10:00:00", false},   // without time signals: the external chime
    };
    for (const Case &c : cases) {
        // The settings have to be in place before open(), because loading is what reads them. Each
        // round builds a new window over the same rows.
        gState().gfSchoolMode = c.school;
        gState().gfUseTimeSignal = c.timeSignal;
        gState().gfUseSecond = c.seconds;
        open(Pattern);
        EXPECT_EQ(steps()->GetText(colChime, 1), QString::fromUtf8(c.signalChime));
        EXPECT_EQ(steps()->GetText(colKey, 2), QString::fromUtf8(c.secondKey));
        // Column 5 of the first row is filled exactly when the BGM period is listed.
        EXPECT_EQ(!periods()->GetText(5, 1).isEmpty(), c.bgmListed);
    }
}

TEST_F(DayStepEditorTest, ANewStepOnAFullListAsksAndDropsTheLastStepRepairingItsChain)
{
    // 62 single steps, then a chain of two in positions 63 and 64.
    Transaction fill(db);
    for (int i = 0; i < 62; ++i)
        putStep(Pattern, 8 + i / 60, i % 60);
    putStep(Pattern, 20, 0, 0, 0, 1);
    putStep(Pattern, 20, 0, 0, 1, 1, 2);
    // One commit for all 64 inserts spares a separate write to disk for each row.
    fill.commit();
    open(Pattern);
    // Any row but the first would do: it shows that No leaves the selection alone and that Yes
    // moves it to row 1.
    clickRow(steps(), 5);
    const QStringList before = table();

    typeStep(7, 0, 3);
    PromptSeam::queueAnswer(mbrNo);
    click("cmdBroadcastInsert");
    EXPECT_EQ(shown(), std::vector<int>{40});
    // No must keep the dropped step as well as refuse the new one, so the whole table is compared.
    EXPECT_EQ(table(), before);
    EXPECT_EQ(selectedRow(), 5);

    PromptSeam::queueAnswer(mbrYes);
    // The boxes still hold 7:00 and chime 3 from the refused attempt, so the second click stores
    // the same step.
    click("cmdBroadcastInsert");
    const QStringList after = table();
    // One step came in and one went out, so the pattern stays at 64.
    ASSERT_EQ(after.size(), 64);
    EXPECT_EQ(after.front(), QStringLiteral("7:00:00/0/0"));
    EXPECT_EQ(after.back(), QStringLiteral("20:00:00/0/0"));   // left alone: a single step again
    EXPECT_EQ(list(), after);
    EXPECT_EQ(selectedRow(), 1);   // the new step, at its place in time order
}

TEST_F(DayStepEditorTest, AfterANewStepOrAJoinTheNewStepIsSelectedAndShown)
{
    open(Pattern);
    typeStep(9, 0, 1);
    click("cmdBroadcastInsert");
    // The second step is earlier than the first, so it has to be shown and selected in row 1, not
    // at the end.
    typeStep(8, 0, 2);
    click("cmdBroadcastInsert");
    EXPECT_EQ(list(), (QStringList{"8:00:00/0/0", "9:00:00/0/0"}));
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(find<QLabel>("lblBroadcastNo")->text(), QStringLiteral("1"));

    // Joined to the 8:00 step: it follows it and is the one selected.
    type("txtChime", QStringLiteral("5"));
    // The boxes still hold 8:00 from the selected step and only the chime was changed, so the join
    // extends that step into a chain.
    click("cmdBroadcastJoin");
    EXPECT_EQ(list(), (QStringList{"8:00:00/0/1", "8:00:00/1/1", "9:00:00/0/0"}));
    EXPECT_EQ(list(), table());
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(steps()->GetText(colTime, 2), QStringLiteral("↓　"));
    EXPECT_EQ(box("txtChime")->text(), QStringLiteral("5"));
    // A follower's time belongs to its head.
    EXPECT_FALSE(box("txtHour_0")->isEnabled());
    // With the time locked, a new step could only fall on the head's time, so inserting is off
    // while a follower is selected.
    EXPECT_FALSE(find<QPushButton>("cmdBroadcastInsert")->isEnabled());
    // Neither inserting nor joining asks anything as long as the list has room.
    EXPECT_TRUE(shown().empty());

    // An empty row clears the comment and the chain labels, and keeps what was typed.
    find<QComboBox>("cboComment1_1")->setEditText(QStringLiteral("朝礼"));
    // Row 6 lies below the three steps of the list.
    clickRow(steps(), 6);
    EXPECT_EQ(find<QComboBox>("cboComment1_1")->currentText(), QString());
    EXPECT_EQ(find<QLabel>("lblJoinSeq")->text(), QStringLiteral("0"));
    EXPECT_EQ(box("txtHour_0")->text(), QStringLiteral("8"));
    EXPECT_EQ(box("txtChime")->text(), QStringLiteral("5"));
    // The empty row has no head to follow, so the time can be typed again.
    EXPECT_TRUE(box("txtHour_0")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("cmdBroadcastDelete")->isEnabled());
}

TEST_F(DayStepEditorTest, AChangedStepIsSelectedAtItsNewPlace)
{
    putStep(Pattern, 8, 0);
    putStep(Pattern, 9, 0);
    putStep(Pattern, 10, 0);
    open(Pattern);
    clickRow(steps(), 1);
    // Only the hour changes; from 8:00 to 11:00 the step passes those at 9:00 and 10:00 and moves
    // from row 1 to row 3.
    type("txtHour_0", QStringLiteral("11"));
    PromptSeam::queueAnswer(mbrYes);
    click("cmdBroadcastUpdate");
    EXPECT_EQ(shown(), std::vector<int>{5});
    EXPECT_EQ(table(), (QStringList{"9:00:00/0/0", "10:00:00/0/0", "11:00:00/0/0"}));
    EXPECT_EQ(list(), table());
    EXPECT_EQ(selectedRow(), 3);
    EXPECT_EQ(find<QLabel>("lblBroadcastNo")->text(), QStringLiteral("3"));
}

TEST_F(DayStepEditorTest, DeletingAsksOncePerStepOrOnceForSeveral)
{
    for (int hour = 8; hour <= 12; ++hour)
        putStep(Pattern, hour, 0);
    open(Pattern);
    // Removes the 12:00 step, which leaves 8:00 to 11:00 in rows 1 to 4.
    clickRow(steps(), 5);
    PromptSeam::queueAnswer(mbrYes);
    click("cmdBroadcastDelete");
    EXPECT_EQ(table().size(), 4);

    // A plain click starts a new selection and the Ctrl clicks add to it: 8:00, 9:00 and 11:00,
    // with 10:00 left out in the middle.
    clickRow(steps(), 1);
    clickRow(steps(), 2, Qt::ControlModifier);
    clickRow(steps(), 4, Qt::ControlModifier);
    // Several rows: every step input is off, "削除" stays on.
    EXPECT_FALSE(box("txtChime")->isEnabled());
    EXPECT_FALSE(find<QComboBox>("cboComment1_1")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("cmdBroadcastDelete")->isEnabled());
    PromptSeam::queueAnswer(mbrYes);
    click("cmdBroadcastDelete");
    // The single step asked message 1; the three together asked message 33 once, not three times.
    EXPECT_EQ(shown(), (std::vector<int>{1, 33}));
    // Three rows that do not lie together must go without the row numbers shifting under the
    // delete: 10:00 is the one that stays.
    EXPECT_EQ(table(), QStringList{"10:00:00/0/0"});
    EXPECT_EQ(list(), table());

    // An empty first row only beeps.
    clickRow(steps(), 3);
    click("cmdBroadcastDelete");
    EXPECT_EQ(table().size(), 1);
}

TEST_F(DayStepEditorTest, DeleteAllAnswersOnlyTheRightButtonWithShiftAndCtrl)
{
    putStep(Pattern, 8, 0);
    putStep(Pattern, 9, 0);
    // Stands at the same time as a step of the edited pattern, to show that deleting all keeps to
    // one pattern.
    putStep(7, 9, 0);
    open(Pattern);
    QPushButton *remove = find<QPushButton>("cmdBroadcastDelete");
    QTest::mouseClick(remove, Qt::RightButton, Qt::ShiftModifier);
    // The modifiers must match exactly: Shift alone is too few, and Alt on top is too many.
    // Neither click may even ask.
    QTest::mouseClick(remove, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(shown().empty());

    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(remove, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(table().size(), 2);
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(remove, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    // One question for each click that counted, the one answered No and the one answered Yes.
    EXPECT_EQ(shown(), (std::vector<int>{126, 126}));
    EXPECT_TRUE(table().isEmpty());
    EXPECT_EQ(table(7).size(), 1);
    EXPECT_TRUE(list().isEmpty());
    EXPECT_TRUE(gDayStepState().gfBroadcastEdited);
    // The list is now empty, so the boxes no longer show the deleted step's chime 1.
    EXPECT_EQ(box("txtChime")->text(), QStringLiteral("0"));
}

TEST_F(DayStepEditorTest, TheLiveWorkingCopyStoresNewStepsWithoutAComment)
{
    db.execute(QStringLiteral("INSERT INTO tblDayPattern (fldPatternNo, fldPatternName) VALUES (3, '本日')"));
    // Edits the working copy 103 but takes the header from pattern 3, which is why the name stored
    // under 3 appears.
    open(103, Editor::Live, Pattern);
    EXPECT_EQ(find<QComboBox>("cboComment1_0")->currentText(), QStringLiteral("本日"));
    find<QComboBox>("cboComment1_1")->setEditText(QStringLiteral("始業開始"));
    typeStep(8, 0, 1);
    click("cmdBroadcastInsert");
    // The comment box was filled before the insert, yet the stored comment is empty. A null value
    // would read as an empty text here too.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT fldComment FROM tblBroadcast WHERE fldPatternNo = 103")).toString(),
              QString());

    // A change keeps the comment of the box.
    find<QComboBox>("cboComment1_1")->setEditText(QStringLiteral("始業開始"));
    // The new step is selected after the insert, so this change applies to it.
    PromptSeam::queueAnswer(mbrYes);
    click("cmdBroadcastUpdate");
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT fldComment FROM tblBroadcast WHERE fldPatternNo = 103")).toString(),
              QStringLiteral("始業開始"));
}

TEST_F(DayStepEditorTest, BgmPeriodsAndTheIntervalBroadcast)
{
    open(Pattern);
    find<QTabWidget>("tabStep")->setCurrentIndex(1);
    EXPECT_TRUE(find<QWidget>("picBgm")->isVisible());

    // End hour 24: the end is 24:00:00 whatever the minute box held before.
    type("txtHour_1", QStringLiteral("22"));
    // Typed before the hour, so that the box holds something other than 0 when 24 takes it over.
    type("txtMinute_2", QStringLiteral("30"));
    type("txtHour_2", QStringLiteral("24"));
    EXPECT_FALSE(box("txtMinute_2")->isEnabled());
    // The minute's spin button has to follow the box, or it would go on from the old 30.
    EXPECT_EQ(find<QSpinBox>("updMinute_2")->value(), 0);
    type("txtMessage_7", QStringLiteral("12"));
    click("cmdStepSet");
    // Joined as start hour, end hour, end minute, end second and message, so one comparison covers
    // the stored period.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT fldStartHour || ':' || fldEndHour || ':' || fldEndMinute || ':' || "
                                       "fldEndSecond || ':' || fldMessage FROM tblBgm")).toString(),
              QStringLiteral("22:24:0:0:12"));
    EXPECT_EQ(periods()->GetText(6, 1), QStringLiteral("24:00:00"));
    EXPECT_EQ(find<QLabel>("lblStepNo")->text(), QStringLiteral("2"));   // the next row is offered
    // Selecting the row again reads the stored period back; the end must return as 24 and not as
    // 23 or 0.
    clickRow(periods(), 1);
    EXPECT_EQ(box("txtHour_2")->text(), QStringLiteral("24"));
    EXPECT_EQ(box("txtMinute_2")->text(), QStringLiteral("0"));

    // Start = end.
    type("txtHour_1", QStringLiteral("10"));
    type("txtHour_2", QStringLiteral("10"));
    type("txtMinute_2", QStringLiteral("0"));
    // Minute and second are set to 0 as well, so that the end is equal to the start and not merely
    // in the same hour.
    type("txtSecond_2", QStringLiteral("0"));
    PromptSeam::queueAnswer(mbrOk);
    click("cmdStepSet");
    // The refusal comes as message 9, and the period stored before is not replaced.
    EXPECT_EQ(shown(), std::vector<int>{9});

    // The interval row: no message refuses; messages in boxes 2 and 5 are packed first.
    clickRow(periods(), 7);
    // Selecting row 7 changes the input from the BGM boxes to those of the interval broadcast.
    EXPECT_TRUE(find<QWidget>("picInterval")->isVisible());
    // No interval is stored yet, so this is the value offered for a new one.
    EXPECT_EQ(box("txtInterval")->text(), QStringLiteral("15"));
    type("txtHour_1", QStringLiteral("13"));
    type("txtHour_2", QStringLiteral("14"));
    PromptSeam::queueAnswer(mbrOk);
    click("cmdStepSet");
    // The 9 is still there from the BGM check, as the shown messages add up over the test; 12 is
    // the new refusal.
    EXPECT_EQ(shown(), (std::vector<int>{9, 12}));
    type("txtMessage_2", QStringLiteral("4"));
    type("txtMessage_5", QStringLiteral("7"));
    click("cmdStepSet");
    // Boxes 2 and 5 become broadcasts 1 and 2. The packing matters because the list text ends at
    // the first 0 and would otherwise lose messages behind a gap.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT fldBroadcast1 || ',' || fldBroadcast2 || ',' || fldBroadcast3 "
                                       "FROM tblInterval WHERE fldPatternNo = 3")).toString(),
              QStringLiteral("4,7,0"));
    EXPECT_EQ(periods()->GetText(3, 7), QStringLiteral("１５分間隔 放送  4ch →  7ch"));
    // A pattern has one interval row, so after saving the same row stays selected and no next one
    // is offered.
    EXPECT_EQ(find<QLabel>("lblStepNo")->text(), QStringLiteral("7"));
    EXPECT_TRUE(gDayStepState().gfBgmEdited);
    EXPECT_TRUE(gDayStepState().gfIntervalEdited);
}

TEST_F(DayStepEditorTest, TypedNumbersAreCorrectedInPlace)
{
    open(Pattern);
    // A step's hour ends at 23, unlike the end hour of a period, which accepts 24.
    type("txtHour_0", QStringLiteral("24"));
    EXPECT_EQ(box("txtHour_0")->text(), QStringLiteral("23"));
    type("txtChime", QStringLiteral("31"));
    // 31 stands for the external chime and is shown as a word.
    EXPECT_EQ(box("txtChime")->text(), QStringLiteral("外部"));
    type("txtChime", QStringLiteral("45"));
    // 45 lies above the range and is brought down to the same external chime.
    EXPECT_EQ(box("txtChime")->text(), QStringLiteral("外部"));
    type("txtMessage_0", QStringLiteral("5"));
    EXPECT_TRUE(box("txtMsgRepeat")->isEnabled());
    type("txtMsgRepeat", QStringLiteral("3"));
    // Taking the message away locks the repeat box and sets it back from 3 to 1, the count for a
    // step without a message.
    type("txtMessage_0", QStringLiteral("0"));
    EXPECT_FALSE(box("txtMsgRepeat")->isEnabled());
    EXPECT_EQ(box("txtMsgRepeat")->text(), QStringLiteral("1"));

    // With the clock device the external chime is refused and the chime before it comes back.
    gState().gfUseClockDevice = true;
    type("txtChime", QStringLiteral("7"));
    // Moves the focus out of the chime box, so that 7 has been entered completely before the next
    // typing begins.
    box("txtMessage_0")->setFocus();
    PromptSeam::queueAnswer(mbrOk);
    type("txtChime", QStringLiteral("31"));
    EXPECT_EQ(shown(), std::vector<int>{148});
    // Typing 31 passes through 3, which is a valid chime. The box must return to the 7 from before
    // the typing and not to that half-typed 3.
    EXPECT_EQ(box("txtChime")->text(), QStringLiteral("7"));
}

TEST_F(DayStepEditorTest, TheTimeSignalBoxLocksTheSecondsAndClearsTheSound)
{
    // Both settings are made before open(), so that the editor loads with the seconds and the time
    // signal in use.
    gState().gfUseSecond = true;
    gState().gfUseTimeSignal = true;
    putStep(Pattern, 8, 0, 0, 0, 0, 4);
    open(Pattern);
    // Puts a value in the seconds that the tick has to clear; from 0 the change could not be seen.
    type("txtSecond_0", QStringLiteral("15"));
    QCheckBox *signal = find<QCheckBox>("chkTimeStamp");
    QTest::mouseClick(signal, Qt::LeftButton);
    EXPECT_EQ(box("txtSecond_0")->text(), QStringLiteral("0"));
    EXPECT_FALSE(box("txtSecond_0")->isEnabled());
    EXPECT_EQ(box("txtChime")->text(), QStringLiteral("0"));
    EXPECT_FALSE(box("txtChime")->isEnabled());
    // With the signal ticked, joining is off, so a signal cannot be added to a chain.
    EXPECT_FALSE(find<QPushButton>("cmdBroadcastJoin")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("cmdBroadcastUpdate")->isEnabled());   // a lone step may become a signal

    // Unticked again: the selected step's sound comes back.
    QTest::mouseClick(signal, Qt::LeftButton);
    // Chime 4 is what the selected step has stored; the tick changed the boxes only and nothing
    // was saved yet.
    EXPECT_EQ(box("txtChime")->text(), QStringLiteral("4"));
    EXPECT_TRUE(box("txtSecond_0")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("cmdBroadcastJoin")->isEnabled());

    // A stored signal shows as "時報" and reads back as chime 0.
    QTest::mouseClick(signal, Qt::LeftButton);
    PromptSeam::queueAnswer(mbrYes);
    click("cmdBroadcastUpdate");
    EXPECT_EQ(steps()->GetText(colChime, 1), QStringLiteral("時報"));
    // The stored row has chime 0 and the signal flag 1, and the word in the list is derived from
    // that flag.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT fldChime || ',' || fldTimeStamp FROM tblBroadcast")).toString(),
              QStringLiteral("0,1"));
}

TEST_F(DayStepEditorTest, EnterWalksThroughTheInputs)
{
    open(Pattern);
    struct Case {
        // The box in which Enter is pressed, and the control that must have the focus afterwards.
        const char *from;
        const char *to;
    };
    // Seconds are not in use: the step's seconds box is skipped.
    box("txtSecond_0")->setEnabled(false);
    // Message 0 keeps the repeat box locked, so Enter has to pass over it.
    type("txtMessage_0", QStringLiteral("0"));
    const Case cases[] = {
        {"txtHour_0", "txtMinute_0"},
        {"txtMinute_0", "txtChime"},
        {"txtChime", "txtMessage_0"},
        {"txtMessage_0", "cmdBroadcastInsert"},   // no message, and nothing selected to change
    };
    for (const Case &c : cases) {
        QWidget *from = window->findChild<QWidget *>(QLatin1String(c.from));
        // The focus is set anew for each case, so a wrong jump in one does not spoil the next.
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        // Stops the test here, as the next line uses the focused widget.
        ASSERT_NE(QApplication::focusWidget(), nullptr) << c.from;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.to)) << c.from;
    }

    // The end hour 24 skips minute and second to the BGM comment in the offline editor.
    find<QTabWidget>("tabStep")->setCurrentIndex(1);
    // The hour 24 locks the end's minute and second, which is why Enter has nothing to stop at
    // before the comment.
    type("txtHour_2", QStringLiteral("24"));
    QTest::keyClick(box("txtHour_2"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), find<QComboBox>("cboComment1_2"));
}

TEST_F(DayStepEditorTest, TheChimePickerTakesALeftClickOnly)
{
    open(Pattern);
    type("txtChime", QStringLiteral("3"));
    click("cmdShowChime");
    QWidget *picker = find<QWidget>("fraInputChime");
    SpreadGrid *chimes = find<SpreadGrid>("sstChime");
    ASSERT_TRUE(picker->isVisible());
    // The picker begins with chime 0 in row 1, so chime 3 is in row 4.
    EXPECT_EQ(chimes->ActiveRow(), 4);

    clickRow(chimes, 6, {}, Qt::RightButton);
    // The right click hit the same row the left click uses next, so only the button makes the
    // difference.
    EXPECT_EQ(box("txtChime")->text(), QStringLiteral("3"));
    clickRow(chimes, 6);
    // Row 6 holds chime 5, and choosing it also closes the picker.
    EXPECT_EQ(box("txtChime")->text(), QStringLiteral("5"));
    EXPECT_FALSE(picker->isVisible());
}

// Opened again on a chime below the first rows, the picker still shows that chime's row.
TEST_F(DayStepEditorTest, TheChimePickerOpensOnTheCurrentChimeEveryTime)
{
    open(Pattern);
    type("txtChime", QStringLiteral("22"));
    QWidget *picker = find<QWidget>("fraInputChime");
    SpreadGrid *chimes = find<SpreadGrid>("sstChime");
    // The second round matters: the list then already exists and has been scrolled, and must be
    // brought to the row again.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        click("cmdShowChime");
        ASSERT_TRUE(picker->isVisible());
        EXPECT_EQ(chimes->ActiveRow(), 23);
        // The model counts from 0, so index 22 is row 23, the row of chime 22.
        const QRect row = chimes->visualRect(chimes->model()->index(22, 0));
        // contains() asks for the whole row, so one cut off at the edge of the view does not count
        // as shown.
        EXPECT_TRUE(chimes->viewport()->rect().contains(row)) << "row at " << row.y() << ", top row " << chimes->TopRow();
        // A point in the window's corner, outside the picker: this closes it without choosing, and
        // the chime stays 22 for the next round.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(2, 2));
        ASSERT_FALSE(picker->isVisible());
    }
}

TEST_F(DayStepEditorTest, TheMessagePickerNamesMessageZeroByItsBoxAndClosesOnAClickElsewhere)
{
    // 40 steps from 8:00 to 8:39 make the list long enough to be scrolled to row 20 further down.
    for (int i = 0; i < 40; ++i)
        putStep(Pattern, 8, i);
    open(Pattern);
    QWidget *picker = find<QWidget>("fraInputMessage");
    SpreadGrid *messages = find<SpreadGrid>("sstMessage");

    // From the step's message box message 0 is no message; a click on the window closes the
    // picker and gives the focus back to the box.
    click("cmdShowMessage_0");
    ASSERT_TRUE(picker->isVisible());
    // Column 2 holds the name and row 1 is message 0, whose name depends on the box the picker was
    // opened from.
    EXPECT_EQ(messages->GetText(2, 1), QStringLiteral("OFF"));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(picker->isVisible());
    // Without the focus going back, the operator's next key would not reach the box the picker was
    // opened from.
    EXPECT_EQ(QApplication::focusWidget(), box("txtMessage_0"));

    // The BGM tab, with the step list scrolled: its source's message 0 is the external input.
    steps()->setTopRow(20);
    find<QTabWidget>("tabStep")->setCurrentIndex(1);
    click("cmdShowMessage_7");
    // The same picker now belongs to the BGM source, so its first row must have been renamed.
    EXPECT_EQ(messages->GetText(2, 1), QStringLiteral("外部"));
    clickRow(messages, 4);
    // Row 4 is message 3, since the rows start at message 0.
    EXPECT_EQ(box("txtMessage_7")->text(), QStringLiteral("3"));
    EXPECT_FALSE(picker->isVisible());

    // Back on the steps, the list is scrolled as it was.
    find<QTabWidget>("tabStep")->setCurrentIndex(0);
    // Neither changing the tab nor using the picker may move the step list.
    EXPECT_EQ(steps()->TopRow(), 20);
}

} // namespace
