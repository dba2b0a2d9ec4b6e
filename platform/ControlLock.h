#pragma once

#include <QPointer>
#include <QWidget>
#include <initializer_list>

// Locks a dialog's controls while a job runs and gives the keyboard focus back when it ends.
// Qt moves the focus off a control as it is disabled, onto the one control left enabled (the stop
// button); left there, the next Enter would stop or close the dialog instead of repeating the
// operator's last step.
class ControlLock {
public:
    void setLocked(QWidget *window, std::initializer_list<QWidget *> controls, bool locked);

private:
    QPointer<QWidget> m_focus;
};
