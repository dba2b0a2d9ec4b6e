/*
 * Checks what the tool writes to its two log files and how it words addresses and remote channel
 * numbers. The application log takes an entry when the caller asks for it, while the debug log
 * depends on gfDebugMode, so tests set that flag before they act. Both files are read back whole,
 * which lets a test prove that nothing else was written.
 */
#include "core/mdlSub.h"
#include "core/mdlWheelScroll.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "qztool/shell/mdlQzLog.h"
#include "tests/qztool/shell/QzFixture.h"

#include <QRegularExpression>
#include <QTableWidget>

namespace {

class QzLogTest : public QzFixture {
protected:
    QString appLog() const { return QString::fromUtf8(readWholeFile(programFile(QStringLiteral("Log/APP_LOG.txt")))); }
    QString debugLog() const { return QString::fromUtf8(readWholeFile(programFile(QStringLiteral("QVR-PCQZ.log")))); }
};

TEST_F(QzLogTest, ApplicationLogIsWrittenAlsoOutsideDebugMode)
{
    gsbWriteDebugLog(QStringLiteral("起動"), true, alcInfo);
    // With false and debug mode off this entry goes to neither file. The pattern below covers the
    // whole application log, so a second line would make it fail.
    gsbWriteDebugLog(QStringLiteral("だけ"), false, alcError);
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("QVR-PCQZ.log"))));
    const QRegularExpression line(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d\t\\d\\d:\\d\\d:\\d\\d\t 情報 \t起動\r\n$"));
    EXPECT_TRUE(line.match(appLog()).hasMatch()) << appLog().toStdString();

    gQz().gfDebugMode = true;
    gsbWriteDebugLog(QStringLiteral("監視"), true, alcMonitor);
    EXPECT_TRUE(debugLog().endsWith(QStringLiteral(" 監視\r\n")));
    EXPECT_TRUE(appLog().endsWith(QStringLiteral("\t 監視 \t監視\r\n")));
}

TEST_F(QzLogTest, CategoryTexts)
{
    EXPECT_EQ(gfnsAppLogCategory(alcError), QStringLiteral("エラー"));
    EXPECT_EQ(gfnsAppLogCategory(alcMonitor), QStringLiteral(" 監視 "));
    EXPECT_EQ(gfnsAppLogCategory(alcFault), QStringLiteral(" 異常 "));
    EXPECT_EQ(gfnsAppLogCategory(alcInfo), QStringLiteral(" 情報 "));
    // A category number without a text of its own is shown as information.
    EXPECT_EQ(gfnsAppLogCategory(0), QStringLiteral(" 情報 "));
}

TEST_F(QzLogTest, UnwritableApplicationLogIsToldAndTheProgramGoesOn)
{
    // A plain file under the folder's name keeps the folder from being created, so opening the log
    // inside it fails.
    writeProgramFile(QStringLiteral("Log"), "a file where the folder should be");
    PromptSeam::queueAnswer(mbrOk); // the log opener's own report
    PromptSeam::queueAnswer(mbrOk);
    gsbAppLog(QStringLiteral("x"), alcInfo);
    // One failure gives two boxes, first from the opener and then from the application log, so two
    // answers are queued.
    ASSERT_EQ(PromptSeam::shown().size(), 2u);
    EXPECT_TRUE(PromptSeam::shown()[1].text.startsWith(QStringLiteral("アプリケーションログ出力時にエラーが発生しました。\r\n")));
    EXPECT_EQ(PromptSeam::shown()[1].icon, mbiCritical);
}

TEST_F(QzLogTest, DatabaseOpenAndCloseAreLoggedInDebugMode)
{
    gQz().gfDebugMode = true;
    Database db;
    gsbOpenDatabase(db, programFile(QStringLiteral("Mastqz.dat")));
    EXPECT_TRUE(db.isOpen());
    gsbCloseDatabase(db);
    gsbCloseDatabase(db); // closing what is not open is harmless
    const QString log = debugLog();
    EXPECT_TRUE(log.contains(QStringLiteral(" Database Open : ") + programFile(QStringLiteral("Mastqz.dat")) + QStringLiteral("\r\n")))
        << log.toStdString();
    // Both calls are logged, including the one that found the database already closed.
    EXPECT_EQ(log.count(QStringLiteral(" Database Close\r\n")), 2);
}

TEST_F(QzLogTest, WheelHookIsLoggedInDebugMode)
{
    gQz().gfDebugMode = true;
    QWidget form;
    auto *grid = new QTableWidget(3, 3, &form);
    gsbWheelHook(&form, grid);
    gsbWheelUnhook();
    const QString log = debugLog();
    EXPECT_TRUE(log.contains(QStringLiteral(" WheelStart\r\n")) && log.endsWith(QStringLiteral(" WheelEnd\r\n")))
        << log.toStdString();
}

TEST_F(QzLogTest, DisplayTexts)
{
    // Each octet is padded with blanks to three places, so an address is 15 characters long: four
    // times three plus three dots.
    EXPECT_EQ(gfnsIpText({10, 1, 0, 255}), QStringLiteral(" 10.  1.  0.255"));
    EXPECT_EQ(gfnsIpText({0, 0, 0, 0}).size(), 15);
    // Zero gives no text and 255 gives a word of its own, while the numbers tested between them
    // come out in full-width digits.
    EXPECT_EQ(gfnsRemoteChText(0), QString());
    EXPECT_EQ(gfnsRemoteChText(255), QStringLiteral("中止"));
    EXPECT_EQ(gfnsRemoteChText(50), QStringLiteral("５０"));
    EXPECT_EQ(gfnsRemoteChText(7), QStringLiteral("７"));
}

} // namespace
