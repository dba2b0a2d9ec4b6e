#include "core/WaitCursor.h"

#include "core/MainWindowRef.h"

#include <QGuiApplication>
#include <utility>

namespace {
// How many holders the main window's busy pointer has; kept on the window, so it goes with it.
constexpr char kHolds[] = "busyPointerHolds";
} // namespace

WaitCursor::WaitCursor(Qt::CursorShape shape) : m_unload([this] { release(); })
{
    QWidget *main = mainWindow();
    if (main && main->isVisible()) {
        m_window = main;
        main->setProperty(kHolds, main->property(kHolds).toInt() + 1);
        main->setCursor(shape);
    } else {
        m_programWide = true;
        QGuiApplication::setOverrideCursor(shape);
    }
}

WaitCursor::~WaitCursor() { release(); }

void WaitCursor::release()
{
    if (std::exchange(m_released, true))
        return;
    if (m_programWide) {
        QGuiApplication::restoreOverrideCursor();
        return;
    }
    if (!m_window)
        return;   // the window went first, and its pointer with it
    const int holds = m_window->property(kHolds).toInt() - 1;
    m_window->setProperty(kHolds, holds);
    if (holds <= 0)
        m_window->unsetCursor();
}
