// The main-unit detail dialog, opened from the list editor in debug mode.
#include "link/IPAddressTextBox.h"
#include "platform/MsgBoxCodes.h"
#include "platform/SystemBeep.h"
#include "tests/qztool/adapters/QzSettingFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Opens the dialog over the list editor with known registration values, then types into its boxes
// and leaves by one of its two buttons. Values run from the shared program state into the boxes
// and, on entry only, back into that state and the editor. Each test starts with both forms open,
// because SetUp presses the editor's detail button itself. The state has to be filled before that,
// since the dialog shows what it finds on opening.
class SettingQVRTest : public QzSettingFixture {
protected:
    void SetUp() override
    {
        QzSettingFixture::SetUp();
        gQz().gfDebugMode = true;
        QzProgramState &qz = gQz();
        qz.gbRegUnitIp = {192, 168, 1, 100};
        qz.glRegUnitPort = 56010;
        // The last octet is 200 here and 100 in the registration address, so a test can tell which
        // of the two a box shows.
        qz.gbNewUnitIp = {192, 168, 1, 200};
        qz.gbNewUnitSubnet = {255, 255, 255, 0};
        qz.gbNewUnitGateway = {192, 168, 1, 1};
        qz.gbKeepAliveSpan = 30;
        qz.gbLogMode = 240;
        editor = openEditor();
        QTest::mouseClick(editor->cmdDetail, Qt::LeftButton);
        dialog = frmSettingQVR::loaded();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests do not run on
        // a null dialog.
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    // Replaces the whole text, because the typed keys overwrite the selection. An empty text sends
    // no key at all and leaves the old content in place but selected.
    static void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    frmSettingQZ *editor = nullptr;
    frmSettingQVR *dialog = nullptr;
};

TEST_F(SettingQVRTest, OpensWithTheRegistrationValuesAndTheEditorPutAside)
{
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(editor->isEnabled());
    EXPECT_EQ(dialog->txtX740Addr->IpAddress(4).toInt(), 100);
    // The port box is locked until chkPortChange is clicked, so the tests that type a port click
    // it first.
    EXPECT_FALSE(dialog->txtPort->isEnabled());
    EXPECT_TRUE(dialog->chkRewrite->isChecked());
    EXPECT_EQ(dialog->txtIpAddress->IpAddress(4).toInt(), 200);
    EXPECT_EQ(dialog->txtKeepAlive->text(), QStringLiteral("30"));
    // This is how the list words the stored log mode 240.
    EXPECT_EQ(dialog->cboLogMode->currentText(), QStringLiteral("接続維持以外"));

    // "戻る" changes nothing and gives the editor back.
    const QzProgramState before = gQz();
    dialog->chkRewrite->click();
    type(dialog->txtKeepAlive, QStringLiteral("99"));
    QTest::mouseClick(dialog->cmdBack, Qt::LeftButton);
    settle();
    EXPECT_FALSE(frmSettingQVR::loaded());
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_EQ(gQz().gbNewUnitIp, before.gbNewUnitIp);
    EXPECT_EQ(gQz().gbKeepAliveSpan, before.gbKeepAliveSpan);
}

TEST_F(SettingQVRTest, BoxesCorrectTheirOwnInput)
{
    dialog->chkPortChange->click();
    const int beeps = SystemBeep::count();
    // The box corrects itself during typing: 56005 ends as 56010, the value it opened with, and at
    // least one beep is heard.
    type(dialog->txtPort, QStringLiteral("56005"));
    EXPECT_EQ(dialog->txtPort->text(), QStringLiteral("56010"));
    EXPECT_GT(SystemBeep::count(), beeps);
    // 300 is cut to 255, the largest value one byte can hold.
    type(dialog->txtKeepAlive, QStringLiteral("300"));
    EXPECT_EQ(dialog->txtKeepAlive->text(), QStringLiteral("255"));
    type(dialog->txtKeepAlive, QString());
    // type() with an empty text has only selected the content, so this key is what empties the
    // box. An emptied box turns to 1.
    QTest::keyClick(dialog->txtKeepAlive, Qt::Key_Backspace);
    EXPECT_EQ(dialog->txtKeepAlive->text(), QStringLiteral("1"));
}

TEST_F(SettingQVRTest, EntryStoresTheValuesInOrderAndIntoTheEditor)
{
    dialog->chkPortChange->click();
    type(dialog->txtPort, QStringLiteral("56020"));
    dialog->txtX740Addr->setIpAddress(4, 101);
    dialog->chkRewrite->click(); // clear: the unit keeps its network settings
    type(dialog->txtKeepAlive, QStringLiteral("20"));
    // The entry at index 2 is stored as 255, not as its index.
    dialog->cboLogMode->setCurrentIndex(2);
    QTest::mouseClick(dialog->cmdEntry, Qt::LeftButton);
    settle();
    EXPECT_FALSE(frmSettingQVR::loaded());
    EXPECT_EQ(gQz().gbRegUnitIp, (Ipv4Bytes{192, 168, 1, 101}));
    EXPECT_EQ(gQz().glRegUnitPort, 56020);
    // With the rewrite box cleared, entry stores zeros in all three new-network values, although
    // SetUp had filled them.
    EXPECT_EQ(gQz().gbNewUnitIp, Ipv4Bytes{});
    EXPECT_EQ(gQz().gbNewUnitSubnet, Ipv4Bytes{});
    EXPECT_EQ(gQz().gbNewUnitGateway, Ipv4Bytes{});
    EXPECT_EQ(gQz().gbKeepAliveSpan, 20);
    EXPECT_EQ(gQz().gbLogMode, 255);
    // The editor's own boxes follow the entry, so the list form and the shared state show the same
    // address and port.
    EXPECT_EQ(editor->txtX740Addr->IpAddress(4).toInt(), 101);
    EXPECT_EQ(editor->txtPort->text(), QStringLiteral("56020"));
    EXPECT_TRUE(editor->isEnabled());
}

TEST_F(SettingQVRTest, AnEmptyUnitOctetOrAnUnknownLogModeStoresNothingWrong)
{
    dialog->txtX740Addr->setIpAddress(3, QString());
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(dialog->cmdEntry, Qt::LeftButton);
    // One empty octet stops the entry with message 20011; the dialog stays open and the stored
    // address is untouched.
    EXPECT_EQ(shownPrompts(), QStringList{QStringLiteral("20011")});
    EXPECT_TRUE(frmSettingQVR::loaded());
    EXPECT_EQ(gQz().gbRegUnitIp, (Ipv4Bytes{192, 168, 1, 100}));

    // The octet is filled again so that the second entry gets past the address check and the log
    // mode alone is in question.
    dialog->txtX740Addr->setIpAddress(3, 1);
    dialog->cboLogMode->setCurrentIndex(-1); // as for a log mode read from a file that the list lacks
    QTest::mouseClick(dialog->cmdEntry, Qt::LeftButton);
    // With nothing selected in the list, entry keeps the earlier 240 instead of storing a value
    // for index -1.
    EXPECT_EQ(gQz().gbLogMode, 240);
}

} // namespace
