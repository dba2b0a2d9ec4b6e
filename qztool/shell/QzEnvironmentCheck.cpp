/*
 * Runs the tool's start-up checks in a fixed order, with the master database examined before the
 * work database is made.
 */
#include "qztool/shell/QzEnvironmentCheck.h"

#include "core/ProgramFolder.h"
#include "core/StartCheck.h"
#include "core/StartEnvironment.h"
#include "qztool/shell/QzProgramState.h"
#include "qztool/shell/mdlQzSetting.h"

bool sbCheckQzEnvironment(const StartEnvironment &environment)
{
    return runStartChecks(environment, [](StartCheck &check) {
        const QString folder = gQz().gsAppPath;
        check.requireNotRoot(folder);
        check.requireFile(masterDatabaseToCheck());
        check.requireFreeSpace(folder);
        check.requireMaster(QStringLiteral("QVR-QZ290設定ソフト"), QStringLiteral("100"),
                            {QStringLiteral("tblLocalSetting"), QStringLiteral("tblSettingQZ")});
        // The throw ends the sequence here, so the locale check runs only once the work database
        // has been made.
        if (!fnfMakeWorkDatabase())
            throw StartFailureTold();
        check.checkLocale();
    });
}
