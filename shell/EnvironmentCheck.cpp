#include "shell/EnvironmentCheck.h"

#include "core/CommentSchema.h"
#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "core/StartCheck.h"
#include "core/StartEnvironment.h"
#include "platform/Database.h"

#include <QDir>

namespace {

const QString masterName = QStringLiteral("Master.dat");
const QString commentName = QStringLiteral("Comment.dat");

void checkComment(const QString &path, StartCheck &check)
{
    check.arm(StartCheck::damagedText(commentName), QStringLiteral("OpenDatabase ") + commentName);
    // The comments are only ever read.
    Database comment(path, Database::Mode::ReadOnly);
    check.requireTables(comment, commentTableNames());
}

} // namespace

bool sbCheckEnvironment(const StartEnvironment &environment)
{
    return runStartChecks(environment, [](StartCheck &check) {
        const QString folder = gState().gsAppPath;
        const QDir dir(folder);
        check.requireNotRoot(folder);
        check.requireFile(folder, masterName);
        check.requireFile(folder, commentName);
        check.requireFreeSpace(folder);
        check.requireMaster(folder, masterName, QStringLiteral("QVR-X740ﾃﾞｰﾀ入力ｿﾌﾄ"), QStringLiteral("103"),
                            projectTableNames());
        checkComment(dir.filePath(commentName), check);
        check.checkSeparators();
        check.requireJapanese();
    });
}
