#pragma once
// The ways a project can refuse its opening (another program's lock, a failing disk, a file that
// is no database), each with the cause a screen tells for it.

#include "core/HandledError.h"
#include "core/mdlFile.h"
#include "platform/DatabaseFault.h"

#include <QString>
#include <cerrno>
#include <sqlite3.h>
#include <vector>

struct ProjectOpenFault {
    int code;
    QString cause;
};

inline std::vector<ProjectOpenFault> projectOpenFaults()
{
    return {{SQLITE_BUSY, gfnsHeldFileCause()},
            {SQLITE_IOERR, gfnFileSystemError(EIO).description},
            {SQLITE_NOTADB, QStringLiteral("データベースが壊れています")}};
}

// Every opening of the file at path answers code (0: none).
inline void refuseOpening(const QString &path, int code)
{
    setDatabaseFault([path, code](const QString &file, const QString &, DbAccess access) {
        return access == DbAccess::Open && file == path ? code : 0;
    });
}
