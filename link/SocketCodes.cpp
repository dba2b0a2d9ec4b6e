/*
 * Translates Qt's socket states and errors into fixed numbers through plain switches that keep no
 * state. A state number from socketStateNumber can go straight into socketStateText, which accepts
 * any int. Errors pass through platformNumber first, and socketFailureOf then builds the status
 * code from that number.
 */
#include "link/SocketCodes.h"

#include <array>

int socketStateNumber(QAbstractSocket::SocketState state)
{
    switch (state) {
    case QAbstractSocket::UnconnectedState: return SocketState::Closed;
    case QAbstractSocket::HostLookupState: return SocketState::ResolvingHost;
    case QAbstractSocket::ConnectingState: return SocketState::Connecting;
    case QAbstractSocket::ConnectedState: return SocketState::Connected;
    case QAbstractSocket::BoundState: return SocketState::Open;
    case QAbstractSocket::ListeningState: return SocketState::Listening;
    case QAbstractSocket::ClosingState: return SocketState::Closing;
    }
    // A value outside the enumerators above ends here, and socketStateText words -1 as "Other".
    return -1;
}

QString socketStateText(int state)
{
    static const std::array<const char *, 10> names = {
        "Closed", "Open", "Listening", "ConnectionPending", "ResolvingHost",
        "HostResolved", "Connecting", "Connected", "Closing", "Error"};
    // The range test comes before the cast to size_t, which would turn a negative state into a
    // huge index.
    if (state < 0 || state >= int(names.size()))
        return QStringLiteral("Other");
    return QString::fromLatin1(names[size_t(state)]);
}

namespace {

int platformNumber(QAbstractSocket::SocketError error, bool whileConnecting)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketResourceError: return 10055;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::AddressInUseError: return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError: return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError: return 10045;
    case QAbstractSocket::NetworkError: return whileConnecting ? 10060 : 10053;
    default:
        // Whatever else ends a link is, to the owner, the connection being aborted.
        return 10053;
    }
}

} // namespace

SocketFailure socketFailureOf(QAbstractSocket::SocketError error, bool whileConnecting)
{
    // For a refused connection the number is 10061, or 0x274D, so sCode holds the bits 0x800A274D,
    // negative as a qint32.
    const int number = platformNumber(error, whileConnecting);
    // The platform's status code: failure bit, the socket control's facility, the number.
    return {number, qint32(0x800A0000u | quint32(number))};
}
