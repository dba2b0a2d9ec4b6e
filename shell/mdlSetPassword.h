#pragma once
// The rules of the password and user-rights settings: which entries may be stored, and the
// rows an accepted entry becomes.

#include "core/mdlLocalSetting.h"

#include <QString>
#include <array>
#include <utility>

// The built-in master password, always accepted at the prompt and never storable.
inline const QString kBuiltInMasterPassword = QStringLiteral("mfe|");

// A user's function boxes, in the order of rights 1-6: schedule functions, network functions,
// network connection setting, network schedule editing, unit data writing and reading, manual
// broadcast.
using FunctionBoxes = std::array<bool, 6>;

// What the dialog shows, passwords already trimmed. Index i of the arrays is user i + 1.
struct PasswordEntry {
    bool use = false;
    QString master;
    std::array<bool, 2> userInUse{};
    std::array<QString, 2> passwords;
    std::array<FunctionBoxes, 2> functions{};
};

// The control an input error sends the operator back to.
enum class PasswordFocus { None, Master, Password1, Password2, Schedule1, Schedule2 };

struct PasswordVerdict {
    int message = 0; // catalogue message to show; 0 when the entry may be stored
    PasswordFocus focus = PasswordFocus::None;
};

// The checks in the order the operator meets them: a master password, passwords that differ
// where they would be confused, the built-in password in no box, and a function for every user
// in use. With the function off everything may be stored.
PasswordVerdict gfnCheckPasswordInput(const PasswordEntry &entry);

// Row 1 and the three user rows an accepted entry is stored as. A user not in use (or any user
// with the function off) gets an empty password and no rights; the master with the function on
// gets every right.
std::pair<PasswordSetting, std::array<UserRights, 3>> gfnPasswordRows(const PasswordEntry &entry);
