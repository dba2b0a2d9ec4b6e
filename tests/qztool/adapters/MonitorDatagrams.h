#pragma once
// Status datagrams as the main unit sends them, for the monitor's tests.

#include "tests/support/Bytes.h"
#include "tests/support/FakeUnitStatusSender.h"

#include <QByteArray>

inline QByteArray datagram(int command, const QByteArray &data)
{
    return FakeUnitStatusSender::datagram(command, data);
}

inline QByteArray stateChange(std::initializer_list<unsigned char> record)
{
    return datagram(0x22, bytes(record));
}
