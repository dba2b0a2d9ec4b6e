#include "platform/StdDialogs.h"

#include "platform/PromptSeam.h"
#include "tests/support/ProgramFolderTest.h"
#include "tests/support/TestWait.h"
#include "tests/support/WindowSystemClose.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QScopeGuard>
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
    EXPECT_FALSE(StdDialogs::printerSetup(nullptr, nullptr, QStringLiteral("p")));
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

// Esc and the window system's close answer a box's cancel button (OK alone included); a box
// without one stays open for a button, as the program's own box does.
TEST_F(StdDialogsTest, EscAndCloseAnswerOnlyACancelButton)
{
    const struct {
        int buttons;
        bool escape;
        bool staysOpen;
        int result; // pressed on a box that stayed open, else what Esc or the close gave
    } cases[] = {
        {mbbYesNo, true, true, mbrYes},
        {mbbYesNo, false, true, mbrYes},
        {mbbAbortRetryIgnore, true, true, mbrRetry},
        {mbbAbortRetryIgnore, false, true, mbrRetry},
        {mbbOkCancel, true, false, mbrCancel},
        {mbbYesNoCancel, false, false, mbrCancel},
        {mbbOk, true, false, mbrOk},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.buttons << (c.escape ? " Esc" : " close"));
        bool stayed = false;
        PromptSeam::queueInteraction([&](QWidget *box) {
            if (c.escape)
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
            else
                windowSystemClose(*box);
            stayed = box->isVisible();
            if (stayed)
                box->findChild<QAbstractButton *>(QStringLiteral("cmdResult_%1").arg(c.result))->click();
        });
        EXPECT_EQ(StdDialogs::messageBox(QStringLiteral("x"), mbiQuestion, c.buttons), c.result);
        EXPECT_EQ(stayed, c.staysOpen);
    }
}

// The real open dialog: an entry given as a bare name reads as that name and lists the file of
// that name in any letter case, and only it.
TEST_F(StdDialogsTest, RealOpenDialogFindsTheEntrysFileInAnyLetterCase)
{
    const QString wanted = writeProgramFile(QStringLiteral("stick/schedule.dat"), QByteArray("x"));
    writeProgramFile(QStringLiteral("stick/OTHER.DAT"), QByteArray("x"));
    const QString folder = QFileInfo(wanted).path();
    PromptSeam::setScripted(false);
    QString entry;
    QStringList listed;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const auto close = qScopeGuard([dialog] { QMetaObject::invokeMethod(dialog, "reject"); });
        entry = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))->currentText();
        auto *files = dialog->findChild<QFileSystemModel *>();
        ASSERT_NE(files, nullptr);
        // Asking the model for a file by its path would list it whatever the entry: read the
        // folder's rows as the dialog shows them.
        const QModelIndex shown = files->index(folder);
        ASSERT_TRUE(testWaitFor([&] {
            if (files->canFetchMore(shown))
                files->fetchMore(shown);
            return files->rowCount(shown) > 0;
        }, 5000));
        for (int row = 0; row < files->rowCount(shown); ++row) {
            const QModelIndex file = files->index(row, 0, shown);
            if (files->flags(file).testFlag(Qt::ItemIsEnabled))
                listed << files->fileName(file);
        }
    });
    EXPECT_EQ(StdDialogs::openFile(nullptr, QString(), folder, QStringLiteral("SCHEDULE.DAT")), QString());
    PromptSeam::setScripted(true, [](const QString &what) { ADD_FAILURE() << what.toStdString(); });
    EXPECT_EQ(entry, QStringLiteral("SCHEDULE.DAT"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("schedule.dat")});
}

// A screen may ask for a file while it loads, before it is on screen: the dialog still opens
// over the window in front, not in the desktop's corner, and over an asking screen that shows.
TEST_F(StdDialogsTest, FileDialogsOpenOverTheWindowInFront)
{
    QWidget front;
    front.setGeometry(100, 150, 600, 500);
    front.show();
    QApplication::setActiveWindow(&front);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&front));
    QWidget loading;   // asks before it shows
    auto *shown = new QWidget(&front);
    shown->setGeometry(0, 0, 600, 500);
    shown->show();
    PromptSeam::setScripted(false);
    const auto scripted = qScopeGuard([] { PromptSeam::setScripted(true, [](const QString &what) { ADD_FAILURE() << what.toStdString(); }); });
    for (QWidget *asking : {&loading, shown}) {
        for (int kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE(kind);
            QPoint centre;
            QTimer::singleShot(0, [&] {
                QWidget *dialog = QApplication::activeModalWidget();
                ASSERT_NE(dialog, nullptr);
                centre = dialog->geometry().center();
                QMetaObject::invokeMethod(dialog, "reject");
            });
            if (kind == 0)
                StdDialogs::openFile(asking, QString(), QString(), QString());
            else if (kind == 1)
                StdDialogs::saveFile(asking, QString(), QString(), QString());
            else
                StdDialogs::pickFolder(asking, QString(), QString(), false);
            EXPECT_LE((centre - front.geometry().center()).manhattanLength(), 4) << centre.x() << "," << centre.y();
        }
    }
}

} // namespace
