#pragma once
// The program's main window, registered by the shell once it exists: message boxes are modal
// over it, the progress and communicating dialogs are its children and centre in it. Null
// before the shell registers it (boxes then stand alone).

class QWidget;

void setMainWindow(QWidget *window);
QWidget *mainWindow();

// Places a child dialog in the middle of the main window's client area (nothing without one).
void centreInMainWindow(QWidget *dialog);
