#include "qztool/shell/QzEnvironmentCheck.h"

#include "core/StartCheck.h"
#include "core/StartEnvironment.h"
#include "qztool/shell/QzProgramState.h"
#include "qztool/shell/mdlQzSetting.h"

namespace {
const QString masterName = QStringLiteral("Mastqz.dat");
}

bool sbCheckQzEnvironment(const StartEnvironment &environment)
{
    return runStartChecks(environment, [](StartCheck &check) {
        const QString folder = gQz().gsAppPath;
        check.requireNotRoot(folder);
        check.requireFile(folder, masterName);
        check.requireFreeSpace(folder);
        check.requireMaster(folder, masterName, QStringLiteral("QVR-QZ290設定ソフト"), QStringLiteral("100"),
                            {QStringLiteral("tblLocalSetting"), QStringLiteral("tblSettingQZ")});
        fnfMakeWorkDatabase();
        check.checkLocale();
    });
}
