#pragma once
// Which user a typed password logs in, in the order the password prompt tries them: the
// built-in master password, the stored master password, then users 1 and 2 when they are in
// use. Every comparison is exact over the whole text.

#include <QString>
#include <functional>
#include <optional>

// The stored password of a user (0-2), read just before it is compared; none when the
// settings store could not read it (it has told the operator).
using StoredPasswordReader = std::function<std::optional<QString>(int userId)>;

struct PasswordMatch {
    int userId = -1;        // the user logged in, -1 for no match
    bool readFailed = false; // a stored password could not be read: the program must end
};

// The typed text without its leading and trailing blanks, as it is compared.
QString gfnsTrimPassword(const QString &typed);

PasswordMatch gfnMatchPassword(const QString &trimmed, int user1Use, int user2Use,
                               const StoredPasswordReader &readStored);

// The reader over the settings store.
std::optional<QString> gfnStoredPassword(int userId);
