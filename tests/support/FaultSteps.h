#pragma once
// Inside one fault run: every seam reports its steps here, each with its signature (what kind of
// step, on what) and the faults that can happen at it; the planned fault fires at the planned
// occurrence of its step. Steps, prompts and error reports are written to the run's log as they
// happen, so the log tells what a run did even when the run ends the process.

#include "tests/support/ClerkInputs.h"
#include "tests/support/FaultChecks.h"
#include "tests/support/UnstarvedClock.h"

#include <QFile>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class FakeUnit;
struct FaultFlow;

// A fault planned at one step: the step's signature, which of its occurrences, which fault.
struct FaultPlan {
    QString step;
    int occurrence = 0;
    QString fault;   // empty: the counting run
};

// The lines of a run's log: "<tag>\t<field>\t<field>...", fields percent-encoded.
class FaultLog {
public:
    explicit FaultLog(const QString &path);
    void write(const QString &tag, const QStringList &fields = {});

private:
    QFile m_file;
};
QList<QStringList> readFaultLog(const QString &path);

// The words of the box that tells the link's end.
inline const QString kLinkEndText = QStringLiteral("本体から通信が切断されました");

class FaultSteps : public QObject {
public:
    FaultSteps(const FaultPlan &plan, FaultLog &log, const FaultFlow &flow, FakeUnit *unit, const QStringList &folders);
    ~FaultSteps() override;
    // Counting and faults happen only while armed; prompts and reports are logged always.
    void arm(bool on) { m_armed = on; }
    bool armed() const { return m_armed; }
    bool fired() const { return m_fired; }
    // The link was cut under a box of an open session, and its end is yet to be told.
    bool linkEndOwed() const { return m_linkCut && !m_linkEndTold; }
    // A press given again that the event loop has yet to deliver.
    bool pressOwed() const { return m_repeat.pending(); }
    // The watched folders as they stood when the fault fired: what the writes before it committed.
    const FolderSnapshot &atFault() const { return m_atFault; }
    // The fake unit as it stood when the fault fired.
    const FolderSnapshot &unitAtFault() const { return m_unitAtFault; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A lasting storage fault once fired: its kind without "+", the step kind and file it fired at.
    struct Lasting {
        QString fault;
        QString kind;
        QString path;
    };

    // Counts a step; the fault to fire there, or an empty string.
    QString step(const QString &kind, const QString &signature, const QStringList &faults);
    void watchFrames();
    void watchPrompts();
    void watchStorage();
    // Each yield of the program is a step: the link's end, or the clerk's input, arrives there.
    void watchYields();
    void yieldStep(const QString &function);
    // The clerk's last input, to give again inside a yield.
    void noteYieldPress(QObject *watched, QEvent *event);
    // A storage step: counts it, fires its planned fault, and answers for a lasting fault that
    // holds there (`writes`: the step changes the file). The fault's kind without its "+".
    QString storageStep(const QString &kind, const QString &signature, const QString &path, const QStringList &faults,
                        bool writes);
    // The kind `lasting` answers at this step, or an empty string where it does not hold.
    QString lastingAnswer(const Lasting &lasting, const QString &kind, const QString &path, bool writes) const;
    void closeMainWindow(bool thenLinkEnd);
    // The flow's timers running now, by kind, at a step of this kind that a timer can meet.
    QStringList runningTimerKinds(const QString &kind) const;
    // The timer of the kind runs out now.
    void expireTimer(const QString &kind);
    // At a frame: the timer runs out while the unit holds its answer back, and so does any timer
    // its end set going.
    void expireTimerWhileRequestOut(const QString &kind);
    // What the clerk can do in the notification area and on the windows while a request is out.
    QStringList clerkWhileRequestOutKinds() const;
    void clerkWhileRequestOut(const QString &fault);
    // The clerk picks the entry of the tray menu and closes what it brought up; `atRest`: before
    // an entry of the flow's own rather than while a request is out.
    void useTrayMenu(const QString &fault, bool atRest);
    // Another entry of the tray menu picked before the flow's own.
    void trayEntryFirst(const QString &fault, QMenu *menu, const QString &flowsEntry);
    // What an earlier pick left open, the clerk closes before the next input.
    void closeLeftOpen();
    // Check c: the tray menu does not open while a window that holds it locked stands.
    void judgeMenuLock();
    // The text with the run's folders named by their place, the same in every run.
    QString runFreeText(QString text) const;
    // What a box did at the Esc or ✕ fired on it: the button it ended with, or -1 when it stayed
    // open (the flow's own answer then given), for check b to judge.
    void logBoxLeft(const QString &fault, int buttons, int answer);
    // The unit ends the link while a box shows (an open session's end is then the clerk's to be
    // told), or at a yield (no box); once the program has seen it, the box is answered.
    void endLinkUnder(QWidget *box);
    // Check c while the flow runs: from an input or a box's answer on, the window in front must
    // be usable within kUsableWithinMs, the time the unit spends on an answer it owes not counted.
    void judgeFrontAfter(const QString &what);
    void judgeFront();
    bool unitAtWork();
    // The clerk's input given a second time, once the first has been handled or has yielded.
    void repeatPress();
    // Esc or ✕ on the screen in front before the input arrives; true when that took the
    // input's control away, so the input never reaches it.
    bool leaveScreenFirst(QWidget *screen, bool escape, QObject *input);
    // Esc on the screen at the clerk's input, judged: it presses the screen's cancel button, or
    // where it has none leaves the screen standing.
    bool escapeScreenJudged(QWidget *screen, QObject *input);

    FaultPlan m_plan;
    FaultLog &m_log;
    const FaultFlow &m_flow;
    FakeUnit *m_unit;
    QStringList m_folders;
    FolderSnapshot m_atFault;
    FolderSnapshot m_unitAtFault;
    QHash<QString, int> m_seen;
    bool m_armed = false;
    bool m_fired = false;
    bool m_linkCut = false;
    bool m_linkEndTold = false;
    bool m_silent = false;          // the unit has fallen silent for good
    QString m_lastStep;             // the last step but a keep-alive
    bool m_keepAliveDue = false;    // the next keep-alive is the first after m_lastStep
    bool m_ownPrompt = false;       // the next prompt is the one the harness's close raised
    bool m_ownPromptLinkEnd = false;
    int m_inside = 0;               // inputs the harness itself is making
    QTimer m_frontTimer;
    UnstarvedClock m_frontClock;
    QString m_frontAfter;           // what the front is being judged after, while it is
    bool m_frontFailed = false;     // c is told once a run
    qsizetype m_framesSeen = 0;     // the unit's frames up to the last look at the front
    RepeatedPress m_repeat;         // the press to give again
    QList<QPointer<QWidget>> m_leftOpen; // what a pick from the tray menu left open
    bool m_holdAnswers = false;     // the unit keeps its answers back until it has come
    Lasting m_lasting;
    // A one-off storage fault that has a lasting form, followed as if it lasted: the run logs
    // "lastingWouldHold" at the first later step that form would meet. A run that never does is
    // the run of the lasting form too.
    Lasting m_oneOffLasting;
    bool m_lastingWouldHold = false;
    RepeatedPress m_yieldPress;      // the clerk's last press, while it can be given again
    QPointer<QWidget> m_yieldControl;
    size_t m_promptsAtPress = 0;     // the prompts shown up to that press
};
