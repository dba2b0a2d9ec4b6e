#pragma once
// What the screen tours of both programs check of a screen as the operator meets it: its frame
// shows whole (visible, not minimised, the screen its form size, the program's icon, every
// control inside its parent with its text uncut, its buttons in view, the focus on one of its
// controls, no network toolbar, the programs' fonts), the frame stands inside the area it opens
// in (or, larger than that area, keeps its corner inside), centred where it should be; and a
// picture of it for a person to look at.

#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>
#include <functional>
#include <vector>

class QAbstractButton;
class QTabWidget;
class QWidget;
class SpreadGrid;

// `frame` is the window that holds `screen` (the screen itself when it is a window of its own);
// `formTwips` its form size in twips; none (an invalid size) for a screen sized by its content.
void expectShownWhole(QWidget *screen, QWidget *frame, const QSize &formTwips);
// No control of the screen covers the letters of its frame's caption.
void expectCaptionsClear(QWidget *screen);
// The frame inside `area`; one larger than the area keeps its corner inside where the area
// scrolls (`scrolls`).
void expectInside(const QRect &frame, const QRect &area, bool scrolls);
// The frame centred in `area`, or in its corner where it is larger.
void expectCentred(const QRect &frame, const QRect &area);
// Shows every other page of the screen's tab sets, one at a time, laid out, to `look`; each
// set then shows the page it showed at first.
void forEachOtherPage(QWidget *screen, const std::function<void(QTabWidget *pages, int page)> &look);
// Every other page of the screen's tab sets, one at a time, checked as the screen's own
// controls are (on a real desktop, judged whole and readable too) and pictured beside `file`
// ("<name>-<tab set>-<page>.png"); each set then shows the page it showed at first.
void expectOtherPagesWhole(QWidget *screen, QWidget *frame, const QString &file);
// Every column the screen's grids, tables and lists show lies whole in its view, none cut at
// the right edge or scrolled out of view across, and the header text of each is whole: on the
// page each tab set shows and on every other page of it. With `scrollAcross` (debug mode's
// developer columns), columns that begin past the right edge of a view that scrolls across to
// them may lie there; those before them still show whole.
void expectColumnsWhole(QWidget *screen, bool scrollAcross = false);
// Each option and tick box the screen offers that, chosen, shows or hides some of its controls
// (another panel, say): chosen as the clerk chooses it, the screen then given to `look`, and the
// screen's options and ticks then set back as they were, by the clerk's clicks.
void forEachChoiceShowingMore(QWidget *screen, const std::function<void(QAbstractButton *choice)> &look);
// The screen in each state forEachChoiceShowingMore() brings, checked as the screen at load is
// (on a real desktop, judged whole and readable too) and pictured beside `file`
// ("<name>-<option>.png").
void expectChoicesWhole(QWidget *screen, QWidget *frame, const QString &file);
// Every grid of the screen, on each page of its tab sets, shows at least `rows` rows whole.
void expectGridRowsShown(QWidget *screen, int rows);
// Saves the frame's picture as `file` (its folder made); on a real desktop, the whole screen as
// the clerk sees it, panel and window manager's frames included.
void saveTourPicture(QWidget *frame, const QString &file);
// A left click on the middle of the control, and a key to the focused control, as the clerk
// gives them: through the X server on a real desktop, as QTest's events elsewhere.
void tourClick(QWidget *control);
void tourKey(QWidget *control, Qt::Key key);
// On a real desktop, waits until the window manager has mapped and framed the window (for a
// second at most: it frames no tool window): the program learns the size of its frame from it a
// moment after it shows.
void awaitFramed(QWidget *window);
// The real desktop the tests run on ("x11-1366x768-panel"), or empty on the offscreen platform.
QString realDisplayName();
// On a real desktop, the desktop's judges (tests/support/DesktopJudges.h) over all the program
// shows: each fault of whole and readable fails the test, and with `settled` (the screen opened
// and nothing in motion) each of mapped and focused too. Nothing off a real desktop.
void expectDesktopJudged(bool settled);
// The Tab key walks the screen's controls in reading order (rows left to right, top to bottom,
// or columns top to bottom, left to right): going round, it goes back to a control wholly left
// of it on its line, or wholly above it and not to its right, only once (from the last to the
// first).
void expectTabOrderReading(QWidget *screen);
// Every button the screen shows lies inside `view` (the visible part of what holds it).
void expectButtonsInView(QWidget *screen, QWidget *view);
// The focus is on a control of the screen (`control`, where given, or a part of it), never
// on the screen itself, outside it or nowhere.
void expectFocusInside(QWidget *screen, const char *control);
// No network toolbar of the screen shows: its buttons are the screen's and the link strip's.
void expectNoNetworkToolbar(QWidget *screen);
// The screen and each of its controls draw in a font of the programs' font rule
// (core/WindowsFonts.h), so the screen looks the same whatever other fonts a machine has.
void expectRuleFonts(QWidget *screen);

// Controls a screen enables from the content of one list's active row (the play buttons of a
// sound list, say): `enabledOver` tells from the list's cells whether a row enables them.
struct ActiveRowControls {
    const char *list;
    std::vector<const char *> controls;
    std::function<bool(const SpreadGrid &list, int row)> enabledOver;
};
// Each shown, enabled list of the screen, as the operator first meets it (never clicked, empty
// or not), has row 1 as its active row, and the controls tied to it follow row 1.
void expectControlsFollowRowOne(QWidget *screen, const std::vector<ActiveRowControls> &ties);

// A tour's way into a screen: it runs what the operator does and looks at the screen once it
// shows and is enabled. A modal screen is looked at from inside its modal loop (opening it
// returns only once it has closed), any other once opening has returned, since its load may
// let events through and the operator's clicks come after it. What looks at the screen must
// leave it.
class TourVisitor {
public:
    using Look = std::function<void(QWidget *)>;
    // `waitMs`: how long a visit waits for its screen before it fails the test.
    explicit TourVisitor(int waitMs = 5000) : m_waitMs(waitMs) {}
    // `find` gives the screen when it shows (or null).
    void visit(const std::function<QWidget *()> &find, bool modal, const std::function<void()> &open, const Look &look);
    // The next dialog run through the prompt seam is the screen: it is looked at there.
    void promptShows();

private:
    int m_waitMs;
    // Set only while a visit runs: a prompt after it is no screen of the visit.
    Look m_look;
};
