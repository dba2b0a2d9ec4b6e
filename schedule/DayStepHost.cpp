/*
 * Gives a control's objectName by using its enum value as the index into a fixed list.
 */
#include "schedule/DayStepHost.h"

#include <array>

QString dayStepControlName(DayStepControl control)
{
    static const std::array<const char *, 32> names{
        "txtHour_0", "txtMinute_0", "txtSecond_0", "cboComment1_1", "txtChime", "txtMessage_0", "txtMsgRepeat",
        "chkTimeStamp", "lblJoinSeq", "lblJoinFlg", "lblBroadcastNo", "lblTotalHour", "lblTotalMinute",
        "txtHour_1", "txtMinute_1", "txtSecond_1", "txtHour_2", "txtMinute_2", "txtSecond_2", "cboComment1_2",
        "txtMessage_1", "txtMessage_2", "txtMessage_3", "txtMessage_4", "txtMessage_5", "txtMessage_6",
        "txtMessage_7", "txtInterval", "lblStepNo", "lblPatternNo", "cboComment1_0", "txtCommentQvr"};
    // Only the count is checked. The order has to follow the enum by hand: index 0 is txtHour_0,
    // index 31 txtCommentQvr.
    static_assert(names.size() == static_cast<std::size_t>(DayStepControl::txtCommentQvr) + 1);
    return QString::fromLatin1(names[static_cast<std::size_t>(control)]);
}
