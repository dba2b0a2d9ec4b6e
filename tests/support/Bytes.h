#pragma once
// Byte fixtures written out by hand: bytes({0x51, 0x56, 0x52}), and the command codes a test
// expects in order: commands({cmdConnectAuth, cmdConnKeep}); a sound file of the unit's own kind.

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

// A sound file of kind 1 whose header promises `promised` sample bytes and which holds `held`.
inline QByteArray handSoundFile(quint32 promised, quint32 held, const char *tag = "ONGN")
{
    QByteArray file = QByteArray("QVR-X740") + tag + QByteArray(4, '\0');
    file += bytes({quint8(promised), quint8(promised >> 8), quint8(promised >> 16), 0, 0x10, 0x27, 0, 0});   // 10,000 ms
    file = file.leftJustified(32, '\0') + bytes({0x12});
    return file.leftJustified(64, '\0') + QByteArray(int(held), 'x');
}
