#pragma once
// One write of the day-pattern tables, all or nothing: the write runs inside a savepoint, so a
// database error part-way through a chain repair leaves the pattern and the edit flags as they
// were; the error is reported and the caller's list is reloaded.

#include <functional>

class Database;

namespace DayStepWrite {

// write answers whether it wrote; false also undoes anything it did. onFailure runs after a
// database error (typically reloading the host's list, which the write may have touched).
bool run(Database &db, const std::function<void()> &onFailure, const std::function<bool()> &write);

} // namespace DayStepWrite
