/*
 * Maps the unit's mode and the pressed button to the question or message to show.
 */
#include "shell/mdlStatusStrip.h"

// 32 and 48 give 141, while 33 and 49 leave a remainder of 1 and give 142.
int gfniActModeQuestion(int modeStatus) { return modeStatus % 16 == 0 ? 141 : 142; }

int gfniCancelQuestion(int modeStatus)
{
    switch (modeStatus) {
    case 32:
    case 33:
        return 98;
    case 48:
    case 49:
        return 99;
    case 64:
    case 65:
        return 153;
    default:
        return 0;
    }
}

QString gfnsNoOwnerText(StripButton button)
{
    switch (button) {
    case StripButton::ActMode:
        return QStringLiteral("呼び出し元フォーム未設定(frmMain  - モード変更)");
    case StripButton::Cancel:
        return QStringLiteral("呼び出し元フォーム未設定(Main  - 放送中止)");
    case StripButton::Start:
        return QStringLiteral("呼び出し元フォーム未設定(Main  - 放送開始)");
    case StripButton::TimeAdjust:
        // Leaves the switch for the last return.
        break;
    }
    return QStringLiteral("呼び出し元フォーム未設定(Main  - 時刻校正)");
}
