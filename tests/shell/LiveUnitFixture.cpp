/*
 * Brings a running program and a fake unit on the loopback address together for a test, and takes
 * them apart again. SetUp starts the unit listening and stores four sounds in it. prepareUnit
 * builds a schedule image in memory, writes a project database to a temporary file and hands the
 * unit both as one byte string. startProgram takes the port from the listening unit, so SetUp
 * comes first, and both it and prepareUnit read `general`, which a test therefore sets before
 * calling either. TearDown ends the session and then checks the protocol errors the unit
 * collected.
 */
#include "tests/shell/LiveUnitFixture.h"

#include "core/FileHeader.h"
#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "core/mdlLocalSetting.h"
#include "session/frmNetLog.h"
#include "shell/StartRoutine.h"
#include "shell/frmMainMenu.h"
#include "tests/support/Bytes.h"
#include "tests/support/QtWaitChecks.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>

namespace {

// A sound file as the unit holds it: a header with a playing time.
QByteArray soundFile()
{
    // The 12 characters are padded with zero bytes to 164: 64 for the header and 100 for the
    // payload, the same 100 written below as its length.
    QByteArray file = QByteArray("QVR-X740ONGN").leftJustified(64 + 100, '\0');
    qToLittleEndian<quint32>(100, file.data() + FileHeaderOffset::PayloadLength);
    qToLittleEndian<quint32>(1000, file.data() + FileHeaderOffset::SumOrDuration);
    return file;
}

} // namespace

// Holds for 0 to 99 only: 26 gives 2 * 16 + 6 = 38, which is 0x26. Callers therefore split a year
// into century and remainder.
int bcdOf(int n) { return (n / 10) * 16 + n % 10; }

// Today as the unit's records carry it: BCD century, year, month, day.
QByteArray todayBcd()
{
    // The date is read once, so the four bytes belong to one day even around midnight.
    const QDate today = QDate::currentDate();
    return bytes({quint8(bcdOf(today.year() / 100)), quint8(bcdOf(today.year() % 100)), quint8(bcdOf(today.month())),
                  quint8(bcdOf(today.day()))});
}

void LiveUnitFixture::SetUp()
{
    StartUpFixture::SetUp();
    ASSERT_TRUE(unit.listen());
    // Messages are numbered from 100 among the sounds: 105 and 106 are messages 5 and 6.
    for (int id : {1, 2, 105, 106})
        unit.state().setSound(id, soundFile());
}

void LiveUnitFixture::TearDown()
{
    // No event loop runs here to carry out deleteLater requests, so they are delivered by hand
    // before the session is unloaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmNetLog::unload();
    // A frame the program sent against the protocol fails the test, however the screen coped.
    EXPECT_TRUE(unit.protocolErrors().isEmpty()) << unit.protocolErrors().join('\n').toStdString();
    StartUpFixture::TearDown();
}

void LiveUnitFixture::tearDownClosing(QWidget *screen)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (screen)
        screen->close();
    // The qualified name calls this class's TearDown directly, so an override that calls
    // tearDownClosing does not recurse.
    LiveUnitFixture::TearDown();
}

// The unit's schedule: today runs pattern 7 (08:30 chime 1; 12:00 chime 2 with message 5
// twice; in the general edition an interval broadcast and one BGM period), and the project
// database behind it holds the same steps with their comments.
void LiveUnitFixture::prepareUnit(int pattern, bool withStoredSteps)
{
    const QDate today = QDate::currentDate();
    // The explicit length 4 keeps the two zero bytes, at which a plain C string would end.
    QByteArray image = QByteArray("QVR-X740") + (general ? "DATA" : "SCHL") + QByteArray("\x01\x02\x00\x00", 4);
    image = image.leftJustified(65536, '\0');
    image[52640] = char(bcdOf(today.year() - 2000));
    // One byte per day, 1 January at offset 0: 1 February lands on 52641 + 31 = 52672.
    image[52641 + int(QDate(today.year(), 1, 1).daysTo(today))] = char(pattern);
    // The tables count patterns from 0, so pattern 7 has its steps at 9102 + 384 * 6 = 11406. They
    // go to kPattern even when today is put on another `pattern`.
    const int p = kPattern - 1;
    QByteArray steps = bytes({0x08, 0x30, 0x00, 1, 0, 1}) + bytes({0x12, 0x00, 0x00, 2, 105, 2});
    steps = steps.leftJustified(384, '\0');
    // The block holds 64 steps of 6 bytes. The unused ones get 0xFF as their time, since zeros
    // would read as midnight.
    for (int n = 2; n < 64; ++n)
        steps.replace(6 * n, 6, bytes({0xFF, 0xFF, 0xFF, 0, 0, 1}));
    image.replace(9102 + 384 * p, 384, steps);
    image.replace(47118 + 13 * p, 13, bytes({0x09, 0, 0, 0x15, 0, 0, 20, 105, 0, 0, 0, 0, 0}));
    QByteArray bgm = bytes({0x13, 0, 0, 0x14, 0, 0, 106});
    for (int n = 1; n < 6; ++n)
        bgm += bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0});
    image.replace(48405 + 42 * p, 42, bgm);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("net.dat"));
    {
        Database db(path, Database::Mode::Create);
        db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        createProjectTables(db);
        Transaction rows(db);
        for (const auto &[no, value] : std::initializer_list<std::pair<int, int>>{{9, useSecond}, {10, 0}, {11, clockDevice},
                                                                                  {101, today.year() - 2000}})
            db.execute(QStringLiteral("INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1) VALUES (?, ?, ?)"),
                       {QStringLiteral("s%1").arg(no), no, value});
        db.execute(QStringLiteral("INSERT INTO tblDayPattern (fldPatternNo, fldPatternName, fldProgramStep) "
                                  "VALUES (7, '通常', 1)"));
        if (withStoredSteps) {
            db.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldMinute, fldComment, fldChime) "
                                      "VALUES (7, 8, 30, '朝の会', 1)"));
            // The message is 5 here but 105 in the image, which uses the sound number.
            db.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldComment, fldChime, fldMessage, "
                                      "fldMesRepeat) VALUES (7, 12, '昼食', 2, 5, 2)"));
        }
        db.execute(QStringLiteral("INSERT INTO tblBgm (fldPatternNo, fldStartHour, fldEndHour, fldComment, fldMessage) "
                                  "VALUES (7, 13, 14, '午後', 6)"));
        for (int ch = 0; ch <= 31; ++ch)
            db.execute(QStringLiteral("INSERT INTO tblChime (fldCh, fldComment) VALUES (?, ?)"),
                       {ch, QStringLiteral("チャイム%1").arg(ch)});
        for (int ch = 0; ch <= 99; ++ch)
            db.execute(QStringLiteral("INSERT INTO tblMessage (fldCh, fldComment) VALUES (?, ?)"),
                       {ch, QStringLiteral("メッセージ%1").arg(ch)});
        // A test's own rows join the same transaction, so they must be added before the commit.
        addProjectRows(db);
        rows.commit();
    }
    unit.state().setSchedule(image + readWholeFile(path));
}

void LiveUnitFixture::startProgram()
{
    ASSERT_TRUE(gfnfStartProgram(environment(general ? QStringLiteral("/general") : QStringLiteral("/school"))));
    ProgramState &state = gState();
    state.gfNetworkUse = true;
    state.gbUnitIp = {127, 0, 0, 1};
    state.glUnitPort = unit.port();
    ASSERT_TRUE(gfnfSetNetworkSetting(1));
    frmMainMenu::loaded()->msbGetSetting(false);
    frmNetLog *hub = frmNetLog::load();
    hub->timing = {10, 10, 10, 20, 10, 20, 10};
    // Frequent keep-alives would make an idle link look busy, which is why waitWhileTheLinkMoves
    // leaves them out of its count.
    hub->tmrConnKeep->setInterval(100);
    hub->tcpSock->setFrameGap(5);
}

bool LiveUnitFixture::waitWhileTheLinkMoves(const std::function<bool()> &done, int stillMs)
{
    const auto crossed = [this] {
        const QList<FakeUnitFrame> &frames = unit.recorder().frames();
        return std::count_if(frames.begin(), frames.end(),
                             [](const FakeUnitFrame &f) { return f.command != LanCommand::cmdConnKeep; });
    };
    // Starting at -1 keeps the first turn from reading as still, even with no frames yet. With 12
    // frames counted, a 13th starts a new wait, while a count still at 12 after the timeout
    // returns false unless `done` holds by then.
    for (qsizetype before = -1; !done();) {
        if (crossed() == before)
            return false;
        before = crossed();
        // A timeout is no failure here: the loop's next turn reads it as the link having gone still.
        (void)testWaitFor([&] { return done() || crossed() != before; }, testWaitMs(stillMs));
    }
    return true;
}

void LiveUnitFixture::pressMenu(int index)
{
    auto *button = frmMainMenu::loaded()->findChild<QPushButton *>(QStringLiteral("cmdMenu_%1").arg(index));
    ASSERT_TRUE(button);
    // As the clerk does: a menu a closing screen hands back is pressed once it is back.
    QTRY_VERIFY(button->isEnabled());
    button->click();
}

void LiveUnitFixture::waitBackAtMenu(const QPointer<QWidget> &screen, int index)
{
    // A QPointer turns null when its widget is destroyed, so this waits for the deletion and not
    // just for the closing.
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!frmNetLog::loaded() || !frmNetLog::loaded()->isLoaded(), 5000);
    QTRY_VERIFY(frmMainMenu::loaded()->findChild<QPushButton *>(QStringLiteral("cmdMenu_%1").arg(index))->isEnabled());
}
