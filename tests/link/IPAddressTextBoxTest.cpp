// The address field driven from the keyboard and through its properties: typing, moving
// between the octets, the range checks with their message, empty octets and the joined text.

#include "link/IPAddressTextBox.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "tests/support/ProgramFolderTest.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

TEST(IpOctetCheck, KeepsEachOctetInItsRange)
{
    struct Case {
        const char *text;
        IpOctetRange range;
        const char *kept;
        bool outOfRange;
        int entered;
    };
    const IpOctetRange first = gfnIpOctetRange(1, false, false);
    const Case cases[] = {
        {"0", first, "1", true, 0},
        {"224", first, "223", true, 224},
        {"192", first, "192", false, 192},
        {"0", gfnIpOctetRange(1, true, false), "0", false, 0},
        {"255", gfnIpOctetRange(1, false, true), "255", false, 255},
        {"007", gfnIpOctetRange(2, false, false), "7", false, 7},
        {"300", gfnIpOctetRange(4, false, false), "255", true, 300},
        {"1a", gfnIpOctetRange(3, false, false), "0", false, 0},
    };
    for (const Case &c : cases) {
        const IpOctetCheck check = gfnCheckIpOctet(QLatin1String(c.text), c.range);
        EXPECT_EQ(check.text, QLatin1String(c.kept)) << c.text;
        EXPECT_EQ(check.outOfRange, c.outOfRange) << c.text;
        EXPECT_EQ(check.entered, c.entered) << c.text;
    }
}

class IPAddressTextBoxTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        other = new QLineEdit(window.get());
        layout->addWidget(other);
        ip = new IPAddressTextBox(window.get());
        layout->addWidget(ip);
        window->show();
        QApplication::setActiveWindow(window.get());
        changes = std::make_unique<QSignalSpy>(ip, &IPAddressTextBox::Change);
    }
    void TearDown() override
    {
        changes.reset();
        window.reset();
        ProgramFolderTest::TearDown();
    }

    QLineEdit *box(int i) const { return ip->txtIpAddress[i]; }
    QWidget *focused() const { return QApplication::focusWidget(); }
    // Keys as the operator types them: each goes to the box that has the focus then.
    void type(const QString &keys) const
    {
        for (QChar c : keys)
            QTest::keyClick(focused(), c.toLatin1());
    }
    void enterAt(int i) const
    {
        box(i)->setFocus(Qt::MouseFocusReason);
        box(i)->setCursorPosition(static_cast<int>(box(i)->text().size()));
    }
    static QString rangeMessage(int entered, int lowest, int highest)
    {
        return QStringLiteral("%1 の入力は無効です。%2 と %3 の間の値を指定してください。").arg(entered).arg(lowest).arg(highest);
    }
    // The range message must have been shown once, as the standard box titled "エラー".
    static void expectRangeMessage(const QString &text)
    {
        const auto &shown = PromptSeam::shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, QStringLiteral("stdmsgbox"));
        EXPECT_EQ(shown[0].text, text);
        EXPECT_EQ(shown[0].icon, 0);
        EXPECT_EQ(shown[0].buttons, mbbOk);
        PromptSeam::clear();
    }

    std::unique_ptr<QWidget> window;
    QLineEdit *other = nullptr;
    IPAddressTextBox *ip = nullptr;
    std::unique_ptr<QSignalSpy> changes;
};

TEST_F(IPAddressTextBoxTest, TypingMovesOnAfterThreeDigitsOrADot)
{
    other->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(other, Qt::Key_Tab); // entering by keyboard starts at the first octet
    ASSERT_EQ(focused(), box(0));

    type(QStringLiteral("192"));
    EXPECT_EQ(box(0)->text(), QStringLiteral("192"));
    EXPECT_EQ(focused(), box(1));
    EXPECT_EQ(changes->count(), 3);

    type(QStringLiteral("10.x-1"));
    EXPECT_EQ(box(1)->text(), QStringLiteral("10"));
    EXPECT_EQ(focused(), box(2));
    EXPECT_EQ(box(2)->text(), QStringLiteral("1")); // letters and signs are not typed
    type(QStringLiteral("."));
    EXPECT_EQ(focused(), box(3));
    type(QStringLiteral("5."));
    EXPECT_EQ(focused(), box(3)); // the last octet keeps the dot out and the focus in
    EXPECT_EQ(box(3)->text(), QStringLiteral("5"));

    enterAt(1);
    box(1)->clear();
    type(QStringLiteral("."));
    EXPECT_EQ(focused(), box(1)); // an empty octet keeps the focus
    for (QLineEdit *octet : ip->txtIpAddress)
        EXPECT_FALSE(octet->text().contains(QLatin1Char('.')));
    EXPECT_TRUE(PromptSeam::shown().empty());

    other->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(other, Qt::Key_Backtab); // lands on the last octet, which hands on to the first
    EXPECT_EQ(focused(), box(0));
    EXPECT_EQ(box(0)->selectedText(), QStringLiteral("192"));
}

// A box that has just closed leaves its owner inactive for a moment: the focus put on the
// address then (after a refused entry, say) arrives with the window's activation and must
// still start the address afresh, its first octet selected for retyping.
TEST_F(IPAddressTextBoxTest, FocusPutWhileTheWindowIsInactiveStartsAtTheFirstOctet)
{
    ip->setIpAddress(1, 192);
    ip->setIpAddress(4, 11);
    enterAt(3);
    other->setFocus(Qt::MouseFocusReason); // the operator clicks a button that shows a box
    QWidget box;
    box.show();
    QApplication::setActiveWindow(&box);
    ip->setFocus();
    QApplication::setActiveWindow(window.get());
    ASSERT_EQ(focused(), this->box(0));
    EXPECT_EQ(this->box(0)->selectedText(), QStringLiteral("192"));

    // Coming back to a window left while typing in an octet keeps that octet as it was.
    enterAt(3);
    QApplication::setActiveWindow(&box);
    QApplication::setActiveWindow(window.get());
    EXPECT_EQ(focused(), this->box(3));
    EXPECT_TRUE(this->box(3)->selectedText().isEmpty());
}

TEST_F(IPAddressTextBoxTest, ArrowKeysMoveBetweenOctetsAndAHeldArrowActsEveryOtherTime)
{
    ip->setIpAddress1(12);
    enterAt(0);
    auto press = [this](Qt::Key key, Qt::KeyboardModifiers mods, bool repeat) {
        QKeyEvent down(QEvent::KeyPress, key, mods, QString(), repeat);
        QApplication::sendEvent(focused(), &down);
    };
    press(Qt::Key_Right, Qt::NoModifier, false);
    EXPECT_EQ(focused(), box(1));
    press(Qt::Key_Right, Qt::NoModifier, true); // swallowed
    EXPECT_EQ(focused(), box(1));
    press(Qt::Key_Right, Qt::NoModifier, true);
    EXPECT_EQ(focused(), box(2));
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(focused(), &up); // swallowed as well: no change reported
    EXPECT_EQ(changes->count(), 0);

    QTest::keyClick(focused(), Qt::Key_Left);
    EXPECT_EQ(focused(), box(1));
    QTest::keyClick(focused(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(focused(), box(0));
    EXPECT_EQ(box(0)->selectedText(), QStringLiteral("12"));
    QTest::keyClick(focused(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(focused(), box(0));
}

TEST_F(IPAddressTextBoxTest, LeavingAnOctetKeepsItInRange)
{
    enterAt(0);
    type(QStringLiteral("0"));
    PromptSeam::queueAnswer(mbrOk);
    other->setFocus(Qt::MouseFocusReason);
    expectRangeMessage(rangeMessage(0, 1, 223));
    EXPECT_EQ(box(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(focused(), box(0)); // back to the octet to correct

    ip->setAllZero(true);
    box(0)->setText(QStringLiteral("0"));
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(box(0)->text(), QStringLiteral("0"));

    ip->setForSubnetMask(true);
    enterAt(0);
    box(0)->setText(QStringLiteral("255"));
    enterAt(1);
    type(QStringLiteral("007"));
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(box(0)->text(), QStringLiteral("255"));
    EXPECT_EQ(box(1)->text(), QStringLiteral("7"));
    EXPECT_TRUE(PromptSeam::shown().empty());

    // The last octet is corrected as it is typed.
    enterAt(3);
    PromptSeam::queueAnswer(mbrOk);
    type(QStringLiteral("256"));
    expectRangeMessage(rangeMessage(256, 0, 255));
    EXPECT_EQ(box(3)->text(), QStringLiteral("255"));
    EXPECT_EQ(focused(), box(3));
}

TEST_F(IPAddressTextBoxTest, EmptyOctetsStayEmptyOnlyWhenAllowed)
{
    for (int n = 1; n <= 4; ++n)
        ip->setIpAddress(n, 10 * n);
    ASSERT_EQ(ip->IpAddressString(), QStringLiteral("10.20.30.40"));

    enterAt(1);
    box(1)->clear();
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(box(1)->text(), QString());
    EXPECT_EQ(ip->IpAddress2(), QVariant(QString()));
    EXPECT_EQ(ip->IpAddressString(), QString());

    ip->setNullSet(false);
    EXPECT_EQ(ip->IpAddress2(), QVariant(0));
    enterAt(1);
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(box(1)->text(), QStringLiteral("0"));
    ip->setIpAddress3(QVariant());
    EXPECT_EQ(box(2)->text(), QStringLiteral("0"));
    ip->setIpAddress3(QStringLiteral("12abc"));
    EXPECT_EQ(ip->IpAddress3(), QVariant(12));
    EXPECT_EQ(ip->IpAddressString(), QStringLiteral("10.0.12.40"));
}

TEST_F(IPAddressTextBoxTest, TheJoinedTextFollowsTheSettersOnly)
{
    ip->setIpAddress1(192);
    EXPECT_EQ(ip->IpAddressString(), QString()); // the other octets are still empty
    ip->setIpAddress2(168);
    ip->setIpAddress3(1);
    ip->setIpAddress4(10);
    EXPECT_EQ(ip->IpAddressString(), QStringLiteral("192.168.1.10"));
    EXPECT_EQ(ip->IpAddress1(), QVariant(192));

    enterAt(3);
    type(QStringLiteral("1"));
    EXPECT_EQ(box(3)->text(), QStringLiteral("101"));
    EXPECT_EQ(ip->IpAddressString(), QStringLiteral("192.168.1.10"));
    EXPECT_EQ(changes->count(), 1);

    PromptSeam::queueAnswer(mbrOk);
    ip->setIpAddress4(300);
    expectRangeMessage(rangeMessage(300, 0, 255));
    EXPECT_EQ(box(3)->text(), QStringLiteral("255"));
    EXPECT_EQ(ip->IpAddressString(), QStringLiteral("192.168.1.255"));
    EXPECT_EQ(changes->count(), 1); // setters report no change

    ip->setShowDot(false);
    EXPECT_FALSE(ip->ShowDot());
    ip->setToolTipText2(QStringLiteral("接続先のIPアドレスを入力します。"));
    EXPECT_EQ(box(2)->toolTip(), QStringLiteral("接続先のIPアドレスを入力します。"));
    ip->resize(300, 40);
    EXPECT_EQ(ip->size(), QSize(157, 18));
}

TEST_F(IPAddressTextBoxTest, TheOctetsShowTheFieldsGroundAndFontEvenUnderAStyleSheet)
{
    // A font given to the screen after the field was made reaches the octets as the dots.
    QFont bold = window->font();
    bold.setBold(true);
    window->setFont(bold);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(box(i)->font().bold()) << "octet " << i;
    // A style sheet anywhere above the field (a frame's bold caption, say) restyles it.
    for (const char *sheet : {"", "QGroupBox { font-weight: bold; }"}) {
        window->setStyleSheet(QLatin1String(sheet));
        for (bool enabled : {true, false}) {
            ip->setEnabled(enabled);
            const QImage field = ip->grab().toImage();
            // The field's ground left of the first octet, and inside each octet box beside its
            // (empty) text.
            const QColor ground = field.pixelColor(4, field.height() / 2);
            for (int i = 0; i < 4; ++i) {
                const QPoint inBox = box(i)->geometry().topLeft() + QPoint(2, 2);
                EXPECT_EQ(field.pixelColor(inBox), ground) << "octet " << i << (enabled ? " enabled" : " disabled")
                                                           << " under \"" << sheet << '"';
            }
        }
    }
}

} // namespace
