/*
 * Disables or enables the given controls together, remembering the focused widget at locking and
 * restoring it at unlocking.
 */
#include "platform/ControlLock.h"

void ControlLock::setLocked(QWidget *window, std::initializer_list<QWidget *> controls, bool locked)
{
    // A repeated lock keeps the widget remembered first.
    if (locked && !m_focus)
        m_focus = window->focusWidget();
    for (QWidget *control : controls)
        control->setEnabled(!locked);
    if (locked)
        return;
    if (m_focus && m_focus->isEnabled() && m_focus->isVisible())
        m_focus->setFocus(Qt::OtherFocusReason);
    m_focus = nullptr;
}
