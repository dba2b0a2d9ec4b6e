/*
 * Maps a button-set code to its buttons, its Escape button and its first focused button, the last
 * worked out from the same list that gives the buttons.
 */
#include "platform/MsgBoxCodes.h"

std::vector<int> msgButtonSet(int iButtons)
{
    switch (iButtons) {
    case mbbOkCancel: return {mbrOk, mbrCancel};
    case mbbAbortRetryIgnore: return {mbrAbort, mbrRetry, mbrIgnore};
    case mbbYesNoCancel: return {mbrYes, mbrNo, mbrCancel};
    case mbbYesNo: return {mbrYes, mbrNo};
    case mbbRetryCancel: return {mbrRetry, mbrCancel};
    default: return {mbrOk};
    }
}

int msgCancelButton(int iButtons)
{
    switch (iButtons) {
    case mbbOkCancel:
    case mbbYesNoCancel:
    case mbbRetryCancel: return mbrCancel;
    case mbbAbortRetryIgnore:
    case mbbYesNo: return mbrNone;
    default: return mbrOk; // OK alone is also the way out
    }
}

int msgFocusButton(int iButtons, int iDefButton)
{
    const std::vector<int> set = msgButtonSet(iButtons);
    // With mbbYesNo, mbdSecond gives index 1 and so mbrNo; mbdThird gives index 2, past the two
    // buttons, and so mbrYes.
    const std::size_t wanted = iDefButton == mbdSecond ? 1 : iDefButton == mbdThird ? 2 : 0;
    // A default beyond the set falls back to the first button.
    return wanted < set.size() ? set[wanted] : set.front();
}
