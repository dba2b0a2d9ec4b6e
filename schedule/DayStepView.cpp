/*
 * Joins the day-pattern engine to the real widgets of a screen. In one direction it is the
 * engine's host: it maps control names to widgets, reads and writes their texts, and wraps the two
 * lists so that the engine sees rows and columns only. In the other, connectEvents() leads signals
 * and filtered window events to the engine's routines, with errors caught around them. Writing a
 * new number into one of the two row labels also refreshes the inputs, so a row is picked by
 * setting its label. The schedule database and pattern number must be set before a command or
 * reload runs.
 */
#include "schedule/DayStepView.h"

#include "core/FormKeys.h"
#include "core/Picker.h"
#include "core/ProgramState.h"
#include "core/mdlCodec.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "schedule/TimeChartView.h"
#include "schedule/mdlDayStep.h"
#include "schedule/mdlDayStepCommand.h"
#include "schedule/mdlDayStepInput.h"
#include "schedule/mdlDayStepLoad.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

// Applies the look to whole rows in block mode: the grey goes on with the block at its full width,
// then the block is narrowed to columns 1 and 2 for the font. Block mode must be off again at the
// end, or later single-cell settings would hit the whole block.
void gsbStepListLook(SpreadGrid *grid, int firstRow, int lastRow)
{
    grid->setBlockMode(true);
    grid->setRow(firstRow);
    grid->setRow2(lastRow);
    grid->setCol(1);
    grid->setCol2(-1);
    grid->setBackColor(kDayStepGrey);
    grid->setCol2(2);
    grid->setFontName(QStringLiteral("ＭＳ ゴシック"));
    grid->setBlockMode(false);
}

namespace {

// Runs a handler of one input of the operator's: a lock or disk met by its write and again by
// the reload after it is told once.
void runInput(const std::function<void()> &handler)
{
    // Has to be a named object: it must live until the handler and its reload are over, and an
    // unnamed temporary would end on this line.
    const FileCauseToldOnce once;
    gsbRunGuarded(handler);
}

// One of the window's lists as the engine sees it.
class SpreadGridRows : public DayStepGrid {
public:
    explicit SpreadGridRows(SpreadGrid *grid) : m_grid(grid) {}
    int maxRows() const override { return m_grid->MaxRows(); }
    int maxCols() const override { return m_grid->MaxCols(); }
    // The grid takes the column first, the interface the row first, so this call and the one below
    // swap the two.
    QString text(int row, int col) const override { return m_grid->GetText(col, row); }
    void setText(int row, int col, const QString &text) override { m_grid->SetText(col, row, text); }
    int activeRow() const override { return m_grid->ActiveRow(); }
    std::vector<int> selectedRows() const override
    {
        const QList<int> rows = m_grid->SelectedRows();
        // With no row marked the current row stands in, so callers get at least one row to work
        // on.
        if (rows.isEmpty())
            return {activeRow()};
        return {rows.begin(), rows.end()};
    }
    void selectRow(int row) override
    {
        // The old selection goes first, so the row marked at the end is the only one. Row and
        // column merely name the cell; the action is what makes it current.
        m_grid->clearSelection();
        m_grid->setRow(row);
        m_grid->setCol(1);
        m_grid->setAction(SpreadGrid::ActionActiveCell);
        m_grid->setSelModeSelected(row, true);
    }
    void insertRow(int row) override
    {
        m_grid->setRow(row);
        m_grid->setAction(SpreadGrid::ActionInsertRow);
        // The new row comes in bare; it takes the look of the rows around it.
        gsbStepListLook(m_grid, row, row);
    }
    void setTopRow(int row) override { m_grid->setTopRow(row); }
    int visibleRows() const override { return m_grid->VisibleRows(); }
    void setRedraw(bool on) override { m_grid->setReDraw(on); }
    void clearAll() override
    {
        gsbSpreadSelectBlock(m_grid, 1, false, true);
    }

private:
    // Not owned; the grid belongs to the window and must outlive this wrapper.
    SpreadGrid *m_grid;
};

int mouseButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return DayStepMouse::LeftButton;
    case Qt::RightButton: return DayStepMouse::RightButton;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// The codes are joined by OR, so several keys held together arrive as one number; Alt adds 4.
int shiftCode(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? DayStepMouse::Shift : 0) |
           (modifiers & Qt::ControlModifier ? DayStepMouse::Ctrl : 0) | (modifiers & Qt::AltModifier ? 4 : 0);
}

// The window's own event handlers that Qt gives no signal for: keys previewed by the window,
// clicks on the window and its frames, the mouse released on a tab, focus changes, the delete
// button's mouse release.
class WindowEvents : public QObject {
public:
    // The window becomes the Qt parent, while the view is held by reference only and must be alive
    // whenever an event arrives.
    WindowEvents(DayStepView &view, std::function<int()> patternNo)
        : QObject(view.controls.window), m_view(view), m_patternNo(std::move(patternNo))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const DayStepControls &c = m_view.controls;
        auto *widget = qobject_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            // Other keys go on to the focused widget untouched.
            if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
                return false;
            // The key goes in as 13. When the code is 0 afterwards the key counts as used up, and
            // the true returned below keeps it from the widget.
            int code = 13;
            runInput([&] { gsbStepEnterKey(m_view, widget, code); });
            return code == 0;
        }
        case QEvent::MouseButtonPress:
            // A press on bare background closes any open sound list; a press on an input or button
            // is not among these widgets and leaves that to the focus change.
            if (widget && (widget == c.window || widget == c.fraSet[0] || widget == c.fraSet[1] || widget == c.fraStep
                           || widget == c.fraTotal))
                gsbRunGuarded([&] { gsbCloseInputPopups(m_view); });
            return false;
        case QEvent::MouseButtonRelease:
            if (c.tabStep && widget == c.tabStep->tabBar()) {
                // An unset hook counts as false, so the second tab then puts the focus on the
                // period's start hour and not on its list.
                const bool list = m_view.hooks.periodTabFocusesList && m_view.hooks.periodTabFocusesList();
                QWidget *periods = list ? static_cast<QWidget *>(c.sstStep) : c.txtHour[1];
                gsbSetFocusSafe(c.tabStep->currentIndex() == 0 ? static_cast<QWidget *>(c.sstBroadcast) : periods);
            } else if (c.tabSet && widget == c.tabSet->tabBar()) {
                gsbSetFocusSafe(c.tabSet->currentIndex() == 0 ? c.txtHour[0] : c.txtHour[3]);
            } else if (widget == c.cmdBroadcastDelete) {
                auto *mouse = static_cast<QMouseEvent *>(event);
                const int button = mouseButtonCode(mouse->button());
                const int shift = shiftCode(mouse->modifiers());
                // The filter sees the release before the button does, so this runs ahead of the
                // clicked handler that deletes steps. The routine gets the mouse button and the
                // modifier keys to decide by.
                runInput([&] { gsbDeleteAllBroadcastSteps(m_view, *m_view.gdbSchedule, m_patternNo(), button, shift); });
            }
            return false;
        case QEvent::FocusIn:
            // Remembers the channel as it was on entering the box; the chime list and the text
            // check both work with this value later.
            if (widget == c.txtChime)
                m_view.mbPreviousChime = gfnbChannelFromText(c.txtChime->text());
            return false;
        case QEvent::FocusOut:
            if (widget == c.sstChime && c.fraInputChime->isVisible())
                gsbRunGuarded([&] { gsbHideSoundList(c.fraInputChime, c.txtChime); });
            else if (widget == c.sstMessage && c.fraInputMessage->isVisible())
                gsbRunGuarded([&] {
                    // The message boxes share one list, and its Tag holds the index of the box it
                    // was opened for.
                    gsbHideSoundList(c.fraInputMessage, c.txtMessage.at(c.sstMessage->Tag().toInt()));
                });
            return false;
        default:
            return false;
        }
    }

private:
    DayStepView &m_view;
    std::function<int()> m_patternNo;
};

} // namespace

// Only stores the controls and wraps the two lists. No event reaches the engine until
// connectEvents() is called.
DayStepView::DayStepView(const DayStepControls &controls_)
    : controls(controls_), m_steps(std::make_unique<SpreadGridRows>(controls_.sstBroadcast)),
      m_periods(std::make_unique<SpreadGridRows>(controls_.sstStep))
{
}

// The event filter refers to this view, so it goes with it; a window that lives longer would
// otherwise call into a destroyed object.
DayStepView::~DayStepView() { delete m_events; }

// The window's objectName decides, so renaming that form would change the answer. Without a window
// the answer is false.
bool DayStepView::isOfflineEditor() const
{
    return controls.window && controls.window->objectName() == QStringLiteral("frmPrgDayStep");
}

DayStepGrid &DayStepView::sstBroadcast() { return *m_steps; }
DayStepGrid &DayStepView::sstStep() { return *m_periods; }
TimeChartPicture &DayStepView::picTimeChart() { return controls.picTimeChart->picture(); }

// The number after the underscore is the index into the control array, as txtHour_2 is txtHour[2].
// The switch has no default, which lets a compiler warn when a new enum value lacks its case.
QWidget *DayStepView::widgetOf(DayStepControl control) const
{
    using C = DayStepControl;
    const DayStepControls &c = controls;
    switch (control) {
    case C::txtHour_0: return c.txtHour[0];
    case C::txtMinute_0: return c.txtMinute[0];
    case C::txtSecond_0: return c.txtSecond[0];
    case C::cboComment1_1: return c.cboComment1[1];
    case C::txtChime: return c.txtChime;
    case C::txtMessage_0: return c.txtMessage[0];
    case C::txtMsgRepeat: return c.txtMsgRepeat;
    case C::chkTimeStamp: return c.chkTimeStamp;
    case C::lblJoinSeq: return c.lblJoinSeq;
    case C::lblJoinFlg: return c.lblJoinFlg;
    case C::lblBroadcastNo: return c.lblBroadcastNo;
    case C::lblTotalHour: return c.lblTotalHour;
    case C::lblTotalMinute: return c.lblTotalMinute;
    case C::txtHour_1: return c.txtHour[1];
    case C::txtMinute_1: return c.txtMinute[1];
    case C::txtSecond_1: return c.txtSecond[1];
    case C::txtHour_2: return c.txtHour[2];
    case C::txtMinute_2: return c.txtMinute[2];
    case C::txtSecond_2: return c.txtSecond[2];
    case C::cboComment1_2: return c.cboComment1[2];
    case C::txtMessage_1: return c.txtMessage[1];
    case C::txtMessage_2: return c.txtMessage[2];
    case C::txtMessage_3: return c.txtMessage[3];
    case C::txtMessage_4: return c.txtMessage[4];
    case C::txtMessage_5: return c.txtMessage[5];
    case C::txtMessage_6: return c.txtMessage[6];
    case C::txtMessage_7: return c.txtMessage[7];
    case C::txtInterval: return c.txtInterval;
    case C::lblStepNo: return c.lblStepNo;
    case C::lblPatternNo: return c.lblPatternNo;
    case C::cboComment1_0: return c.cboComment1[0];
    case C::txtCommentQvr: return c.txtCommentQvr;
    }
    return nullptr;
}

QString DayStepView::text(DayStepControl control) const
{
    // A cast of a null widget gives null, so a control the screen does not have falls through to
    // the empty text.
    QWidget *widget = widgetOf(control);
    if (auto *box = qobject_cast<QLineEdit *>(widget))
        return box->text();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentText();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *check = qobject_cast<QCheckBox *>(widget))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

void DayStepView::setText(DayStepControl control, const QString &text)
{
    QWidget *widget = widgetOf(control);
    if (auto *box = qobject_cast<QLineEdit *>(widget)) {
        box->setText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // A list-only combo can merely select an entry: a text that matches none leaves its choice
        // as it was.
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentText(text);
    } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        // Text that is no number converts to 0 and so clears the tick, as an empty text does.
        check->setChecked(text.toInt() != 0);
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        // The two row labels show their row whenever their number changes.
        const bool changed = label->text() != text;
        label->setText(text);
        // Compared with the text before the write, so writing the same number again refreshes
        // nothing; showSelectedStep() and showBgmIntervalStep() refresh without that condition.
        if (changed && control == DayStepControl::lblBroadcastNo) {
            gsbShowBroadcastStep(*this);
            if (hooks.broadcastRowShown)
                hooks.broadcastRowShown();
        } else if (changed && control == DayStepControl::lblStepNo)
            gsbShowBgmIntervalStep(*this);
    }
}

bool DayStepView::isEnabled(DayStepControl control) const
{
    const QWidget *widget = widgetOf(control);
    return widget && widget->isEnabled();
}

void DayStepView::setFocusSafe(DayStepControl control) { gsbSetFocusSafe(widgetOf(control)); }

void DayStepView::showSelectedStep()
{
    gsbShowBroadcastStep(*this);
    gsbShowSelectedBroadcast(*this);
}

void DayStepView::showBgmIntervalStep() { gsbShowBgmIntervalStep(*this); }

// Uses the stored pattern number, while the button commands ask the patternNo callback; the screen
// has to keep the two in step.
void DayStepView::reloadStepList() { gsbLoadBroadcastGrid(*this, *gdbSchedule, miPatternNo); }

void DayStepView::reloadBgmIntervalList()
{
    // In school mode the BGM and interval list is not loaded, so the call does nothing.
    if (!gState().gfSchoolMode)
        gsbLoadBgmIntervalGrid(*this, *gdbSchedule, miPatternNo);
}

void DayStepView::beep() { SystemBeep::beep(); }

// Call this once, after the window is fully built: a second call would run each handler twice. The
// handlers capture the view, which must live as long as the widgets can signal.
void DayStepView::connectEvents(std::function<int()> patternNo, DayStepHooks hooks_)
{
    hooks = std::move(hooks_);
    const DayStepControls &c = controls;
    auto *events = new WindowEvents(*this, patternNo);
    m_events = events;
    c.window->installEventFilter(events);
    // Filters go on each widget that exists now; one added to the window later would not be
    // watched.
    for (QWidget *child : c.window->findChildren<QWidget *>())
        child->installEventFilter(events);
    keepOwnEnterRule(c.window);
    // The box is given as a callable, not a pointer. For the message list below this matters,
    // since the Tag read at the time of use tells which box is meant.
    bindPicker({c.window, c.fraInputChime, [this] { return controls.txtChime; }, c.sstChime});
    bindPicker({c.window, c.fraInputMessage,
                [this] { return controls.txtMessage.at(controls.sstMessage->Tag().toInt()); }, c.sstMessage});

    // The sender is also the connection's context, so the link ends with the widget. The handler
    // takes no arguments, so whatever the signal carries is dropped.
    auto on = [](auto *sender, auto signal, std::function<void()> handler) {
        QObject::connect(sender, signal, sender, [handler] { runInput(handler); });
    };
    // Wraps an engine command for a button. The beforeStore hook may refuse by giving false; a
    // null button skips that question. The pattern number is asked for at the click, so a pattern
    // changed since connecting is the one used.
    auto command = [this, patternNo](auto run, QPushButton *button) {
        return [this, patternNo, run, button] {
            if (!button || !hooks.beforeStore || hooks.beforeStore(button))
                run(*this, *gdbSchedule, patternNo());
        };
    };

    on(c.sstBroadcast, &SpreadGrid::KeyUp, [this] { gsbShowSelectedBroadcast(*this); });
    on(c.sstBroadcast, &SpreadGrid::MouseUp, [this] { gsbShowSelectedBroadcast(*this); });
    on(c.chkTimeStamp, &QCheckBox::stateChanged, [this] { gsbSetTimeSignal(*this); });
    on(c.tabStep, &QTabWidget::currentChanged, [this] {
        // A hook that gives false stops here: the tab is not set up and stepTabChanged is not
        // told.
        if (hooks.stepTabTaken && !hooks.stepTabTaken())
            return;
        gsbSelectStepTab(*this, mlSaveTopRow);
        if (hooks.stepTabChanged)
            hooks.stepTabChanged();
    });
    on(c.cmdShowChime, &QPushButton::clicked,
       [this] { gsbShowChimeList(controls.txtChime, controls.fraInputChime, controls.sstChime, mbPreviousChime); });
    on(c.txtChime, &QLineEdit::textChanged,
       [this] { gsbCheckChimeText(controls.txtChime, mbPreviousChime, true); });
    // Connected directly and not through the helper above, because the mouse button carried by the
    // signal is needed.
    QObject::connect(c.sstChime, &SpreadGrid::MouseUp, c.sstChime, [this](Qt::MouseButton button) {
        gsbRunGuarded([&] { gsbPickSoundListRow(controls.sstChime, controls.fraInputChime, controls.txtChime,
                                          mouseButtonCode(button)); });
    });
    QObject::connect(c.sstMessage, &SpreadGrid::MouseUp, c.sstMessage, [this](Qt::MouseButton button) {
        gsbRunGuarded([&] {
            gsbPickSoundListRow(controls.sstMessage, controls.fraInputMessage,
                                controls.txtMessage.at(controls.sstMessage->Tag().toInt()), mouseButtonCode(button));
        });
    });
    // Empty places in the array are skipped. The index goes to the check, which thereby knows
    // which hour box changed.
    for (int i = 0; i < static_cast<int>(c.txtHour.size()); ++i)
        if (c.txtHour[i])
            on(c.txtHour[i], &QLineEdit::textChanged, [this, i] { gsbCheckHourText(*this, i); });
    for (int i = 0; i < static_cast<int>(c.txtMessage.size()); ++i) {
        on(c.txtMessage[i], &QLineEdit::textChanged, [this, i] { gsbCheckMessageText(*this, i); });
        on(c.cmdShowMessage[i], &QPushButton::clicked, [this, i] { gsbShowMessageList(*this, i); });
    }
    // A BGM or interval row picked in its list is shown through lblStepNo.
    auto pickPeriod = [this](bool focusStart) {
        // The label write does the showing: setText() sees a new number and fills the inputs.
        // Picking the same row again leaves the inputs as they are.
        setText(DayStepControl::lblStepNo, QString::number(sstStep().activeRow()));
        if (focusStart)
            gsbSetFocusSafe(controls.txtHour[1]);
    };
    // After a key the focus stays in the list, so the arrow keys can go on; after a mouse click it
    // moves to the start hour.
    on(c.sstStep, &SpreadGrid::KeyUp, [pickPeriod] { pickPeriod(false); });
    on(c.sstStep, &SpreadGrid::MouseUp, [pickPeriod] { pickPeriod(true); });

    // Insert and join run the same routine and differ only in the mode, dsNew or dsJoin.
    on(c.cmdBroadcastInsert, &QPushButton::clicked,
       command([](DayStepHost &h, Database &db, int p) { gsbInsertBroadcastStep(h, db, p, dsNew); }, c.cmdBroadcastInsert));
    on(c.cmdBroadcastJoin, &QPushButton::clicked,
       command([](DayStepHost &h, Database &db, int p) { gsbInsertBroadcastStep(h, db, p, dsJoin); }, c.cmdBroadcastJoin));
    on(c.cmdBroadcastUpdate, &QPushButton::clicked, command(gsbUpdateBroadcastStep, c.cmdBroadcastUpdate));
    // The null button means the delete is not put to the beforeStore hook, unlike insert, join and
    // update; the interval delete below does the same.
    on(c.cmdBroadcastDelete, &QPushButton::clicked, command(gsbDeleteBroadcastStep, nullptr));
    on(c.cmdStepSet, &QPushButton::clicked, command(gsbSetBgmIntervalStep, c.cmdStepSet));
    on(c.cmdStepDelete, &QPushButton::clicked, command(gsbDeleteBgmIntervalStep, nullptr));
}
