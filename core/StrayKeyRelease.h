#pragma once
// A key's release belongs to the control that took its press. A press often moves the focus or
// opens another screen (Tab reaches the next control, Enter presses a menu button or answers a
// box), so the key comes up over a control that took no press of it. A control that acts on a
// key coming up (a list that chooses its row, a screen whose Enter walks its rows on the
// release) would act on a key meant for another control: the screen opened by Enter would
// start on its second row, and Tab could never pass a list that sends the focus back. For every
// window of both programs, the application object hands each key here before any control sees
// it.

class QEvent;
class QObject;
class QWidget;

// `control` is one control made of parts (the four octets of an address box): a key pressed on
// one part and let go over another is still the control's own, as the control moves the focus
// among its parts itself and reads the release where it lands.
void keepKeysWithinControl(QWidget *control);

// Notes the control that takes each key's press, and drops the key's release where it comes to
// another control (or the control has gone). True when the release was dropped.
bool strayKeyRelease(QObject *receiver, QEvent *event);
