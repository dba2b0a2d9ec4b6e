/*
 * Compares a typed password with the candidates in turn and stops at the first match. The caller
 * trims the text first, because the comparison strips nothing, and passes a reader such as
 * gfnStoredPassword that fetches one user's password at a time.
 */
#include "shell/mdlPassword.h"

#include "core/mdlLocalSetting.h"

namespace {
// Accepted as the master in addition to the stored master password, so a forgotten password
// never locks a school out of its schedule.
const QString builtInMasterPassword = QStringLiteral("mfe|");
}

QString gfnsTrimPassword(const QString &typed)
{
    qsizetype first = 0;
    qsizetype last = typed.size();
    // Only U+0020 is stripped, so tabs and full-width spaces stay. Text of blanks alone ends with
    // first equal to last and gives an empty string.
    while (first < last && typed.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && typed.at(last - 1) == QLatin1Char(' '))
        --last;
    return typed.mid(first, last - first);
}

PasswordMatch gfnMatchPassword(const QString &trimmed, int user1Use, int user2Use,
                               const StoredPasswordReader &readStored)
{
    if (trimmed == builtInMasterPassword)
        return {0, false};
    const struct {
        int userId;
        bool inUse;
    } candidates[] = {{0, true}, {1, user1Use == 1}, {2, user2Use == 1}};
    for (const auto &candidate : candidates) {
        if (!candidate.inUse)
            continue;
        const std::optional<QString> stored = readStored(candidate.userId);
        // A failed read ends the search at once, so later users are not tried.
        if (!stored)
            return {-1, true};
        if (trimmed == *stored)
            return {candidate.userId, false};
    }
    return {};
}

std::optional<QString> gfnStoredPassword(int userId)
{
    UserRights user;
    if (!gfnfGetUserSetting(userId, user))
        return std::nullopt;
    return user.password;
}
