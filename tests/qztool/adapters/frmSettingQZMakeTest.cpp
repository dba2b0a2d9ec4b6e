// Making "QZREGIST.DAT" from the list editor onto test drives: the checks before, the
// destination, the drive checks, the bytes delivered, and a stop on the way.
#include "core/mdlFile.h"
#include "core/mdlOption.h"
#include "link/IPAddressTextBox.h"
#include "core/ErrorReportWatcher.h"
#include "platform/DatabaseFault.h"
#include "platform/MsgBoxCodes.h"
#include "tests/qztool/adapters/QzSettingFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/RefusedAnswer.h"
#include "tests/support/SmallDisk.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <sqlite3.h>
#include <QTimer>
#include <cerrno>
#include <functional>

namespace {

// Presses the editor's send button with fake drives in place of real media and checks the prompts
// in their order, the bytes on the drive and what is left behind. A make asks its questions, shows
// its progress and delivers the file all within the click, so answers, faults and timers have to
// be set up before it. On a removable drive the file goes into a unit folder, on a fixed one into
// the folder picked. Whatever ends a make early, the tests expect an old file unchanged, no
// staging file and an editor that can be used again.
const QString kOldFile = QStringLiteral("古いＱＺ設定データファイルが存在します。\r\n"
                                        "古いファイルを消去して、新しいファイルを書き込みますか？");

// Gives each test one removable drive and fixed unit values; the expected file below contains the
// same address, port and keep-alive.
class SettingMakeTest : public QzSettingFixture {
protected:
    void SetUp() override
    {
        QzSettingFixture::SetUp();
        stick = medium(QStringLiteral("E"));
        // The drive has to be in the table before an editor is opened, since editor() looks it up
        // in the drive box.
        DriveTable::useFakeDrives({FakeDrive(stick, DriveKind::Removable)});
        gQz().gbRegUnitIp = {192, 168, 1, 100};
        gQz().glRegUnitPort = 56010;
        gQz().gbKeepAliveSpan = 10;
    }
    // The editor in file mode with the drive of `root` chosen.
    frmSettingQZ *editor(const QString &root)
    {
        frmSettingQZ *form = openEditor(mmFile);
        // The drive is found by its absolute root path, not by its shown text. If it is not
        // listed, findData gives -1, which the check below reports.
        form->cboDrive->setCurrentIndex(form->cboDrive->findData(QDir(root).absolutePath(), DriveRootRole));
        EXPECT_GE(form->cboDrive->currentIndex(), 0);
        return form;
    }
    // Where a removable drive gets its file. Tests that need an old file there create the folder
    // themselves.
    QString delivered() const { return stick + QStringLiteral("/QVR-X740/QZREGIST.DAT"); }
    // The staging file lies in the program folder, not on the medium, and must be gone after a
    // make whether it succeeded or not.
    bool stagingLeft() const { return QFile::exists(programFile(QStringLiteral("QZREGIST.tmp"))); }

    QString stick;
};

// The file of adapters 1 and 2 under the name "ABC", written out by hand from the layout; the
// time of writing (24-30) and the sum (20-23) are taken from the file and checked apart.
QByteArray expectedFile(const QByteArray &written)
{
    // 6592 bytes are a header of 64 and 51 records of 128: 64 + 51 * 128. Record 0 is the unit's
    // and record n belongs to adapter n. What is not filled in below stays zero, so unused records
    // are compared as well.
    QByteArray f(6592, '\0');
    // Copies without a bounds check and without a closing zero, so offset and length must stay
    // within the 6592 bytes.
    auto at = [&f](int offset, const QByteArray &b) { std::copy(b.begin(), b.end(), f.begin() + offset); };
    at(0, "QVR-X740");
    at(8, "QZRG");
    at(12, bytes({1, 2, 0, 0}));
    // Low byte first this is 0x1980 = 6528, the length of everything after the 64-byte header.
    at(16, bytes({0x80, 0x19, 0, 0}));
    at(20, written.mid(20, 4));
    at(24, written.mid(24, 7));
    // The name is filled up with blanks, not zeros.
    at(32, "ABC            ");
    // The registration address and the keep-alive of 10 from SetUp. They stand at offset 72 of the
    // unit's record and are repeated in each adapter's.
    const QByteArray unitTail = bytes({192, 168, 1, 100, 10});
    // 0xCA 0xDA is the port with its low byte first: 0xDACA = 56010.
    at(64 + 12, bytes({0xCA, 0xDA, 0}));
    at(64 + 72, unitTail);
    for (int n : {1, 2}) {
        // Adapter 1 starts at 64 + 128 = 192 and adapter 2 at 64 + 256 = 320.
        const int r = 64 + 128 * n;
        at(r, bytes({10, 0, 0, std::uint8_t(n), 255, 255, 255, 0, 10, 0, 0, 1, 0xCA, 0xDA, 1, 0, std::uint8_t(n), 0}));
        at(r + 48, "[                  ]");
        at(r + 72, unitTail);
    }
    return f;
}

TEST_F(SettingMakeTest, NothingIsMadeOfAnEmptyListOrAfterNo)
{
    frmSettingQZ *form = editor(stick);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    // With one adapter the second click gets past the empty-list check and reaches the address
    // question.
    addAdapter(1, {10, 0, 0, 1});
    // With the LAN on, a unit address other than the network settings' is asked about.
    gQz().gfNetworkUse = true;
    // Only the last octet differs from the registration address, 99 against 100, and that is
    // enough for the question.
    gQz().gbUnitIp = {192, 168, 1, 99};
    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    EXPECT_EQ(shownPrompts(), (QStringList{QStringLiteral("20016"), QStringLiteral("20019")}));
    // The question opens with its second button as the default.
    EXPECT_EQ(PromptSeam::shown()[1].defaultButton, mbdSecond);
    EXPECT_FALSE(QFile::exists(delivered()));
    EXPECT_FALSE(stagingLeft());
    EXPECT_TRUE(form->cmdSend->isEnabled());
}

TEST_F(SettingMakeTest, ARemovableDriveGetsTheFileInItsUnitFolder)
{
    // Added in reverse on purpose: the expected file has adapter 1 before adapter 2, so the number
    // decides the place and not the order of entry.
    addAdapter(2, {10, 0, 0, 2});
    addAdapter(1, {10, 0, 0, 1});
    frmSettingQZ *form = editor(stick);
    form->txtDataName->setText(QStringLiteral("ABC"));
    PromptSeam::queueAnswer(mbrOk); // 165: keep the medium in
    PromptSeam::queueAnswer(mbrOk); // 60: made
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    EXPECT_EQ(shownPrompts(), (QStringList{QStringLiteral("165"), QStringLiteral("60")}));
    const QByteArray file = readWholeFile(delivered());
    // The size must be right before the bytes are used, as expectedFile and the sum both rely on
    // it.
    ASSERT_EQ(file.size(), 6592);
    EXPECT_EQ(file, expectedFile(file));
    // The sum runs over the bytes after the header and wraps at 65536, hence 16 bits. It is stored
    // low byte first with two zero bytes behind: 0x1234 would stand as 34 12 00 00.
    quint16 sum = 0;
    for (int i = 64; i < file.size(); ++i)
        sum = quint16(sum + quint8(file[i]));
    EXPECT_EQ(file.mid(20, 4), bytes({quint8(sum & 0xFF), quint8(sum >> 8), 0, 0}));
    EXPECT_FALSE(stagingLeft());
    QString folder;
    ASSERT_TRUE(gfnfGetOption(QStringLiteral("装置用データ作成先"), folder));
    // The folder is remembered with the unit folder and a closing slash, not just as the drive's
    // root.
    EXPECT_EQ(folder, QDir(stick).absolutePath() + QStringLiteral("/QVR-X740/"));
    // The editor closes itself after a successful make, but only once pending events have run.
    settle();
    EXPECT_FALSE(frmSettingQZ::loaded());
    EXPECT_EQ(gQz().gsRegDataName, QStringLiteral("ABC"));
    // Then the medium is made safe to pull.
    QTRY_VERIFY(DriveTable::drives().isEmpty());
    // The release took the drive out of the table, so it is put back for the second half. The file
    // made above is still in its folder.
    DriveTable::useFakeDrives({FakeDrive(stick, DriveKind::Removable)});

    // An old file is replaced only after Yes.
    form = editor(stick);
    // Cut to 10 bytes, the file shows by its size alone whether it was kept or replaced by a new
    // one of 6592.
    QFile::resize(delivered(), 10);
    PromptSeam::queueAnswer(mbrOk);
    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    EXPECT_EQ(QFileInfo(delivered()).size(), 10);
    PromptSeam::queueAnswer(mbrOk);
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    EXPECT_EQ(QFileInfo(delivered()).size(), 6592);
    // The first two entries belong to the first make. The medium prompt comes again on each click,
    // before the old-file question.
    EXPECT_EQ(shownPrompts().mid(2), (QStringList{QStringLiteral("165"), kOldFile, QStringLiteral("165"), kOldFile,
                                                  QStringLiteral("60")}));
}

// A stick is known by its mount point, which is far longer than a drive letter: the closed box
// shows a usual one whole.
TEST_F(SettingMakeTest, TheDriveBoxShowsAStickMountPointWhole)
{
    frmSettingQZ *form = editor(stick);
    // A free-standing box with the same font and one usual path gives the width such an entry
    // needs, frame and arrow included.
    QComboBox usual;
    usual.setFont(form->cboDrive->font());
    usual.addItem(QStringLiteral("/media/clerk/USB"));
    EXPECT_GE(form->cboDrive->width(), usual.sizeHint().width());
    // The wider box must not run under the update button, and the button must still end inside its
    // frame.
    EXPECT_LE(form->cboDrive->geometry().right(), form->cmdDriveUpdate->geometry().left());
    EXPECT_LE(form->cmdDriveUpdate->geometry().right(), form->fraGroup[2]->width());
}

TEST_F(SettingMakeTest, AWriteProtectedMediumIsToldUntilItIsFreed)
{
    addAdapter(1, {10, 0, 0, 1});
    // Set before the editor opens, so the make meets the protection on its first check.
    DriveTable::changeFakeDrive(stick, [](FakeDrive &d) { d.writeProtected = true; });
    frmSettingQZ *form = editor(stick);
    PromptSeam::queueAnswer(mbrOk);
    // Answers message 65 by hand: the protection is taken off while the message is up and then its
    // OK button is pressed. The check that follows therefore finds the medium writable, and 65
    // appears only once.
    PromptSeam::queueInteraction([this](QWidget *box) {
        DriveTable::changeFakeDrive(stick, [](FakeDrive &d) { d.writeProtected = false; });
        box->findChild<QPushButton *>(QStringLiteral("cmdResult_%1").arg(mbrOk))->click();
    });
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    EXPECT_EQ(shownPrompts(), (QStringList{QStringLiteral("165"), QStringLiteral("65"), QStringLiteral("60")}));
    EXPECT_TRUE(QFile::exists(delivered()));
}

TEST_F(SettingMakeTest, TheFileNeedsWholeClustersOfFreeSpace)
{
    addAdapter(1, {10, 0, 0, 1});
    DriveSpace space;
    space.blockSize = 4096;
    // 6592 bytes need two clusters of 4096, that is 8192. With 8191 bytes the plain size would
    // fit, but only one whole cluster is available, so the make ends with message 61.
    space.totalBytes = space.freeBytes = space.availableBytes = 8191;
    DriveTable::changeFakeDrive(stick, [&](FakeDrive &d) { d.space = space; });
    frmSettingQZ *form = editor(stick);
    PromptSeam::queueAnswer(mbrOk);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    EXPECT_EQ(shownPrompts(), (QStringList{QStringLiteral("165"), QStringLiteral("61")}));
    EXPECT_FALSE(QFile::exists(delivered()));
    EXPECT_FALSE(stagingLeft());

    // Only the available bytes are raised; total and free stay at 8191. The make now succeeds, so
    // the available figure is the one that decides.
    space.availableBytes = 8192;
    DriveTable::changeFakeDrive(stick, [&](FakeDrive &d) { d.space = space; });
    PromptSeam::queueAnswer(mbrOk);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(delivered()));
}

// Another account's "QZREGIST.DAT" in a shared folder, which this account may not delete: Yes to
// the old-file question tells the folder as unusable, and the editor is usable again.
TEST_F(SettingMakeTest, AnOldFileTheAccountMayNotDeleteIsToldAndKept)
{
    addAdapter(1, {10, 0, 0, 1});
    // No make has run yet in this test, so the unit folder has to be created before the old file
    // can be put into it.
    QDir().mkpath(QFileInfo(delivered()).path());
    QFile old(delivered());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("theirs");
    old.close();
    frmSettingQZ *form = editor(stick);
    PromptSeam::queueAnswer(mbrOk);    // 165
    queueAnswerOnceRefused(mbrYes, QFileInfo(delivered()).path(), {QStringLiteral("QZREGIST.DAT")});   // delete the old file
    PromptSeam::queueAnswer(mbrOk);    // 92
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    // The make ends with 92 instead of 60 after Yes, and no further prompt follows.
    EXPECT_EQ(shownPrompts(), (QStringList{QStringLiteral("165"), kOldFile, QStringLiteral("92")}));
    EXPECT_EQ(readWholeFile(delivered()), QByteArray("theirs"));
    // Listing hidden files too would also show a half-written or renamed file left beside the old
    // one.
    EXPECT_EQ(QDir(QFileInfo(delivered()).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("QZREGIST.DAT")});
    EXPECT_FALSE(stagingLeft());
    EXPECT_FALSE(frmDlgProgress::loaded());
    EXPECT_TRUE(form->cmdSend->isEnabled());
    EXPECT_TRUE(form->sstSetting->isEnabled());
}

// An earlier make's file and Yes to the old-file question: a make that then finds no room, is
// stopped while writing, or whose write the medium refuses ends with its one message and the old
// file as it was.
TEST_F(SettingMakeTest, AMakeEndedAfterYesKeepsTheOldFile)
{
    // A case names itself for the trace, sets up its obstacle and lists the prompts it must
    // produce, in order.
    struct Case {
        const char *what;
        std::function<void()> arrange;
        QStringList shown;
    };
    for (int n = 1; n <= 5; ++n)
        addAdapter(n, {10, 0, 0, std::uint8_t(n)});
    const QByteArray old("an earlier make");
    QDir().mkpath(QFileInfo(delivered()).path());
    // One editor serves all three cases, so each of them also proves that the one before left it
    // usable.
    frmSettingQZ *form = editor(stick);
    QTimer stopper;
    // Presses cancel once the progress bar has reached 6. The progress form exists only during a
    // make, so it is looked up on each tick and may be missing.
    QObject::connect(&stopper, &QTimer::timeout, [] {
        if (frmDlgProgress *progress = frmDlgProgress::loaded(); progress && progress->pgbWorking->value() >= 6)
            progress->cmdCancel->click();
    });
    // Takes back the obstacles of all cases at once, so it can be called after any of them.
    const auto undo = [this, &stopper] {
        stopper.stop();
        gsbSetFileSystemFault({});
        DriveTable::changeFakeDrive(stick, [](FakeDrive &d) { d.space.reset(); });
    };
    // Covers an early exit by a failed ASSERT. The guard is declared after the timer and so runs
    // while the timer still exists.
    const auto restore = qScopeGuard(undo);
    const Case cases[] = {
        {"no room for the new file even without the old one",
         [this] {
             // The free figures are left at their defaults. The 15-byte old file fills a single
             // cluster, so its removal gives back at most 4096 bytes where the new file needs
             // 8192.
             DriveSpace full;
             full.blockSize = 4096;
             full.totalBytes = 1 << 20;
             DriveTable::changeFakeDrive(stick, [&](FakeDrive &d) { d.space = full; });
         },
         {QStringLiteral("165"), kOldFile, QStringLiteral("61")}},
        {"stopped while writing", [&stopper] { stopper.start(0); }, {QStringLiteral("165"), kOldFile}},
        {"the write refused",
         [] {
             // Only a file named QZREGIST.DAT is refused, as on a full disk; the staging file
             // under its .tmp name can still be written.
             gsbSetFileSystemFault([](const QString &path) { return QFileInfo(path).fileName() == "QZREGIST.DAT" ? ENOSPC : 0; });
         },
         {QStringLiteral("165"), kOldFile, QStringLiteral("59")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(delivered());
        // Written anew for each case, so the comparison below does not depend on what the previous
        // case left.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        file.close();
        PromptSeam::clear();
        c.arrange();
        PromptSeam::queueAnswer(mbrOk);  // 165
        PromptSeam::queueAnswer(mbrYes); // replace the old file
        // Only the cases that end with a message need a third answer; the stopped one would leave
        // it unused in the queue.
        if (c.shown.size() > 2)
            PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(form->cmdSend, Qt::LeftButton);
        // The obstacles go before the checks, which look at the same folder, and before the next
        // case sets up its own.
        undo();

        EXPECT_EQ(shownPrompts(), c.shown);
        EXPECT_EQ(readWholeFile(delivered()), old);
        EXPECT_EQ(QDir(QFileInfo(delivered()).path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("QZREGIST.DAT")});
        EXPECT_FALSE(stagingLeft());
        EXPECT_TRUE(form->cmdSend->isEnabled());
    }
}

// Yes replaces an old file in whatever case its name is spelled: the folder ends with the new
// "QZREGIST.DAT" alone.
TEST_F(SettingMakeTest, YesReplacesAnOldFileOfAnySpelling)
{
    addAdapter(1, {10, 0, 0, 1});
    const QString folder = QFileInfo(delivered()).path();
    QDir().mkpath(folder);
    // On a file system that tells case apart this name and the new one could stand side by side,
    // so the folder listing below is the real check.
    QFile old(folder + QStringLiteral("/qzregist.dat"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    frmSettingQZ *form = editor(stick);
    PromptSeam::queueAnswer(mbrOk);  // 165
    PromptSeam::queueAnswer(mbrYes); // replace the old file
    PromptSeam::queueAnswer(mbrOk);  // 60
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    EXPECT_EQ(shownPrompts(), (QStringList{QStringLiteral("165"), kOldFile, QStringLiteral("60")}));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("QZREGIST.DAT")});
    EXPECT_EQ(readWholeFile(delivered()).size(), 6592);
}

// A full stick whose old file leaves room for the new one once it is gone: the room it gives
// back counts, and the new file takes its place.
TEST_F(SettingMakeTest, AFullStickTakesTheNewFileOnceTheOldOneIsGone)
{
    // A real small file system is needed here, as the room given back by deleting a file has to be
    // genuine. Where it cannot be mounted the test is skipped, not failed.
    SmallDisk disk("64k");
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root and mount rights)";
    addAdapter(1, {10, 0, 0, 1});
    const QString folder = disk.path() + QStringLiteral("/QVR-X740");
    QDir().mkpath(folder);
    QFile old(folder + QStringLiteral("/QZREGIST.DAT"));
    // The old file is as long as the new one, so its removal frees just the room the new one
    // takes.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write(QByteArray(6592, 'o')) == 6592);
    old.close();
    // Filled only after the old file is in place, so that the file's own room is all there is to
    // gain.
    ASSERT_TRUE(disk.fill());
    // No made-up space is set for this drive, unlike in the cluster test.
    DriveTable::useFakeDrives({FakeDrive(disk.path(), DriveKind::Removable)});
    frmSettingQZ *form = editor(disk.path());
    PromptSeam::queueAnswer(mbrOk);  // 165
    PromptSeam::queueAnswer(mbrYes); // replace the old file
    PromptSeam::queueAnswer(mbrOk);  // 60
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    EXPECT_EQ(shownPrompts(), (QStringList{QStringLiteral("165"), kOldFile, QStringLiteral("60")}));
    const QByteArray made = readWholeFile(folder + QStringLiteral("/QZREGIST.DAT"));
    EXPECT_EQ(made.size(), 6592);
    EXPECT_EQ(made.left(8), QByteArray("QVR-X740"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("QZREGIST.DAT")});
    // Lets the editor's pending close run while the disk, a local of this test, still exists.
    settle();
}

TEST_F(SettingMakeTest, AStopWhileWritingLeavesNoFileBehind)
{
    // The same five adapters as in the test above, but here the stick holds no old file, so a stop
    // must leave nothing at the destination.
    for (int n = 1; n <= 5; ++n)
        addAdapter(n, {10, 0, 0, std::uint8_t(n)});
    frmSettingQZ *form = editor(stick);
    // The operator presses 中止 once the writer has begun.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        if (frmDlgProgress *progress = frmDlgProgress::loaded(); progress && progress->pgbWorking->value() >= 6)
            progress->cmdCancel->click();
    });
    // Started before the click, because the make runs inside it. With an interval of 0 the timer
    // fires each time the make lets events through.
    watch.start(0);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    // The first prompt is the only one: a stop brings neither a success nor a failure message.
    EXPECT_EQ(shownPrompts(), QStringList{QStringLiteral("165")});
    EXPECT_FALSE(QFile::exists(delivered()));
    EXPECT_FALSE(stagingLeft());
    EXPECT_FALSE(frmDlgProgress::loaded());
    EXPECT_TRUE(form->cmdSend->isEnabled());
    EXPECT_TRUE(form->sstSetting->isEnabled());
}

TEST_F(SettingMakeTest, TheFolderPickerStartsAtTheRememberedFolderOnlyOnItsDrive)
{
    addAdapter(1, {10, 0, 0, 1});
    const QString fixed = medium(QStringLiteral("F"));
    const QString other = medium(QStringLiteral("G"));
    QDir().mkpath(fixed + QStringLiteral("/data"));
    // Two fixed drives, with the remembered folder on the first one and the editor opened on the
    // second.
    DriveTable::useFakeDrives({FakeDrive(fixed, DriveKind::Fixed), FakeDrive(other, DriveKind::Fixed)});
    gfnfSetOption(QStringLiteral("装置用データ作成先"), fixed + QStringLiteral("/data/"));

    frmSettingQZ *form = editor(other);
    // An empty path cancels the picker. This first click is needed only for the folder the picker
    // proposes.
    PromptSeam::queueAnswer(QString());
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    form->cboDrive->setCurrentIndex(form->cboDrive->findData(QDir(fixed).absolutePath(), DriveRootRole));
    PromptSeam::queueAnswer(fixed + QStringLiteral("/data"));
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    ASSERT_EQ(PromptSeam::shown().size(), 3u);
    // The remembered folder lies on the other drive, so the picker starts at the root of the
    // chosen one. After the change of drive, the second picker starts in the remembered folder
    // itself.
    EXPECT_EQ(QDir(PromptSeam::shown()[0].proposed).absolutePath(), QDir(other).absolutePath());
    EXPECT_EQ(QDir(PromptSeam::shown()[1].proposed).absolutePath(), QDir(fixed + QStringLiteral("/data")).absolutePath());
    EXPECT_EQ(PromptSeam::shown()[2].number, 160);
    // On a fixed drive the file lands directly in the picked folder, without a unit folder, and
    // the closing message is 160 instead of 60.
    EXPECT_TRUE(QFile::exists(fixed + QStringLiteral("/data/QZREGIST.DAT")));
}

// A made file whose folder cannot be remembered (the settings' disk full) ends as made: the
// refusal is told, naming the cause and the file, and the program goes on.
TEST_F(SettingMakeTest, AFolderThatCannotBeRememberedStillEndsAsMade)
{
    addAdapter(1, {10, 0, 0, 1});
    frmSettingQZ *form = editor(stick);
    bool fatal = false;
    // Collects over all reports, so a later harmless one cannot hide a fatal one.
    gsbSetErrorReportWatcher([&fatal](const QString &, bool isFatal) { fatal = fatal || isFatal; });
    // Only statements that name the options table fail; the rest of the make can still write to
    // its databases.
    setDatabaseWriteFault([](const QString &, const QString &sql) {
        return sql.contains(QLatin1String("tblOption")) ? SQLITE_FULL : 0;
    });
    // Both hooks must be gone before the test ends, as the watcher refers to the local flag above.
    const auto restore = qScopeGuard([] {
        setDatabaseWriteFault({});
        gsbSetErrorReportWatcher({});
    });
    PromptSeam::queueAnswer(mbrOk); // 165
    PromptSeam::queueAnswer(mbrOk); // the refusal
    PromptSeam::queueAnswer(mbrOk); // 60
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    EXPECT_FALSE(fatal);
    const QStringList shown = shownPrompts();
    ASSERT_EQ(shown.size(), 3);
    // The wording of the cause is left open; only the end of the text, a colon and the full path
    // of the master file, is checked.
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral(": ") + QDir(programFile(QStringLiteral("Mastqz.dat"))).absolutePath()))
        << shown[1].toStdString();
    EXPECT_EQ(shown[2], QStringLiteral("60"));
    EXPECT_EQ(readWholeFile(delivered()).size(), 6592);
    settle();
    // The refusal does not hold the editor open: it closes as after any other successful make.
    EXPECT_FALSE(frmSettingQZ::loaded());
}

} // namespace
