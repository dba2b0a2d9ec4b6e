// The communication log: the texts of a frame line, the file and list it writes in debug
// mode (and nowhere outside it), and the tuning controls of the log window.

#include "core/Cp932.h"
#include "core/ProgramState.h"
#include "session/mdlNetLog.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/ScreenFaults.h"
#include "tests/support/TestWait.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using namespace LanCommand;

namespace {

// Checks the communication log at two levels. The text tests hand built frames straight to the
// splitting and detail functions and compare the fields. The session tests open the receive screen
// against the fixture's unit, so that the start-up exchange produces the traffic, and then read
// the result from the log file or from the hub's list. Debug mode decides whether entries are
// made, so a test that wants them sets it before it opens the screen. The last two tests leave it
// alone and work the hub's split boxes and list header.
QByteArray frame(quint8 command, const QByteArray &body = {}) { return lanBuildFrame(command, body); }

// One frame and the two texts expected for it. The direction is part of the input because the same
// command byte reads differently each way: 0xFB is 接続維持 when sent and 接続維持応答 when received.
struct DetailCase {
    // Becomes the suffix of the test's name, so it must be unique in the list and hold no spaces
    // or punctuation.
    const char *name;
    QByteArray frame;
    bool sent;
    QString commandName;
    QString detail;
};

class FrameTextTest : public ::testing::TestWithParam<DetailCase> {};

TEST_P(FrameTextTest, NameAndDetailOfAFrame)
{
    const DetailCase &c = GetParam();
    EXPECT_EQ(msbSplitFrameFields(c.frame, c.sent).commandName, c.commandName);
    EXPECT_EQ(gfnsFrameDetail(c.frame, c.sent), c.detail);
}

// An answer whose result byte is 0xF0 gives no detail; another result is shown in hex with the
// next byte in decimal, so F7 03 becomes 0xF7-3. In a chunk's acknowledgement the result comes
// after the two sequence bytes, so 03 00 F0 00 is also a plain success. Chunks show 継続あり for flag
// 0x01 and 最終 for 0xF0, except the history chunk, which has no detail. Bodies with a zero byte
// need their explicit length, or the array would end at that zero.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameTextTest,
    ::testing::Values(
        DetailCase{"KeepAliveSent", frame(0xFB), true, QStringLiteral("接続維持"), QString()},
        DetailCase{"KeepAliveAnswered", frame(0xFB, QByteArray("\xF0\x00\x01", 3)), false, QStringLiteral("接続維持応答"), QString()},
        DetailCase{"KeepAliveBusy", frame(0xFB, QByteArray("\xF2\x00\x01", 3)), false, QStringLiteral("接続維持応答"),
                   QStringLiteral("応答結果:0xF2-0")},
        DetailCase{"SoundChunkSent", lanBuildChunk(0x24, 3, 0x01, "ab"), true, QStringLiteral("音声送信"),
                   QStringLiteral("継続あり Seq:3")},
        DetailCase{"SoundChunkAcknowledged", frame(0x24, QByteArray("\x03\x00\xF0\x00", 4)), false,
                   QStringLiteral("音声送信応答"), QString()},
        DetailCase{"LastScheduleChunk", lanBuildChunk(0x12, 12, 0xF0, "ab"), false, QStringLiteral("スケジュール受信"),
                   QStringLiteral("最終     Seq:12")},
        DetailCase{"HistoryChunk", lanBuildChunk(0x32, 2, 0x01, "ab"), false, QStringLiteral("リモート履歴受信"), QString()},
        DetailCase{"FileInfoAcknowledged", frame(0xA2, QByteArray("\xF0\x00", 2)), true, QStringLiteral("ファイル情報応答"), QString()},
        DetailCase{"SoundRequest", frame(0x23, QByteArray("\x74", 1)), true, QStringLiteral("音声送信ＲＱ"), QStringLiteral("Ch:116")},
        DetailCase{"RefusedMode", frame(0xAB, QByteArray("\xF7\x03", 2)), false, QStringLiteral("動作モード変更応答"),
                   QStringLiteral("応答結果:0xF7-3")},
        DetailCase{"UnknownCommand", frame(0x99), false, QStringLiteral("？？？？応答"), QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NetLogTextTest, AShortFrameKeepsItsVersionAndBlanksTheRest)
{
    // Eighteen bytes still hold the product code and the version but end before the command. The
    // size reports the bytes really given, while the length falls back to 0.
    const NetLogFields f = msbSplitFrameFields(lanBuildFrame(0xFB).left(18), false);
    EXPECT_EQ(f.code, QStringLiteral("QVR-X740 LAN"));
    EXPECT_EQ(f.version, QStringLiteral("1.20.00"));
    EXPECT_EQ(f.length, 0);
    EXPECT_EQ(f.size, 18);
    // The blank is one space, not an empty string, and the command's name gets the same.
    EXPECT_EQ(f.command, QStringLiteral(" "));
    EXPECT_EQ(f.commandName, QStringLiteral(" "));
    // The optional third argument is put after " :". This frame has no detail of its own, so the
    // text starts with that separator.
    EXPECT_EQ(gfnsFrameDetail(lanBuildFrame(0xFB), false, QStringLiteral("ReceiveNowOnAir")), QStringLiteral(" :ReceiveNowOnAir"));
    EXPECT_EQ(gfnsNetModeWord(10), QStringLiteral("Initialize"));
    EXPECT_EQ(gfnsNetModeWord(45), QString());
}

class NetLogSessionTest : public SessionFixture {
protected:
    // The file is CP932 with CRLF line ends. A closing CRLF leaves one empty element at the end of
    // the list, which index arithmetic from the end must allow for.
    QStringList logLines() const
    {
        return Cp932::decode(readWholeFile(programFile(QStringLiteral("SocketLog/TcpLog.log"))))
            .split(QStringLiteral("\r\n"));
    }
};

TEST_F(NetLogSessionTest, InDebugModeEveryFrameAndMemoReachesTheFileAndTheList)
{
    // Set before the screen opens, since the first line expected in the file is the start-up memo
    // itself.
    gState().gfDebugMode = true;
    unit.state().setSchedule(scheduleFile());
    openScreen(QStringLiteral("frmNetReceive"));
    screen->close();
    // The end of the log is written when the hub unloads, so reading the file any earlier could
    // miss its last lines.
    ASSERT_TRUE(testWaitFor([&] { return !hub->isLoaded(); }, 5000));

    const QStringList lines = logLines();
    // Guards the fixed indexes below, which would otherwise run past a short list.
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines.first(), QStringLiteral("★frmNetReceive 起動"));
    const QStringList first = lines.at(1).split(QLatin1Char('\t'));
    ASSERT_EQ(first.size(), 13); // twelve fields, each followed by a TAB
    // The sequence number has six digits and starts at zero with the first frame; the start-up
    // memo before it takes no number.
    EXPECT_EQ(first.at(0), QStringLiteral("000000"));
    EXPECT_EQ(first.at(2), QStringLiteral("送信==>"));
    EXPECT_EQ(first.at(3), QStringLiteral("QVR-X740 LAN"));
    EXPECT_EQ(first.at(4), QStringLiteral("1.20.00"));
    EXPECT_EQ(first.at(5), QStringLiteral("22"));
    EXPECT_EQ(first.at(7), QStringLiteral("0xFA"));
    EXPECT_EQ(first.at(8), QStringLiteral("接続認証"));
    EXPECT_EQ(first.at(10), QStringLiteral("TIMER OFF"));
    EXPECT_EQ(first.at(11), QStringLiteral("Initialize"));
    EXPECT_TRUE(lines.contains(QStringLiteral("☆frmNetReceive 終了")));
    // The memo after the start-up's keep-alive answer names the command and the timer state.
    const auto memo = std::find_if(lines.begin(), lines.end(), [](const QString &l) { return l.contains(QStringLiteral("受信完了")); });
    ASSERT_NE(memo, lines.end());
    // A memo line is laid out differently from a frame line: field 7 is still the command, but the
    // timer state follows at 8 and the text at 9, where a frame has its timer state at 10.
    EXPECT_EQ(memo->split(QLatin1Char('\t')).mid(7, 3), (QStringList{QStringLiteral("0xFB"), QStringLiteral("TIMER ON"), QStringLiteral("受信完了")}));
    // The very last element is what the split leaves after the final CRLF, so the empty line
    // itself is the one before it.
    EXPECT_EQ(lines.at(lines.size() - 2), QString()); // the hub's unload ends the session with an empty line
    EXPECT_GT(hub->lvLog->topLevelItemCount(), 5);
    // Each entry's values show whole in the program's fonts, its time first of all.
    EXPECT_EQ(screenFaults(hub->lvLog->parentWidget()).join(u'\n').toStdString(), "");
}

// The list tells the direction by colour and lines its numbers and states up under their
// headers: the cells as the operator reads them, in a row sent and a row received.
TEST_F(NetLogSessionTest, TheListColoursTheDirectionAndAlignsTheCells)
{
    gState().gfDebugMode = true;
    unit.state().setSchedule(scheduleFile());
    openScreen(QStringLiteral("frmNetReceive"));
    QTreeWidget *list = hub->lvLog;
    // Finds the topmost row whose column 2 holds the given direction text, or null while no such
    // row has arrived.
    const auto firstRow = [&](const QString &direction) -> QTreeWidgetItem * {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(2) == direction)
                return list->topLevelItem(i);
        return nullptr;
    };
    const struct {
        QString direction;
        QColor colour;
    } directions[] = {{QStringLiteral("送信==>"), Qt::blue}, {QStringLiteral("<--受信"), Qt::magenta}};
    for (const auto &d : directions) {
        SCOPED_TRACE(d.direction.toStdString());
        // Frames arrive through the event loop, so the received row may not exist yet when the
        // screen has opened. Once this has passed, the lookup below cannot give null.
        QTRY_VERIFY_WITH_TIMEOUT(firstRow(d.direction), 5000);
        const QTreeWidgetItem *row = firstRow(d.direction);
        EXPECT_EQ(row->foreground(2).color(), d.colour);
        const struct {
            int column;
            Qt::Alignment across;
        } cells[] = {{4, Qt::AlignHCenter}, {5, Qt::AlignRight}, {6, Qt::AlignRight}, {10, Qt::AlignHCenter},
                     {11, Qt::AlignHCenter}};
        for (const auto &c : cells) {
            // The role's value also carries vertical flags, so only the horizontal part is
            // compared, for the cell and for its header alike.
            const auto alignment = Qt::Alignment(row->data(c.column, Qt::TextAlignmentRole).toInt());
            EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, c.across) << "column " << c.column;
            EXPECT_EQ(list->headerItem()->textAlignment(c.column) & Qt::AlignHorizontal_Mask, c.across);
        }
    }
}

TEST_F(NetLogSessionTest, OutsideDebugModeNothingIsLogged)
{
    unit.state().setSchedule(scheduleFile());
    openScreen(QStringLiteral("frmNetReceive"));
    // A direct call, so that the memo path is tried as well as the frames that the opening screen
    // has already exchanged.
    hub->msbSocketLogMemo(QStringLiteral("memo"));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("SocketLog/TcpLog.log"))));
    EXPECT_EQ(hub->lvLog->topLevelItemCount(), 0);
}

TEST_F(NetLogSessionTest, TheSplitBoxesAreClampedAndSetTheLinkControl)
{
    unit.state().setSchedule(scheduleFile());
    openScreen(QStringLiteral("frmNetReceive"));
    EXPECT_EQ(hub->txtDevideSize->text(), QStringLiteral("4"));
    EXPECT_EQ(hub->txtDevideInterval->text(), QStringLiteral("1"));
    EXPECT_EQ(hub->sldInterval->value(), 1); // the shortened 100 ms keep-alive

    // Setting the text is enough to apply a value; no Enter or change of focus is needed. The box
    // is rewritten to the clamped number, and the link gets it times 1024, so 0 becomes 1 and
    // 1,024 bytes.
    hub->txtDevideSize->setText(QStringLiteral("0"));
    EXPECT_EQ(hub->txtDevideSize->text(), QStringLiteral("1"));
    EXPECT_EQ(hub->tcpSock->DevideSize(), 1024);
    // The upper limit is 200, so 300 gives 204,800 bytes.
    hub->txtDevideSize->setText(QStringLiteral("300"));
    EXPECT_EQ(hub->tcpSock->DevideSize(), 200 * 1024);
    hub->txtDevideInterval->setText(QString());
    EXPECT_EQ(hub->txtDevideInterval->text(), QStringLiteral("1"));
    EXPECT_EQ(hub->tcpSock->DevideInterval(), 1);
}

TEST_F(NetLogSessionTest, HeaderClicksSortByAColumnThenDescendingThenBackToTheSequence)
{
    unit.state().setSchedule(scheduleFile());
    openScreen(QStringLiteral("frmNetReceive"));
    QHeaderView *header = hub->lvLog->header();
    // Emits the header's signal directly, so the test depends neither on section positions nor on
    // rows in the list.
    const auto click = [&](int column) { emit header->sectionClicked(column); };
    click(1);
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    click(1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // The third click on the same column does not start ascending again on it but returns to
    // column 0.
    click(1);
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
}

} // namespace
