#include "platform/StdDialogs.h"

#include "platform/PromptSeam.h"
#include "tests/support/ProgramFolderTest.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

class StdDialogsTest : public ProgramFolderTest {};

TEST_F(StdDialogsTest, ScriptedAnswersComeBackAndShowWhatWasAsked)
{
    PromptSeam::queueAnswer(mbrNo);
    EXPECT_EQ(StdDialogs::messageBox(QStringLiteral("デバッグモードにしますか？"), mbiQuestion, mbbYesNo, mbdSecond), mbrNo);
    PromptSeam::queueAnswer(QStringLiteral("/media/stick/SCHEDULE.DAT"));
    EXPECT_EQ(StdDialogs::openFile(nullptr, QStringLiteral("開く"), QStringLiteral("/media"), QStringLiteral("*.DAT")),
              QStringLiteral("/media/stick/SCHEDULE.DAT"));
    PromptSeam::queueAnswer(QString()); // the operator cancels
    EXPECT_EQ(StdDialogs::saveFile(nullptr, QStringLiteral("保存"), QStringLiteral("a.qvp"), QString()), QString());
    PromptSeam::queueAnswer(QStringLiteral("/tmp/out"));
    EXPECT_EQ(StdDialogs::pickFolder(nullptr, QStringLiteral("フォルダ"), QStringLiteral("/tmp"), false), QStringLiteral("/tmp/out"));

    const auto &shown = PromptSeam::shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].kind, QStringLiteral("stdmsgbox"));
    EXPECT_EQ(shown[0].icon, mbiQuestion);
    EXPECT_EQ(shown[0].defaultButton, mbdSecond);
    EXPECT_EQ(shown[1].kind, QStringLiteral("openfile"));
    EXPECT_EQ(shown[2].kind, QStringLiteral("savefile"));
    EXPECT_EQ(shown[3].kind, QStringLiteral("folder"));
    EXPECT_EQ(shown[3].text, QStringLiteral("フォルダ"));
}

TEST_F(StdDialogsTest, UnexpectedDialogsAreReportedAndCancel)
{
    QStringList reports;
    PromptSeam::setScripted(true, [&reports](const QString &what) { reports << what; });
    EXPECT_EQ(StdDialogs::openFile(nullptr, QStringLiteral("開く"), QString(), QString()), QString());
    PromptSeam::queueAnswer(mbrYes);
    StdDialogs::messageBox(QStringLiteral("x"), mbiCritical, mbbOk);
    PromptSeam::queueInteraction([](QWidget *) {});
    EXPECT_EQ(StdDialogs::pickFolder(nullptr, QStringLiteral("f"), QString(), true), QString());
    EXPECT_EQ(reports.size(), 3);
    PromptSeam::setScripted(true, [](const QString &what) { ADD_FAILURE() << what.toStdString(); });
}

// The real box, driven by keys once it is up: its buttons map back to the results.
TEST_F(StdDialogsTest, RealBoxReturnsThePressedButton)
{
    const struct {
        int buttons;
        int defaultButton;
        Qt::Key key;
        int result;
    } cases[] = {
        {mbbYesNo, mbdSecond, Qt::Key_Return, mbrNo},
        {mbbYesNo, mbdFirst, Qt::Key_Return, mbrYes},
        {mbbOkCancel, mbdFirst, Qt::Key_Escape, mbrCancel},
        {mbbRetryCancel, mbdFirst, Qt::Key_Return, mbrRetry},
    };
    PromptSeam::setScripted(false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.result);
        QTimer::singleShot(0, [key = c.key] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
        });
        EXPECT_EQ(StdDialogs::messageBox(QStringLiteral("x"), mbiExclamation, c.buttons, c.defaultButton), c.result);
    }
    PromptSeam::setScripted(true, [](const QString &what) { ADD_FAILURE() << what.toStdString(); });
}

} // namespace
