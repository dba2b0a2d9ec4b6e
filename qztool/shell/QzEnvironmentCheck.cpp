#include "qztool/shell/QzEnvironmentCheck.h"

#include "core/StartCheck.h"
#include "core/StartEnvironment.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "qztool/shell/QzProgramState.h"
#include "qztool/shell/mdlQzSetting.h"

#include <QDir>

namespace {
const QString masterName = QStringLiteral("Mastqz.dat");
}

bool sbCheckQzEnvironment(const StartEnvironment &environment)
{
    return runStartChecks(environment, [](StartCheck &check) {
        const QString folder = gQz().gsAppPath;
        const QString path = QDir(folder).filePath(masterName);
        check.requireNotRoot(folder);
        check.requireFile(folder, masterName);
        check.requireFreeSpace(folder);

        check.arm(StartCheck::damagedText(masterName), QStringLiteral("OpenDatabase ") + path);
        Database master(path, Database::Mode::ReadWrite);
        {
            check.setDetail(QStringLiteral("OpenRecordset tblOption"));
            Recordset options(master, QStringLiteral("tblOption"));
            check.requireIdentity(options, masterName, QStringLiteral("QVR-QZ290設定ソフト"), QStringLiteral("100"));
        }
        check.arm(StartCheck::damagedText(masterName));
        for (const char *table : {"tblLocalSetting", "tblSettingQZ"}) {
            check.setDetail(QStringLiteral("OpenRecordset ") + QLatin1String(table));
            Recordset rows(master, QLatin1String(table));
        }
        master.close();
        fnfMakeWorkDatabase();
        check.checkSeparators();
        check.requireJapanese();
    });
}
