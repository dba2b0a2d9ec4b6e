/*
 * Checks the value bytes of a settings row against the limits of its edit kind, and marks the
 * bytes which that kind leaves unused. Both functions work on their arguments alone, without the
 * database.
 */
#include "devicedata/mdlSetting.h"

#include "core/mdlDisplayText.h"

namespace {

QString rangeCheck(bool passes, const char16_t *refusal)
{
    return passes ? QString() : QString::fromUtf16(refusal);
}

} // namespace

QString gfnsSettingCheck(int kind, const SettingValues &values)
{
    const int v1 = values[0];
    switch (kind) {
    case kdStartTime:
        return rangeCheck(v1 <= 15, u"起動時間が範囲外");
    case kdDuration: {
        // V1 is the low byte: {44, 1} is 44 + 256 = 300 seconds, and the upper limit 999 is {231,
        // 3}.
        const int seconds = v1 + 256 * values[1];
        return rangeCheck(seconds >= 1 && seconds <= 999, u"継続時間が範囲外");
    }
    case kdPresence:
    case kdCorrection:
    case kdTimeUnit:
    case kdUse:
        return rangeCheck(v1 <= 2, u"モードが範囲外");
    case kdRemoteCount:
        return rangeCheck(v1 <= 3, u"リモート放送が範囲外");
    case kdChime:
        return rangeCheck(v1 <= 31, u"チャイムが範囲外");
    case kdRemote:
        // Message 0 passes, while the repeat count below must be at least 1.
        if (v1 > 99)
            return QStringLiteral("メッセージが範囲外");
        if (values[1] < 1 || values[1] > 9)
            return QStringLiteral("繰り返し回数が範囲外");
        return rangeCheck(values[2] <= 31 && values[3] <= 31, u"チャイムが範囲外");
    default:
        return {};
    }
}

void gsbMarkUnusedSettingValues(int kind, SettingValues &values)
{
    int firstUnused = 0;
    switch (kind) {
    case kdStartTime:
    case kdPresence:
    case kdCorrection:
    case kdRemoteCount:
    case kdChime:
    case kdTimeUnit:
    case kdUse:
    case kdLevel:
        firstUnused = 1;
        break;
    case kdDuration:
        firstUnused = 2;
        break;
    // Remote, address and time rows also end here and keep all four bytes.
    default:
        return;
    }
    for (int i = firstUnused; i < 4; ++i)
        values[i] = kUnusedSettingValue;
}
