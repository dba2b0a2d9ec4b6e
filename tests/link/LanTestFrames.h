#pragma once
// Frames of the unit written out byte by byte for the link tests, independent of the codec.

#include "tests/support/Bytes.h"

#include <QByteArray>
#include <array>
#include <optional>

// Tag, version, little-endian total length (the true one unless given), command, body.
inline QByteArray unitFrame(quint8 command, const QByteArray &body = {},
                            std::array<quint8, 4> version = {1, 2, 0, 0},
                            std::optional<quint32> announced = std::nullopt)
{
    const quint32 length = announced.value_or(quint32(21 + body.size()));
    QByteArray f("QVR-X740 LAN");
    for (quint8 v : version)
        f.append(char(v));
    for (int shift = 0; shift < 32; shift += 8)
        f.append(char((length >> shift) & 0xFF));
    f.append(char(command));
    return f + body;
}

// A 23-byte result frame.
inline QByteArray answer(quint8 command, quint8 result, quint8 detail = 0)
{
    return unitFrame(command, bytes({result, detail}));
}

// A chunk from the unit: sequence (low byte first), flag, payload.
inline QByteArray unitChunk(quint8 command, quint16 sequence, quint8 flag,
                            const QByteArray &payload = "x")
{
    return unitFrame(command, bytes({quint8(sequence & 0xFF), quint8(sequence >> 8), flag}) + payload);
}
