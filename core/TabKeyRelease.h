#pragma once
// Tab and Shift+Tab move the focus as they are pressed, so the keys that make them come up over
// the control they reached, which took no press of them. A control that acts on a key coming up
// (a list that chooses its row and puts the focus in the first entry box) would act on the Tab
// that has just reached it and send the focus back: Tab could never pass it. For every window of
// both programs, the application object hands each key here before any control sees it.

class QEvent;
class QObject;

// Notes the control that takes a press of Tab, Shift+Tab or Shift, and drops the release of that
// key where it comes to another control. True when the release was dropped.
bool strayTabRelease(QObject *receiver, QEvent *event);
