#include "tests/support/FakeUnitAdapters.h"

QByteArray FakeUnitAdapters::remoteEntryBody() const
{
    // Frame offsets: state of number n at 20 + n, the use setting at 72, records at 69 + 4n.
    constexpr int Body = 21;
    QByteArray body(273 - Body, '\0');
    for (int n = 1; n <= RemoteCount; ++n) {
        body[20 + n - Body] = char(m_remoteStates[n - 1]);
        for (int i = 0; i < 4; ++i)
            body[69 + 4 * n + i - Body] = char(m_remoteRecords[n - 1][i]);
    }
    body[72 - Body] = char(m_remoteUseMode);
    return body;
}
