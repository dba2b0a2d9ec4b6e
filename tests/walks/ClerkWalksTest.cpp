// The clerk's walks through QVR-PC (tests/support/ClerkWalkRuns.h): the program started for real
// against the fake unit, in each edition, with and without passwords, and walked.
#include "platform/DriveTable.h"
#include "tests/shell/LiveUnitFixture.h"
#include "tests/support/ClerkWalkRuns.h"

#include <QDir>

namespace {

class PcStart : public LiveUnitFixture {
public:
    WalkedProgram walked()
    {
        return {[this] {
                    prepareUnit();
                    startProgram();
                },
                &unit, places(), passwords ? QStringList{QStringLiteral("boss"), QStringLiteral("two")} : QStringList{}};
    }

protected:
    void SetUp() override
    {
        LiveUnitFixture::SetUp();
        // A labelled stick and a shared folder, whatever this machine has mounted.
        const QString stick = programFile(QStringLiteral("media/QVRSTICK"));
        QDir().mkpath(stick);
        QDir().mkpath(programFile(QStringLiteral("shared")));
        DriveTable::useFakeDrives({{stick, DriveKind::Removable, QStringLiteral("QVRSTICK")}});
        if (passwords) {
            // Passwords in use: the master's and user 2's, who may log in.
            alter(QStringLiteral("Master.dat"),
                  QStringLiteral("UPDATE tblLocalSetting SET fldEnable = 1, fldValue1 = 0, fldValue2 = 1 WHERE fldSettingNo = 1"));
            for (const auto &[id, password] : {std::pair{0, "boss"}, {1, "one"}, {2, "two"}})
                alter(QStringLiteral("Master.dat"), QStringLiteral("UPDATE tblUserSetting SET fldText = ? WHERE fldID = ?"),
                      {QLatin1String(password), id});
        }
    }
    void TearDown() override
    {
        DriveTable::useSystemDrives();
        LiveUnitFixture::TearDown();
    }
    // The places a picker is answered with: the program folder, the stick, a shared folder.
    QStringList places() const
    {
        return {programFolder.path(), programFile(QStringLiteral("media/QVRSTICK")), programFile(QStringLiteral("shared"))};
    }
    bool passwords = false;
};

class School : public PcStart {};
class General : public PcStart {
public:
    General() { general = true; }
};
class SchoolWithPasswords : public PcStart {
public:
    SchoolWithPasswords() { passwords = true; }
};
class GeneralWithPasswords : public PcStart {
public:
    GeneralWithPasswords()
    {
        general = true;
        passwords = true;
    }
};

const WalkVariant kStarts[] = {walkVariant<School>("School"), walkVariant<General>("General"),
                               walkVariant<SchoolWithPasswords>("SchoolWithPasswords"),
                               walkVariant<GeneralWithPasswords>("GeneralWithPasswords")};
CLERK_WALKS(ClerkWalks, kStarts);

} // namespace
