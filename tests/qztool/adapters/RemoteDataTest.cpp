/*
 * Checks how the unit's remote broadcast answer becomes rows of tblRemoteData and lines for the
 * monitor. RemoteFrame builds the answer byte by byte, gsbReadRemoteData stores it in the work
 * database and returns the events, and the tests compare both results. The use setting decides how
 * many numbers count, and the last argument decides whether their states are reported. The wording
 * of a single state is tested apart, on qzRemoteStateEvent, without a database.
 */
#include "core/QvrError.h"
#include "qztool/adapters/QzRemoteEntryTable.h"
#include "qztool/adapters/mdlRegFile.h"
#include "tests/qztool/adapters/WorkDatabaseTest.h"

namespace {

// The unit's 0xD2 answer: states at 20 + n, use setting at 72, records at 69 + 4n.
class RemoteFrame {
public:
    // Numbers run from 1 to 50: record 50 takes 269 to 272, the last bytes of the 273. Number 0
    // must not be passed to record(), as its fourth byte would overwrite the use setting at 72.
    explicit RemoteFrame(int useMode) : m_bytes(273, '\0') { m_bytes[72] = char(useMode); }
    RemoteFrame &state(int number, int value)
    {
        m_bytes[20 + number] = char(value);
        return *this;
    }
    RemoteFrame &record(int number, int start, int message, int repeat, int end)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[69 + 4 * number + i] = char(std::array{start, message, repeat, end}[i]);
        return *this;
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

using Events = std::vector<QzMonitorEvent>;

QzMonitorEvent info(const char *text) { return {QString::fromUtf8(text), QzLogCategory::Info}; }

class RemoteDataTest : public WorkDatabaseTest {};

TEST_F(RemoteDataTest, StoresOneRowPerNumberInUseWithItsMessageChannel)
{
    // Use setting 1 puts the first five numbers in use, so record 6 is not stored. Message code
    // 111 is stored as channel 11, while 249 and 5 are both stored as 0.
    RemoteFrame frame(1);
    frame.record(1, 31, 111, 3, 2).state(1, 1)
        .record(2, 0, 249, 0, 0)
        .record(3, 4, 5, 1, 0)   // no message sound code: read as no message
        .record(6, 9, 109, 9, 9);
    EXPECT_EQ(gsbReadRemoteData(work, frame.bytes(), false),
              (Events{{QStringLiteral("リモート放送の使用設定：標準５"), QzLogCategory::Monitoring}}));
    EXPECT_EQ(rowCount(QStringLiteral("tblRemoteData")), 5);
    Statement row(work, QStringLiteral("SELECT fldStartChime, fldMessage, fldMsgRepeat, fldEndChime, fldState "
                                       "FROM tblRemoteData WHERE fldRemoteNo = ?"), {1});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 31);
    EXPECT_EQ(row.value(1).toInt(), 11);
    EXPECT_EQ(row.value(2).toInt(), 3);
    EXPECT_EQ(row.value(3).toInt(), 2);
    EXPECT_EQ(row.value(4).toInt(), 1);
    EXPECT_EQ(work.scalar(QStringLiteral("SELECT fldMessage FROM tblRemoteData WHERE fldRemoteNo = 2")).toInt(), 0);
    EXPECT_EQ(work.scalar(QStringLiteral("SELECT fldMessage FROM tblRemoteData WHERE fldRemoteNo = 3")).toInt(), 0);
}

TEST_F(RemoteDataTest, CheckReportsFlaggedNumbersInUseOnly)
{
    // State 29 is 1 + 4 + 8 + 16: bit 0 with the bits of start chime, message and end chime, so
    // all three are named. State 4 lacks bit 0 and gives no line. Number 6 is flagged but lies
    // outside the five in use.
    RemoteFrame frame(1);
    frame.state(2, 2).state(4, 29).state(5, 4).state(6, 2);
    EXPECT_EQ(gsbReadRemoteData(work, frame.bytes(), true),
              (Events{{QStringLiteral("リモート放送の使用設定：標準５"), QzLogCategory::Monitoring},
                      info("リモート番号　２は登録がありません。"),
                      info("リモート番号　４は録音の無い 開始チャイム メッセージ 終了チャイム が設定されています。")}));
}

TEST_F(RemoteDataTest, CheckOfAllNumbersWithNothingFlaggedSaysSo)
{
    // Use setting 3 takes all 50 numbers and gives no line about the setting itself, so the
    // all-clear stands alone.
    RemoteFrame frame(3);
    frame.state(1, 1).state(2, 3).state(50, 0);
    EXPECT_EQ(gsbReadRemoteData(work, frame.bytes(), true),
              (Events{info("リモート設定に不合理は見つかりませんでした。")}));
    EXPECT_EQ(rowCount(QStringLiteral("tblRemoteData")), 50);
}

TEST_F(RemoteDataTest, NumbersOffStoresNothingAndReportsOnlyTheSetting)
{
    // The old row shows that the table is emptied even when nothing is stored afterwards. State 2
    // on number 1 would be reported if the number were in use.
    work.execute(QStringLiteral("INSERT INTO tblRemoteData (fldRemoteNo) VALUES (7)"));
    RemoteFrame frame(0);
    frame.state(1, 2);
    EXPECT_EQ(gsbReadRemoteData(work, frame.bytes(), true),
              (Events{{QStringLiteral("リモート放送の使用設定：使用しない"), QzLogCategory::Monitoring}}));
    EXPECT_EQ(rowCount(QStringLiteral("tblRemoteData")), 0);
}

TEST_F(RemoteDataTest, ReceivingForEditingReportsNoFindings)
{
    RemoteFrame frame(9); // unknown setting: all 50 numbers, the bare prefix as event
    // A state that a check would report; with the last argument false it is stored without a
    // finding.
    frame.state(3, 2);
    EXPECT_EQ(gsbReadRemoteData(work, frame.bytes(), false),
              (Events{{QStringLiteral("リモート放送の使用設定："), QzLogCategory::Monitoring}}));
    EXPECT_EQ(rowCount(QStringLiteral("tblRemoteData")), 50);
}

TEST_F(RemoteDataTest, AShortFrameChangesNothing)
{
    // The old row must survive: a frame one byte short, lacking the end of record 50, has to be
    // refused without the table being emptied.
    work.execute(QStringLiteral("INSERT INTO tblRemoteData (fldRemoteNo) VALUES (7)"));
    EXPECT_THROW(gsbReadRemoteData(work, RemoteFrame(3).bytes().first(272), true), QvrError);
    EXPECT_EQ(rowCount(QStringLiteral("tblRemoteData")), 1);
}

TEST(QzRemoteStateEvent, WordsEachStateAsTheUnitFlagsIt)
{
    // Bit 1 without bit 0 means no registration, whatever else is set (2, 6). With bit 0 set, bits
    // 2, 3 and 4 name start chime, message and end chime: 5 is 1 + 4, 9 is 1 + 8, 17 is 1 + 16.
    // Bit 5, in 33, names no part but still gives a line. Numbers below 10 are padded with a
    // full-width blank.
    const struct {
        int number;
        int state;
        const char *text; // nullptr: nothing to report
    } cases[] = {
        {1, 0, nullptr},
        {1, 1, nullptr},
        {1, 3, nullptr},
        {1, 4, nullptr}, // bit 2 without bit 0
        {1, 2, "リモート番号　１は登録がありません。"},
        {1, 6, "リモート番号　１は登録がありません。"},
        {12, 5, "リモート番号１２は録音の無い 開始チャイム が設定されています。"},
        {50, 9, "リモート番号５０は録音の無い メッセージ が設定されています。"},
        {7, 17, "リモート番号　７は録音の無い 終了チャイム が設定されています。"},
        {8, 33, "リモート番号　８は録音の無い が設定されています。"},
    };
    for (const auto &c : cases) {
        const auto event = qzRemoteStateEvent(c.number, std::uint8_t(c.state));
        if (!c.text) {
            EXPECT_FALSE(event) << c.state;
            continue;
        }
        // Must stop the test here, since the next line dereferences the event.
        ASSERT_TRUE(event) << c.state;
        EXPECT_EQ(*event, info(c.text)) << c.state;
    }
}

} // namespace
