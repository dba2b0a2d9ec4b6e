#pragma once
// The codes of a message box: picture, button set, first focused button and the pressed
// button. They keep the values of the desktop's standard message box, so a caller may pass
// the same numbers to the program's own box and to the standard one.

enum MsgIcon : int {
    mbiCritical = 16,
    mbiQuestion = 32,
    mbiExclamation = 48,
    mbiInformation = 64,
};

enum MsgButtons : int {
    mbbOk = 0,
    mbbOkCancel = 1,
    mbbAbortRetryIgnore = 2,
    mbbYesNoCancel = 3,
    mbbYesNo = 4,
    mbbRetryCancel = 5,
};

enum MsgDefaultButton : int {
    mbdFirst = 0,
    mbdSecond = 256,
    mbdThird = 512,
};

// 0 is the result of a box that closed without a button being pressed.
enum MsgResult : int {
    mbrNone = 0,
    mbrOk = 1,
    mbrCancel = 2,
    mbrAbort = 3,
    mbrRetry = 4,
    mbrIgnore = 5,
    mbrYes = 6,
    mbrNo = 7,
};

#include <QString>
#include <vector>

// The four arguments of every showing of the program's own box.
struct MsgBoxRequest {
    QString sPrompt;  // lines separated by CR alone or CR LF
    int iMsgIcon = 0; // MsgIcon; any other value shows the star
    int iButtons = mbbOk;
    int iDefButton = mbdFirst;
};

// The buttons of a set, left to right; any unknown set value is OK alone.
std::vector<int> msgButtonSet(int iButtons);
// The button Escape presses, 0 when the set has none (Abort/Retry/Ignore, Yes/No).
int msgCancelButton(int iButtons);
// The button that has the focus first for a set and a default-button value.
int msgFocusButton(int iButtons, int iDefButton);
