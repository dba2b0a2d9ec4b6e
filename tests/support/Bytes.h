#pragma once
// Byte fixtures written out by hand: bytes({0x51, 0x56, 0x52}).

#include <QByteArray>
#include <initializer_list>

inline QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray b;
    for (unsigned char c : list)
        b += static_cast<char>(c);
    return b;
}
