/*
 * Checks a password entry and turns an accepted one into the rows to store. gfnCheckPasswordInput
 * returns at the first failed rule, with the message and the box to go back to. gfnPasswordRows
 * repeats none of those checks, so it relies on being given an entry that passed.
 */
#include "shell/mdlSetPassword.h"

namespace {
constexpr int kNoMasterPassword = 106;
constexpr int kSamePassword = 107;
constexpr int kReservedPassword = 108;
constexpr int kNoFunction = 109;

constexpr PasswordFocus passwordFocus[] = {PasswordFocus::Password1, PasswordFocus::Password2};
constexpr PasswordFocus scheduleFocus[] = {PasswordFocus::Schedule1, PasswordFocus::Schedule2};
} // namespace

PasswordVerdict gfnCheckPasswordInput(const PasswordEntry &entry)
{
    if (!entry.use)
        return {};
    if (entry.master.isEmpty())
        return {kNoMasterPassword, PasswordFocus::Master};
    // A user not in use is skipped here, so text left in that box may equal the master's.
    for (int i = 0; i < 2; ++i)
        if (entry.userInUse[i] && entry.master == entry.passwords[i])
            return {kSamePassword, passwordFocus[i]};
    if (entry.userInUse[0] && entry.userInUse[1] && entry.passwords[0] == entry.passwords[1])
        return {kSamePassword, PasswordFocus::Password2};
    // Every box is tested, in use or not: the built-in password must never be stored.
    if (entry.master == kBuiltInMasterPassword)
        return {kReservedPassword, PasswordFocus::Master};
    for (int i = 0; i < 2; ++i)
        if (entry.passwords[i] == kBuiltInMasterPassword)
            return {kReservedPassword, passwordFocus[i]};
    // Only the first two boxes, schedule and network functions, count here; a user with just
    // rights 3 to 6 is refused.
    for (int i = 0; i < 2; ++i)
        if (entry.userInUse[i] && !entry.functions[i][0] && !entry.functions[i][1])
            return {kNoFunction, scheduleFocus[i]};
    return {};
}

std::pair<PasswordSetting, std::array<UserRights, 3>> gfnPasswordRows(const PasswordEntry &entry)
{
    // The main switch overrides the user flags, so with it off all three stored flags are 0.
    const bool user1 = entry.use && entry.userInUse[0];
    const bool user2 = entry.use && entry.userInUse[1];
    PasswordSetting setting{std::int16_t(entry.use), std::int16_t(user1), std::int16_t(user2)};

    std::array<UserRights, 3> users{};
    if (entry.use) {
        users[0].password = entry.master;
        users[0].rights.fill(1);
    }
    const bool inUse[] = {user1, user2};
    for (int i = 0; i < 2; ++i) {
        if (!inUse[i])
            continue;
        // Row 0 is the master's, so index i goes to row i + 1.
        UserRights &user = users[i + 1];
        user.password = entry.passwords[i];
        // Rights 3-6 are kept as their boxes show even while the network box is off.
        for (int n = 1; n <= 6; ++n)
            user.right(n) = entry.functions[i][n - 1] ? 1 : 0;
    }
    return {setting, users};
}
