/*
 * Drives the pattern palette with mouse, key and wheel events and checks what a calendar screen
 * gets from it: mode, pattern and comment in gState(), and the pointer images on the screen's
 * widgets. The fixture fills a project with four patterns, and its load() docks the palette beside
 * a plain calendar window. msbFormIni() then moves the palette to another screen and back. The
 * palette is one shared window, so it is unloaded before the project closes. Where a message box
 * is expected, its handling is queued before the event that opens it.
 */
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "schedule/frmInputPattern.h"
#include "tests/schedule/ProjectFixture.h"
#include "tests/support/ScreenFaults.h"
#include "tests/support/WindowHides.h"
#include "tests/support/WindowSystemClose.h"
#include "tests/support/WindowSystemWheel.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A served screen: a top-level window at a known place with the areas the palette points at.
struct HostScreen {
    // The areas and labels are children of the form and are deleted with it, so the pointers kept
    // in the host are good only while the form lives.
    HostScreen(const char *name, QRect place, const std::vector<const char *> &areas, int zoomLabels = 0)
        : form(std::make_unique<QWidget>())
    {
        form->setObjectName(QLatin1String(name));
        form->setGeometry(place);
        host.form = form.get();
        for (const char *area : areas) {
            auto *widget = new QWidget(form.get());
            widget->setObjectName(QLatin1String(area));
            host.paintAreas.push_back(widget);
        }
        for (int i = 0; i < zoomLabels; ++i)
            host.zoomLabels.push_back(new QLabel(form.get()));
        // Shown at once, because the palette docks by the frame of a window that is really there.
        form->show();
    }
    // Held by pointer so that a test can destroy the screen while the palette is still loaded.
    std::unique_ptr<QWidget> form;
    PaletteHost host;
};

// Where the palette's frame stands when it docks against a screen's right edge.
QPoint rightOf(const HostScreen &screen)
{
    // QRect::right() is the last column inside the rectangle, one less than the edge wanted here.
    // A frame at 20 with width 500 gives 520.
    const QRect frame = screen.form->frameGeometry();
    return {frame.left() + frame.width(), frame.top()};
}

// The patterns cover both kinds: 2 and 7 have content, 0 and 5 have none. The full list shows them
// all, the live list leaves 5 out.
class PaletteTest : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        addPattern(0, QStringLiteral("放送なし"), false);
        addPattern(2, QStringLiteral("通常"), true);
        addPattern(5, QStringLiteral("未作成"), false);
        addPattern(7, QStringLiteral("短縮"), true);
    }
    void TearDown() override
    {
        // Unloaded first, while the project it was given is still open and the calendar window
        // still exists.
        frmInputPattern::Unload();
        ProjectFixture::TearDown();
    }

    // Loads the palette the way a calendar screen does: mode, its top and its right edge.
    frmInputPattern &load(int mode)
    {
        // Mode and place are set before Form_Load(), which brings the palette up from them.
        frmInputPattern &palette = *frmInputPattern::load();
        palette.setScheduleMode(mode);
        const QRect place = calendar.form->frameGeometry();
        // The palette takes its place in twips, 15 to the pixel: a calendar edge at pixel 520 is
        // passed as 7800.
        palette.setFormTop(place.top() * 15);
        palette.setFormLeft((place.left() + place.width()) * 15);
        palette.Form_Load(project, calendar.host);
        return palette;
    }

    void clickRow(frmInputPattern &palette, int row)
    {
        // Rows count from 1 as in the grid's own calls, the model's from 0. In the full list
        // pattern n stands in row n + 1. The row is scrolled into view first, since a click
        // outside the viewport would not reach it.
        SpreadGrid *grid = palette.sstDayPattern;
        const QModelIndex index = grid->model()->index(row - 1, 0);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    static void type(QWidget *box, const QString &text)
    {
        // One key press per character, carrying the text itself, so full-width characters need no
        // input method and the length limit is tested at every character.
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
    }

    // The image number of a widget's pointer, 0 when it is none of the palette's.
    static int pointerOf(const frmInputPattern &palette, const QWidget *widget)
    {
        // Copies of a pixmap share its cache key, so equal keys mean the same image without
        // comparing pixels.
        const qint64 key = widget->cursor().pixmap().cacheKey();
        for (int n = 1; n <= kPointerImageCount; ++n)
            if (palette.pointerImage(n).pixmap().cacheKey() == key)
                return n;
        return 0;
    }

    // Has both paint areas and zoom labels, because the palette gives the two kinds different
    // pointers.
    HostScreen calendar{"frmPrgYear", QRect(20, 30, 500, 400),
                        {"fraMonth_0", "fraMonth_1", "fraMonth_2", "fraMonth_3", "fraMonth_4", "fraMonth_5"}, 6};
};

TEST(PalettePointer, ImageOfEveryModeAndScreen)
{
    struct Case {
        int paletteMode, scheduleMode, image;
    };
    // Delete mode shows image 1 on either screen tried. In register mode the image follows the
    // screen, and both kinds of special day share image 5.
    const Case cases[] = {{palDelete, schBase, 1},         {palDelete, schNetSpecialDay, 1},
                          {palRegister, schBase, 2},       {palRegister, schNationalHoliday, 3},
                          {palRegister, schHoliday, 4},    {palRegister, schSpecialDay, 5},
                          {palRegister, schNetSpecialDay, 5}};
    for (const Case &c : cases)
        EXPECT_EQ(gfniPalettePointerImage(c.paletteMode, c.scheduleMode), c.image)
            << c.paletteMode << "/" << c.scheduleMode;
}

TEST_F(PaletteTest, LoadsInRegisterModeWithPatternZeroBesideTheCalendar)
{
    // A number that loading must replace; starting from 0 would not show whether the palette had
    // reset it.
    gState().giPalettePattern = 42;
    frmInputPattern &palette = load(schSpecialDay);
    EXPECT_TRUE(palette.isVisible());
    EXPECT_TRUE(palette.isEnabled());
    EXPECT_TRUE(palette.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(palette.windowTitle(), QStringLiteral("日課パターン一覧表"));
    EXPECT_EQ(palette.pos(), rightOf(calendar));
    EXPECT_EQ(gState().giPaletteMode, palRegister);
    EXPECT_EQ(gState().giPalettePattern, 0);
    EXPECT_TRUE(palette.optMode_1->isChecked());
    EXPECT_FALSE(palette.lblPatternNo->isVisible());
    // The full list: every number, with the names of the patterns that exist.
    EXPECT_EQ(palette.sstDayPattern->GetText(1, 1), QStringLiteral("OFF"));
    // Pattern 0 takes row 1, so 99 stands in row 100 and pattern 7 in row 8.
    EXPECT_EQ(palette.sstDayPattern->GetText(1, 100), QStringLiteral("99"));
    EXPECT_EQ(palette.sstDayPattern->GetText(2, 8), QStringLiteral("短縮"));
    // The mode buttons are untouched, so image 5 comes from register mode on a special-day screen.
    for (QWidget *area : calendar.host.paintAreas)
        EXPECT_EQ(pointerOf(palette, area), 5);
    for (QWidget *label : calendar.host.zoomLabels)
        EXPECT_EQ(pointerOf(palette, label), kZoomPointer);
    // Every control and text whole, "コメントを記入する" included.
    EXPECT_EQ(screenFaults(&palette), QStringList());
}

TEST_F(PaletteTest, DeleteModeGivesPattern255AndNoCommentUntilAPatternIsPicked)
{
    frmInputPattern &palette = load(schSpecialDay);
    type(palette.cboComment1->lineEdit(), QStringLiteral("始業式"));
    EXPECT_EQ(gState().gsPaletteComment, QStringLiteral("始業式"));

    // Delete mode empties the comment handed to the calendar but not the text in the box, which
    // the row click below brings back without new typing.
    QTest::mouseClick(palette.optMode_0, Qt::LeftButton);
    EXPECT_EQ(gState().giPaletteMode, palDelete);
    EXPECT_EQ(gState().giPalettePattern, 255);
    EXPECT_EQ(gState().gsPaletteComment, QString());
    EXPECT_FALSE(palette.chkComment->isEnabled());
    EXPECT_FALSE(palette.cboComment1->isEnabled());
    EXPECT_EQ(pointerOf(palette, calendar.host.paintAreas[3]), kDeletePointer);

    // Picking a row is enough to leave delete mode; the register button is not pressed.
    clickRow(palette, 8);
    EXPECT_EQ(gState().giPaletteMode, palRegister);
    EXPECT_TRUE(palette.optMode_1->isChecked());
    EXPECT_EQ(gState().giPalettePattern, 7);
    EXPECT_EQ(gState().gsPaletteComment, QStringLiteral("始業式"));
    EXPECT_TRUE(palette.cboComment1->isEnabled());
    EXPECT_EQ(pointerOf(palette, calendar.host.paintAreas[3]), 5);

    // Unticking the box withholds the comment even in register mode.
    palette.chkComment->click();
    EXPECT_EQ(gState().gsPaletteComment, QString());
    EXPECT_FALSE(palette.cboComment1->isEnabled());
}

// The mode buttons are option buttons drawn as push buttons: Space chooses the focused one, and
// Enter, which the palette gives no rule, chooses nothing.
TEST_F(PaletteTest, SpaceChoosesAModeAndEnterLeavesIt)
{
    frmInputPattern &palette = load(schSpecialDay);
    palette.optMode_0->setFocus();
    // Enter is tried while register mode is still on, so a wrong reaction would show. Space on the
    // same button then proves that it does respond to keys.
    QTest::keyClick(palette.optMode_0, Qt::Key_Return);
    EXPECT_EQ(gState().giPaletteMode, palRegister);
    EXPECT_TRUE(palette.optMode_1->isChecked());

    QTest::keyClick(palette.optMode_0, Qt::Key_Space);
    EXPECT_EQ(gState().giPaletteMode, palDelete);
    EXPECT_TRUE(palette.optMode_0->isChecked());
}

TEST_F(PaletteTest, NationalHolidayEditorGetsNoCommentAndThePaletteReturnsToTheCalendar)
{
    frmInputPattern &palette = load(schSpecialDay);
    type(palette.cboComment1->lineEdit(), QStringLiteral("式"));
    HostScreen editor("frmPrgSyukujitu", QRect(10, 10, 300, 200), {"picSyukujitu"});

    // Re-targets the loaded palette: it docks at the editor and sets its pointer on the editor's
    // area, without being loaded again.
    palette.msbFormIni(schNationalHoliday, editor.host);
    EXPECT_EQ(palette.pos(), rightOf(editor));
    // The tick stays although the comment box is disabled. The screen refuses the comment, not the
    // operator, so going back can enable the box again.
    EXPECT_TRUE(palette.chkComment->isChecked());
    EXPECT_FALSE(palette.cboComment1->isEnabled());
    clickRow(palette, 3);
    EXPECT_EQ(gState().giPalettePattern, 2);
    EXPECT_EQ(gState().gsPaletteComment, QString());
    EXPECT_EQ(pointerOf(palette, editor.host.paintAreas[0]), 3);

    // Without a host the palette goes back to the one given to Form_Load().
    palette.msbFormIni(schSpecialDay);
    EXPECT_EQ(palette.pos(), rightOf(calendar));
    EXPECT_EQ(gState().giPalettePattern, 2);   // the choice survives re-targeting
    EXPECT_TRUE(palette.cboComment1->isEnabled());
    EXPECT_EQ(pointerOf(palette, calendar.host.paintAreas[0]), 5);
}

TEST_F(PaletteTest, DocksInsideTheScreen)
{
    frmInputPattern &palette = load(schSpecialDay);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize size = palette.frameGeometry().size();
    // The editor ends about 50 pixels short of the screen's right edge and starts 100 above the
    // bottom, too little room for the palette in either direction.
    HostScreen editor("frmPrgBase", QRect(screen.right() - 150, screen.bottom() - 100, 100, 50),
                      {"picMonth", "picWeek", "fraSaturday"});

    palette.msbFormIni(schBase, editor.host);
    // right() and bottom() name the last pixel, hence the + 1. On a screen 1024 wide a palette of
    // 228 would stand at 1024 - 228 = 796.
    EXPECT_EQ(palette.frameGeometry().topLeft(),
              QPoint(screen.right() + 1 - size.width(), screen.bottom() + 1 - size.height()));
    for (QWidget *area : editor.host.paintAreas)
        EXPECT_EQ(pointerOf(palette, area), 2);
    // A place that already fits comes back unchanged: 10 + 228 and 20 + 562 are both inside 1024
    // by 768.
    EXPECT_EQ(gfnPaletteClampToScreen(QPoint(10, 20), QSize(228, 562), QRect(0, 0, 1024, 768)), QPoint(10, 20));
}

TEST_F(PaletteTest, CommentIsCutAt30BytesWithABeep)
{
    frmInputPattern &palette = load(schSpecialDay);
    // Fifteen full-width characters of two bytes each in Shift-JIS make exactly 30 bytes, so the
    // whole text goes in without a beep and the next "a" is the first to be refused.
    const QString fullWidth = QStringLiteral("あいうえおかきくけこさしすせそ");
    // The beep counter keeps running, so only differences from this value are compared.
    const int before = SystemBeep::count();
    type(palette.cboComment1->lineEdit(), fullWidth);
    EXPECT_EQ(SystemBeep::count(), before);
    type(palette.cboComment1->lineEdit(), QStringLiteral("a"));
    EXPECT_EQ(SystemBeep::count() - before, 1);
    EXPECT_EQ(palette.cboComment1->currentText(), fullWidth);
    EXPECT_EQ(gState().gsPaletteComment, fullWidth);
    // Counted in characters, not bytes: the cursor stays behind the fifteenth.
    EXPECT_EQ(palette.cboComment1->lineEdit()->cursorPosition(), 15);
}

TEST_F(PaletteTest, LiveCalendarListsOnlyPatternsWithContent)
{
    frmInputPattern &palette = load(schNetSpecialDay);
    // Rows no longer follow the numbers here: 0 leads although it has no content, 5 is left out,
    // and 7 moves up to row 3.
    EXPECT_EQ((QStringList{palette.sstDayPattern->GetText(1, 1), palette.sstDayPattern->GetText(1, 2),
                           palette.sstDayPattern->GetText(1, 3), palette.sstDayPattern->GetText(1, 4)}),
              (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("7"), QString()}));
    clickRow(palette, 3);
    EXPECT_EQ(gState().giPalettePattern, 7);
    // Row 6 lies below the last entry; clicking it must change neither the chosen pattern nor the
    // active row.
    clickRow(palette, 6);
    EXPECT_EQ(gState().giPalettePattern, 7);
    EXPECT_EQ(palette.sstDayPattern->ActiveRow(), 3);
    for (QWidget *area : calendar.host.paintAreas)
        EXPECT_EQ(pointerOf(palette, area), 5);
}

// A project the program made has no row for pattern 0: the live palette still offers it first,
// and takes it when it loads, so the clerk can make a school day silent.
TEST_F(PaletteTest, LiveCalendarOfANewProjectOffersPatternZero)
{
    // Also removes the patterns that SetUp() added, so pattern 1 below is the only one the test
    // adds itself.
    startAsNewProject();
    addPattern(1, QStringLiteral("通常"), true);
    gState().giPalettePattern = 42;
    frmInputPattern &palette = load(schNetSpecialDay);
    EXPECT_EQ((QStringList{palette.sstDayPattern->GetText(1, 1), palette.sstDayPattern->GetText(1, 2),
                           palette.sstDayPattern->GetText(1, 3)}),
              (QStringList{QStringLiteral("0"), QStringLiteral("1"), QString()}));
    EXPECT_EQ(gState().giPalettePattern, 0);
    // Moves away to 1 first, so that the 0 afterwards comes from the click and not from loading.
    clickRow(palette, 2);
    EXPECT_EQ(gState().giPalettePattern, 1);
    clickRow(palette, 1);
    EXPECT_EQ(gState().giPalettePattern, 0);
    EXPECT_EQ(palette.lblPatternNo->text(), QStringLiteral("0"));
}

TEST_F(PaletteTest, PresetWithSubEntriesIsCompletedFromItsList)
{
    // Switched on before the palette loads, so that it is in force when the comment box is filled.
    gState().gfSchoolMode = true;
    frmInputPattern &palette = load(schSpecialDay);
    QComboBox *combo = palette.cboComment1;
    // findText() gives -1 for a missing entry, and 0 would be the first one. Anything greater can
    // be reached with the Down key.
    ASSERT_GT(combo->findText(QStringLiteral("学校行事＞")), 0);
    // Walks down one key at a time, as an operator would. The index check ends the loop at the
    // last entry if the preset is never reached.
    while (combo->currentText() != QStringLiteral("学校行事＞") && combo->currentIndex() < combo->count() - 1)
        QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_TRUE(palette.lstComment2->isVisible());
    ASSERT_GT(palette.lstComment2->count(), 0);
    EXPECT_EQ(palette.lstComment2->item(0)->text(), QStringLiteral("運動会"));

    QListWidgetItem *first = palette.lstComment2->item(0);
    // The chosen sub-entry replaces the preset's text in the box and in the palette comment, and
    // its list closes.
    QTest::mouseClick(palette.lstComment2->viewport(), Qt::LeftButton, {},
                      palette.lstComment2->visualItemRect(first).center());
    EXPECT_FALSE(palette.lstComment2->isVisible());
    EXPECT_EQ(combo->currentText(), QStringLiteral("運動会"));
    EXPECT_EQ(gState().gsPaletteComment, QStringLiteral("運動会"));
}

TEST_F(PaletteTest, OperatorCannotCloseThePalette)
{
    frmInputPattern &palette = load(schSpecialDay);
    // While the refusal shows, the palette steps down so it cannot cover the box.
    bool topMostDuringBox = true;
    // Runs while the box is open, inside the close call below. The flag starts as true, so the
    // test also fails if this never runs.
    PromptSeam::queueInteraction([&](QWidget *) {
        topMostDuringBox = palette.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
    EXPECT_FALSE(windowSystemClose(palette));
    EXPECT_FALSE(topMostDuringBox);
    EXPECT_TRUE(palette.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(palette.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(frmInputPattern::loaded());
    EXPECT_TRUE(palette.isVisible());
    ASSERT_FALSE(PromptSeam::shown().empty());
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("このウィンドウは閉じることができません。"));
    EXPECT_EQ(PromptSeam::shown().back().icon, mbiExclamation);
}

// Owned by the main window, the palette stays above it when it leaves the topmost level for a
// box; it steps down on the window as it stands (never hidden or made anew, which would have
// the window manager stack it afresh), restored to its normal state.
TEST_F(PaletteTest, ForABoxThePaletteStepsDownInPlaceAboveTheMainWindow)
{
    // A local window, so the palette it owns and the global reference to it both have to go before
    // this function ends.
    QMainWindow main;
    setMainWindow(&main);
    main.show();
    frmInputPattern &palette = load(schSpecialDay);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
    EXPECT_EQ(palette.windowType(), Qt::Tool);
    EXPECT_EQ(palette.windowHandle()->transientParent(), main.windowHandle());
    // The native id changes if the window is made anew, so comparing it later shows that the same
    // window was kept.
    const WId id = palette.winId();
    const QRect place = palette.geometry();
    palette.showMinimized();
    QCoreApplication::processEvents();   // the minimise hides the palette through the event loop
    // Counting starts after the minimise has been processed; its own hide would otherwise be
    // included.
    const WindowHides hides(palette);

    // Every starting value is the opposite of what is expected, so the checks fail if the box
    // never opens.
    struct DuringBox {
        bool shown = false, topMost = true, nativeTopMost = true;
        Qt::WindowStates state = Qt::WindowMinimized;
        WId id = 0;
    } during;
    PromptSeam::queueInteraction([&](QWidget *) {
        // The widget and its native window each keep their flags, so both are read: a change to
        // one alone would not be enough.
        during = {palette.isVisible(), palette.windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                  palette.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), palette.windowState(),
                  palette.winId()};
    });
    EXPECT_FALSE(windowSystemClose(palette));   // the refusal is the box
    ASSERT_EQ(PromptSeam::shown().size(), 1U);
    EXPECT_TRUE(during.shown);
    EXPECT_FALSE(during.topMost);
    EXPECT_FALSE(during.nativeTopMost);
    EXPECT_EQ(during.state, Qt::WindowNoState);
    EXPECT_EQ(during.id, id);

    // Once the box is gone the palette is topmost again, on the same native window, never hidden
    // and in its old place.
    EXPECT_TRUE(palette.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(palette.winId(), id);
    EXPECT_EQ(hides.count(), 0);
    EXPECT_EQ(palette.geometry(), place);
    // Unloaded here and not left to TearDown(), which runs when the main window is already
    // destroyed.
    frmInputPattern::Unload();
    setMainWindow(nullptr);
}

TEST_F(PaletteTest, TheWheelOverThePaletteScrollsItsListUnlessTheDesignMarkerIsThere)
{
    frmInputPattern &palette = load(schSpecialDay);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
    // The wheel turns over a check box, not over the list, so the movement has to be passed on.
    // Three notches down take the top row from 1 to 4.
    wheelOver(palette.chkComment, -3);
    EXPECT_EQ(palette.sstDayPattern->TopRow(), 4);
    frmInputPattern::Unload();

    // An empty file is enough, as its presence alone counts. It is made between the two loads, so
    // the second palette starts with the marker in place.
    QFile marker(gState().gsAppPath + QStringLiteral("/frmMain.frm"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    frmInputPattern &plain = load(schSpecialDay);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    wheelOver(plain.chkComment, -3);
    // The same three notches now leave the list at row 1.
    EXPECT_EQ(plain.sstDayPattern->TopRow(), 1);
}

TEST_F(PaletteTest, LivePaletteClosesQuietlyOnceItsCalendarIsGone)
{
    frmInputPattern &palette = load(schNetSpecialDay);
    // With its calendar destroyed the live palette has nothing left to serve, so the close that is
    // refused elsewhere goes through.
    calendar.form.reset();
    EXPECT_TRUE(windowSystemClose(palette));
    // The palette may go away through the event loop, so the check is repeated until it has.
    QTRY_VERIFY(!frmInputPattern::loaded());
    EXPECT_TRUE(PromptSeam::shown().empty());
}

} // namespace
