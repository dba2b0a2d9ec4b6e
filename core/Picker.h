#pragma once
// A picker: the frame that a "▼" beside a box drops down over its screen, holding the list that
// takes the focus while it stands open. However it closes (a row picked, Esc, a click on the
// screen outside it), its list gives the mouse wheel back and the focus goes back to the box it
// serves, so the clerk's next key goes into that box and never to whatever control follows the
// frame (a list that would take the key as a choice). The screen's own handlers open it, fill
// the box from a pick, and close it when the clerk moves the focus to another control.

#include <functional>

class QAbstractScrollArea;
class QWidget;

struct PickerParts {
    QWidget *screen = nullptr;           // what it drops down over
    QWidget *frame = nullptr;            // what opens and closes
    std::function<QWidget *()> box = {}; // the box it serves as it closes
    // The list that the wheel over the screen scrolls while it has the focus; none where the
    // picker leaves the wheel alone.
    QAbstractScrollArea *wheelList = nullptr;
};

// Binds the picker for the life of its frame: the wheel while its list has the focus; Esc inside
// it, or a click on the screen outside it that moves the focus to no other control, closes it;
// and its frame hidden with the focus inside hands the wheel and the focus back.
void bindPicker(const PickerParts &parts);
