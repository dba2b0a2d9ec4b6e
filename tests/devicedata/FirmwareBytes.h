#pragma once
// Firmware images for the tests: a byte pattern with the number at 252, the model tag 16 bytes
// from the end and the version 6 bytes from the end.

#include "tests/devicedata/WaveBytes.h"

#include <QByteArray>
#include <array>
#include <cstdint>

inline QByteArray firmwareImage(int n, std::array<std::uint8_t, 4> version = {1, 2, 0, 5},
                                const QByteArray &tag = "QVR-X740", std::uint32_t sizeField = 123456)
{
    QByteArray image(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        image[i] = char((i * 13) & 0xFF);
    if (n >= 256)
        image.replace(252, 4, le32(sizeField));
    if (n >= 16)
        image.replace(n - 16, 8, tag);
    if (n >= 6)
        for (int i = 0; i < 4; ++i)
            image[n - 6 + i] = char(version[i]);
    return image;
}
