/*
 * Runs new, open, save, restoration and the last-file bookkeeping of ProjectFileService on real
 * files, and judges them by the bytes on disk, the service's name and labels, and the prompts
 * shown. QVR-PC.dat is the working project, Temp.dat the scratch file an open goes through, and
 * Master.dat holds templates and options. Answers must be queued before the call that asks, in the
 * order of its prompts. The edited flag in gState() is shared by all service objects, so tests set
 * it by hand; database faults are withdrawn once the call under test is over.
 */
#include "shell/ProjectFileService.h"

#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "core/QvrError.h"
#include "platform/Database.h"
#include "platform/DatabaseFault.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "tests/support/CaughtReports.h"
#include "tests/support/AlteredDatabase.h"
#include "tests/support/Bytes.h"
#include "tests/support/HotJournal.h"
#include "tests/support/ProgramFolderTest.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/UnitScheduleFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
// These two stand in msFullFileName where a path would be: kNew for a project without a file,
// kRestored for one taken over from an interrupted run.
const QString kNew = ProjectFileService::kNew;
const QString kRestored = ProjectFileService::kRestored;

// The high half of the byte gives the tens and the low half the units: 0x24 becomes 2 * 10 + 4 =
// 24. Without the cast a byte from 0x80 up would shift as a negative number where char is signed.
int fromBcd(char byte) { return (static_cast<unsigned char>(byte) >> 4) * 10 + (byte & 0x0F); }
} // namespace

// Holds one service wired to two recorders, and helpers that reach the working project through
// connections of their own. Each helper's Database lives just as long as the call, so no
// connection of the test is still open when the service replaces the file.
class ProjectFileServiceTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The current folder belongs to the whole process. It is noted after the base SetUp has
        // run and put back first in TearDown, so a change made during one test does not carry over
        // into the next.
        savedFolder = QDir::currentPath();
    }
    void TearDown() override
    {
        QDir::setCurrent(savedFolder);
        ProgramFolderTest::TearDown();
    }

    // The working project is a bare SQLite file. The 64-byte header exists in the saved .qvp
    // files, whose bytes from offset 64 on equal this file.
    QString work() const { return programFile(QStringLiteral("QVR-PC.dat")); }

    QVariant projectValue(const QString &sql, const QVariantList &params = {}) const
    {
        // Read-only, so that looking at a value cannot change the file whose bytes the tests
        // compare.
        Database db(work(), Database::Mode::ReadOnly);
        return db.scalar(sql, params);
    }
    // Changes the project without the service knowing: gfEdited and the labels stay as they were.
    void projectExecute(const QString &sql, const QVariantList &params = {}) const
    {
        Database db(work());
        db.execute(sql, params);
    }
    // The comment of chime 1 serves as the project's fingerprint. A new project has it empty, so
    // the text found here tells which project is in place after an open, a refusal or a
    // restoration.
    QString chimeComment() const
    {
        return projectValue(QStringLiteral("SELECT fldComment FROM tblChime WHERE fldCh = 1")).toString();
    }
    void editChimeComment(const QString &comment)
    {
        projectExecute(QStringLiteral("UPDATE tblChime SET fldComment = ? WHERE fldCh = 1"), {comment});
        // Set by hand because the SQL goes past the program's editors; while it is false,
        // fnfConfirmSave asks nothing and lets the caller go on.
        gState().gfEdited = true;
    }

    // A saved project holding the given chime comment.
    QString savedProject(const QString &name, const QString &comment = QStringLiteral("始業"))
    {
        service.fnfNewFile();
        editChimeComment(comment);
        const QString path = programFile(name);
        // Writes without a dialog and makes the path the service's open file. Tests build on that:
        // a later fnfSaveFile on the same path asks no question, and sbSaveLastFile stores this
        // path.
        service.sbWriteProjectFile(path);
        return path;
    }

    // The prompts shown since `from`: "kind number" for catalogue messages, else "kind:text".
    std::vector<QString> promptsSince(size_t from) const
    {
        std::vector<QString> seen;
        const auto &shown = PromptSeam::shown();
        // The log grows throughout a test, so callers take its size before the action and pass it
        // as `from`. Catalogue messages are compared by number and the others by their full text,
        // file dialogs by their title.
        for (size_t i = from; i < shown.size(); ++i)
            seen.push_back(shown[i].number ? shown[i].kind + QStringLiteral(" %1").arg(shown[i].number)
                                           : shown[i].kind + QLatin1Char(':') + shown[i].text);
        return seen;
    }

    // Queues the same button for a run of boxes. A file dialog takes a path instead, which tests
    // queue directly between the button answers, in the order the prompts will come.
    void answer(int result, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            PromptSeam::queueAnswer(result);
    }

    QString savedFolder;
    // Each value handed to the service's first callback. Tests look at the last one: after a save,
    // whether done, failed or cancelled, it has to be true again.
    std::vector<bool> menuStates;
    // Counts calls of the second callback and ignores the flag it gets.
    int settingReads = 0;
    // Declared last because its callbacks write to the members above: those must exist before the
    // service does and outlive it. The third callback is left empty.
    ProjectFileService service{{[this](bool on) { menuStates.push_back(on); }, [this](bool) { ++settingReads; }, {}}};
};

TEST_F(ProjectFileServiceTest, SaveAsThenNewThenOpenGivesTheSavedProjectBack)
{
    ASSERT_TRUE(service.fnfNewFile());
    EXPECT_EQ(service.display().lblLoadFileName, kNew);
    // A project without a file has no time to show, so dashes fill the date label.
    EXPECT_EQ(service.display().lblLoadFileDate, QStringLiteral("--/--/-- --:--:--"));
    editChimeComment(QStringLiteral("朝の会"));
    // Nineteen letters and one double-byte character make 21 bytes, one more than the header field
    // holds. The character is dropped whole: the file gets 19 letters and a blank, and after
    // reopening the label shows the 19 letters without it.
    service.setScheduleName(QStringLiteral("ABCDEFGHIJKLMNOPQRSあ"));

    // The header keeps whole seconds, so the window is a second wider at each end. A save at
    // 10:00:05.8 is stored as 10:00:05, which would lie before an unwidened start of 10:00:05.7.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // The name goes in without an extension; the save has to turn it into x.qvp.
    PromptSeam::queueAnswer(programFile(QStringLiteral("x")));
    ASSERT_TRUE(service.fnfSaveFile(kNew));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    const QString path = programFile(QStringLiteral("x.qvp"));
    EXPECT_EQ(service.msFullFileName, path);
    EXPECT_EQ(service.display().lblLoadFileName, QStringLiteral("x.qvp"));
    EXPECT_FALSE(gState().gfEdited);
    EXPECT_EQ(service.display().lblFileChange, QStringLiteral("False"));
    EXPECT_EQ(menuStates.back(), true);

    const QByteArray file = readWholeFile(path);
    const QByteArray database = readWholeFile(work());
    ASSERT_GT(database.size(), 0);
    // The real tag shows the save was finished; the image starts out with "ERROR!  " in these
    // eight bytes.
    EXPECT_EQ(file.left(16), QByteArray("QVR-X740DATA") + bytes({0x01, 0x01, 0x04, 0x00}));
    const qint64 payload = database.size();
    // The database length is stored lowest byte first: 40960 bytes, or 0xA000, would read 00 A0 00
    // 00. The next four bytes stay zero.
    EXPECT_EQ(file.mid(16, 4), bytes({quint8(payload), quint8(payload >> 8), quint8(payload >> 16), quint8(payload >> 24)}));
    EXPECT_EQ(file.mid(20, 4), QByteArray(4, '\0'));
    // The year is spread over two BCD bytes, hundreds first: 0x20 and 0x24 give 20 * 100 + 24 =
    // 2024. Month, day, hour, minute and second follow, one byte each.
    const QDateTime written(QDate(fromBcd(file[24]) * 100 + fromBcd(file[25]), fromBcd(file[26]), fromBcd(file[27])),
                            QTime(fromBcd(file[28]), fromBcd(file[29]), fromBcd(file[30])));
    EXPECT_TRUE(written >= before && written <= after) << written.toString().toStdString();
    EXPECT_EQ(file.at(31), '\0');
    EXPECT_EQ(file.mid(32, 20), QByteArray("ABCDEFGHIJKLMNOPQRS "));
    EXPECT_EQ(file.mid(52, 12), QByteArray(12, '\0'));
    // The payload is the working file byte for byte, which is what lets other tests cut a database
    // out of a saved project with mid(64).
    EXPECT_EQ(file.mid(64), database);

    ASSERT_TRUE(service.fnfNewFile());
    // Checked before the reopening, so that the comment found afterwards can have come from the
    // saved file alone.
    EXPECT_EQ(chimeComment(), QString());
    EXPECT_TRUE(service.display().lblScheduleName.isEmpty());

    ASSERT_TRUE(service.fnfOpenFile(path));
    EXPECT_EQ(chimeComment(), QStringLiteral("朝の会"));
    EXPECT_EQ(service.msFullFileName, path);
    EXPECT_EQ(service.display().lblLoadFileNameToolTip, path);
    EXPECT_EQ(service.display().lblScheduleName, QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
    EXPECT_EQ(service.display().captionName, QStringLiteral("x.qvp"));
    EXPECT_FALSE(gState().gfEdited);
    // The scratch file of the open has to be gone again once the working project is replaced.
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("Temp.dat"))));
    // The test went through three changes of project: new, new and open. A lower bound leaves room
    // for further readings.
    EXPECT_GE(settingReads, 3);
}

TEST_F(ProjectFileServiceTest, SaveOverABiggerFileLeavesExactlyHeaderAndDatabase)
{
    // The operator types the name without extension; the file that name becomes already exists.
    const QString path = writeProgramFile(QStringLiteral("big.qvp"), QByteArray(300000, 'Z'));
    // The 300000 bytes of 'Z' are meant to be longer than a new project, so a save that wrote over
    // them without cutting the file would leave a tail of them behind the database.
    service.fnfNewFile();
    const size_t from = PromptSeam::shown().size();
    PromptSeam::queueAnswer(programFile(QStringLiteral("big")));
    answer(mbrYes);
    ASSERT_TRUE(service.fnfSaveFile(kNew));
    // The file dialog and the question whether to write over big.qvp. The question has to be about
    // the name with its extension added, since no file called just "big" exists.
    EXPECT_EQ(promptsSince(from).size(), 2u);
    const QByteArray file = readWholeFile(path);
    const qint64 database = readWholeFile(work()).size();
    EXPECT_EQ(file.size(), 64 + database);
    // The fourth length byte is written as a plain 0, which holds while the database stays under
    // 2^24 bytes, 16 MiB.
    EXPECT_EQ(file.mid(16, 4), bytes({quint8(database), quint8(database >> 8), quint8(database >> 16), 0}));

    // Answering No to that question writes nothing.
    PromptSeam::queueAnswer(programFile(QStringLiteral("big")));
    answer(mbrNo);
    const QByteArray before = readWholeFile(path);
    EXPECT_FALSE(service.fnfSaveFile(kNew));
    EXPECT_EQ(readWholeFile(path), before);
}

// The check of the working project before a save meets a lock or a failing disk: told by that
// cause and the working project's file, never as a damaged project; the old file stays.
TEST_F(ProjectFileServiceTest, ASaveWhoseCheckMeetsALockOrAFailingDiskIsToldByItsCause)
{
    const QString path = savedProject(QStringLiteral("p.qvp"));
    const QByteArray old = readWholeFile(path);
    const QString work = programFile(QStringLiteral("QVR-PC.dat"));
    const struct {
        int code;
        QString cause;
    } cases[] = {{SQLITE_BUSY, QStringLiteral("他のアプリケーションが使用中です")},
                 {SQLITE_IOERR, QString::fromLocal8Bit(std::strerror(EIO))}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Each round edits again, so there is something unsaved whose flag must survive the failed
        // save.
        editChimeComment(QStringLiteral("変更"));
        // A code other than 0 makes the access fail with it; 0 lets it through. Reads of
        // sqlite_master in QVR-PC.dat single out the check before the save, leaving Master.dat and
        // the other statements on the project working.
        setDatabaseFault([&](const QString &file, const QString &sql, DbAccess access) {
            const bool check = access == DbAccess::Read && sql.contains(QLatin1String("sqlite_master"));
            return check && QFileInfo(file).fileName() == QLatin1String("QVR-PC.dat") ? c.code : 0;
        });
        const size_t from = PromptSeam::shown().size();
        answer(mbrOk);
        const bool saved = service.fnfSaveFile(path);
        // Withdrawn before the checks and the next round, whose edit goes through the same
        // database layer and should not meet the fault.
        setDatabaseFault({});
        EXPECT_FALSE(saved);
        EXPECT_EQ(promptsSince(from), std::vector<QString>{QStringLiteral("stdmsgbox:") + c.cause + QStringLiteral(": ") + work});
        EXPECT_EQ(readWholeFile(path), old);
        EXPECT_TRUE(gState().gfEdited);
    }
}

TEST_F(ProjectFileServiceTest, SaveWritesOverTheOpenProjectFileAndAsksForOthers)
{
    const QString path = savedProject(QStringLiteral("p.qvp"));
    const size_t from = PromptSeam::shown().size();
    editChimeComment(QStringLiteral("変更"));
    // Saving to the path that is already open is the one case here without a prompt: neither the
    // dialog nor the question about writing over the file.
    ASSERT_TRUE(service.fnfSaveFile(service.msFullFileName));
    EXPECT_TRUE(promptsSince(from).empty());
    service.fnfNewFile();
    ASSERT_TRUE(service.fnfOpenFile(path));
    EXPECT_EQ(chimeComment(), QStringLiteral("変更"));

    // A name of 256 bytes or more is refused with the file-name error.
    PromptSeam::queueAnswer(programFile(QString(250, QLatin1Char('n'))));
    // The whole path counts, not just the last part: 250 letters stand behind the program folder's
    // path. The single answer is for the error box that follows the dialog.
    answer(mbrOk);
    EXPECT_FALSE(service.fnfSaveFile(kNew));
    EXPECT_EQ(promptsSince(from).back(), QStringLiteral("stdmsgbox:ファイル名または番号が不正です。"));

    // Cancelling the dialog ends the save without a message.
    const size_t beforeCancel = PromptSeam::shown().size();
    PromptSeam::queueAnswer(QString());
    EXPECT_FALSE(service.fnfSaveFile(kNew));
    EXPECT_EQ(promptsSince(beforeCancel), std::vector<QString>{QStringLiteral("savefile:名前を付けて保存")});
    // Cancelling leaves the save early, and the menu has to be switched on again on that way out
    // as well.
    EXPECT_EQ(menuStates.back(), true);
}

TEST_F(ProjectFileServiceTest, RefusedFilesLeaveTheWorkingProjectAsItWas)
{
    const QByteArray valid = readWholeFile(savedProject(QStringLiteral("valid.qvp")));
    // Opened so that the service has a name and labels that a refused file could wrongly replace;
    // the edit on the next line gives it unsaved work to lose.
    ASSERT_TRUE(service.fnfOpenFile(programFile(QStringLiteral("valid.qvp"))));
    editChimeComment(QStringLiteral("作業中"));
    // Debug mode adds a second box with the exact reason, by which the cases tell one kind of
    // refusal from another.
    gState().gfDebugMode = true;

    // An unchanged copy: its type is DATA, and the refusal comes from the school edition being
    // switched on for that case.
    QByteArray general = valid;
    QByteArray firmware = valid;
    firmware.replace(8, 4, "FIRM");
    QByteArray sound = valid;
    sound.replace(8, 4, "ONGN");
    QByteArray interrupted = valid;
    interrupted.replace(0, 8, "ERROR!  ");
    // Half of the database is cut away while the header stays whole, so the size, tag and type
    // checks pass and the refusal is left to the database check.
    const QByteArray truncated = valid.left(64 + (valid.size() - 64) / 2);
    QByteArray damaged = valid;
    // Overwrites the third 4096-byte block of the database. The start of the file, with SQLite's
    // own header, stays intact, so the damage cannot be seen from the first bytes.
    damaged.replace(64 + 2 * 4096, 4096, QByteArray(4096, '\x5A'));
    QByteArray foreign = valid.left(64);
    {
        // A sound SQLite database, but no project in it.
        const QString other = programFile(QStringLiteral("other.db"));
        Database db(other, Database::Mode::Create);
        db.execute(QStringLiteral("CREATE TABLE t (a)"));
        // Closed before the file is read back, so that the bytes copied are those of a finished
        // database.
        db.close();
        foreign += readWholeFile(other);
    }

    const QString notRecognised = QStringLiteral("はファイル形式を認識できませんでした。");
    // The cases go through the checks in turn: size, type, tag, database and extension. At 65
    // bytes the size is refused; at 66 it passes, and the two bytes of database left over fail as
    // a database. The SCHEDULE.DAT case pads its header to 65536 bytes, the offset a schedule
    // file's database starts at.
    struct Case {
        const char *name;
        QByteArray content;
        bool school;
        QString editionBox; // the box about the file's kind, or empty
        QString detail;     // the debug detail, or its start
    } cases[] = {
        {"small.qvp", valid.left(65), false, {}, "ファイルサイズ（41）が小さい。"},
        {"tiny.qvp", valid.left(66), false, {}, "データベースエラー："},
        {"general.qvp", general, true, "は一般用です。", "ファイルの種類（DATA）が一致しない。"},
        {"firm.qvp", firmware, false, "は本体用のプログラムデータファイルです。", "ファイルの種類（FIRM）が一致しない。"},
        {"sound.qvp", sound, false, {}, "ファイルの種類（ONGN）が一致しない。"},
        {"interrupted.qvp", interrupted, false, {}, "ファイルコード（ERROR!  ）が一致しない。"},
        {"truncated.qvp", truncated, false, {}, "データベースエラー："},
        {"damaged.qvp", damaged, false, {}, "データベースエラー："},
        {"foreign.qvp", foreign, false, {}, "データベースエラー："},
        {"lastbyte.qvp", valid.left(valid.size() - 1), false, {}, "データベースエラー："},
        {"nocolumn.qvp", valid.left(64) + alteredDatabase(valid.mid(64), kChimeWithoutColumn), false, {}, "データベースエラー："},
        {"nokey.qvp", valid.left(64) + alteredDatabase(valid.mid(64), kYearWithoutKey), false, {}, "データベースエラー："},
        {"nokey/SCHEDULE.DAT", valid.left(64).leftJustified(65536, '\0') + alteredDatabase(valid.mid(64), kYearWithoutKey),
         false, {}, "データベースエラー："},
        {"project.txt", valid, false, {}, "拡張子（txt）が一致しない。"},
    };
    const QByteArray workBefore = readWholeFile(work());
    const ProjectDisplay displayBefore = service.display();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The edition is a global setting, so each case sets it again instead of inheriting the
        // one before.
        gState().gfSchoolMode = c.school;
        const QString path = writeProgramFile(QStringLiteral("in/") + QLatin1String(c.name), c.content);
        const size_t from = PromptSeam::shown().size();
        // One answer for the box with the debug detail and one for the box to the operator.
        answer(mbrOk, 2);
        EXPECT_FALSE(service.fnfOpenFile(path));
        const std::vector<QString> seen = promptsSince(from);
        // Stops here on a wrong count, since seen[0] and seen[1] are read below.
        ASSERT_EQ(seen.size(), 2u);
        const QString quoted = QLatin1Char('\'') + path + QStringLiteral("'\r");
        // The order of the two boxes depends on the case. The box about the other edition or
        // firmware comes before the detail; the general "not recognised" box comes after it and is
        // left out where the first was shown.
        if (!c.editionBox.isEmpty()) {
            EXPECT_EQ(seen[0], QStringLiteral("msgbox:") + quoted + c.editionBox);
            EXPECT_TRUE(seen[1].startsWith(QStringLiteral("stdmsgbox:ファイルオープンエラー！\r") + c.detail));
        } else {
            EXPECT_TRUE(seen[0].startsWith(QStringLiteral("stdmsgbox:ファイルオープンエラー！\r") + c.detail))
                << seen[0].toStdString();
            EXPECT_EQ(seen[1], QStringLiteral("msgbox:") + quoted + notRecognised);
        }
        // Comparing the whole file takes in the unsaved edit too: a refused open may not even
        // write the same content back in another form.
        EXPECT_EQ(readWholeFile(work()), workBefore);
        EXPECT_EQ(service.msFullFileName, programFile(QStringLiteral("valid.qvp")));
        EXPECT_EQ(service.display().lblLoadFileName, displayBefore.lblLoadFileName);
        EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("Temp.dat"))));
    }
    EXPECT_EQ(chimeComment(), QStringLiteral("作業中"));
    EXPECT_TRUE(gState().gfEdited);
}

TEST_F(ProjectFileServiceTest, OddButWholeProjectsStillOpen)
{
    // SQLite does not hold a column to its declared type or length, so a word in fldRepeat or a
    // name of 100000 letters is no damage. A project without settings opens as well, with message
    // 140, the same one that tells of upgraded settings.
    struct Case {
        const char *name;
        const char *edit;
        std::vector<QString> prompts;
    } cases[] = {
        {"text.qvp", "UPDATE tblChime SET fldRepeat = 'abc' WHERE fldCh = 1", {}},
        {"long.qvp", "UPDATE tblDayPattern SET fldPatternName = printf('%.*c', 100000, 'x') WHERE fldPatternNo = 1", {}},
        {"nosetting.qvp", "DELETE FROM tblSetting", {QStringLiteral("msgbox 140")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.fnfNewFile();
        projectExecute(QString::fromUtf8(c.edit));
        const QString path = programFile(QLatin1String(c.name));
        service.sbWriteProjectFile(path);
        // A fresh project comes between the write and the open, so the file has to be loaded from
        // disk and cannot pass by already being in place.
        service.fnfNewFile();
        const size_t from = PromptSeam::shown().size();
        // Queues nothing for the cases without prompts, so no answer is left over for the next
        // round.
        answer(mbrOk, int(c.prompts.size()));
        EXPECT_TRUE(service.fnfOpenFile(path));
        EXPECT_EQ(promptsSince(from), c.prompts);
        EXPECT_EQ(service.msFullFileName, path);
    }
}

TEST_F(ProjectFileServiceTest, ReadOnlyOrMissingFilesAreRefusedOutsideDebugModeWithOneBox)
{
    const QString path = savedProject(QStringLiteral("locked.qvp"));
    // The file stays readable, so it is the missing write permission that gets it refused.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    for (const QString &refused : {path, programFile(QStringLiteral("gone.qvp"))}) {
        const size_t from = PromptSeam::shown().size();
        // One answer is enough: without debug mode the box with the detail does not appear.
        answer(mbrOk);
        EXPECT_FALSE(service.fnfOpenFile(refused));
        EXPECT_EQ(promptsSince(from),
                  std::vector<QString>{QStringLiteral("msgbox:'") + refused + QStringLiteral("'\rはファイル形式を認識できませんでした。")});
    }
}

TEST_F(ProjectFileServiceTest, OpeningAnOlderProjectUpgradesItsSettings)
{
    service.fnfNewFile();
    // An older project: an item missing, one with another kind (values of its own), one under
    // its former name, and one the template no longer knows.
    projectExecute(QStringLiteral("DELETE FROM tblSetting WHERE fldItem = 'アンプの起動時間'"));
    // The mode differs from the template's while fldValue1 holds a value of the project's own. The
    // upgrade has to put the mode right and still keep the 7.
    projectExecute(QStringLiteral("UPDATE tblSetting SET fldMode = 99, fldValue1 = 7 WHERE fldItem = '修正する時刻'"));
    projectExecute(QStringLiteral("UPDATE tblSetting SET fldItem = 'タイムスタンプの使用' WHERE fldItem = '時報の使用'"));
    projectExecute(QStringLiteral("INSERT INTO tblSetting (fldItem, fldSettingNo, fldMode) VALUES ('旧項目', 99, 1)"));
    const QString older = programFile(QStringLiteral("older.qvp"));
    service.sbWriteProjectFile(older);

    const size_t from = PromptSeam::shown().size();
    answer(mbrOk);
    ASSERT_TRUE(service.fnfOpenFile(older));
    // One message covers the upgrade, however many settings it touched.
    EXPECT_EQ(promptsSince(from), std::vector<QString>{QStringLiteral("msgbox 140")});
    // The project now differs from the file it came from, so it counts as edited and will be
    // offered for saving.
    EXPECT_TRUE(gState().gfEdited);
    EXPECT_EQ(service.display().lblFileChange, QStringLiteral("True"));
    // Gives the setting's number, four values and mode in one string, separated by blanks. An item
    // without a row gives an empty string, which is how the check for the former name works.
    const auto row = [this](const char *item) {
        Database db(work(), Database::Mode::ReadOnly);
        Statement s(db, QStringLiteral("SELECT fldSettingNo, fldValue1, fldValue2, fldValue3, fldValue4, fldMode "
                                       "FROM tblSetting WHERE fldItem = ?"),
                    {QString::fromUtf8(item)});
        QStringList values;
        if (s.next())
            for (int i = 0; i < 6; ++i)
                values << s.value(i).toString();
        return values.join(QLatin1Char(' '));
    };
    // The deleted item is back with the template's values.
    EXPECT_EQ(row("アンプの起動時間"), QStringLiteral("1 3 255 255 255 1"));
    // Number 8, then the project's own 7 still in fldValue1, and at the end the mode, brought from
    // 99 to 16.
    EXPECT_EQ(row("修正する時刻"), QStringLiteral("8 7 50 1 10 16"));
    // The row under the former name now answers to the current one, and the former name finds
    // nothing.
    EXPECT_EQ(row("時報の使用"), QStringLiteral("10 0 255 255 255 15"));
    EXPECT_EQ(row("タイムスタンプの使用"), QString());
    // An item the template does not know is kept instead of dropped.
    EXPECT_EQ(row("旧項目"), QStringLiteral("99 255 255 255 255 1"));

    // A current project opens unchanged and unedited.
    const QString current = programFile(QStringLiteral("current.qvp"));
    service.sbWriteProjectFile(current);
    // Set on purpose, so that finding it false afterwards shows the open cleared it.
    gState().gfEdited = true;
    const size_t again = PromptSeam::shown().size();
    ASSERT_TRUE(service.fnfOpenFile(current));
    EXPECT_TRUE(promptsSince(again).empty());
    EXPECT_FALSE(gState().gfEdited);
}

TEST_F(ProjectFileServiceTest, ScheduleFileOpensAsTheProjectAndIsSavedUnderANewName)
{
    const QByteArray project = readWholeFile(savedProject(QStringLiteral("src.qvp"), QStringLiteral("装置から")));
    // Builds a schedule file: 24 bytes of tag, type and zeros, 8 of BCD time and 20 of name make
    // 52, zeros fill up to 65536, and the database follows without its project header. name20 must
    // be exactly 20 bytes to keep that layout.
    const auto scheduleFile = [&](const QByteArray &name20, const QString &file = QStringLiteral("usb/SCHEDULE.DAT")) {
        QByteArray image = QByteArray("QVR-X740DATA") + QByteArray(12, '\0');
        image += bytes({0x20, 0x25, 0x04, 0x01, 0x08, 0x30, 0x00, 0x00}) + name20;
        image.append(65536 - image.size(), '\0');
        return writeProgramFile(file, image + project.mid(64));
    };
    service.fnfNewFile();

    const QString named = scheduleFile(QByteArray("Spring term         "));
    ASSERT_TRUE(service.fnfOpenFile(named));
    EXPECT_EQ(chimeComment(), QStringLiteral("装置から"));
    // The label shows the header's name with its padding blanks cut off, while the caption shows
    // the file's own name.
    EXPECT_EQ(service.display().lblLoadFileName, QStringLiteral("Spring term"));
    EXPECT_EQ(service.display().lblLoadFileDate, QStringLiteral("2025/04/01 08:30:00"));
    EXPECT_EQ(service.display().captionName, QStringLiteral("SCHEDULE.DAT"));
    // A stick may spell it in lower case: still a schedule file, known by its header's name.
    ASSERT_TRUE(service.fnfOpenFile(scheduleFile(QByteArray("Spring term         "), QStringLiteral("usb2/schedule.dat"))));
    EXPECT_EQ(service.display().lblLoadFileName, QStringLiteral("Spring term"));
    EXPECT_EQ(service.display().captionName, QStringLiteral("schedule.dat"));

    // Without a name it shows its file name, and an edit is offered for saving.
    const QString blank = scheduleFile(QByteArray(20, ' '));
    ASSERT_TRUE(service.fnfOpenFile(blank));
    // Twenty blanks count as no name, so the label falls back to the file name.
    EXPECT_EQ(service.display().lblLoadFileName, QStringLiteral("SCHEDULE.DAT"));
    gState().gfEdited = true;
    const size_t from = PromptSeam::shown().size();
    // The Yes is for the question about the changes and the path for the dialog after it. Although
    // a file is open, the save asks for a name: a schedule file is not written back as a project.
    answer(mbrYes);
    PromptSeam::queueAnswer(programFile(QStringLiteral("from-unit")));
    ASSERT_TRUE(service.fnfConfirmSave());
    EXPECT_EQ(promptsSince(from), (std::vector<QString>{
                                      QStringLiteral("msgbox:'SCHEDULE.DAT'\rは変更されています。\r保存しますか？"),
                                      QStringLiteral("savefile:名前を付けて保存")}));
    // Its own folder, and the header's name, which is none: "SCHEDULE.DAT" names no project.
    EXPECT_EQ(PromptSeam::shown().back().proposed, QFileInfo(blank).absolutePath() + u'/');
    // The extension was added and the new file is now the open one.
    EXPECT_EQ(service.msFullFileName, programFile(QStringLiteral("from-unit.qvp")));
    // The schedule file keeps its length: its 65536 bytes in front plus the database, which is the
    // saved project less its 64-byte header.
    EXPECT_EQ(readWholeFile(blank).size(), 65536 + project.size() - 64);

    // A named one proposes the schedule's name, which the label shows as well.
    ASSERT_TRUE(service.fnfOpenFile(scheduleFile(QByteArray("Spring term         "))));
    PromptSeam::queueAnswer(programFile(QStringLiteral("usb/Spring term")));
    // Asking for kNew brings up the dialog even though nothing was edited, which lets the proposed
    // name be checked.
    ASSERT_TRUE(service.fnfSaveFile(kNew));
    EXPECT_EQ(PromptSeam::shown().back().proposed, QFileInfo(named).absolutePath() + QStringLiteral("/Spring term"));
    EXPECT_TRUE(QFileInfo::exists(programFile(QStringLiteral("usb/Spring term.qvp"))));
}

TEST_F(ProjectFileServiceTest, SaveThatCannotBeWrittenLeavesTheOldFileByteForByte)
{
    // Large enough for the small old file but too small for a whole project beside it, so the save
    // runs out of room while writing its scratch copy.
    SmallDisk mountPoint("64k");
    if (!mountPoint.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root and mount rights)";

    service.fnfNewFile();
    editChimeComment(QStringLiteral("未保存"));
    const QString target = mountPoint.filePath(QStringLiteral("term.qvp"));
    QByteArray old("QVR-X740DATA");
    old += QByteArray(4000, 'o');
    {
        // The inner block closes the file, so the old content is on the disk before the save
        // starts.
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // Makes the target the open file, so fnfSaveFile does not ask about writing over it and the
    // one queued answer is left for the error box.
    service.msFullFileName = target;
    struct Case {
        const char *what;
        bool readOnly;
    } cases[] = {{"full", false}, {"read-only", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The full disk is tried first and then made read-only, which the same unchanged file has
        // to survive as well.
        if (c.readOnly) {
            ASSERT_TRUE(mountPoint.remountReadOnly());
        }
        const size_t from = PromptSeam::shown().size();
        answer(mbrOk);
        EXPECT_FALSE(service.fnfSaveFile(target));
        ASSERT_EQ(PromptSeam::shown().size(), from + 1);
        EXPECT_EQ(PromptSeam::shown().back().kind, QStringLiteral("stdmsgbox"));
        EXPECT_EQ(PromptSeam::shown().back().icon, mbiExclamation);
        // The text names the file chosen, not the scratch copy, and the system's cause.
        EXPECT_EQ(PromptSeam::shown().back().text,
                  QString::fromLocal8Bit(std::strerror(c.readOnly ? EROFS : ENOSPC)) + QStringLiteral(": ") + target);
        EXPECT_EQ(readWholeFile(target), old);
        // Hidden files are listed too, so a scratch copy left under a dotted name would show up
        // here.
        EXPECT_EQ(QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("term.qvp")});
        EXPECT_TRUE(gState().gfEdited);
        EXPECT_EQ(chimeComment(), QStringLiteral("未保存"));
        EXPECT_EQ(menuStates.back(), true);
    }
}

TEST_F(ProjectFileServiceTest, AProgramFolderThatRefusesTheOpenIsToldAndTheProjectStays)
{
    SmallDisk disk("1m");
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root and mount rights)";
    // Saved before the small disk takes over the program folder. The file to open is therefore
    // sound and readable, and the refusal can come from the program's own folder alone.
    const QString good = savedProject(QStringLiteral("good.qvp"));
    service.fnfNewFile();
    gState().gfEdited = true;
    ASSERT_TRUE(disk.holdProgramFolder());
    const QString working = disk.filePath(QStringLiteral("QVR-PC.dat"));
    const QByteArray before = readWholeFile(working);
    for (const SmallDisk::Refusal &c : disk.refusals()) {
        SCOPED_TRACE(c.what);
        // Each entry puts one way of refusing writes into force and carries the cause the operator
        // should be told.
        ASSERT_TRUE(c.refuse());
        const size_t from = PromptSeam::shown().size();
        answer(mbrOk);
        EXPECT_FALSE(service.fnfOpenFile(good));
        // The cause and the file the program could not write, not a damaged project file.
        EXPECT_TRUE(toldRefusedWrite(from, c.cause, disk.filePath(QStringLiteral("Temp.dat"))));
        EXPECT_EQ(readWholeFile(working), before);
        // The open failed before the new project was taken over, so name, label and edited flag
        // still belong to the unsaved one.
        EXPECT_EQ(service.msFullFileName, kNew);
        EXPECT_EQ(service.display().lblLoadFileName, kNew);
        EXPECT_TRUE(gState().gfEdited);
        EXPECT_FALSE(QFile::exists(disk.filePath(QStringLiteral("Temp.dat"))));
    }
}

TEST_F(ProjectFileServiceTest, ASaveIsDoneThoughTheProgramFolderRefusesToStoreItsFolder)
{
    SmallDisk disk("1m");
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root and mount rights)";
    // The project file goes to a folder that accepts it. What fails is the step after it, storing
    // the last folder in Master.dat.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    service.fnfNewFile();
    ASSERT_TRUE(disk.holdProgramFolder());
    for (const SmallDisk::Refusal &c : disk.refusals()) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.refuse());
        // The round before left its target as the open file. Starting from kNew again brings up
        // the dialog, and a target named after the refusal avoids the question about writing over
        // a file.
        service.msFullFileName = kNew;
        gState().gfEdited = true;
        const QString target = elsewhere.filePath(QLatin1String(c.what) + QStringLiteral(".qvp"));
        const size_t from = PromptSeam::shown().size();
        // Three answers in the order they are needed: Yes to saving, the path for the dialog, and
        // OK for the box about Master.dat.
        answer(mbrYes);
        PromptSeam::queueAnswer(target);
        answer(mbrOk);
        // The save the question asked for is done, so the New, Open or exit that asked goes on.
        EXPECT_TRUE(service.fnfConfirmSave());
        EXPECT_TRUE(toldRefusedWrite(from + 2, c.cause, disk.filePath(QStringLiteral("Master.dat"))));
        EXPECT_EQ(readWholeFile(target).left(8), QByteArray("QVR-X740"));
        EXPECT_EQ(service.msFullFileName, target);
        // The work is in the file although the folder was not remembered, so it no longer counts
        // as unsaved.
        EXPECT_FALSE(gState().gfEdited);
        EXPECT_EQ(menuStates.back(), true);
    }
}

// New has no project to fall back on: a program folder with no room for one ends the program
// with the report, and the open project is never half replaced.
TEST_F(ProjectFileServiceTest, ANewProjectOnAFullProgramFolderIsToldAndKeepsTheProject)
{
    SmallDisk disk("1m");
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root and mount rights)";
    service.fnfNewFile();
    ASSERT_TRUE(disk.holdProgramFolder());
    const QString working = disk.filePath(QStringLiteral("QVR-PC.dat"));
    const QByteArray before = readWholeFile(working);
    ASSERT_TRUE(disk.fill());
    // Empties the log, so the report sits at index 0 and a count of one means that nothing else
    // was shown.
    PromptSeam::clear();
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_FALSE(service.fnfNewFile());
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_TRUE(PromptSeam::shown()[0].text.contains(disk.filePath(QString()))) << PromptSeam::shown()[0].text.toStdString();
    // The working file may not be touched until its replacement is complete: there is no room to
    // write it a second time.
    EXPECT_EQ(readWholeFile(working), before);
}

TEST_F(ProjectFileServiceTest, SavePromptAnswers)
{
    const QString path = savedProject(QStringLiteral("p.qvp"));
    const QString question = QStringLiteral("msgbox:'p.qvp'\rは変更されています。\r保存しますか？");

    gState().gfEdited = false;
    size_t from = PromptSeam::shown().size();
    // With nothing edited the answer is true at once, which tells the caller to go on.
    EXPECT_TRUE(service.fnfConfirmSave());
    EXPECT_TRUE(promptsSince(from).empty());

    editChimeComment(QStringLiteral("二回目"));
    // Read after the edit and still the old content: the edit went to QVR-PC.dat, and the project
    // file changes on saving alone.
    const QByteArray saved = readWholeFile(path);
    answer(mbrCancel);
    // Cancel returns false, which holds back the action that asked, and leaves the flag so the
    // question comes again.
    EXPECT_FALSE(service.fnfConfirmSave());
    EXPECT_TRUE(gState().gfEdited);

    answer(mbrNo);
    // No also returns true but drops the flag without writing the file. The edit itself stays in
    // the working project.
    EXPECT_TRUE(service.fnfConfirmSave());
    EXPECT_FALSE(gState().gfEdited);
    EXPECT_EQ(readWholeFile(path), saved);

    // Marks the edit that No left in the working project as unsaved again, so the Yes below has
    // something to write.
    gState().gfEdited = true;
    from = PromptSeam::shown().size();
    answer(mbrYes);
    EXPECT_TRUE(service.fnfConfirmSave());
    EXPECT_EQ(promptsSince(from), std::vector<QString>{question});
    EXPECT_NE(readWholeFile(path), saved);
    EXPECT_FALSE(gState().gfEdited);
}

TEST_F(ProjectFileServiceTest, InterruptedRunIsOfferedForRestoration)
{
    service.fnfNewFile();
    editChimeComment(QStringLiteral("落ちる前"));
    // The next start: a fresh menu finds the leftover project.
    ProjectFileService next;
    // A second service on the same folder plays the next start. The flag is global and would carry
    // over from the first service, so it is cleared as a new process would find it.
    gState().gfEdited = false;
    answer(mbrYes);
    next.fnfRestoreOrNew();
    EXPECT_EQ(next.msFullFileName, kRestored);
    EXPECT_EQ(next.display().lblLoadFileName, kRestored);
    // A restored project has a time to show, unlike a new one with its dashes.
    EXPECT_FALSE(next.display().lblLoadFileDate.startsWith(QLatin1Char('-')));
    // The restored work is in no project file yet, so it counts as edited from the start.
    EXPECT_TRUE(gState().gfEdited);
    EXPECT_EQ(chimeComment(), QStringLiteral("落ちる前"));

    // Not saving it discards the restoration: the project counts as new from then on.
    const size_t from = PromptSeam::shown().size();
    answer(mbrNo);
    EXPECT_TRUE(next.fnfConfirmSave());
    // A restored project gets a question of its own, message 113, in place of the one that names a
    // file.
    EXPECT_EQ(promptsSince(from), std::vector<QString>{QStringLiteral("msgbox 113")});
    EXPECT_EQ(next.msFullFileName, kNew);
    EXPECT_FALSE(gState().gfEdited);
}

TEST_F(ProjectFileServiceTest, SavingARestoredProjectProposesItsNameInTheLastFolder)
{
    service.fnfNewFile();
    QDir().mkpath(programFile(QStringLiteral("last")));
    // Ends in a slash because the proposed path is this text with the project's name straight
    // behind it.
    service.msLastFolder = programFile(QStringLiteral("last/"));
    // The state after a restoration is set up by hand: the name, the labels and the edited flag,
    // which the menu would otherwise get from fnfRestoreOrNew.
    service.msFullFileName = kRestored;
    service.sbShowFileName(kRestored);
    gState().gfEdited = true;

    // Yes to the restoration question, then the operator cancels the dialog: nothing is saved.
    answer(mbrYes);
    PromptSeam::queueAnswer(QString());
    EXPECT_FALSE(service.fnfConfirmSave());
    ASSERT_EQ(PromptSeam::shown().back().kind, QStringLiteral("savefile"));
    EXPECT_EQ(PromptSeam::shown().back().proposed, programFile(QStringLiteral("last/")) + kRestored);
    // A cancelled dialog leaves the project restored and unsaved, so the operator can try again.
    EXPECT_EQ(service.msFullFileName, kRestored);
    EXPECT_TRUE(gState().gfEdited);
    EXPECT_TRUE(QDir(programFile(QStringLiteral("last"))).isEmpty());
}

TEST_F(ProjectFileServiceTest, BrokenOrDeclinedRestorationStartsANewProject)
{
    // An empty leftover means that the project just made is used. For Yes it is rewritten without
    // the key of its year table; for No it stays sound, so the new project there comes from the
    // answer.
    struct Case {
        const char *what;
        QByteArray leftover;
        int answer;
        std::vector<QString> prompts;
    } cases[] = {
        {"broken", QByteArray(5000, '\x01'), mbrYes, {QStringLiteral("msgbox 111"), QStringLiteral("msgbox 112")}},
        {"without its key", {}, mbrYes, {QStringLiteral("msgbox 111"), QStringLiteral("msgbox 112")}},
        {"declined", {}, mbrNo, {QStringLiteral("msgbox 111")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        service.fnfNewFile();
        editChimeComment(QStringLiteral("残り"));
        if (!c.leftover.isEmpty())
            writeProgramFile(QStringLiteral("QVR-PC.dat"), c.leftover);
        else if (c.answer == mbrYes)
            writeProgramFile(QStringLiteral("QVR-PC.dat"), alteredDatabase(readWholeFile(work()), kYearWithoutKey));
        ProjectFileService next;
        const size_t from = PromptSeam::shown().size();
        answer(c.answer);
        // Yes leads to the failed restoration and its message 112, which needs an OK. After No
        // there is no second box, and an answer queued for it would be left over.
        if (c.answer == mbrYes)
            answer(mbrOk);
        next.fnfRestoreOrNew();
        EXPECT_EQ(promptsSince(from), c.prompts);
        EXPECT_EQ(next.msFullFileName, kNew);
        // The comment written before is gone, so the project in place is a new one and not the
        // leftover under a new name.
        EXPECT_EQ(chimeComment(), QString());
        EXPECT_FALSE(gState().gfEdited);
    }
}

TEST_F(ProjectFileServiceTest, LastFileAndFolderAcrossARun)
{
    // Opens Master.dat afresh for each look, so it sees what the service has stored and not what
    // it holds in memory.
    const auto option = [this](const char *item) {
        Database db(programFile(QStringLiteral("Master.dat")), Database::Mode::ReadOnly);
        return db.scalar(QStringLiteral("SELECT fldOptionValue FROM tblOption WHERE fldOptionItem = ?"),
                         {QString::fromUtf8(item)});
    };
    const QString appFolder = programFolder.path() + QLatin1Char('/');

    // A first start: nothing stored yet.
    EXPECT_EQ(service.fnsGetLastFile(), kNew);
    EXPECT_EQ(service.msLastFolder, appFolder);
    EXPECT_EQ(option("最後に開いたフォルダ").toString(), appFolder);

    // An orderly exit with a project file open stores it and its folder.
    QDir().mkpath(programFile(QStringLiteral("sub")));
    const QString path = savedProject(QStringLiteral("sub/p.qvp"));
    // savedProject has made sub/p.qvp the open file; this is what an orderly exit would store.
    service.sbSaveLastFile();
    EXPECT_EQ(option("最後に開いたファイル").toString(), path);
    EXPECT_EQ(option("最後に開いたフォルダ").toString(), programFile(QStringLiteral("sub/")));

    // The next start gets them back and marks the run as under way.
    ProjectFileService next;
    EXPECT_EQ(next.fnsGetLastFile(), path);
    // Reading the last file also replaces it with kNew in the database. A run that does not reach
    // sbSaveLastFile therefore leaves no file to be reopened.
    EXPECT_EQ(option("最後に開いたファイル").toString(), kNew);
    EXPECT_EQ(next.msLastFolder, programFile(QStringLiteral("sub/")));

    // A stored folder that is gone proposes the program folder and stays stored; missing rows
    // are added.
    QDir(programFile(QStringLiteral("sub"))).removeRecursively();
    {
        Database db(programFile(QStringLiteral("Master.dat")));
        db.execute(QStringLiteral("DELETE FROM tblOption WHERE fldOptionItem = '最後に開いたファイル'"));
    }
    ProjectFileService third;
    EXPECT_EQ(third.fnsGetLastFile(), kNew);
    EXPECT_EQ(third.msLastFolder, appFolder);
    // The missing folder is replaced for this run only: the stored one stays, so it is proposed
    // again once it exists.
    EXPECT_EQ(option("最後に開いたフォルダ").toString(), programFile(QStringLiteral("sub/")));
    EXPECT_EQ(option("最後に開いたファイル").toString(), kNew);

    // A restored project that was never saved leaves "新規" as the last file.
    third.msFullFileName = kRestored;
    // The marker for a restored project is no path that could be opened at the next start, so kNew
    // has to be stored in its place.
    third.sbShowFileName(kRestored);
    third.sbSaveLastFile();
    EXPECT_EQ(option("最後に開いたファイル").toString(), kNew);
}

// The last file's bookkeeping on a master database a failing disk keeps closed leaves the error
// to its caller (the start, the end), which tells it by its cause: it reports nothing of its own
// (a fatal report would end the process: the watcher stops it there).
// A database that is no database is told by that cause and its file, never in the database's
// own words; the project file is written only where the working project is sound.
TEST_F(ProjectFileServiceTest, ASaveMeetingADatabaseThatIsNoDatabaseTellsTheCauseAndTheFile)
{
    const QString path = savedProject(QStringLiteral("good.qvp"), QStringLiteral("良い"));
    const QString master = programFile(QStringLiteral("Master.dat"));
    const QString damaged = QStringLiteral("データベースが壊れています: ");
    // The two files stand for two outcomes. An unreadable working project stops the save with its
    // own sentence before the cause; an unreadable Master.dat spoils just the bookkeeping after
    // it, so the project file is written all the same.
    const struct {
        QString file;
        QString told;
        bool saved;
    } cases[] = {
        {work(), QStringLiteral("作業中のスケジュールデータが壊れているため保存できません。\r") + damaged + work(), false},
        {master, damaged + master, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        editChimeComment(QStringLiteral("未保存"));
        const QByteArray before = readWholeFile(path);
        const QString file = c.file;
        // SQLITE_NOTADB is given back when the chosen file is opened, which acts as if its content
        // were no database without damaging it.
        setDatabaseFault([file](const QString &opened, const QString &, DbAccess access) {
            return opened == file && access == DbAccess::Open ? SQLITE_NOTADB : 0;
        });
        const size_t from = PromptSeam::shown().size();
        answer(mbrOk);
        const bool saved = service.fnfSaveFile(path);
        setDatabaseFault({});
        EXPECT_EQ(saved, c.saved);
        ASSERT_EQ(PromptSeam::shown().size(), from + 1);
        EXPECT_EQ(PromptSeam::shown().back().text, c.told);
        // Both directions in one line: the file must have changed where the save counts as done
        // and must be the same where it does not.
        EXPECT_EQ(readWholeFile(path) != before, c.saved);
        EXPECT_EQ(gState().gfEdited, !c.saved);
        EXPECT_EQ(menuStates.back(), true);
    }
}

TEST_F(ProjectFileServiceTest, LastFileBookkeepingLeavesAMasterItCannotOpenToItsCaller)
{
    QDir().mkpath(programFile(QStringLiteral("sub")));
    savedProject(QStringLiteral("sub/p.qvp"));
    const QString master = programFile(QStringLiteral("Master.dat"));
    // Every opening of Master.dat fails with a disk error, while the working project stays usable.
    setDatabaseFault([master](const QString &file, const QString &, DbAccess access) {
        return file == master && access == DbAccess::Open ? SQLITE_IOERR : 0;
    });
    // Has to exist before the two calls, as it collects what is reported from here on; the empty
    // list at the end shows that the error went out as the exception alone.
    const CaughtReports caught;
    EXPECT_THROW(service.fnsGetLastFile(), DbError);
    EXPECT_THROW(service.sbSaveLastFile(), DbError);
    setDatabaseFault({});
    EXPECT_EQ(caught.reports(), QStringList{});
}

TEST_F(ProjectFileServiceTest, NewProjectCopiesTheTemplates)
{
    // Set before the project is made, because the holidays are adapted to the edition while they
    // are copied.
    gState().gfSchoolMode = true;
    ASSERT_TRUE(service.fnfNewFile());
    Database db(work(), Database::Mode::ReadOnly);
    // With the templates attached as m, one connection can read a project table and its origin
    // side by side.
    db.attach(programFile(QStringLiteral("Master.dat")), QStringLiteral("m"));
    for (const char *table : {"tblChime", "tblBase", "tblSyukujitu", "tblSetting", "tblUsePattern"}) {
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM main.%1").arg(QLatin1String(table))),
                  db.scalar(QStringLiteral("SELECT count(*) FROM m.%1").arg(QLatin1String(table))))
            << table;
    }
    // tblSetting is no plain copy: the fldHint column does not go into the project.
    EXPECT_FALSE(db.fieldNames(QStringLiteral("tblSetting")).contains(QStringLiteral("fldHint")));
    // School: no broadcast on fixed and equinox holidays; weekday-counted ones keep Monday/Sunday.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM tblSyukujitu WHERE fldSyukujitu <> 0")).toInt(), 0);
    // The filter takes days up to 31 and the value 35. Day 52 in January, looked at next, falls
    // outside it and must keep the template's Monday value.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM tblSyukujitu WHERE (fldDay <= 31 OR fldDay = 35) "
                                       "AND (fldMonday <> 0 OR fldSunday <> 0)"))
                  .toInt(),
              0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT fldMonday FROM tblSyukujitu WHERE fldMonth = 1 AND fldDay = 52")).toInt(),
              db.scalar(QStringLiteral("SELECT fldMonday FROM m.tblSyukujitu WHERE fldMonth = 1 AND fldDay = 52")).toInt());
}

TEST_F(ProjectFileServiceTest, ReceivedScheduleFileBecomesTheProject)
{
    const QByteArray project = readWholeFile(savedProject(QStringLiteral("src.qvp"), QStringLiteral("本体")));
    service.fnfNewFile();
    // Eight bytes of tag, four of type, 20 zeros and 20 of name, then zeros up to 65536. The time
    // bytes stay zero, and the name has to come out as "Unit".
    QByteArray image = QByteArray("QVR-X740SCHL") + QByteArray(20, '\0') + QByteArray("Unit                ");
    image.append(65536 - image.size(), '\0');
    const QString received = writeProgramFile(QStringLiteral("recv/SCHEDULE.DAT"), image + project.mid(64));
    ASSERT_TRUE(service.msbLoadFile(received));
    EXPECT_EQ(chimeComment(), QStringLiteral("本体"));
    EXPECT_EQ(service.display().lblScheduleName, QStringLiteral("Unit"));
    EXPECT_FALSE(gState().gfEdited);

    // A file without a database behind its schedule image is refused and changes nothing.
    const QString empty = writeProgramFile(QStringLiteral("recv2/SCHEDULE.DAT"), image);
    // With the database missing, the file ends at the offset where it should begin. msbLoadFile
    // throws, where fnfOpenFile shows its boxes and returns false, so its caller has to do the
    // telling.
    EXPECT_THROW(service.msbLoadFile(empty), DbError);
    EXPECT_EQ(chimeComment(), QStringLiteral("本体"));
    EXPECT_EQ(service.msFullFileName, received);

    // So is any file while the scratch name is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(programFile(QStringLiteral("Temp.dat"))));
    // A folder in the place of Temp.dat keeps the scratch file from being made, so even the good
    // file fails, and the working project has to stay as it is.
    EXPECT_THROW(service.msbLoadFile(received), QvrError);
    EXPECT_EQ(chimeComment(), QStringLiteral("本体"));
}

// A run killed while it wrote the working project: the changes of the unfinished transaction
// are in the file, the journal that undoes them beside it.
TEST_F(ProjectFileServiceTest, AHotJournalIsRolledBackOnRestoreAndDroppedByANewProject)
{
    // Both cases begin with the same interrupted write. Yes must bring back the last commit, 保存済み,
    // and No must give an empty new project; 途中, the unfinished change, may appear in neither.
    struct Case {
        const char *what;
        int answer;
        QString kept;
        QString name;
    } cases[] = {
        {"restored", mbrYes, QStringLiteral("保存済み"), kRestored},
        {"declined", mbrNo, QString(), kNew},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        service.fnfNewFile();
        editChimeComment(QStringLiteral("保存済み"));
        const QByteArray committed = readWholeFile(work());
        ASSERT_TRUE(leaveHotJournal(work(), QStringLiteral("UPDATE tblChime SET fldComment = '途中' WHERE fldCh = 1;")
                                                + kBulkyChange));
        // Makes sure the unfinished change reached the file itself. If it were still in memory at
        // the kill, there would be nothing to roll back and the test would prove nothing.
        ASSERT_NE(readWholeFile(work()), committed);

        ProjectFileService next;
        const size_t from = PromptSeam::shown().size();
        answer(c.answer);
        next.fnfRestoreOrNew();
        EXPECT_EQ(promptsSince(from), std::vector<QString>{QStringLiteral("msgbox 111")});
        EXPECT_EQ(next.msFullFileName, c.name);
        // A journal left beside a new database would be dangerous: SQLite would take it for that
        // file's own and write the old pages into it at the next opening.
        EXPECT_FALSE(QFile::exists(work() + QStringLiteral("-journal")));
        EXPECT_EQ(chimeComment(), c.kept);
        if (c.answer == mbrYes) {
            // The rollback restores the file byte for byte, not just the one comment.
            EXPECT_EQ(readWholeFile(work()), committed);
        }

        // The project goes on: an edit is saved and comes back whole.
        editChimeComment(QStringLiteral("その後"));
        const QString saved = programFile(QStringLiteral("after.qvp"));
        next.sbWriteProjectFile(saved);
        // Replaces the project once more before the open, so the edit can have come back from
        // after.qvp alone.
        next.fnfNewFile();
        ASSERT_TRUE(next.fnfOpenFile(saved));
        EXPECT_EQ(chimeComment(), QStringLiteral("その後"));
    }
}

// Declining the restoration, a second kill after the old project's journal went and before the
// new project took its place: the old project is offered again, and it is its last commit.
TEST_F(ProjectFileServiceTest, AKillWhileANewProjectReplacesTheOldLeavesTheOldOneWhole)
{
    service.fnfNewFile();
    editChimeComment(QStringLiteral("保存済み"));
    const QByteArray committed = readWholeFile(work());
    // Leaves 途中 in the file and the means to undo it in the journal, as in the test above.
    ASSERT_TRUE(leaveHotJournal(work(), QStringLiteral("UPDATE tblChime SET fldComment = '途中' WHERE fldCh = 1;")
                                            + kBulkyChange));
    // What the new project does first to the old one's place.
    ASSERT_TRUE(removeDatabaseSideFiles(work()));

    ProjectFileService next;
    answer(mbrYes);
    next.fnfRestoreOrNew();
    EXPECT_EQ(next.msFullFileName, kRestored);
    // Shows that the journal was played back before it went. Deleting it alone would have left the
    // unfinished change in the file with nothing to undo it.
    EXPECT_EQ(readWholeFile(work()), committed);
    EXPECT_EQ(chimeComment(), QStringLiteral("保存済み"));
}

// A run killed while it compacted into "Temp.dat" leaves that file's journal behind.
TEST_F(ProjectFileServiceTest, AJournalLeftByACompactionDoesNotStopAGoodFileFromOpening)
{
    const QString project = savedProject(QStringLiteral("good.qvp"), QStringLiteral("良い"));
    QByteArray image = QByteArray("QVR-X740DATA") + QByteArray(20, '\0') + QByteArray("Good                ");
    image.append(65536 - image.size(), '\0');
    const QString schedule = writeProgramFile(QStringLiteral("usb/SCHEDULE.DAT"), image + readWholeFile(project).mid(64));
    const QString scratch = programFile(QStringLiteral("Temp.dat"));
    // Both kinds of file are tried, as their databases begin at different offsets, 64 and 65536.
    for (const QString &file : {project, schedule}) {
        SCOPED_TRACE(file.toStdString());
        service.fnfNewFile();
        // QFile::copy does not write over an existing file, so an old scratch file has to go
        // first.
        QFile::remove(scratch);
        ASSERT_TRUE(QFile::copy(work(), scratch));
        // The journal belongs to Temp.dat this time. If it stayed, SQLite could roll its pages
        // into the next database written under that name and spoil a good file on its way in.
        ASSERT_TRUE(leaveHotJournal(scratch, kBulkyChange));
        EXPECT_TRUE(service.fnfOpenFile(file));
        EXPECT_EQ(chimeComment(), QStringLiteral("良い"));
        EXPECT_FALSE(QFile::exists(scratch + QStringLiteral("-journal")));
    }
}

TEST_F(ProjectFileServiceTest, ADamagedWorkingProjectIsNotSavedOverAGoodFile)
{
    const QString path = savedProject(QStringLiteral("good.qvp"), QStringLiteral("良い"));
    const QByteArray good = readWholeFile(path);
    editChimeComment(QStringLiteral("未保存"));
    // Damages the working file after the edit, so there is unsaved work at stake and a sound older
    // copy in good.qvp.
    writeProgramFile(QStringLiteral("QVR-PC.dat"), withDamagedPage(readWholeFile(work()), 0, 2));

    const size_t from = PromptSeam::shown().size();
    answer(mbrOk);
    EXPECT_FALSE(service.fnfSaveFile(path));
    ASSERT_EQ(PromptSeam::shown().size(), from + 1);
    EXPECT_EQ(PromptSeam::shown().back().kind, QStringLiteral("stdmsgbox"));
    EXPECT_EQ(PromptSeam::shown().back().icon, mbiExclamation);
    // Just the opening sentence is compared; the cause behind the line break depends on what the
    // database check finds.
    EXPECT_TRUE(PromptSeam::shown().back().text.startsWith(QStringLiteral("作業中のスケジュールデータが壊れているため保存できません。\r")));
    // The check comes before anything is written, so the last good copy stays whole.
    EXPECT_EQ(readWholeFile(path), good);
    EXPECT_TRUE(gState().gfEdited);
    EXPECT_EQ(menuStates.back(), true);
}
