#pragma once
// An option button or a check box takes a click anywhere on its laid-out width, as on the
// desktop the programs were made for. Qt takes one only on the mark and the caption: a click on
// the blank part right of a short caption gave the box the focus and chose nothing, so the
// choice the clerk saw as made was not. Option and check boxes drawn as push buttons take their
// whole face already. For every window of both programs, the application object installs this
// once.

class QObject;

// Installs on `application` the filter that hands the box a left-button press, move or release
// on its blank part as one on its mark and caption. It is a filter, not a step of the
// application object's notify, because a press gives the focus before filters see it.
void takeOptionBoxClicksOnWholeWidth(QObject *application);
