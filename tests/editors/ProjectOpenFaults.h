#pragma once
// The ways a project can refuse its opening (another program's lock, a failing disk, a file that
// is no database), each with the cause a screen tells for it.

#include "core/HandledError.h"
#include "core/mdlFile.h"
#include "platform/DatabaseFault.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"

#include <QString>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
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

// Opens a screen under each fault in turn: `open` is refused, the screen is `closed` once the
// fault is lifted, and the fault was told once, by its cause and the file at path.
inline void expectEachOpenFaultToldOnce(const QString &path, const std::function<bool()> &open,
                                        const std::function<bool()> &closed)
{
    for (const ProjectOpenFault &c : projectOpenFaults()) {
        SCOPED_TRACE(c.code);
        const size_t before = PromptSeam::shown().size();
        refuseOpening(path, c.code);
        PromptSeam::queueAnswer(mbrOk);
        EXPECT_FALSE(open());
        setDatabaseFault({});
        QTRY_VERIFY(closed());
        ASSERT_EQ(PromptSeam::shown().size(), before + 1);
        EXPECT_EQ(PromptSeam::shown().back().text, c.cause + QStringLiteral(": ") + path);
    }
}
