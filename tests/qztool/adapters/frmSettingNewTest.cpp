// The start-of-setting dialog: the ways to a list, the hand-over to the editor, a refused file
// and the cancel.
#include "core/mdlFile.h"
#include "platform/DatabaseFault.h"
#include "platform/MsgBoxCodes.h"
#include "qztool/adapters/mdlRegFile.h"
#include "qztool/shell/frmNetLog.h"
#include "tests/qztool/adapters/QzSettingFixture.h"
#include "tests/support/HeldDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <sqlite3.h>

namespace {

// Drives the dialog with real mouse and key events and then compares what is left: the shared
// program state, the work tables, the kept image and which form is loaded. Most tests first fill
// that state with values a new list or a file would overwrite, so that both a change and its
// absence can be seen. Prompts are answered from a queue that has to be filled before the click,
// since the click itself runs through them. The list of prompts shown grows until it is cleared,
// so sizes and indexes count from the last clear.
class SettingNewTest : public QzSettingFixture {
protected:
    // Opens the dialog the way the menu does and returns the loaded instance. The pointer serves
    // only while the dialog stays loaded, so after a way that closes it the tests ask loaded()
    // again.
    frmSettingNew *dialog()
    {
        frmSettingNew::openFromMenu();
        return frmSettingNew::loaded();
    }
    // Something in every table and value the ways replace.
    void fillEverything()
    {
        addAdapter(7, {10, 0, 0, 7});
        work().execute(QStringLiteral("INSERT INTO tblRemoteData (fldRemoteNo) VALUES (1)"));
        writeProgramFile(QStringLiteral("QZ-NET.DAT"), "the unit's last image");
        gQz().gbRegUnitIp = {192, 168, 9, 9};
        gQz().gsRegDataName = QStringLiteral("OLD");
        // 33 and 255 differ from the 15 and 0 that the registration file brings, so a test can
        // tell a kept value from one taken over.
        gQz().gbKeepAliveSpan = 33;
        gQz().gbLogMode = 255;
    }
    int remoteRows() { return work().scalar(QStringLiteral("SELECT COUNT(*) FROM tblRemoteData")).toInt(); }
    // A registration file of the school "SCHOOL" with adapter 4, where the operator chooses it.
    QString chosenFile()
    {
        // The log mode is left at its default here. The file test relies on that: it expects 0 in
        // place of the 255 from fillEverything.
        QzRegistrationValues values;
        values.glRegUnitPort = 56020;
        values.gbRegUnitIp = {10, 0, 0, 100};
        values.gbKeepAliveSpan = 15;
        values.gsRegDataName = QStringLiteral("SCHOOL");
        QzAdapterRow row;
        row.fldNum = 4;
        row.ip = {10, 0, 0, 4};
        row.fldRemoteCh1 = 2;
        // The file goes into a subfolder under another name than QZ-NET.DAT, so reading the choice
        // and keeping its image involve two separate files.
        return writeProgramFile(QStringLiteral("stick/QZREGIST.DAT"),
                                qzEncodeRegistrationFile(values, {row}, QDateTime::currentDateTime()));
    }
};

TEST_F(SettingNewTest, ANewListOpensTheEditorInTheModeTheLanAllows)
{
    // Both rounds run the same steps, and the expectations that depend on the LAN are compared
    // with the loop variable itself.
    for (bool lan : {false, true}) {
        SCOPED_TRACE(lan);
        gQz().gfNetworkUse = lan;
        gQz().gbUnitIp = {192, 168, 1, 100};
        fillEverything();
        frmSettingNew *form = dialog();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("QVR-QZ290 設定作成"));
        EXPECT_FALSE(frmMain::loaded()->popupEnabled());
        // Option 2 depends on the LAN: with it the option is enabled and already selected, without
        // it neither. The keyboard test below builds on this preselection.
        EXPECT_EQ(form->optMode[2]->isEnabled(), lan);
        EXPECT_EQ(form->optMode[2]->isChecked(), lan);
        EXPECT_FALSE(form->optMode[3]->isVisible());
        // Option 0 is clicked in both rounds, because with the LAN on another option is selected
        // at the start.
        form->optMode[0]->click();
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        settle();
        EXPECT_FALSE(frmSettingNew::loaded());
        frmSettingQZ *editor = frmSettingQZ::loaded();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->mfSendMode, lan);
        // Adapter 7 and the remote row from fillEverything must both be gone, since a new list
        // starts with empty tables.
        EXPECT_EQ(adapterCount(), 0);
        EXPECT_EQ(remoteRows(), 0);
        EXPECT_EQ(gQz().gbRegUnitIp, (Ipv4Bytes{192, 168, 1, 100}));
        EXPECT_EQ(gQz().glRegUnitPort, 56010);
        EXPECT_TRUE(gQz().gsRegDataName.isEmpty());
        // Keep-alive and log mode outlive a new list. Only the address, the port and the name are
        // expected at their starting values.
        EXPECT_EQ(gQz().gbKeepAliveSpan, 33);
        EXPECT_EQ(gQz().gbLogMode, 255);
        // The editor is unloaded so that the next round's check for a loaded editor cannot be met
        // by this one.
        frmSettingQZ::unload();
    }
}

TEST_F(SettingNewTest, ARegistrationFileBecomesTheListInFileMode)
{
    // The LAN is on so that the file mode expected below comes from the chosen way and not from a
    // missing network.
    gQz().gfNetworkUse = true;
    fillEverything();
    const QString chosen = chosenFile();
    // Read before the click, so the kept copy is compared with the bytes as they were when the
    // operator chose the file.
    const QByteArray image = readWholeFile(chosen);

    frmSettingNew *form = dialog();
    form->optMode[1]->click();
    PromptSeam::queueAnswer(chosen);
    QTest::mouseClick(form->cmdOk, Qt::LeftButton);
    settle();
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].kind, QStringLiteral("openfile"));
    EXPECT_EQ(PromptSeam::shown()[0].text, QStringLiteral("ファイルを選択してください。"));
    frmSettingQZ *editor = frmSettingQZ::loaded();
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->mfSendMode);
    // Adapter 4 stands in row 4, and each octet is padded with blanks to three places: 10 becomes
    // " 10" and 4 becomes "  4".
    EXPECT_EQ(editor->sstSetting->GetText(QzListCol::IpAddress, 4), QStringLiteral(" 10.  0.  0.  4"));
    // One row means replaced, not merged: adapter 7 was there before, and together with adapter 4
    // it would make two.
    EXPECT_EQ(adapterCount(), 1);
    EXPECT_EQ(remoteRows(), 0);
    // The chosen file is kept byte for byte, in place of the earlier text in QZ-NET.DAT.
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QZ-NET.DAT"))), image);
    EXPECT_EQ(gQz().gsRegDataName, QStringLiteral("SCHOOL"));
    EXPECT_EQ(gQz().gbKeepAliveSpan, 15);
    EXPECT_EQ(gQz().gbLogMode, 0);
}

TEST_F(SettingNewTest, ANoFileOrAForeignFileChangesNothing)
{
    fillEverything();
    // 6592 bytes is the full length of a registration file, so this one can be refused only by its
    // content, while the 100 zero bytes below already have the wrong length.
    QByteArray foreign(6592, 'x');
    const QString shortFile = writeProgramFile(QStringLiteral("short.DAT"), QByteArray(100, '\0'));
    const QString foreignFile = writeProgramFile(QStringLiteral("foreign.DAT"), foreign);
    frmSettingNew *form = dialog();
    form->optMode[1]->click();

    PromptSeam::queueAnswer(QString()); // the file dialog cancelled
    QTest::mouseClick(form->cmdOk, Qt::LeftButton);
    // The name is the one exception: it is already empty after a cancelled choice. It is set again
    // below before the refused files are tried.
    EXPECT_TRUE(gQz().gsRegDataName.isEmpty());
    gQz().gsRegDataName = QStringLiteral("OLD");
    for (const QString &file : {shortFile, foreignFile}) {
        // Each refused file uses up two answers, the path for the file dialog and OK for the
        // message.
        PromptSeam::queueAnswer(file);
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
    }
    // One cancelled choice and two prompts for each of the two files make 1 + 2 * 2 = 5. The
    // messages therefore stand at indexes 2 and 4, after the file dialogs at 1 and 3.
    EXPECT_EQ(PromptSeam::shown().size(), 5u);
    EXPECT_EQ(PromptSeam::shown()[2].text, QStringLiteral("選択されたファイルはＱＺ設定データではありません。"));
    EXPECT_EQ(PromptSeam::shown()[4].text, QStringLiteral("選択されたファイルはＱＺ設定データではありません。"));
    EXPECT_TRUE(frmSettingNew::loaded());
    EXPECT_TRUE(form->cmdOk->isEnabled());
    EXPECT_TRUE(form->optMode[1]->isChecked());
    EXPECT_FALSE(frmSettingQZ::loaded());
    EXPECT_EQ(adapterCount(), 1);
    EXPECT_EQ(remoteRows(), 1);
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QZ-NET.DAT"))), QByteArray("the unit's last image"));
    EXPECT_EQ(gQz().gbRegUnitIp, (Ipv4Bytes{192, 168, 9, 9}));
    EXPECT_EQ(gQz().gbKeepAliveSpan, 33);
}

// A work table that cannot be emptied stops each way before anything changed, the registration
// file's way before its image is kept: the operator is told, and the dialog takes another try.
TEST_F(SettingNewTest, AWorkTableThatFailsIsToldAndTheDialogStaysOperable)
{
    // Option 2 can be clicked only with the LAN on, and the loop needs all three ways.
    gQz().gfNetworkUse = true;
    const QString chosen = chosenFile();
    writeProgramFile(QStringLiteral("QZ-NET.DAT"), "the unit's last image");
    // Only the remote table is dropped. The adapter table stays usable, so the test can still
    // check that its row was not deleted on the way to the failure.
    work().execute(QStringLiteral("DROP TABLE tblRemoteData"));
    for (int way : {0, 1, 2}) {
        SCOPED_TRACE(way);
        // Cleared in each round, so that the sizes below count the prompts of one way alone.
        PromptSeam::clear();
        addAdapter(7, {10, 0, 0, 7});
        gQz().gbRegUnitIp = {192, 168, 9, 9};
        frmSettingNew *form = dialog();
        form->optMode[way]->click();
        if (way == 1)
            PromptSeam::queueAnswer(chosen);
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        // Way 1 shows the file dialog before the message and so has two prompts; the other ways
        // show the message alone. The next check takes the last prompt, which is the message in
        // both cases.
        ASSERT_EQ(PromptSeam::shown().size(), way == 1 ? 2u : 1u);
        EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("ＱＺ設定データの準備に失敗しました。"));
        EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QZ-NET.DAT"))), QByteArray("the unit's last image"));
        EXPECT_TRUE(gQz().gsRegDataName.isEmpty());
        EXPECT_TRUE(form->cmdOk->isEnabled());
        EXPECT_TRUE(form->optMode[way]->isChecked());
        EXPECT_FALSE(frmSettingQZ::loaded());
        EXPECT_FALSE(qz::frmNetLog::loaded()); // no session was opened
        // The adapter table could have been emptied by itself, yet its row must remain: the list
        // is either cleared as a whole or left alone.
        EXPECT_EQ(adapterCount(), 1);
        EXPECT_EQ(gQz().gbRegUnitIp, (Ipv4Bytes{192, 168, 9, 9}));
        QTest::keyClick(form, Qt::Key_Escape);
        settle();
        EXPECT_FALSE(frmSettingNew::loaded());
        EXPECT_TRUE(frmMain::loaded()->popupEnabled());
        // Takes adapter 7 out again, so that the next round adds it to an empty table and the
        // count of 1 still holds.
        work().execute(QStringLiteral("DELETE FROM tblSettingQZ"));
    }
}

// A master database that cannot give the editor its make folder (a failing disk, another
// program's lock) is told by its cause and the file; no editor opens and the dialog takes another
// try.
TEST_F(SettingNewTest, AMasterThatCannotGiveTheMakeFolderIsToldAndTheDialogStaysOperable)
{
    const QString master = programFile(QStringLiteral("Mastqz.dat"));
    // Each case pairs a SQLite result with the cause the operator reads: an I/O error is told in
    // the words for the system's EIO, a lock in a text of its own.
    const struct {
        int code;
        QString cause;
    } cases[] = {{SQLITE_IOERR, gfnFileSystemError(EIO).description}, {SQLITE_BUSY, QStringLiteral("他のアプリケーションが使用中です")}};
    frmSettingNew *form = dialog();
    form->optMode[0]->click();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        PromptSeam::clear();
        // Only opening the master file fails; 0 lets all other accesses through. The function
        // refers to the loop's own case, so it must not stay set beyond the round.
        setDatabaseFault([&](const QString &path, const QString &, DbAccess access) {
            return access == DbAccess::Open && path == master ? c.code : 0;
        });
        // A failed ASSERT leaves the test at once, and the guard takes the fault away on that path
        // too.
        const auto noFault = qScopeGuard([] { setDatabaseFault({}); });
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        settle();
        ASSERT_EQ(PromptSeam::shown().size(), 1u);
        EXPECT_EQ(PromptSeam::shown()[0].text, c.cause + QStringLiteral(": ") + master);
        EXPECT_FALSE(frmSettingQZ::loaded());
        // It must be the very dialog of the first try, still loaded, because the next round clicks
        // the same pointer.
        ASSERT_EQ(frmSettingNew::loaded(), form);
        EXPECT_TRUE(form->cmdOk->isEnabled());
    }
    setDatabaseFault({});
    // No answer is queued: with the master readable again the same dialog has to reach the editor
    // without a prompt.
    QTest::mouseClick(form->cmdOk, Qt::LeftButton);
    settle();
    EXPECT_TRUE(frmSettingQZ::loaded());
}

// A registration file whose list the work database refuses (another program holds it, or the
// disk fills as the editor opens) opens no editor: the operator is told, and the dialog takes
// another try.
TEST_F(SettingNewTest, ARegistrationFileTheWorkDatabaseRefusesIsToldAndTheDialogStaysOperable)
{
    fillEverything();
    QzAdapterRow row;
    row.fldNum = 4;
    row.ip = {10, 0, 0, 4};
    const QString chosen = writeProgramFile(QStringLiteral("stick/QZREGIST.DAT"),
                                            qzEncodeRegistrationFile({}, {row}, QDateTime::currentDateTime()));
    frmSettingNew *form = dialog();
    form->optMode[1]->click();
    {
        // The lock is held only inside this block. Both objects end with it, so the table counts
        // below are read after the other holder has let go.
        const ShortBusyTimeout shortWait;
        const HeldDatabase other(gfnsWorkDatabasePath(), HeldDatabase::Hold::Writing);
        PromptSeam::queueAnswer(chosen);
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        settle();
    }
    ASSERT_EQ(PromptSeam::shown().size(), 2u);
    EXPECT_EQ(PromptSeam::shown()[1].text, QStringLiteral("ＱＺ設定データの準備に失敗しました。"));
    EXPECT_TRUE(form->cmdOk->isEnabled());
    EXPECT_FALSE(frmSettingQZ::loaded());
    // The refused list must not have cost the old one: adapter 7 and the remote row are still
    // there.
    EXPECT_EQ(adapterCount(), 1);
    EXPECT_EQ(remoteRows(), 1);

    // The list read, but the editor cannot tidy it for showing (a full disk).
    setDatabaseWriteFault([](const QString &, const QString &sql) { return sql.startsWith(QLatin1String("UPDATE")) ? SQLITE_FULL : 0; });
    // Only statements that begin with UPDATE fail, so the tables can still be emptied and filled
    // first. The guard lifts the fault even if the ASSERT below ends the test early.
    const auto noFault = qScopeGuard([] { setDatabaseWriteFault({}); });
    PromptSeam::queueAnswer(chosen);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(form->cmdOk, Qt::LeftButton);
    settle();
    // The record was not cleared in between: two prompts from the first try and two from this one
    // make four, with the new message at index 3.
    ASSERT_EQ(PromptSeam::shown().size(), 4u);
    EXPECT_EQ(PromptSeam::shown()[3].text, QStringLiteral("ＱＺ設定データの準備に失敗しました。"));
    EXPECT_TRUE(form->cmdOk->isEnabled());
    EXPECT_FALSE(frmSettingQZ::loaded());

    // Lifted here already, since the guard runs only at the end of the test and the third try has
    // to succeed.
    setDatabaseWriteFault({});
    PromptSeam::queueAnswer(chosen);
    QTest::mouseClick(form->cmdOk, Qt::LeftButton);
    settle();
    EXPECT_TRUE(frmSettingQZ::loaded());
}

// The real open dialog shows the registration file's entry in its box of file kinds.
TEST_F(SettingNewTest, TheOpenDialogShowsTheRegistrationFileEntry)
{
    frmSettingNew *form = dialog();
    form->optMode[1]->click();
    // Without scripting the click opens the real file dialog, which blocks until it is closed.
    PromptSeam::setScripted(false);
    QString entry;
    // Set up before the click, because the click does not return while the modal dialog is open.
    // The zero timer fires inside that dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto *open = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(open, nullptr);
        // Closes the dialog however this function ends. A failed ASSERT here returns only from the
        // function, and with the dialog still open the click below would wait on.
        const auto close = qScopeGuard([open] { QMetaObject::invokeMethod(open, "reject"); });
        // This is the object name Qt gives the box in its own file dialog, so the lookup depends
        // on Qt's dialog and not a native one being shown.
        auto *kinds = open->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_TRUE(kinds && kinds->isVisibleTo(open));
        entry = kinds->currentText();
    });
    QTest::mouseClick(form->cmdOk, Qt::LeftButton);
    PromptSeam::setScripted(true, [](const QString &what) { ADD_FAILURE() << what.toStdString(); });
    // The file name appears twice because the label itself contains it and the filter pattern
    // follows in brackets.
    EXPECT_EQ(entry, QStringLiteral("QZ設定ﾃﾞｰﾀ(QZREGIST.DAT) (QZREGIST.DAT)"));
    EXPECT_TRUE(form->cmdOk->isEnabled()); // nothing chosen: the dialog is operable again
}

TEST_F(SettingNewTest, CancelGivesTheMenuBackOrAsksForARegistration)
{
    frmSettingNew *form = dialog();
    // Checked before the first cancel, so that the running timer at the end is known to come from
    // the second one.
    EXPECT_FALSE(frmMain::loaded()->tmrRestart->isActive());
    QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
    settle();
    EXPECT_FALSE(frmSettingNew::loaded());
    EXPECT_TRUE(frmMain::loaded()->popupEnabled());

    // With this flag set, cancel leaves the menu disabled and starts the restart timer with 100 ms
    // instead.
    gQz().gfMonitorUse = true;
    form = dialog();
    QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(frmMain::loaded()->popupEnabled());
    EXPECT_TRUE(frmMain::loaded()->tmrRestart->isActive());
    EXPECT_EQ(frmMain::loaded()->tmrRestart->interval(), 100);
}

// With the keyboard alone the options are one stop, at the selected one, from either side: Tab
// from OK goes round by the cancel button to the selected option, Shift+Tab back the same way.
TEST_F(SettingNewTest, TabAndShiftTabMeetTheOptionsAtTheSelectedOne)
{
    // With the LAN on the dialog opens with option 2 selected, which is the stop the first two
    // walks expect.
    gQz().gfNetworkUse = true;
    frmSettingNew *form = dialog();
    // Keyboard focus can be followed only in an active window; without one focusWidget() may be
    // null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // Starts at OK, presses the key three times and joins the names of the stops. Three steps make
    // a full circle, so each walk has to end at OK again.
    auto walk = [form](Qt::KeyboardModifiers shift) {
        form->cmdOk->setFocus();
        QStringList stops;
        for (int step = 0; step < 3; ++step) {
            // The focus widget is asked for anew at each step, since each key has to go where the
            // last one led.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, shift);
            stops << QApplication::focusWidget()->objectName();
        }
        return stops.join(QLatin1Char(',')).toStdString();
    };
    EXPECT_EQ(walk(Qt::NoModifier), "cmdCancel,optMode_2,cmdOk");
    EXPECT_EQ(walk(Qt::ShiftModifier), "optMode_2,cmdCancel,cmdOk");
    // An arrow key chooses another option; Tab then meets that one.
    form->optMode[2]->setFocus();
    // Up moves from option 2 to option 1 and selects it as well, which the ASSERT confirms before
    // the next walk relies on it.
    QTest::keyClick(form->optMode[2], Qt::Key_Up);
    ASSERT_TRUE(form->optMode[1]->isChecked());
    EXPECT_EQ(walk(Qt::ShiftModifier), "optMode_1,cmdCancel,cmdOk");
    QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
    settle();
}

} // namespace
