#include "tests/support/UnstarvedClock.h"

#include <QFile>

namespace {

// The nanoseconds the main thread has waited on a run queue since it started; 0 where the
// kernel keeps no such count (the clock is then the wall's).
qint64 waitedNs()
{
    QFile stat(QStringLiteral("/proc/self/schedstat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stat.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields.at(1).toLongLong() : 0;
}

} // namespace

void UnstarvedClock::start()
{
    m_wall.start();
    m_waitedAtStartNs = waitedNs();
}

qint64 UnstarvedClock::elapsed() const
{
    return qMax<qint64>(0, m_wall.elapsed() - (waitedNs() - m_waitedAtStartNs) / 1000000);
}
