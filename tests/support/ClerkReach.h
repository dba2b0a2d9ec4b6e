#pragma once
// What of the two programs a clerk can reach, and what the clerk's actions reached.
//
// The inventory is taken from the screens themselves: whenever a screen shows, every control it
// holds that takes the clerk's input is listed by its object name (buttons, check and option
// boxes, combos, text and number boxes, grids and lists, each tab of a tab set, each named menu
// entry). The screen tours show every screen of both programs in every state, so their lines
// hold the whole inventory; the walks' and the flows' lines add what they reached.
//
// The recorder, switched on by QVR_REACH_FILE naming a file, appends one line per fact, tab
// separated, each led by the program's name:
//   offer   <program> <screen> [<control>]   the screen shown holds the control (or is a screen)
//   screen  <program> <screen>               the screen showed
//   press   <program> <screen> <control>     a press, a click or a key reached the control
//   dialog  <program> <kind>                 a box or picker the program asked through the prompt seam
// Many processes may append to one file: each line is written whole in one write.
// scripts/clerk-reach.sh turns collected lines into "reached X of Y" per program.

#include <QString>
#include <QStringList>

class QObject;
class QEvent;
class QWidget;

namespace ClerkReach {

// The screen holding `widget`: a window of its own (a pop-up menu belongs to the window that
// opened it) or a sub-window's form; null for none.
QWidget *screenOf(QWidget *widget);
// The screen's name in the inventory: its object name, else its class.
QString screenName(QWidget *screen);
// The controls the screen holds (not those of a screen inside it), by inventory name.
QStringList controlsOf(QWidget *screen);
// The inventory name of the control an input event for `receiver` reaches, or empty where it
// reaches none (a label, the screen's background).
QString controlHit(QObject *receiver, QEvent *event);

// Installs the recorder when QVR_REACH_FILE is set; the program's name is read at each line, as
// the fixture sets it after the start.
void recordIfAsked();
// A box or picker asked through the prompt seam, by its kind ("msgbox", "openfile", ...); noted
// by whoever answers prompts (the walks, the flows) since only one can watch them.
void noteDialog(const QString &kind);

} // namespace ClerkReach
