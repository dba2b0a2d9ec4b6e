#pragma once
// The clerk's walk: a started program, then one thing the clerk can do now after another, each
// judged as it ends.
//
// An action is abstract: its kind and numbers are resolved against what the screen offers when
// it comes ("click the k-th of the controls the windows in front offer"), so that a walk drawn
// once means something on any screen, and a walk with actions dropped or simplified still runs.
// Among the controls offered, those this walk has not pressed yet weigh more: the choice depends
// on the walk's own actions and what the program showed, so one list of actions is one walk.
//
// A box or picker the program asks shows for real and the walk goes on inside it: its next
// actions are the clerk's in the box (a button, Esc, its ✕); a file or folder picker is answered,
// by the action that brought it, with one of the program's places or cancelled, or walked in.
//
// The judges, after every action:
//   a  no fatal end, no error report out of a handler;
//   b  no message twice for one action, none in a library's own words;
//   c  within a second (longer while the link to the unit moves) the window in front is usable,
//      or a box or progress stands in front;
//   f  no protocol error on the fake unit's wire;
// and at the walk's end
//   d  every database in the program's places opens whole.

#include <QString>
#include <QStringList>
#include <functional>
#include <iosfwd>
#include <utility>
#include <vector>

class ClerkHand;
class FakeUnit;

struct WalkAction {
    enum Kind { Click, DoubleClick, Type, Key, Wheel, Close, UnitFault, kKinds };
    int kind = Click;
    int pick = 0;     // which control, among those offered
    int detail = 0;   // where on it, which text, key, wheel turn or fault
    int answer = 0;   // how a picker it brings is answered
    bool operator==(const WalkAction &) const = default;
};
using Walk = std::vector<WalkAction>;

// One line of text, and back: "c.12.3.0 k.4.1.0 ...".
QString encodeWalk(const Walk &walk);
Walk decodeWalk(const QString &text);
void showValue(const WalkAction &action, std::ostream &os);

// What the walk needs of the program it walks.
struct WalkedProgram {
    std::function<void()> start;           // the program's start, as the clerk starts it
    FakeUnit *unit = nullptr;              // the fake unit it talks to, or none
    QStringList places;                    // folders and files a picker may be answered with
    QStringList texts;                     // texts of the program's own to type (a password)
    // What else the clerk can click that is no control of a window (the notification area's
    // icon), by name, offered among the controls.
    std::vector<std::pair<QString, std::function<void()>>> otherClicks = {};
};

struct WalkVerdict {
    int step = -1;      // the action after which a judge failed; -1 for none
    QString judge;      // "a", "b", "c", "d", "f" or "start"
    QString what;
    bool failed() const { return !judge.isEmpty(); }
};

// Starts the program and walks it; the first failed judge ends the walk.
WalkVerdict walkProgram(const WalkedProgram &program, const Walk &walk, ClerkHand &hand);
