#include "schedule/mdlCalendar.h"

#include "platform/Database.h"

std::uint8_t gfnbRemoteInputCount(Database &project)
{
    constexpr int snRemoteCount = 12;
    switch (project.scalar(QStringLiteral("SELECT fldValue1 FROM tblSetting WHERE fldSettingNo = ?"),
                           {snRemoteCount}).toInt()) {
    case 1: return 5;
    case 2: return 31;
    case 3: return 50;
    default: return 0;
    }
}
