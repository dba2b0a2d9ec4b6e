#pragma once
// The Tab checks of a screen in the state it shows now, and on each other page of its tab sets
// in turn: Tab walks its controls in reading order (expectTabOrderReading) and reaches every
// button it shows, Shift+Tab walking back the way Tab came (expectTabWalk). Each tab set shows
// the page it showed at first again afterwards. A screen shows more states than its first (a
// panel opened, debug mode): check each of them.

#include <functional>

class QWidget;

void expectTabWalksEveryPage(QWidget *screen);

// A list that `open` drops down over the screen (a sound list under its ▼), in `frame`: Tab and
// Shift+Tab in it close it and put the focus back in `box`, the box it fills.
void expectTabClosesList(const std::function<void()> &open, QWidget *frame, QWidget *box);
