// The socket's states and failures in the numbers and names the session hubs show and test.

#include "link/SocketCodes.h"

#include <gtest/gtest.h>

TEST(SocketCodes, StateNamesByNumber)
{
    // The position in the list is the state number, so the order must not change.
    const char *names[] = {"Closed", "Open", "Listening", "ConnectionPending", "ResolvingHost",
                           "HostResolved", "Connecting", "Connected", "Closing", "Error"};
    for (int state = 0; state < 10; ++state)
        EXPECT_EQ(socketStateText(state), QString::fromLatin1(names[state])) << state;
    // Numbers just outside 0 to 9, on either side, give a text instead of reading past the names.
    EXPECT_EQ(socketStateText(10), "Other");
    EXPECT_EQ(socketStateText(-1), "Other");
}

TEST(SocketCodes, QtStatesAsStateNumbers)
{
    using S = QAbstractSocket;
    // Numbers 3, 5 and 9 are missing because no Qt state in this list maps to them.
    const QList<QPair<S::SocketState, int>> cases = {
        {S::UnconnectedState, 0}, {S::BoundState, 1},      {S::ListeningState, 2},
        {S::HostLookupState, 4},  {S::ConnectingState, 6}, {S::ConnectedState, 7},
        {S::ClosingState, 8}};
    for (const auto &[qt, number] : cases)
        EXPECT_EQ(socketStateNumber(qt), number) << qt;
}

TEST(SocketCodes, FailuresAsPlatformNumbersWithTheirStatusCode)
{
    using S = QAbstractSocket;
    struct Case { S::SocketError error; bool connecting; int number; quint32 sCode; };
    // The low 16 bits of each status code are the number itself: 0x2745 is 10053. A NetworkError
    // depends on the flag: 10060 during an attempt, 10053 on an established link.
    const Case cases[] = {
        {S::ConnectionRefusedError, true, 10061, 0x800A274D},
        {S::SocketTimeoutError, true, 10060, 0x800A274C},
        {S::NetworkError, true, 10060, 0x800A274C},  // the attempt found no way to the unit
        {S::NetworkError, false, 10053, 0x800A2745}, // the established link broke
        {S::UnknownSocketError, false, 10053, 0x800A2745},
        {S::HostNotFoundError, true, 11001, 0x800A2AF9},
    };
    for (const Case &c : cases) {
        const SocketFailure failure = socketFailureOf(c.error, c.connecting);
        EXPECT_EQ(failure.number, c.number) << c.error << " " << c.connecting;
        // Compared as unsigned, because the codes have the top bit set and do not fit a positive
        // 32-bit int.
        EXPECT_EQ(quint32(failure.sCode), c.sCode) << c.error << " " << c.connecting;
    }
}
