#include "shell/ProjectDatabase.h"

#include "core/ProjectSchema.h"
#include "core/QvrError.h"
#include "core/SafeFileWrite.h"
#include "platform/Database.h"

#include <QFile>
#include <unistd.h>

namespace {
const QString kTemplates = QStringLiteral("tpl");

// Items the unit settings once had under another name.
struct RenamedItem {
    const char *oldName;
    const char *newName;
};
const RenamedItem renamedItems[] = {
    {"校正する時刻", "修正する時刻"},
    {"タイムスタンプの使用", "時報の使用"},
};
} // namespace

void createProjectDatabase(const QString &path, const QString &masterPath, bool schoolMode)
{
    Database db(path, Database::Mode::Create);
    // Nothing else sees the file until it is complete: its journal stays in memory (a failed
    // step still rolls back) and SQLite waits for the disk at no step.
    db.execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    createProjectTables(db, SettingHints::Without);
    db.attach(masterPath, kTemplates);
    {
        Transaction transaction(db);
        copyProjectTemplates(db, kTemplates);
        if (schoolMode) {
            // Fixed days (up to 31) and the equinox days (35) broadcast nothing by default in a
            // school; the rows of weekday-counted holidays keep their Monday and Sunday patterns.
            db.execute(QStringLiteral("UPDATE tblSyukujitu SET fldSyukujitu = 0"));
            db.execute(QStringLiteral("UPDATE tblSyukujitu SET fldMonday = 0 WHERE fldDay <= 31"));
            db.execute(QStringLiteral("UPDATE tblSyukujitu SET fldMonday = 0 WHERE fldDay = 35"));
            db.execute(QStringLiteral("UPDATE tblSyukujitu SET fldSunday = 0 WHERE fldDay <= 31"));
            db.execute(QStringLiteral("UPDATE tblSyukujitu SET fldSunday = 0 WHERE fldDay = 35"));
        }
        transaction.commit();
    }
    db.detach(kTemplates);
    db.close();
    // The finished file reaches the disk once, whole.
    try {
        gsbSyncFile(path);
    } catch (const QvrError &e) {
        throw DbError(DbErrorNo::Other, e.description());
    }
}

bool upgradeProjectSettings(const QString &projectPath, const QString &masterPath)
{
    Database db(projectPath, Database::Mode::ReadWrite);
    db.attach(masterPath, kTemplates);
    bool changed = false;
    {
        Transaction transaction(db);
        for (const RenamedItem &item : renamedItems) {
            // A project that already holds the new name keeps that row; the old one is then
            // left for the template walk to ignore.
            db.execute(QStringLiteral("UPDATE tblSetting SET fldItem = ?1 WHERE fldItem = ?2 "
                                      "AND NOT EXISTS (SELECT 1 FROM tblSetting WHERE fldItem = ?1)"),
                       {QString::fromUtf8(item.newName), QString::fromUtf8(item.oldName)});
        }
        Statement templates(db, QStringLiteral("SELECT fldItem, fldSettingNo, fldValue1, fldValue2, fldValue3, "
                                               "fldValue4, fldMode FROM %1.tblSetting ORDER BY rowid")
                                    .arg(kTemplates));
        while (templates.next()) {
            const QVariant item = templates.value(0);
            const QVariant number = templates.value(1);
            const QVariant mode = templates.value(6);
            Statement project(db, QStringLiteral("SELECT fldSettingNo, fldMode FROM tblSetting WHERE fldItem = ?"),
                              {item});
            if (!project.next()) {
                db.execute(QStringLiteral("INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1, fldValue2, "
                                          "fldValue3, fldValue4, fldMode) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           {item, number, templates.value(2), templates.value(3), templates.value(4),
                            templates.value(5), mode});
                changed = true;
            } else if (project.value(0) != number || project.value(1) != mode) {
                db.execute(QStringLiteral("UPDATE tblSetting SET fldSettingNo = ?, fldMode = ? WHERE fldItem = ?"),
                           {number, mode, item});
                changed = true;
            }
        }
        transaction.commit();
    }
    db.detach(kTemplates);
    return changed;
}
