#pragma once
// A test's wait for a state: QTest::qWaitFor's, except that it handles the events as they come.
// QTest's wait sleeps 10 ms between its rounds, so that every waiting test wakes a hundred times
// a second and meets each answer of the program or the fake unit up to 10 ms late; with many
// fault runs side by side those wake-ups cost a good share of the processors.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <algorithm>

// The longest the wait goes without looking, so that a state no event announces (a file another
// process writes) is still seen; the last look is at the wait's end.
inline constexpr int kTestWaitLookMs = 50;

template <typename Done>
[[nodiscard]] bool testWaitFor(Done done, int ms = 5000)
{
    const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    QTimer look;
    look.setSingleShot(true);
    look.setTimerType(Qt::PreciseTimer);
    while (!done()) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return done();
        if (!look.isActive() || look.remainingTime() > left)
            look.start(int(std::min<qint64>(left, kTestWaitLookMs)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // As QTest's wait: a window closed by deleteLater() goes within the wait.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}
