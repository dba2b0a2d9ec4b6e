#pragma once
// The one way a screen is built: controls named (and placed) by `named`, handlers connected
// inside the error boundary by `connectGuarded`, the screen sized once from its form size in
// twips by `setFormSize`. Single-instance screens derive from SingleInstance<T>
// (core/SingleInstance.h); the child-window frame that holds a screen follows it
// (core/MainWindowRef.h).

#include "core/mdlErrorReport.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <type_traits>
#include <utility>

class QComboBox;
class SpreadGrid;

// Gives a control its object name (the name tests and shared modules find it by; element i
// of a control array is "name_i") and, when `place` is valid, its place in its parent in pixels
// (Twips::toPixels converts a place given in twips).
template <class W>
W *named(W *control, const QString &name, const QRect &place = {})
{
    control->setObjectName(name);
    if constexpr (std::is_base_of_v<QWidget, W>) {
        if (place.isValid())
            control->setGeometry(place);
    }
    return control;
}
template <class W>
W *named(W *control, const char *name, const QRect &place = {})
{
    return named(control, QString::fromLatin1(name), place);
}
// The name of element `index` of a control array.
QString indexedName(const char *name, int index);

// Makes a combo box editable, its text box keeping the combo's place in the Tab order. (Qt
// adds the text box at the end of the window's Tab order; Shift+Tab from the window's first
// control then comes back to the combo, and never reaches the controls after it.)
void makeEditable(QComboBox *combo);

// Puts the controls in the Tab order in the order given, each right after the one before it
// (for a screen whose controls are made in another order than they read).
void setTabChain(const QList<QWidget *> &controls);

// Sets a screen's size, once, from its form size in twips (15 twips to the pixel): the
// screen cannot be resized afterwards, and its child-window frame is sized to it.
void setFormSize(QWidget *screen, int widthTwips, int heightTwips);

// A screen laid out by Qt layouts, with no form size of its own, takes the size its layout
// asks for and keeps to it as its parts show and hide (its frame follows).
void setLayoutFormSize(QWidget *screen);
// A screen laid out by Qt layouts that has a form size keeps it whatever the font, its layout
// sharing the room out, and grows to what its layout needs only while parts shown at times (a
// debug line, a panel) need more; it follows as they show and hide. Called again, it gives the
// screen another form size (a screen of two modes).
void setLayoutFormSize(QWidget *screen, int widthTwips, int heightTwips);
// Has such a screen take the size the parts it shows now need (a panel opened, a text that
// wraps) at once, not when the event loop next comes round; returns that size.
QSize refitLayoutForm(QWidget *screen);

// Centres a screen (its child-window frame) in the main window's work area; a screen taller
// than the area first gives up the height its bands allow (core/ScreenHeightFit.h), and one
// still larger keeps its top-left corner inside it. Without a main window it centres on the
// desktop.
void centreScreen(QWidget *screen);

// The room a screen shown in the main window's work area has there: the area, once a screen
// that fits no longer needs its scroll bars, less the edges of the screen's frame. None (an
// invalid size) for a screen that is a window of its own.
QSize screenRoom(QWidget *screen);
// Moves the frame of a screen in the work area, no further than it must, so that it lies
// inside the area where it fits (a screen that has grown where it stands).
void keepScreenInside(QWidget *screen);

// Centres a window that stands on its own (the adapter tool's screens) in the desktop's work
// area; a window larger than that keeps its top-left corner on it.
void centreOnDesktop(QWidget *window);

// `place` inside a frame (a group box, in its font), its top moved down where needed to the
// first row of pixels below the frame's caption, so the control does not cover its letters.
QRect belowCaption(const QWidget *frame, const QRect &place);

// A grid that shows no empty strip at its right: column `col` (counted from 1, as the grid
// counts; -1 for every column, sharing alike) takes the width the other columns leave, as the
// grid's size and its scroll bar change.
void fillGridWidth(SpreadGrid *grid, int col);
// The width that shows a grid's columns up to `lastCol` whole, with its row numbers and the
// scroll bar its rows need.
int gridColumnsWidth(const SpreadGrid &grid, int lastCol);
// Column `col` (counted from 1) as wide as its header or as `widest`, the widest value it
// shows, drawn `indent` pixels in, whichever needs more.
void fitGridColumn(SpreadGrid &grid, int col, const QString &widest, int indent = 0);
// Column `col` as wide as its header or as a unit label of `chars` half-width characters
// (letters, digits, signs, katakana) at its widest.
void fitLabelColumn(SpreadGrid &grid, int col, int chars);
// A grid that shows all its rows at once shares its height out among them, so no empty strip
// shows below the last; for a grid whose rows never scroll.
void fillGridHeight(SpreadGrid *grid);

namespace ScreenKitDetail {
// Calls the slot with as many of the signal's arguments as it takes (Qt counts them by
// trying), inside the error boundary.
template <class Slot>
struct Guarded {
    const QObject *receiver;
    Slot slot;
    template <class... Args>
    auto operator()(Args &&...args) -> decltype(void(std::invoke(std::declval<Slot &>(), std::forward<Args>(args)...)))
    {
        gsbRunGuarded(receiver, [&] { std::invoke(slot, std::forward<Args>(args)...); });
    }
};

template <class Receiver, class Member>
struct GuardedMember {
    Receiver *receiver;
    Member member;
    template <class... Args>
    auto operator()(Args &&...args)
        -> decltype(void(std::invoke(std::declval<Member &>(), std::declval<Receiver *>(), std::forward<Args>(args)...)))
    {
        gsbRunGuarded(receiver, [&] { std::invoke(member, receiver, std::forward<Args>(args)...); });
    }
};
} // namespace ScreenKitDetail

// Connects a signal to a handler that runs inside the error boundary: the internal cancel
// ends it quietly, any other error goes to the error reporter as non-fatal. The slot is a
// member function of `receiver` or any callable (then `receiver` is the context that ends the
// connection). Either way it runs as a handler of `receiver`: the receiver is not destroyed
// before it returns, and it stops where it comes back from a box into an unloaded receiver
// (core/ScreenLifetime.h).
template <class Sender, class Signal, class Receiver, class Slot>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, Receiver *receiver, Slot slot)
{
    if constexpr (std::is_member_function_pointer_v<Slot>)
        return QObject::connect(sender, signal, receiver, ScreenKitDetail::GuardedMember<Receiver, Slot>{receiver, slot});
    else
        return QObject::connect(sender, signal, receiver, ScreenKitDetail::Guarded<Slot>{receiver, std::move(slot)});
}
