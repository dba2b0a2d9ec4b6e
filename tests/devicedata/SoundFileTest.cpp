/*
 * Writes WAV files, assigns them to grid rows and has gsbMakeSoundFile turn them into ONGEN files,
 * which gsbSoundFileToWave converts back. An ONGEN file is a 64-byte header followed by the bare
 * samples; its number is 15 plus the row for a chime and 100 plus the row for a message. Further
 * tests cover the format codes, the progress steps with their cancel, and WAVs that have gone or
 * changed since they were assigned.
 */
#include "core/QvrError.h"
#include "core/frmDlgProgress.h"
#include "devicedata/SoundFile.h"
#include "devicedata/mdlSoundFile.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"
#include "tests/devicedata/WaveBytes.h"
#include "tests/support/Bytes.h"
#include "tests/support/ProgramFolderTest.h"

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QProgressBar>

namespace {

// Packs the time into seven bytes of two decimal digits each, with the year split in two: 2026
// gives 0x20 0x26, and 59 seconds give 0x59.
QByteArray bcd(const QDateTime &t)
{
    QByteArray b;
    for (int p : {t.date().year() / 100, t.date().year() % 100, t.date().month(), t.date().day(), t.time().hour(),
                  t.time().minute(), t.time().second()})
        b += char(((p / 10) << 4) | (p % 10));
    return b;
}

class SoundFileTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The column counts follow from assign(), whose last column is the name column plus 4: 5 +
        // 4 = 9 for chimes and 4 + 4 = 8 for messages.
        chimes.setMaxRows(15);
        chimes.setMaxCols(9);
        messages.setMaxRows(99);
        messages.setMaxCols(8);
        // The target folder is made here, before any build writes into it.
        QDir().mkpath(target());
    }
    void TearDown() override
    {
        // Drops a progress form that a test has loaded, so that its bar and its cancel flag do not
        // reach the next test.
        frmDlgProgress::unload();
        ProgramFolderTest::TearDown();
    }

    QString target() const { return programFile(QStringLiteral("media/QVR-X740")); }
    QString soundFile(const QString &name) const { return target() + QLatin1Char('/') + name; }

    // Assigns a WAV written into the sound folder to a row, as the device-data screen does.
    void assign(SpreadGrid &grid, int nameCol, int row, const QString &name, const QByteArray &bytes, int duration, int kind)
    {
        // Counted from the name column, the folder is two columns on, the duration in milliseconds
        // three and the sound kind four. The column straight after the name is left unset. The
        // duration is taken as given, not measured from the bytes.
        writeProgramFile(QStringLiteral("wav/") + name, bytes);
        grid.SetText(nameCol, row, name);
        grid.SetText(nameCol + 2, row, programFile(QStringLiteral("wav")));
        grid.SetText(nameCol + 3, row, QString::number(duration));
        grid.SetText(nameCol + 4, row, QString::number(kind));
    }

    // The header as it must stand, with the writing time left out (checked on its own).
    static QByteArray headerWithoutTime(const QByteArray &file) { return file.left(24) + file.mid(31, 33); }

    void expectWrittenNow(const QByteArray &file, const QDateTime &before)
    {
        // The clock may tick between the start of the build and the writing of the header, so
        // either second is accepted.
        const QByteArray written = file.mid(24, 7);
        EXPECT_TRUE(written == bcd(before) || written == bcd(QDateTime::currentDateTime())) << written.toHex().constData();
    }

    // Hidden files are listed too, so that a scratch file left behind under a hidden name also
    // shows up.
    QStringList targetFiles() const { return QDir(target()).entryList(QDir::Files | QDir::Hidden); }

    SpreadGrid chimes;
    SpreadGrid messages;
};

TEST_F(SoundFileTest, AMessageFileCarriesWholeTenthsOfASecondAndItsChannel)
{
    const QByteArray wav = wave(muLaw, 33100);   // 1,501 ms
    assign(messages, 4, 7, QStringLiteral("bell.wav"), wav, 1500, 1);
    const QDateTime before = QDateTime::currentDateTime();
    // This folder ends in a slash while the other tests pass it without one; both forms must lead
    // to the same place.
    gsbMakeSoundFile(sgMessage, messages, 7, target() + QLatin1Char('/'), QStringLiteral("音声データの作成中"));

    EXPECT_EQ(targetFiles(), QStringList{QStringLiteral("ONGEN107.DAT")});
    const QByteArray file = readWholeFile(soundFile(QStringLiteral("ONGEN107.DAT")));
    ASSERT_EQ(file.size(), 64 + 33075);
    // The length at offset 16 and the duration at 20 are little-endian: 0x8133 is 33,075 and
    // 0x05DC is 1,500. Offset 32 holds the format code, 33 the letter M for a message, 34 the
    // channel and 35 the trailing byte, here zero.
    const QByteArray expected = QByteArray("QVR-X740ONGN") +
                                bytes({1, 2, 0, 0, 0x33, 0x81, 0, 0, 0xDC, 0x05, 0, 0,   // 33,075 bytes, 1,500 ms
                                       0, 0x12, 'M', 7, 0}) +
                                QByteArray(28, '\0');
    EXPECT_EQ(headerWithoutTime(file).toHex(), expected.toHex());
    expectWrittenNow(file, before);
    // 1.5 s at 22,050 bytes a second is 33,075 bytes, so the last 25 of the 33,100 are dropped.
    // The samples of a wave() file start at 44.
    EXPECT_EQ(file.mid(64), wav.mid(44, 33075));
}

TEST_F(SoundFileTest, AChimeRowIsItsChannelAndTheOldFileIsReplacedWhole)
{
    const QByteArray wav = wave(pcm44, 176400);   // 2 s
    assign(chimes, 5, 1, QStringLiteral("chime.wav"), wav, 2000, 4);
    // The old file is longer than the new one of 176,464 bytes, so overwriting it in place without
    // truncation would fail the size check.
    writeProgramFile(QStringLiteral("media/QVR-X740/ONGEN016.DAT"), QByteArray(500000, 'o'));
    gsbMakeSoundFile(sgChime, chimes, 1, target(), QString());

    const QByteArray file = readWholeFile(soundFile(QStringLiteral("ONGEN016.DAT")));
    ASSERT_EQ(file.size(), 64 + 176400);
    // 176,400 is 0x0002B110 and 2,000 ms is 0x07D0. Chime row 1 is channel 16, and its letter is
    // C.
    const QByteArray expected = QByteArray("QVR-X740ONGN") +
                                bytes({1, 2, 0, 0, 0x10, 0xB1, 0x02, 0, 0xD0, 0x07, 0, 0, 0, 0x04, 'C', 16, 0}) +
                                QByteArray(28, '\0');
    EXPECT_EQ(headerWithoutTime(file).toHex(), expected.toHex());
    EXPECT_EQ(file.mid(64), wav.mid(44));
    EXPECT_EQ(targetFiles(), QStringList{QStringLiteral("ONGEN016.DAT")});   // no scratch file left
}

TEST_F(SoundFileTest, TheTrailingByteSurvivesTheRoundTripUnlessItIsZero)
{
    // The extra byte after the samples is kept at header offset 35. There zero also stands for no
    // extra byte, so a trailing 0xAB comes back at the end of the WAV while a trailing zero is
    // lost.
    for (const char trailing : {char(0xAB), char(0)}) {
        const QByteArray wav = wave(muLaw, 22050) + trailing;   // one byte more than RIFF accounts for
        assign(messages, 4, 1, QStringLiteral("t.wav"), wav, 1000, 1);
        gsbMakeSoundFile(sgMessage, messages, 1, target(), QString());
        const QByteArray file = readWholeFile(soundFile(QStringLiteral("ONGEN101.DAT")));
        EXPECT_EQ(file.at(35), trailing);

        const QString back = programFile(QStringLiteral("back.wav"));
        gsbSoundFileToWave(soundFile(QStringLiteral("ONGEN101.DAT")), back);
        const QByteArray converted = readWholeFile(back);
        // The converted header has an 18-byte fmt chunk and is 46 bytes long, against 44 in the
        // source. The RIFF size is 22,050 + 38 = 22,088, or 0x5648, and leaves out the trailing
        // byte.
        const QByteArray header = QByteArray("RIFF") + bytes({0x48, 0x56, 0, 0}) + "WAVEfmt " +
                                  bytes({18, 0, 0, 0, 7, 0, 1, 0, 0x22, 0x56, 0, 0, 0x22, 0x56, 0, 0, 1, 0, 8, 0, 0, 0}) +
                                  "data" + bytes({0x22, 0x56, 0, 0});
        EXPECT_EQ(converted.left(46).toHex(), header.toHex());
        EXPECT_EQ(converted.mid(46, 22050), wav.mid(44, 22050));
        EXPECT_EQ(converted.size(), trailing ? 46 + 22050 + 1 : 46 + 22050);
        if (trailing) {
            EXPECT_EQ(converted.back(), trailing);
        }
    }
}

TEST_F(SoundFileTest, SamplesLongerThanOneCopyBlockArriveWholeBothWays)
{
    const std::uint32_t samples = 7056000;   // 80 s at 44.1 kHz: one whole block of 6,615,000 and a shorter one
    // Guards the test itself: if the copy block grew beyond the samples, a single block would
    // carry them all and the loop would go untested.
    ASSERT_GT(qint64(samples), kSoundCopyBlock);
    const QByteArray wav = wave(pcm44, samples);
    assign(chimes, 5, 15, QStringLiteral("long.wav"), wav, 80000, 4);
    gsbMakeSoundFile(sgChime, chimes, 15, target(), QString());

    const QByteArray file = readWholeFile(soundFile(QStringLiteral("ONGEN030.DAT")));
    ASSERT_EQ(file.size(), 64 + qint64(samples));
    // Comparing inside EXPECT_TRUE keeps a failure from printing about seven million bytes twice,
    // as EXPECT_EQ would.
    EXPECT_TRUE(file.mid(64) == wav.mid(44));

    const QString back = programFile(QStringLiteral("long-back.wav"));
    gsbSoundFileToWave(soundFile(QStringLiteral("ONGEN030.DAT")), back);
    const QByteArray converted = readWholeFile(back);
    ASSERT_EQ(converted.size(), 46 + qint64(samples));
    EXPECT_TRUE(converted.mid(46) == wav.mid(44));
}

TEST_F(SoundFileTest, ASoxMadeMuLawFileIsCopiedFromItsDataChunk)
{
    const QString path = programFile(QStringLiteral("wav/sox.wav"));
    QDir().mkpath(programFile(QStringLiteral("wav")));
    // Needs the external sox program; without it the test is skipped rather than failed.
    if (!soxWave(path, 22050, 1, "mu-law", 8, 33100))
        GTEST_SKIP() << "sox is not installed";
    const QByteArray wav = readWholeFile(path);
    const qsizetype data = wav.indexOf("data") + 8;   // after the 18-byte fmt and the fact chunk
    // Makes sure the samples do not start at 44 as in wave() files; otherwise code that assumed a
    // fixed header length would pass too.
    ASSERT_GT(data, 44);
    // Fills the same columns as assign(), which is not used because it would write the WAV itself.
    messages.SetText(4, 9, QStringLiteral("sox.wav"));
    messages.SetText(6, 9, programFile(QStringLiteral("wav")));
    messages.SetText(7, 9, QStringLiteral("1500"));
    messages.SetText(8, 9, QStringLiteral("1"));
    gsbMakeSoundFile(sgMessage, messages, 9, target(), QString());

    const QByteArray file = readWholeFile(soundFile(QStringLiteral("ONGEN109.DAT")));
    ASSERT_EQ(file.size(), 64 + 33075);
    EXPECT_EQ(file.mid(20, 4), bytes({0xDC, 0x05, 0, 0}));   // 1,500 ms
    EXPECT_EQ(file.mid(32, 4), bytes({0x12, 'M', 9, 0}));
    EXPECT_EQ(file.mid(64), wav.mid(data, 33075));

    gsbSoundFileToWave(soundFile(QStringLiteral("ONGEN109.DAT")), programFile(QStringLiteral("sox-back.wav")));
    std::int16_t kind = 0;
    // The converted file has to pass the program's own WAV check, which returns the duration in
    // milliseconds and sets the kind through its second argument.
    EXPECT_EQ(gfnlCheckWaveFile(programFile(QStringLiteral("sox-back.wav")), kind, false), 1500);
    EXPECT_EQ(kind, SoundKind::MuLaw22k);
}

TEST(SoundKind, KindsAndFormatCodesMapBothWays)
{
    const struct {
        std::int16_t kind;
        std::uint8_t code;
    } pairs[] = {{SoundKind::MuLaw22k, 0x12}, {SoundKind::Pcm22k, 0x02}, {SoundKind::Pcm44k, 0x04}};
    for (const auto &p : pairs) {
        EXPECT_EQ(fnbSoundKindToCode(p.kind), p.code) << p.kind;
        EXPECT_EQ(gfniSoundCodeToKind(p.code), p.kind) << int(p.code);
    }
    // Numbers outside the three pairs must map to 0 in this direction and to SoundKind::None in
    // the other, rather than to a neighbouring kind.
    for (const std::int16_t other : {0, 3, 5, 8, -1})
        EXPECT_EQ(fnbSoundKindToCode(other), 0) << other;
    for (const std::uint8_t other : {0x00, 0x01, 0x03, 0x11, 0x13, 0xFF})
        EXPECT_EQ(gfniSoundCodeToKind(other), SoundKind::None) << int(other);
}

TEST_F(SoundFileTest, ConversionTakesTheFileSizeAndMakesUnknownCodesPcm)
{
    const QByteArray samples = bytes({1, 2, 3, 4, 5, 6});
    // Code 0x33 is unknown and gets the same 22,050 Hz 16-bit format as 0x02. Its length field
    // says 200, yet the data chunk must say 6, the number of bytes that really follow the header.
    const struct {
        unsigned char code;
        unsigned char statedLength;
        QByteArray fmt;   // format tag .. bits per sample
    } cases[] = {
        {0x04, 6, bytes({1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 0x01, 0, 2, 0, 16, 0})},
        {0x02, 6, bytes({1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0})},
        {0x33, 200, bytes({1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0})},   // length field wrong
    };
    for (const auto &c : cases) {
        // The parts add up to the 64 header bytes: 12 + 12 + 8 + 4 + 28, with the format code at
        // offset 32.
        QByteArray sound = QByteArray("QVR-X740ONGN") + bytes({1, 2, 0, 0, c.statedLength, 0, 0, 0, 0, 0, 0, 0}) +
                           QByteArray(8, '\0') + bytes({c.code, 'M', 1, 0}) + QByteArray(28, '\0') + samples;
        const QString path = writeProgramFile(QStringLiteral("ONGEN101.DAT"), sound);
        gsbSoundFileToWave(path, programFile(QStringLiteral("out.wav")));
        const QByteArray expected = QByteArray("RIFF") + bytes({44, 0, 0, 0}) + "WAVEfmt " + bytes({18, 0, 0, 0}) + c.fmt +
                                    bytes({0, 0}) + "data" + bytes({6, 0, 0, 0}) + samples;
        EXPECT_EQ(readWholeFile(programFile(QStringLiteral("out.wav"))).toHex(), expected.toHex()) << int(c.code);
    }

    // 40 bytes cannot hold the header, so the conversion must throw, and it may not leave an
    // output file behind.
    const QString cut = writeProgramFile(QStringLiteral("ONGEN102.DAT"), QByteArray(40, 'x'));
    EXPECT_THROW(gsbSoundFileToWave(cut, programFile(QStringLiteral("cut.wav"))), QvrError);
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("cut.wav"))));
}

TEST_F(SoundFileTest, ProgressStepsBeforeAndAfterEachFileAndItsCancelStopsTheBuild)
{
    frmDlgProgress *progress = frmDlgProgress::load();
    progress->pgbWorking->setValue(10);
    assign(messages, 4, 7, QStringLiteral("a.wav"), wave(muLaw, 22050), 1000, 1);
    gsbMakeSoundFile(sgMessage, messages, 8, target(), QStringLiteral("音声データの作成中"));   // no sound: no step
    EXPECT_EQ(progress->pgbWorking->value(), 10);
    EXPECT_TRUE(targetFiles().isEmpty());

    gsbMakeSoundFile(sgMessage, messages, 7, target(), QStringLiteral("音声データの作成中"));
    // One step before and one after the file take the bar from 10 to 12; the row without a sound
    // added none.
    EXPECT_EQ(progress->pgbWorking->value(), 12);
    EXPECT_EQ(progress->lblWorking->text(), QStringLiteral("音声データの作成中(メッセージ：7)"));

    assign(chimes, 5, 3, QStringLiteral("c.wav"), wave(muLaw, 22050), 1000, 1);
    // The flag is set before the build starts. The label already names channel 18, which is 15 +
    // 3, yet no file exists, so the cancel takes effect after the caption and before any output.
    progress->mfCancel = true;
    EXPECT_THROW(gsbMakeSoundFile(sgChime, chimes, 3, target(), QStringLiteral("x")), InternalCancel);
    EXPECT_EQ(progress->lblWorking->text(), QStringLiteral("x(チャイム：18)"));
    EXPECT_FALSE(QFile::exists(soundFile(QStringLiteral("ONGEN018.DAT"))));
}

TEST_F(SoundFileTest, AWavThatWentOrChangedEndsTheBuildWithAMessage)
{
    assign(messages, 4, 2, QStringLiteral("gone.wav"), wave(muLaw, 22050), 1000, 1);
    QFile::remove(programFile(QStringLiteral("wav/gone.wav")));
    // The answer has to be queued before the build, which shows a message box and then ends with
    // InternalCancel.
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_THROW(gsbMakeSoundFile(sgMessage, messages, 2, target(), QString()), InternalCancel);
    EXPECT_EQ(PromptSeam::shown().back().number, 122);

    assign(messages, 4, 3, QStringLiteral("changed.wav"), wave(muLaw, 22050), 1000, 1);
    // 44 header bytes and 56 samples remain, while the header still announces 22,050, so the check
    // at build time must find the file invalid although it was whole when assigned.
    writeProgramFile(QStringLiteral("wav/changed.wav"), wave(muLaw, 22050).left(100));   // cut short since
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_THROW(gsbMakeSoundFile(sgMessage, messages, 3, target(), QString()), InternalCancel);
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("音声ファイルのフォーマットが不正です。"));
    EXPECT_EQ(PromptSeam::shown().back().icon, mbiCritical);
    EXPECT_TRUE(targetFiles().isEmpty());
}

} // namespace
