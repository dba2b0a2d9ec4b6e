/*
 * Lists the start-up checks in their running order and hands them to runStartChecks as one
 * function. Each file's presence is checked before its contents, so a missing file is told as
 * missing rather than as damaged.
 */
#include "shell/EnvironmentCheck.h"

#include "core/CommentSchema.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "core/StartCheck.h"
#include "core/StartEnvironment.h"
#include "platform/Database.h"

namespace {

const QString commentName = QStringLiteral("Comment.dat");

void checkComment(StartCheck &check)
{
    // Armed before the open, so the text about a damaged file is already set if opening or reading
    // the tables fails.
    check.arm(StartCheck::damagedText(shippedFilePath(commentName)), QStringLiteral("OpenDatabase ") + commentName);
    // The comments are only ever read, where they were installed.
    Database comment(shippedFilePath(commentName), Database::Mode::ReadOnly);
    check.requireTables(comment, commentTableNames());
}

} // namespace

bool sbCheckEnvironment(const StartEnvironment &environment)
{
    return runStartChecks(environment, [](StartCheck &check) {
        const QString folder = gState().gsAppPath;
        check.requireNotRoot(folder);
        check.requireFile(masterDatabaseToCheck());
        check.requireFile(shippedFilePath(commentName));
        check.requireFreeSpace(folder);
        check.requireMaster(QStringLiteral("QVR-X740ﾃﾞｰﾀ入力ｿﾌﾄ"), QStringLiteral("103"), projectTableNames());
        checkComment(check);
        check.checkLocale();
    });
}
