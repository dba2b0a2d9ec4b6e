#pragma once
// Byte fixtures written out by hand: bytes({0x51, 0x56, 0x52}), and the command codes a test
// expects in order: commands({cmdConnectAuth, cmdConnKeep}).

#include <QByteArray>
#include <QList>
#include <initializer_list>

inline QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray b;
    for (unsigned char c : list)
        b += static_cast<char>(c);
    return b;
}

inline QList<quint8> commands(std::initializer_list<int> codes)
{
    QList<quint8> list;
    for (int c : codes)
        list << quint8(c);
    return list;
}
