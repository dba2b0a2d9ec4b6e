#pragma once
// The schedule image of a project with nothing in it, written out from the unit's offset
// table region by region; tests patch in what their fixture adds and compare every byte.

#include "tests/support/Bytes.h"

#include <QByteArray>
#include <gtest/gtest.h>

class HandImage {
public:
    // The header fields the image writer owns; the day table holds `days` zero bytes.
    HandImage(const char *fileType, QByteArray bcdTime, QByteArray name15, int firstYear, int days)
        : image(65536, '\0')
    {
        put(8, QByteArray(fileType));
        put(12, bytes({0x01, 0x02, 0x00, 0x00}));
        put(24, bcdTime);
        put(32, name15);
        const int lastYear = firstYear + 9;
        put(56, bytes({static_cast<unsigned char>(firstYear & 0xFF), static_cast<unsigned char>(firstYear >> 8),
                       static_cast<unsigned char>(lastYear & 0xFF), static_cast<unsigned char>(lastYear >> 8)}));
        fill(414, 432, 0xFF);
        fill(652, 672, 0xFF);
        fill(672, 702, 0x01); // chimes 1-30 repeat once
        for (int code = 1; code <= 250; ++code)
            put(702 + 24 * (code - 1), blankName());
        // "[ｶﾞｲﾌﾞ BGM         ]"
        put(702 + 24 * 248, bytes({'[', 0xB6, 0xDE, 0xB2, 0xCC, 0xDE, ' ', 'B', 'G', 'M', ' ', ' ', ' ', ' ', ' ',
                                   ' ', ' ', ' ', ' ', ']'}));
        for (int pattern = 0; pattern <= 99; ++pattern)
            put(6702 + 24 * pattern, blankName());
        for (int pattern = 1; pattern <= 99; ++pattern) {
            for (int r = 0; r < 64; ++r)
                put(9102 + 384 * (pattern - 1) + 6 * r, bytes({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01}));
            put(47118 + 13 * (pattern - 1), bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0, 0, 0, 0, 0, 0}));
            for (int r = 0; r < 6; ++r)
                put(48405 + 42 * (pattern - 1) + 7 * r, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}));
        }
        fill(52563, 52640, 0xFF);
        put(52640, QByteArray(1, char((firstYear - 2000) / 10 * 16 + (firstYear - 2000) % 10)));
        fill(52641 + days, 56320, 0xFF);
        for (int entry = 0; entry < 100; ++entry)
            put(56320 + 16 * entry + 15, bytes({0xFF}));
        fill(57920, 65536, 0xFF);
    }

    static QByteArray blankName() { return '[' + QByteArray(18, ' ') + ']' + QByteArray(4, '\0'); }
    static QByteArray name(const QByteArray &label18) { return '[' + label18 + ']' + QByteArray(4, '\0'); }

    void put(int at, const QByteArray &bytes) { image.replace(at, bytes.size(), bytes); }
    void fill(int from, int to, unsigned char value) { image.replace(from, to - from, QByteArray(to - from, char(value))); }

    QByteArray image;
};

// Names the first differing offset, so a failure says which field is wrong.
inline ::testing::AssertionResult sameImage(const QByteArray &expected, const QByteArray &actual)
{
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "size " << actual.size() << ", expected " << expected.size();
    for (int i = 0; i < expected.size(); ++i)
        if (expected[i] != actual[i])
            return ::testing::AssertionFailure()
                << "offset " << i << ": " << QByteArray(actual.mid(i, 8)).toHex(' ').constData() << ", expected "
                << QByteArray(expected.mid(i, 8)).toHex(' ').constData();
    return ::testing::AssertionSuccess();
}
