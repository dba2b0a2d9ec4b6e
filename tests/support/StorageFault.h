#pragma once
// A storage fault met by the program's own path to a database file, for the database fault hook.

#include "platform/DatabaseFault.h"

#include <memory>
#include <utility>

// The first `access` of `path` (a statement naming `table`, where one is named) fails with the
// SQLite result `code`; a lasting fault then fails every later access of the file as well.
inline DatabaseFault storageFault(const QString &path, DbAccess access, const QString &table, bool lasting, int code)
{
    auto met = std::make_shared<bool>(false);
    return [=](const QString &file, const QString &sql, DbAccess at) {
        const bool hit = file == path && at == access && (table.isEmpty() || sql.contains(table));
        if (lasting)
            return (*met = *met || hit) && file == path ? code : 0;
        return hit && !std::exchange(*met, true) ? code : 0;
    };
}
