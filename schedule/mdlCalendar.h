#pragma once
// Date rules shared by every calendar of the program.

#include <cstdint>

class Database;

// 0, 5, 31 or 50 from the remote-input setting (row 12 of tblSetting) of a project database.
std::uint8_t gfnbRemoteInputCount(Database &project);
