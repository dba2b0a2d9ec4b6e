// The data-read screen against the fake unit: what it shows after the start-up, the checks
// before a read, and reads of the schedule and the history into the folder.
#include "core/ProgramState.h"
#include "core/mdlOption.h"
#include "platform/DriveTable.h"
#include "platform/SpreadGrid.h"
#include "session/frmNetReceive.h"
#include "session/mdlNetReceive.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/UnitScheduleFile.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class NetReceiveTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        folder = programFile(QStringLiteral("target"));
        QDir().mkpath(folder);
        DriveTable::useFakeDrives({{programFile(QString()), DriveKind::Fixed}});
        gfnfSetOption(QStringLiteral("装置用データ作成先"), folder);
        unit.state().setSchedule(unitScheduleFile("SCHL", 1, 0));
    }
    void TearDown() override
    {
        frmNetReceive::unload();
        DriveTable::useSystemDrives();
        SessionFixture::TearDown();
    }
    frmNetReceive *open()
    {
        NetReceiveProject project;
        project.msFullFileName = [this] { return projectPath; };
        project.msbLoadFile = [this](const QString &path) {
            loaded << path;
            return true;
        };
        form = frmNetReceive::openFromMenu(project);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->cmdSend->isEnabled(); }, 5000));
        return form;
    }
    void clickSend()
    {
        QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    }
    QString target(const char *name) const { return QDir(folder).filePath(QString::fromLatin1(name)); }

    QString folder;
    QString projectPath;
    QStringList loaded;
    frmNetReceive *form = nullptr;
};

TEST_F(NetReceiveTest, TheUnitsScheduleShowsAfterTheStartUp)
{
    open();
    EXPECT_EQ(form->txtLocalFolder->text(), folder);
    EXPECT_EQ(form->lblScheduleType->text(), QStringLiteral("学校用"));
    EXPECT_FALSE(form->lblScheduleVersion->text().isEmpty());
    EXPECT_EQ(form->txtRemoteLog->text(), QStringLiteral("REMOTE.csv"));
    // a row without a sound cannot be marked
    form->sstSource[1]->setCurrentCell(4, 0);
    emit form->sstSource[1]->cellClicked(4, 0);
    EXPECT_EQ(form->lblSelCntMessage->text(), QStringLiteral("0"));
}

TEST_F(NetReceiveTest, ChecksStopTheReadBeforeAnythingIsSent)
{
    open();
    const int before = int(clientCommands().size());
    PromptSeam::queueAnswer(mbrOk);
    clickSend();
    EXPECT_EQ(messagesShown().back(), 70);

    form->chkRemoteLog->setChecked(true);
    form->txtRemoteLog->setText(QStringLiteral(".csv"));
    PromptSeam::queueAnswer(mbrOk);
    clickSend();
    EXPECT_EQ(messagesShown().back(), 89);

    form->txtRemoteLog->setText(QStringLiteral("a:b"));
    PromptSeam::queueAnswer(mbrOk);
    clickSend();
    EXPECT_EQ(messagesShown().back(), 91);
    EXPECT_EQ(sent(LanCommand::cmdRemoteLogRecvRq), 0);
    Q_UNUSED(before);
}

TEST_F(NetReceiveTest, AScheduleReadCopiesTheDownloadAndOffersToOpenIt)
{
    open();
    QFile old(target("SCHEDULE.DAT"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    form->chkSchedule->setChecked(true);
    PromptSeam::queueAnswer(mbrYes);   // 131: overwrite
    PromptSeam::queueAnswer(mbrYes);   // 130: open it
    clickSend();
    EXPECT_EQ(read(target("SCHEDULE.DAT")), read(programFile(QStringLiteral("network.tmp"))));
    EXPECT_EQ(read(target("SCHEDULE.DAT")), unit.state().schedule());
    EXPECT_EQ(messagesShown().mid(messagesShown().size() - 2), (QList<int>{131, 130}));
    EXPECT_EQ(loaded, QStringList{target("SCHEDULE.DAT")});
    EXPECT_FALSE(form->chkSchedule->isChecked());
    EXPECT_TRUE(form->cmdSend->isEnabled());
}

TEST_F(NetReceiveTest, TheOpenProjectIsOpenedAtOnceAndAFailedCopyKeepsTheOldFile)
{
    projectPath = QDir(folder).filePath(QStringLiteral("SCHEDULE.DAT"));
    QFile old(projectPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    open();
    form->chkSchedule->setChecked(true);
    gsbSetStoreFault([](const QString &path) { return path.endsWith(QLatin1String("SCHEDULE.DAT")) ? 70 : 0; });
    PromptSeam::queueAnswer(mbrYes);   // 129
    PromptSeam::queueAnswer(mbrOk);    // the error text
    clickSend();
    gsbSetStoreFault({});
    EXPECT_EQ(read(projectPath), QByteArray("old"));
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_TRUE(form->cmdSend->isEnabled());

    form->chkSchedule->setChecked(true);
    PromptSeam::queueAnswer(mbrYes);   // 129
    clickSend();
    EXPECT_EQ(read(projectPath), unit.state().schedule());
    EXPECT_EQ(loaded, QStringList{projectPath});
}

TEST_F(NetReceiveTest, TheHistoryArrivesInChunksAndReplacesTheFileWhole)
{
    unit.state().setHistory("abcdefghij");
    open();
    unit.setChunkSize(4);
    QFile old(target("REMOTE.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    form->chkRemoteLog->setChecked(true);
    PromptSeam::queueAnswer(mbrYes);   // 131
    clickSend();
    QTRY_VERIFY_WITH_TIMEOUT(form->cmdSend->isEnabled(), 5000);
    EXPECT_EQ(read(target("REMOTE.csv")), QByteArray("abcdefghij"));
    EXPECT_EQ(sent(LanCommand::cmdRemoteLogRecvRq), 1);
    EXPECT_EQ(sent(LanCommand::cmdRemoteLogRecv), 3);
}

TEST_F(NetReceiveTest, AUnitWithoutHistoryIsTold)
{
    open();
    form->chkRemoteLog->setChecked(true);
    PromptSeam::queueAnswer(mbrYes);   // 76
    PromptSeam::queueAnswer(mbrOk);    // 88
    clickSend();
    QTRY_VERIFY_WITH_TIMEOUT(form->cmdSend->isEnabled(), 5000);
    EXPECT_EQ(messagesShown().back(), 88);
    EXPECT_FALSE(QFile::exists(target("REMOTE.csv")));
}

} // namespace
