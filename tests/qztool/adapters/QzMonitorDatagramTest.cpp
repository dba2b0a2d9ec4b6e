/*
 * Checks how monitor datagrams are taken apart, how acknowledgements are built and how both are
 * turned into log text. A datagram is five header bytes, then version, command, length and data.
 * One that passes qzCheckDatagram yields a frame, whose data qzReadStateChange splits into a
 * record; one that fails yields an error text and no frame.
 */
#include "qztool/adapters/QzMonitorDatagram.h"
#include "tests/qztool/adapters/MonitorDatagrams.h"

#include <gtest/gtest.h>

namespace {

TEST(QzMonitorDatagram, TakesWellFormedDatagramsApart)
{
    QByteArray states(50, '\1');
    // States are stored by adapter number minus one, so index 49 belongs to adapter 50.
    states[49] = 14;
    const QzDatagramCheck info = qzCheckDatagram(datagram(0x21, states));
    ASSERT_TRUE(info.frame) << info.errorText.toStdString();
    EXPECT_EQ(info.frame->command, 0x21);
    EXPECT_EQ(info.frame->version, 0x10);
    EXPECT_EQ(info.frame->data, states);

    const QzDatagramCheck change =
        qzCheckDatagram(stateChange({0x02, 0x03, 7, 16, 12, 3, 192, 168, 1, 40}));
    ASSERT_TRUE(change.frame) << change.errorText.toStdString();
    const QzStateChange record = qzReadStateChange(change.frame->data);
    EXPECT_EQ(record.adapter, 50); // 3 × 16 + 2
    EXPECT_EQ(record.sequence, 7);
    EXPECT_EQ(record.state, 16);
    EXPECT_EQ(record.param1, 12);
    EXPECT_EQ(record.param2, 3);
    EXPECT_EQ(record.originator, (std::array<std::uint8_t, 4>{192, 168, 1, 40}));
    EXPECT_EQ(qzReadStateChange(bytes({0x05, 0, 1, 1, 0, 0})).adapter, 5);
}

TEST(QzMonitorDatagram, NamesWhatIsWrongWithAMalformedDatagram)
{
    // Eight bytes come before the data, so the whole is 20 long. Setting the length byte at index
    // 7 to 10 makes it disagree with the 12 data bytes present.
    QByteArray twenty = datagram(0x22, QByteArray(12, '\0'));
    twenty[7] = 10;
    // Texts are compared exactly, spaces included. Six bytes give a data length of 6 - 8 = -2, and
    // the absent length byte leaves its place blank. Adapter 3 × 16 + 3 = 51 lies past the last
    // one, 50.
    const struct {
        QByteArray datagram;
        const char *error;
    } cases[] = {
        {QByteArray("QVRQX") + bytes({0x10, 0x21, 0}), "ヘッダチェックエラー：QVRQX"},
        {QByteArray("QV"), "ヘッダチェックエラー：QV"},
        {twenty, "データ長チェックエラー：実受信長: 20 , 実データ長: 12 , 受信データ長: 10"},
        {QByteArray("QVRQZ\x10"), "データ長チェックエラー：実受信長: 6 , 実データ長:-2 , 受信データ長:"},
        {datagram(0x23, {}), "コマンドエラー：0x23"},
        {datagram(0x05, {}), "コマンドエラー：0x5"},
        // data that do not fit their command
        {datagram(0x21, QByteArray(49, '\1')), "データ長チェックエラー：コマンド:0x21 , 受信データ長: 49"},
        {stateChange({1, 0, 1, 1, 0}), "データ長チェックエラー：コマンド:0x22 , 受信データ長: 5"},
        {stateChange({3, 3, 1, 1, 0, 0}), "アダプタ番号エラー：51"},
        {stateChange({1, 0, 1, 16, 5, 2}), "データ長チェックエラー：コマンド:0x22 , 受信データ長: 6"},
    };
    for (const auto &c : cases) {
        const QzDatagramCheck check = qzCheckDatagram(c.datagram);
        EXPECT_FALSE(check.frame) << c.error;
        EXPECT_EQ(check.errorText, QString::fromUtf8(c.error));
    }
    // A broadcast from a terminal carries no originator, so six bytes are enough.
    EXPECT_TRUE(qzCheckDatagram(stateChange({1, 0, 1, 16, 5, 0})).frame);
}

TEST(QzMonitorDatagram, AcknowledgementCarriesTheCommandWithBitSeven)
{
    // The major version fills the high four bits and the minor the low four, so 2.3 becomes 0x23.
    // Setting bit seven turns command 0x21 into 0xA1.
    EXPECT_EQ(qzBuildMonitorAck(0x21, qzVersionByte(1, 0)), QByteArray("QVRQZ") + bytes({0x10, 0xA1, 0x01, 0x55}));
    EXPECT_EQ(qzBuildMonitorAck(0x22, qzVersionByte(2, 3)), QByteArray("QVRQZ") + bytes({0x23, 0xA2, 0x01, 0x55}));
}

TEST(QzMonitorDatagram, LogLinesShowDirectionCommandAndData)
{
    const QTime at(9, 8, 7, 6);
    EXPECT_EQ(qzUdpLogLine(stateChange({5, 0, 9, 1, 0, 0}), at),
              QStringLiteral("09:08:07.006\t<--受信\tQVRQZ\t1.0\t22\t状態変化\t6\t:\t05\t00\t09\t01\t00\t00"));
    EXPECT_EQ(qzUdpLogLine(qzBuildMonitorAck(0x21, 0x10), at),
              QStringLiteral("09:08:07.006\t送信==>\tQVRQZ\t1.0\tA1\t監視情報\t1\t:\t55"));
    EXPECT_EQ(qzUdpLogLine(datagram(0x23, bytes({0xAB})), at),
              QStringLiteral("09:08:07.006\tエラー\tQVRQZ\t1.0\t23\t\t1\t:\tAB"));
    // A length byte beyond the datagram lists only the bytes received.
    EXPECT_EQ(qzUdpLogLine(QByteArray("QVRQZ") + bytes({0x10, 0x21, 200, 0x01}), at),
              QStringLiteral("09:08:07.006\t<--受信\tQVRQZ\t1.0\t21\t監視情報\t200\t:\t01"));
    // Fields that were not received stay as empty columns, so the tabs still line up.
    EXPECT_EQ(qzUdpLogLine(QByteArray("QV"), at), QStringLiteral("09:08:07.006\tエラー\tQV\t\t\t\t\t:"));
    EXPECT_EQ(qzUdpDebugLine(qzBuildMonitorAck(0x22, 0x10)), QStringLiteral("送信==> A2 状態変化"));
    EXPECT_EQ(qzUdpDebugLine(datagram(0x23, {})), QStringLiteral("エラー 23 "));
}

} // namespace
