#pragma once
// The socket's states and failures in the numbers the link control's owners know: the ten
// states of a client socket with their names, and the platform socket error numbers (10053,
// 10054, 10060, 10061, ...) that the session hubs word for the operator. Qt reports neither in
// this form, so this file maps its states and errors once.

#include <QAbstractSocket>
#include <QString>

namespace SocketState {
inline constexpr int Closed = 0;
inline constexpr int Open = 1;
inline constexpr int Listening = 2;
inline constexpr int ConnectionPending = 3;
inline constexpr int ResolvingHost = 4;
inline constexpr int HostResolved = 5;
inline constexpr int Connecting = 6;
inline constexpr int Connected = 7;
inline constexpr int Closing = 8;
inline constexpr int Error = 9;
}

// The state number of a Qt socket state.
int socketStateNumber(QAbstractSocket::SocketState state);
// "Closed", "Open", ... "Error", and "Other" for any other number.
QString socketStateText(int state);

struct SocketFailure {
    int number = 0;     // the platform's socket error number
    qint32 sCode = 0;   // the platform's status code for it
};

// A Qt socket error as the platform numbers it. `whileConnecting`: the failure ended a
// connection attempt, so an unreachable network reads as the attempt timing out. Qt reports a
// reset by the unit as the unit closing the link, which the control raises as Closed, so no
// error here becomes 10054.
SocketFailure socketFailureOf(QAbstractSocket::SocketError error, bool whileConnecting);
