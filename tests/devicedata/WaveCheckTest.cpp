/*
 * Tests gfnlCheckWaveFile, which judges whether a WAV file can be used and returns its duration in
 * milliseconds, or 0 when it cannot. The kind comes back separately: 1 for 22,050 Hz mu-law, 2 for
 * 22,050 Hz and 4 for 44,100 Hz 16-bit PCM, all mono. Files are built from raw chunks, grown
 * sparsely or made by sox, written into the program folder and passed through the fixture's check
 * helpers. A result of {0, -1} means that no kind was told, while {0, 1} means an accepted format
 * with an unacceptable length.
 */
#include "devicedata/mdlSoundFile.h"
#include "tests/devicedata/WaveBytes.h"
#include "tests/support/ProgramFolderTest.h"

#include <QDir>

namespace {

class WaveCheckTest : public ProgramFolderTest {
protected:
    // The check's duration and the kind it reported, starting from a kind it would never give.
    std::pair<std::int32_t, std::int16_t> check(const QByteArray &bytes, bool round = false)
    {
        return checkPath(writeProgramFile(QStringLiteral("sound.wav"), bytes), round);
    }
    std::pair<std::int32_t, std::int16_t> checkPath(const QString &path, bool round = false)
    {
        // The -1 survives only if the check leaves the kind alone, which is how the tests tell a
        // refused format from a refused length.
        std::int16_t kind = -1;
        const std::int32_t duration = gfnlCheckWaveFile(path, kind, round);
        return {duration, kind};
    }
    using Result = std::pair<std::int32_t, std::int16_t>;
};

TEST_F(WaveCheckTest, DurationsOfTheThreeKinds)
{
    // Duration is the data length over the byte rate, cut to whole milliseconds: 33,100 / 22,050
    // gives 1,501 ms. With round set it goes down to a multiple of 100, here 1,500. The shortest
    // accepted length is 1,000 ms.
    const struct {
        WaveFormat format;
        std::uint32_t dataLength;
        bool round;
        Result expected;
    } cases[] = {
        {muLaw, 22050, false, {1000, 1}},
        {muLaw, 22049, false, {0, 1}},        // 999 ms: too short, yet the kind is told
        {pcm44, 88641, false, {1004, 4}},     // exactly 1,005 ms: an odd exact millisecond loses one
        {pcm44, 88641, true, {1000, 4}},
        {muLaw, 33100, false, {1501, 1}},
        {muLaw, 33100, true, {1500, 1}},
        {pcm22, 44100, false, {1000, 2}},
        {pcm22, 132300, true, {3000, 2}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(check(wave(c.format, c.dataLength), c.round), c.expected) << c.dataLength << " round " << c.round;
}

TEST_F(WaveCheckTest, TheUpperLimitIsJustUnderOneHundredMinutes)
{
    // Sparse files: the check reads the headers and takes the stated length from the file's size.
    const QString below = programFile(QStringLiteral("below.wav"));
    const QString at = programFile(QStringLiteral("at.wav"));
    writeSparseWave(below, muLaw, 132288974);   // 5,999,499 ms
    writeSparseWave(at, muLaw, 132288975);      // 5,999,500 ms
    EXPECT_EQ(checkPath(below), Result(5999499, 1));
    // Rounding goes down, not to the nearest hundred: 5,999,499 becomes 5,999,400.
    EXPECT_EQ(checkPath(below, true), Result(5999400, 1));
    EXPECT_EQ(checkPath(at), Result(0, 1));
}

TEST_F(WaveCheckTest, OtherFormatsAreRefusedWithoutAKind)
{
    const WaveFormat refused[] = {
        {7, 2, 22050, 8},    // stereo
        {1, 1, 11025, 16},   // 11,025 Hz
        {1, 1, 22050, 8},    // 8-bit PCM
        {7, 1, 22050, 16},   // 16-bit mu-law
        {6, 1, 22050, 8},    // a-law
        {7, 1, 44100, 8},    // mu-law at 44.1 kHz
    };
    // At 200,000 bytes even the fastest of these formats, 44,100 bytes a second, lasts over 4
    // seconds, so the length cannot be the reason for the refusal.
    for (const WaveFormat &f : refused)
        EXPECT_EQ(check(wave(f, 200000)), Result(0, -1)) << f.tag << "/" << f.channels << "/" << f.rate << "/" << f.bits;
}

TEST_F(WaveCheckTest, FilesMadeBySoxAreJudgedAsTheirFormatSays)
{
    // In the 44,320-sample case the duration is not a whole millisecond, so 1,004.99 is simply cut
    // to 1,004 and the loss seen for an exact 1,005 does not come into play.
    const struct {
        int rate;
        int channels;
        const char *encoding;
        int bits;
        int samples;
        Result expected;
    } cases[] = {
        {22050, 1, "mu-law", 8, 22050, {1000, 1}},
        {22050, 1, "mu-law", 8, 22049, {0, 1}},
        {22050, 1, "signed", 16, 44100, {2000, 2}},
        {44100, 1, "signed", 16, 44320, {1004, 4}},   // 88,640 bytes: 1,004.99 ms
        {22050, 2, "mu-law", 8, 22050, {0, -1}},
        {11025, 1, "signed", 16, 22050, {0, -1}},
        {22050, 1, "unsigned", 8, 44100, {0, -1}},
    };
    for (const auto &c : cases) {
        const QString path = programFile(QStringLiteral("sox.wav"));
        // The cases share one path; removing the file first keeps an earlier case's sound from
        // being judged if sox writes nothing.
        QFile::remove(path);
        if (!soxWave(path, c.rate, c.channels, c.encoding, c.bits, c.samples))
            GTEST_SKIP() << "sox is not installed";
        EXPECT_EQ(checkPath(path), c.expected) << c.rate << " Hz " << c.channels << " ch " << c.encoding << " " << c.bits;
    }
}

TEST_F(WaveCheckTest, ChunksFollowEachOtherWithoutPadBytes)
{
    // A body of 3 bytes, an odd length, after which the RIFF format would normally have a pad
    // byte. The check expects the next chunk right away, at offset 12 + 8 + 3 = 23.
    const QByteArray odd = chunk("LIST", QByteArray("abc"));
    const QByteArray rest = fmtChunk(muLaw) + chunk("data", samplePattern(22050));
    EXPECT_EQ(check(riff(odd + rest)), Result(1000, 1));
    // With the pad byte the next header is read one byte early, so the fmt chunk is not recognised
    // and no kind is told.
    EXPECT_EQ(check(riff(odd + QByteArray(1, '\0') + rest)), Result(0, -1));
    // Ids are compared case for case, and a chunk after data is never looked at.
    EXPECT_EQ(check(riff(chunk("FMT ", QByteArray(16, 'x')) + rest + chunk("junk", QByteArray(9, 'j')))), Result(1000, 1));
}

TEST_F(WaveCheckTest, NoLengthInTheFileIsTrusted)
{
    const QByteArray good = wave(muLaw, 22050);
    // In the plain file the RIFF header takes bytes 0 to 11, the fmt chunk 12 to 35, the data id
    // 36 to 39 and the data length 40 to 43. The offsets and cuts below rely on this layout.
    QByteArray dataTooLong = good;
    dataTooLong.replace(40, 4, le32(22051));   // one sample more than the file holds
    QByteArray hugeChunk = riff(chunk("LIST", "ab") + fmtChunk(muLaw));
    // Offset 16 is the length of the first chunk, LIST. Added to the body's offset of 20 in 32
    // bits, this value would wrap round to 4, back inside the file, instead of pointing past its
    // end.
    hugeChunk.replace(16, 4, le32(0xFFFFFFF0u));
    // 14 bytes end just before the bits-per-sample field, which starts at byte 14 of the body.
    QByteArray shortFmt = riff(chunk("fmt ", QByteArray(14, '\0')) + chunk("data", samplePattern(22050)));
    QByteArray notWave = good;
    notWave.replace(8, 4, "AVI ");
    QByteArray notRiff = good;
    notRiff.replace(0, 4, "RIFX");

    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"data chunk longer than the file", dataTooLong},
        {"chunk length past the end", hugeChunk},
        {"fmt chunk too short", shortFmt},
        {"header cut inside fmt", good.left(30)},
        {"header cut inside the data length", good.left(42)},
        {"RIFF header only", good.left(12)},
        {"empty file", QByteArray()},
        {"not WAVE", notWave},
        {"not RIFF", notRiff},
    };
    // Only the duration is compared, because some of these files hold a complete fmt chunk before
    // the damage; whether a kind is told is left open.
    for (const auto &c : cases)
        EXPECT_EQ(check(c.bytes).first, 0) << c.what;
}

TEST_F(WaveCheckTest, MissingFoldersAndOverlongPathsAreNotAcceptable)
{
    EXPECT_EQ(checkPath(programFile(QStringLiteral("none.wav"))), Result(0, -1));
    EXPECT_EQ(checkPath(programFolder.path()), Result(0, -1));
    // The file written here is a good one-second sound, so only the length of its path can cause
    // the refusal. The folder name stays at 240 characters because common file systems allow no
    // more than 255 in one name.
    const QString deep = programFile(QString(240, QLatin1Char('d')) + QStringLiteral("/x.wav"));
    writeProgramFile(QString(240, QLatin1Char('d')) + QStringLiteral("/x.wav"), wave(muLaw, 22050));
    EXPECT_EQ(checkPath(deep), Result(0, -1));
    // A path in the stored form, with "\" separators, names the same file.
    const QString file = writeProgramFile(QStringLiteral("sub/ok.wav"), wave(muLaw, 22050));
    // The replacement works in place, so it is done on a copy of the constant path.
    EXPECT_EQ(checkPath(QString(file).replace(QLatin1Char('/'), QLatin1Char('\\'))), Result(1000, 1));
}

} // namespace
