// The program's yields as steps of a run: a wait or a modal window's loop is a moment at which
// the link can end and the clerk's input can land while the handler that yielded is unfinished.
// The fault arrives inside the yield, before the events it lets run.

#include "platform/PromptSeam.h"
#include "platform/YieldSeam.h"
#include "tests/support/FakeUnit.h"
#include "tests/support/FaultSteps.h"

void FaultSteps::watchYields()
{
    gsbSetYieldWatcher([this](const QString &function) { yieldStep(function); });
}

void FaultSteps::noteYieldPress(QObject *watched, QEvent *event)
{
    const bool repeatable = isRepeatablePress(watched, event);
    m_yieldPress = repeatable ? RepeatedPress(watched, event) : RepeatedPress();
    m_yieldControl = repeatable ? qobject_cast<QWidget *>(watched) : nullptr;
    m_promptsAtPress = PromptSeam::shown().size();
}

void FaultSteps::yieldStep(const QString &function)
{
    QStringList faults;
    if (m_unit && m_unit->openConnections() > 0)
        faults << QStringLiteral("linkEnd");
    // A box or picker shown since the press took its second click, as the window system hands it
    // to the modal window: at the yields after it the press is given again no more.
    if (m_yieldPress.pending() && m_yieldControl && m_yieldControl->isVisible() && m_yieldControl->isEnabled()
        && PromptSeam::shown().size() == m_promptsAtPress)
        faults << QStringLiteral("again");
    QWidget *screen = frontScreen();
    if (screen) {
        faults << QStringLiteral("screenEscape");
        if (screenCloseOffered(screen))
            faults << QStringLiteral("screenClose");
    }
    // A yield is no step a keep-alive is named by: a wait that spins would name each anew.
    const QString lastStep = m_lastStep;
    const bool keepAliveDue = m_keepAliveDue;
    const QString signature = QStringLiteral("yield ") + function;
    const QString fault = step(QStringLiteral("yield"), signature, faults);
    m_lastStep = lastStep;
    m_keepAliveDue = keepAliveDue;
    if (fault.isEmpty())
        return;
    if (fault == QLatin1String("linkEnd")) {
        endLinkUnder(nullptr);
    } else if (fault == QLatin1String("again")) {
        RepeatedPress press = std::exchange(m_yieldPress, RepeatedPress());
        ++m_inside;
        press.deliver();
        --m_inside;
    } else {
        leaveScreenFirst(screen, fault == QLatin1String("screenEscape"), nullptr);
    }
    judgeFrontAfter(fault + QStringLiteral(" inside ") + signature);
}
