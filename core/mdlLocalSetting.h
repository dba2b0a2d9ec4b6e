#pragma once
// The settings store over "Master.dat": named options (tblOption), the numbered local settings
// (tblLocalSetting) and the three users (tblUserSetting). Every operation opens "Master.dat" in
// the program folder, works on one row and closes it again. Each returns true when the row was
// read or written; on false the failure has been reported (gsbSettingDbError: quietly outside
// debug mode for a missing row or an unopenable file) and nothing was written, and
// out-arguments are left as they were.

#include "core/mdlOption.h"

#include <QString>
#include <array>
#include <cstdint>

// Rows of tblLocalSetting.
enum LocalSettingNo : int {
    lsPassword = 1,
    lsTimeWarning = 2,
    lsDayWarning = 3,
    lsNetwork = 4,
    lsPort = 5,
    lsManualPattern = 10,  // preset n is row lsManualPattern + n
};

// Row 1: whether passwords are in use, and whether users 1 and 2 may log in.
struct PasswordSetting {
    std::int16_t use = 0;
    std::int16_t user1 = 0;
    std::int16_t user2 = 0;
};

// A user of tblUserSetting: the password and the eight right bytes (1 allowed, 0 not).
struct UserRights {
    QString password;
    std::array<std::uint8_t, 8> rights{};
    // Right n as the rights are numbered, 1-8.
    std::uint8_t &right(int n) { return rights.at(n - 1); }
    std::uint8_t right(int n) const { return rights.at(n - 1); }
};

// Row 2: the out-of-hours warning and the business (class) hours, both ends included.
struct NightCheck {
    std::int16_t on = 0;
    std::int16_t startHour = 0;
    std::int16_t startMinute = 0;
    std::int16_t endHour = 0;
    std::int16_t endMinute = 0;
};

// Row 3: the non-broadcast-day warning and which kinds of schedule it watches.
struct HolidayCheck {
    std::int16_t on = 0;
    std::int16_t base = 0;
    std::int16_t nationalHoliday = 0;
    std::int16_t yearlyHoliday = 0;
    std::int16_t specialDay = 0;
};

// Rows 10 + n: a stored manual broadcast; an empty one is 0, 0, 1, 0.
struct ManualPattern {
    std::int16_t startChime = 0;
    std::int16_t message = 0;
    std::int16_t repeat = 1;
    std::int16_t endChime = 0;
};

bool gfnfGetPasswordSetting(PasswordSetting &setting);
bool gfnfSetPasswordSetting(const PasswordSetting &setting);

bool gfnfGetUserSetting(int userId, UserRights &user);
bool gfnfSetUserSetting(int userId, const UserRights &user);
// Row 1 and the three users (master, user 1, user 2) in one transaction: all are written, or
// on any failure none is, so a half-saved set can never lock the operator out.
bool gfnfSetPasswordAndUsers(const PasswordSetting &setting, const std::array<UserRights, 3> &users);

bool gfnfGetNightCheck(NightCheck &check);
bool gfnfSetNightCheck(const NightCheck &check);

bool gfnfGetHolidayCheck(HolidayCheck &check);
bool gfnfSetHolidayCheck(const HolidayCheck &check);

// Reads rows 4 and 5 into gfNetworkUse, gbUnitIp and glUnitPort (row 4 first: a missing row 5
// leaves the row-4 globals set and the port unchanged).
bool gfnfGetNetworkSetting();
// Writes lanFlag and gbUnitIp to row 4 and glUnitPort to row 5, both or neither.
bool gfnfSetNetworkSetting(std::int16_t lanFlag);

// gbUnitIp as dotted decimal text ("192.168.1.10").
QString gfnsUnitIpAddress();

bool gfnfGetManualPattern(int n, ManualPattern &pattern);
bool gfnfSetManualPattern(int n, const ManualPattern &pattern);
