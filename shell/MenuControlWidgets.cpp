/*
 * Carries the MenuControl calls out on real Qt widgets and actions. Qt clears a QPointer when its
 * object is destroyed, so the guarded calls then do nothing, or return an empty rectangle or text.
 */
#include "shell/MenuControlWidgets.h"

#include "core/mdlInput.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

namespace {
const char *const tagProperty = "tag";
}

void WidgetMenuControl::setEnabled(bool enabled)
{
    if (m_widget)
        m_widget->setEnabled(enabled);
}
void WidgetMenuControl::setVisible(bool visible)
{
    if (m_widget)
        m_widget->setVisible(visible);
}
QRect WidgetMenuControl::geometry() const { return m_widget ? m_widget->geometry() : QRect(); }
void WidgetMenuControl::setGeometry(const QRect &geometry)
{
    if (m_widget)
        m_widget->setGeometry(geometry);
}
// A widget never given a tag returns an empty text, which the menu's rules take as not allowed.
QString WidgetMenuControl::tag() const { return m_widget ? m_widget->property(tagProperty).toString() : QString(); }
void WidgetMenuControl::setTag(const QString &tag)
{
    if (m_widget)
        m_widget->setProperty(tagProperty, tag);
}
void WidgetMenuControl::setFocusSafe() { gsbSetFocusSafe(m_widget); }
void WidgetMenuControl::select()
{
    // The cast gives null for a missing widget and for one that is no button, so select() then
    // does nothing.
    if (auto *button = qobject_cast<QAbstractButton *>(m_widget.data()))
        button->setChecked(true);
}

void ActionMenuControl::setEnabled(bool enabled)
{
    if (m_action)
        m_action->setEnabled(enabled);
}
void ActionMenuControl::setVisible(bool visible)
{
    if (m_action)
        m_action->setVisible(visible);
}
