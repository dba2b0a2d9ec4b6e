#include "core/WaitCursor.h"

#include "core/MainWindowRef.h"
#include "core/ScreenLifetime.h"

#include <QGuiApplication>
#include <utility>
#include <vector>

namespace {
// How many holders the main window's busy pointer has; kept on the window, so it goes with it.
constexpr char kHolds[] = "busyPointerHolds";

std::vector<WaitCursor *> &holders()
{
    static std::vector<WaitCursor *> all;
    return all;
}
} // namespace

WaitCursor::WaitCursor(Qt::CursorShape shape) : m_owner(runningReceiver())
{
    static const bool hooked = (addUnloadHook([](QObject *unloaded) {
                                    const std::vector<WaitCursor *> now = holders();
                                    for (WaitCursor *holder : now)
                                        if (holder->m_owner && holdsReceiver(unloaded, holder->m_owner))
                                            holder->release();
                                }),
                                true);
    Q_UNUSED(hooked);
    holders().push_back(this);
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

WaitCursor::~WaitCursor()
{
    std::erase(holders(), this);
    release();
}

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
