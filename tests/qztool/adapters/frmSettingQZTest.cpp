// The adapter list editor as the operator uses it: the list, the entry fields, register,
// delete and close.
#include "core/SharedProgramState.h"
#include "link/IPAddressTextBox.h"
#include "platform/DatabaseFault.h"
#include "platform/MsgBoxCodes.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "tests/qztool/adapters/QzSettingFixture.h"
#include "tests/support/ScreenFaults.h"
#include "tests/support/WindowSystemClose.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <sqlite3.h>

namespace {

// Tests drive the real form: helpers fill fields or choose a row, a mouse click runs the command,
// and checks compare the list, the fields and the stored table. A prompt's answer has to be queued
// before the click that raises it.
class SettingQZTest : public QzSettingFixture {
protected:
    // Focus and key events need an active window, so the form is waited for before it is handed
    // out. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    frmSettingQZ *editor(int makeMode = mmFile)
    {
        frmSettingQZ *form = openEditor(makeMode);
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return form;
    }
    // The box numbers its octets from 1 to 4 while the array starts at 0, hence the n - 1.
    static void setIp(IPAddressTextBox *box, const IpOctetTexts &octets)
    {
        for (int n = 1; n <= 4; ++n)
            box->setIpAddress(n, octets[n - 1]);
    }
    static QString octet(IPAddressTextBox *box, int n) { return box->IpAddress(n).toString(); }
    // Types into a box as the operator does: focus, select all, the keys.
    static void type(QLineEdit *box, const QString &text)
    {
        // With everything selected, the first key replaces the old text. An empty text sends no
        // key at all and leaves the old content selected, which the port test uses before its
        // Backspace.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    static void fillEntry(frmSettingQZ *form, const IpOctetTexts &ip, const QString &remote1)
    {
        setIp(form->txtIpAddress, ip);
        setIp(form->txtSubnet, {"255", "255", "255", "0"});
        setIp(form->txtGateway, {ip[0], ip[1], ip[2], "1"});
        form->txtRemoteCh[1]->setText(remote1);
    }
    // Moves the active cell first and then emits Click by hand, since setting the cell from code
    // is not a mouse click. The form's handler then finds the row already active.
    static void selectRow(frmSettingQZ *form, int row)
    {
        form->sstSetting->setRow(row);
        form->sstSetting->setCol(1);
        form->sstSetting->setAction(SpreadGrid::ActionActiveCell);
        emit form->sstSetting->Click(1, row);
    }
};

TEST_F(SettingQZTest, RegisteringOffersTheNextRowWithTheNextAddress)
{
    frmSettingQZ *form = editor();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("QVR-QZ290 設定"));
    // The main form's popup is locked while the editor is open; the closing tests check that it is
    // given back.
    EXPECT_FALSE(frmMain::loaded()->popupEnabled());
    // An empty list loads row 1 with the fields as they start.
    EXPECT_EQ(form->txtRemoteCh[1]->text(), QStringLiteral("0"));
    EXPECT_FALSE(form->chkRemoteCh[1]->isChecked());

    fillEntry(form, {"192", "168", "1", "10"}, QStringLiteral("3"));
    form->txtComment->setText(QStringLiteral("職員室"));
    QTest::mouseClick(form->cmdSet, Qt::LeftButton);
    EXPECT_EQ(adapterCount(), 1);
    // Each octet is padded with blanks to three places, so 1 shows as two blanks and a 1. The
    // terminal number goes into the list as a full-width digit, though the field holds a plain 3.
    EXPECT_EQ(form->sstSetting->GetText(QzListCol::IpAddress, 1), QStringLiteral("192.168.  1. 10"));
    EXPECT_EQ(form->sstSetting->GetText(QzListCol::RemoteCh1, 1), QStringLiteral("３"));
    EXPECT_EQ(form->sstSetting->ActiveRow(), 2);
    // Row 1 took 10, so row 2 is offered 10 + 1 = 11. Mask, gateway and terminal number carry
    // over, while the two comments start empty.
    EXPECT_EQ(octet(form->txtIpAddress, 4), QStringLiteral("11"));
    EXPECT_EQ(octet(form->txtSubnet, 1), QStringLiteral("255"));
    EXPECT_EQ(octet(form->txtGateway, 4), QStringLiteral("1"));
    EXPECT_EQ(form->txtRemoteCh[1]->text(), QStringLiteral("3"));
    EXPECT_TRUE(form->txtComment->text().isEmpty());
    EXPECT_TRUE(form->txtCommentQVR->text().isEmpty());
    EXPECT_TRUE(form->mfEdited);
    QTest::mouseClick(form->cmdSet, Qt::LeftButton); // the offer taken for row 2
    EXPECT_EQ(octet(form->txtIpAddress, 4), QStringLiteral("12"));

    // The same address again on its own row is an overwrite, after Yes.
    selectRow(form, 1);
    form->txtRemoteCh[1]->setText(QStringLiteral("7"));
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(form->cmdSet, Qt::LeftButton);
    EXPECT_EQ(form->sstSetting->GetText(QzListCol::RemoteCh1, 1), QStringLiteral("７"));
    // One prompt in the whole test so far: the two registers into empty rows asked nothing, and
    // only the overwrite did.
    EXPECT_EQ(shownPrompts(), QStringList{QStringLiteral("5")});
    // An occupied next row is loaded as it is, its address unchanged.
    EXPECT_EQ(form->sstSetting->ActiveRow(), 2);
    EXPECT_EQ(octet(form->txtIpAddress, 4), QStringLiteral("11"));
    EXPECT_EQ(form->txtRemoteCh[1]->text(), QStringLiteral("3"));

    // 255 is not stepped past; the last row stays the active one.
    selectRow(form, 50);
    fillEntry(form, {"192", "168", "1", "255"}, QStringLiteral("1"));
    QTest::mouseClick(form->cmdSet, Qt::LeftButton);
    EXPECT_EQ(form->sstSetting->ActiveRow(), 50);
    selectRow(form, 49);
    fillEntry(form, {"192", "168", "2", "255"}, QStringLiteral("1"));
    QTest::mouseClick(form->cmdSet, Qt::LeftButton);
    EXPECT_EQ(form->sstSetting->ActiveRow(), 50);
    EXPECT_EQ(octet(form->txtIpAddress, 4), QStringLiteral("255"));
}

TEST_F(SettingQZTest, ARefusedRegisterWritesNothing)
{
    frmSettingQZ *form = editor();
    // This address is refused with message 20020. The mask, gateway and terminal number are filled
    // in, so the address is the only reason for the refusal.
    fillEntry(form, {"192", "168", "0", "10"}, QStringLiteral("1"));
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(form->cmdSet, Qt::LeftButton);
    EXPECT_EQ(shownPrompts(), QStringList{QStringLiteral("20020")});
    EXPECT_EQ(adapterCount(), 0);
    EXPECT_FALSE(form->mfEdited);
    // The focus sits in a child of the address box, not in the box itself, so the check asks for
    // an ancestor.
    EXPECT_TRUE(form->txtIpAddress->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(SettingQZTest, EntryFieldsKeepTheirLimits)
{
    frmSettingQZ *form = editor();
    // The counter runs on from earlier beeps, so tests compare against a starting value rather
    // than an absolute count.
    const int beeps = SystemBeep::count();
    // 16 full-width characters (32 bytes) committed by the input method.
    form->txtComment->setFocus();
    QInputMethodEvent commit;
    // The sixteenth character would bring the text to 32 bytes. Fifteen, or 30 bytes, are kept,
    // and the cut costs one beep for the whole commit, not one per character.
    commit.setCommitString(QString(16, QChar(0x3042)));
    QApplication::sendEvent(form->txtComment, &commit);
    EXPECT_EQ(form->txtComment->text(), QString(15, QChar(0x3042)));
    EXPECT_EQ(SystemBeep::count(), beeps + 1);

    // A number over the limit is pulled back to 50 as it is typed, without leaving the field.
    type(form->txtRemoteCh[1], QStringLiteral("51"));
    EXPECT_EQ(form->txtRemoteCh[1]->text(), QStringLiteral("50"));

    form->chkPortChange->click();
    // Keys sent to a disabled box would change nothing, so the port checks below make sense only
    // once the tick has enabled it.
    ASSERT_TRUE(form->txtPort->isEnabled());
    // The port is held within 1 to 65535 at both ends: 70000 becomes 65535 and 0 becomes 1.
    type(form->txtPort, QStringLiteral("70000"));
    EXPECT_EQ(form->txtPort->text(), QStringLiteral("65535"));
    type(form->txtPort, QStringLiteral("0"));
    EXPECT_EQ(form->txtPort->text(), QStringLiteral("1"));

    form->txtPort->setText(QStringLiteral("56010"));
    // The port box still has the focus from the typing above, and setFocus does nothing on a box
    // that already has it. Moving away first lets type() enter the port anew with 56010 in it.
    form->txtDataName->setFocus();
    const int before = SystemBeep::count();
    // 56005 lies within the range and is still refused: the field goes back to 56010 with a beep.
    // The check asks only for more beeps than before, not for an exact number.
    type(form->txtPort, QStringLiteral("56005"));
    EXPECT_EQ(form->txtPort->text(), QStringLiteral("56010"));
    EXPECT_GT(SystemBeep::count(), before);
    // Selects the whole port, which the Backspace then empties. Leaving the empty field brings
    // 56010 back.
    type(form->txtPort, QString());
    QTest::keyClick(form->txtPort, Qt::Key_Backspace);
    form->txtDataName->setFocus();
    EXPECT_EQ(form->txtPort->text(), QStringLiteral("56010"));
}

TEST_F(SettingQZTest, RemoteNumbersNameTheUnitsRegistration)
{
    // Only number 3 has a registration: start 1, message 1 played twice, end 3. Number 4 has none
    // and gets an empty tip, while 0 has a text of its own.
    work().execute(QStringLiteral("INSERT INTO tblRemoteData (fldRemoteNo, fldStartChime, fldMessage, fldMsgRepeat, "
                                  "fldEndChime) VALUES (3, 1, 1, 2, 3)"));
    frmSettingQZ *form = editor();
    form->txtRemoteCh[1]->setText(QStringLiteral("3"));
    EXPECT_EQ(form->txtRemoteCh[1]->toolTip(), QStringLiteral("開始: 1ch ﾒｯｾｰｼﾞ: 1ch/2回 終了: 3ch"));
    form->txtRemoteCh[1]->setText(QStringLiteral("4"));
    EXPECT_EQ(form->txtRemoteCh[1]->toolTip(), QString());
    form->txtRemoteCh[1]->setText(QStringLiteral("0"));
    EXPECT_EQ(form->txtRemoteCh[1]->toolTip(), QStringLiteral("無効"));
    form->chkRemoteCh[1]->click();
    EXPECT_FALSE(form->txtRemoteCh[1]->isEnabled());
    // Text can still be set from code in the disabled box. Number 3 is registered, yet the tip
    // reads OFF because the stop box comes first.
    form->txtRemoteCh[1]->setText(QStringLiteral("3"));
    EXPECT_EQ(form->txtRemoteCh[1]->toolTip(), QStringLiteral("OFF"));
}

TEST_F(SettingQZTest, TheListShowsTheStoredAdaptersAndHidesTheMacOutsideDebugMode)
{
    // The last two numbers are the terminals: 255 is a stopped one, shown as 中止, and 0 is one not
    // set.
    addAdapter(2, {10, 0, 0, 2}, 255, 0, QStringLiteral("体育館"));
    // The widest addresses and numbers, and a comment wider than its column.
    addAdapter(3, {192, 168, 100, 200}, 50, 50, QStringLiteral("第二体育館ステージ横の放送設備と照明操作盤"));
    frmSettingQZ *form = editor();
    // Every address and number shows whole; the comment, free text, may be cut.
    EXPECT_EQ(screenFaults(form).join(u'\n').toStdString(), "");
    EXPECT_EQ(form->sstSetting->GetText(QzListCol::RemoteCh1, 2), QStringLiteral("中止"));
    // The cell is filled even though its column is hidden; the mode decides only what is visible.
    EXPECT_EQ(form->sstSetting->GetText(QzListCol::Mac, 2), QStringLiteral("00:00:00:00:00:00"));
    EXPECT_TRUE(form->sstSetting->ColHidden(QzListCol::Mac));
    EXPECT_FALSE(form->cmdDetail->isVisible());
    // A stopped terminal loads as "0" with its stop box ticked.
    selectRow(form, 2);
    EXPECT_EQ(form->txtRemoteCh[1]->text(), QStringLiteral("0"));
    EXPECT_TRUE(form->chkRemoteCh[1]->isChecked());
    EXPECT_EQ(form->txtRemoteCh[2]->text(), QStringLiteral("0"));
    // Nothing was edited, so this close needs no queued answer. The old form is unloaded so that
    // the next editor() opens with the debug flag already set.
    form->close();
    frmSettingQZ::unload();

    gQz().gfDebugMode = true;
    form = editor();
    EXPECT_EQ(screenFaults(form).join(u'\n').toStdString(), "");
    EXPECT_FALSE(form->sstSetting->ColHidden(QzListCol::Mac));
    EXPECT_TRUE(form->cmdDetail->isVisible());
}

TEST_F(SettingQZTest, DeleteAsksAndEmptiesTheRow)
{
    addAdapter(1, {10, 0, 0, 1});
    frmSettingQZ *form = editor();
    // Row 2 holds no adapter, so delete only beeps. The prompt count at the end shows that it
    // asked nothing.
    selectRow(form, 2);
    const int beeps = SystemBeep::count();
    QTest::mouseClick(form->cmdDel, Qt::LeftButton);
    EXPECT_EQ(SystemBeep::count(), beeps + 1);

    selectRow(form, 1);
    // No keeps the adapter, and the same click answered with Yes removes it.
    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(form->cmdDel, Qt::LeftButton);
    EXPECT_EQ(adapterCount(), 1);
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(form->cmdDel, Qt::LeftButton);
    EXPECT_EQ(adapterCount(), 0);
    for (int col = 1; col <= QzListCol::Count; ++col)
        EXPECT_TRUE(form->sstSetting->GetText(col, 1).isEmpty());
    EXPECT_EQ(octet(form->txtIpAddress, 1), QStringLiteral("10")); // the template stays
    EXPECT_TRUE(form->mfEdited);
    // Two prompts in all, one for No and one for Yes. The size is asserted because the lines below
    // index into the list.
    ASSERT_EQ(PromptSeam::shown().size(), 2u);
    EXPECT_EQ(PromptSeam::shown()[0].number, 1);
    // The second button is the default, so Enter alone does not pick the first.
    EXPECT_EQ(PromptSeam::shown()[0].defaultButton, mbdSecond);
}

TEST_F(SettingQZTest, ClosingAsksOnlyAfterAnEditAndByMode)
{
    frmSettingQZ *form = editor();
    QTest::mouseClick(form->cmdBack, Qt::LeftButton);
    settle();
    EXPECT_FALSE(frmSettingQZ::loaded());
    EXPECT_TRUE(frmMain::loaded()->popupEnabled());
    EXPECT_TRUE(PromptSeam::shown().empty());

    // Stored only after the first editor has gone, so the second one opens with a row to delete.
    // That delete is the edit that makes closing ask.
    addAdapter(1, {10, 0, 0, 1});
    form = editor();
    selectRow(form, 1);
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(form->cmdDel, Qt::LeftButton);
    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(form->cmdBack, Qt::LeftButton);
    // After No the form and its button must both be usable again, or the operator could not try a
    // second time.
    EXPECT_TRUE(form->isEnabled() && form->cmdBack->isEnabled());
    // Enabled by hand so that the click can select it. With this mode chosen the closing question
    // is 20022 instead of 20021.
    form->optMakeMode[mmTransfer]->setEnabled(true);
    form->optMakeMode[mmTransfer]->click();
    // Set before the Yes, since the restart timer checked below is started on the way out.
    gQz().gfMonitorUse = true;
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(form->cmdBack, Qt::LeftButton);
    settle();
    EXPECT_FALSE(frmSettingQZ::loaded());
    EXPECT_EQ(shownPrompts(), (QStringList{QStringLiteral("1"), QStringLiteral("20021"), QStringLiteral("20022")}));
    // With monitoring on the registration is asked for at once.
    EXPECT_TRUE(frmMain::loaded()->tmrRestart->isActive());
    EXPECT_EQ(frmMain::loaded()->tmrRestart->interval(), 100);
}

// A close from the title bar takes the way back: after an edit its question, the editor kept
// on No, closed on Yes with the menu given back.
TEST_F(SettingQZTest, ATitleBarCloseAsksAsTheWayBackDoes)
{
    addAdapter(1, {10, 0, 0, 1});
    frmSettingQZ *form = editor();
    selectRow(form, 1);
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(form->cmdDel, Qt::LeftButton);
    PromptSeam::queueAnswer(mbrNo);
    // The system's close is turned down at once and the question follows later, so the prompts are
    // waited for instead of read straight away.
    EXPECT_FALSE(windowSystemClose(*form));
    QTRY_COMPARE_WITH_TIMEOUT(shownPrompts(), (QStringList{QStringLiteral("1"), QStringLiteral("20021")}), 2000);
    EXPECT_TRUE(form->isVisible() && form->cmdBack->isEnabled());
    EXPECT_FALSE(frmMain::loaded()->popupEnabled());

    PromptSeam::queueAnswer(mbrYes);
    // Even with Yes the close itself is refused; the form goes away afterwards by its own way
    // back. The third prompt is this second closing question, after the delete and the No.
    EXPECT_FALSE(windowSystemClose(*form));
    QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 2000);
    EXPECT_EQ(shownPrompts().size(), 3);
    EXPECT_TRUE(frmMain::loaded()->popupEnabled());
}

TEST_F(SettingQZTest, TheFramesCaptionsStandClearOfTheirLines)
{
    gQz().gfDebugMode = true; // the detail button, and the dialog it opens
    frmSettingQZ *form = editor();
    EXPECT_EQ(captionsOnFrameLines(form), QStringList());
    QTest::mouseClick(form->cmdDetail, Qt::LeftButton);
    // The dialog is dereferenced on the next line, so the test has to end here if it did not open.
    ASSERT_TRUE(frmSettingQVR::loaded());
    EXPECT_EQ(captionsOnFrameLines(frmSettingQVR::loaded()), QStringList());
}

// A row the work database refuses (a full disk) is told, naming the cause and the file; the list
// and the editor stay as they were.
TEST_F(SettingQZTest, ARowTheWorkDatabaseRefusesIsToldAndTheEditorStaysUsable)
{
    frmSettingQZ *form = editor();
    fillEntry(form, {"192", "168", "1", "10"}, QStringLiteral("3"));
    // Fails only statements that insert into this table, with SQLite's disk-full code; 0 lets any
    // other statement through.
    setDatabaseWriteFault([](const QString &, const QString &sql) {
        return sql.contains(QLatin1String("INSERT INTO tblSettingQZ")) ? SQLITE_FULL : 0;
    });
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(form->cmdSet, Qt::LeftButton);
    // Lifted before the first ASSERT, so that an early end of the test cannot leave the fault in
    // place for the next one.
    setDatabaseWriteFault({});
    ASSERT_EQ(shownPrompts().size(), 1);
    // This prompt is compared by its text, where other tests compare a number. The text has to end
    // in the full path of the work database.
    EXPECT_TRUE(shownPrompts()[0].endsWith(QStringLiteral(": ") + QDir(gfnsWorkDatabasePath()).absolutePath()))
        << shownPrompts()[0].toStdString();
    EXPECT_EQ(adapterCount(), 0);
    EXPECT_TRUE(form->sstSetting->GetText(QzListCol::IpAddress, 1).isEmpty());
    // The refused row leaves no edit behind, so the form does not count as changed.
    EXPECT_FALSE(form->mfEdited);
    EXPECT_TRUE(form->cmdSet->isEnabled());
}

} // namespace
