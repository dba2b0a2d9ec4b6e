#pragma once
// The adapter tool's window-system routines: the notification-area icon, the Close item of a
// window, bringing a window to the front, and the monitor's looping alarm sound. The wheel
// hook and the topmost switch are the shared ones (core/mdlWheelScroll.h, core/mdlWindow.h).

#include <QIcon>
#include <QString>
#include <cstdint>

class QSystemTrayIcon;
class QWidget;

enum TrayIconOperation : int { tioAdd = 0, tioModify = 1, tioDelete = 2 };

// The icon's tip: the program's display name.
QString gfnsTrayTip();

// Adds the icon with the picture (tip and all), swaps only its picture, or removes it.
void gsbTrayIcon(QSystemTrayIcon &tray, int operation, const QIcon &picture);

// Takes Close off the window's frame; 1 when the window had it.
std::int32_t gfnlRemoveCloseMenu(QWidget *form);

// Brings the window in front of the others without keeping it there; gives 1.
std::int32_t gfnlBringToFront(QWidget *form);

// On: plays the shipped "Alarm.wav" in a loop, unless the loop already plays.
// Off: stops it, whatever plays. A missing file or sound device plays nothing.
void gsbAlarmSound(bool on);
// Whether the alarm loop was started and not stopped since (whether or not it is heard).
bool gfnfAlarmSounding();
