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

// Walks once found failing, kept as they were shrunk.
namespace {
// 印刷 of the schedule view double-clicked on a machine without a printer: told once.
TEST(ClerkWalksFound, PrintDoubleClickedWithoutAPrinterIsToldOnce)
{
    expectWalkPasses(walkVariant<School>("School"), "c.23253.12739.23261 c.279.8175.5407 c.19232.17947.9567 d.7426.18011.25790 k.0.1.0 k.0.1.0");
}
// The main window's ✕ at the main menu ends the program: its menus are gone with its window.
TEST(ClerkWalksFound, TheMainWindowsCloseAtTheMenuLeavesNoMenuToPick)
{
    expectWalkPasses(walkVariant<School>("School"), "k.7886.17901.15472 x.22601.16926.21552 c.12971.12237.13148 t.8722.800.26202 "
                                                    "t.25951.1445.12338 d.11291.25840.18251 c.19663.7021.22065 c.6873.8591.22130 c.21467.3453.13266");
}
} // namespace
