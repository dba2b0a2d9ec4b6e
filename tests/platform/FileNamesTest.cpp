/*
 * Checks that file names are looked up, compared and matched without regard to case, on a file
 * system that tells cases apart. Each test creates empty files in a temporary folder and compares
 * the names found there with the names asked for. What comes back has the spelling on disk, or the
 * spelling asked for where there is no such entry.
 */
#include "platform/FileNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FileNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
    }
    void file(const QString &relative)
    {
        QDir().mkpath(QFileInfo(root + u'/' + relative).path());
        QFile f(root + u'/' + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir tmp;
    QString root;
};

TEST_F(FileNamesTest, AnEntryIsFoundInAnyCaseAndAMissingOneKeepsItsName)
{
    file(QStringLiteral("stick/qvr-x740/Schedule.dat"));
    file(QStringLiteral("stick/qvr-x740/ONGEN016.DAT"));
    // Two files that differ only in case: an exact match has to win over one that ignores case.
    file(QStringLiteral("both/CHM_16.wav"));
    file(QStringLiteral("both/chm_16.wav"));
    const struct {
        const char *folder;
        const char *name;
        const char *path;
    } cases[] = {
        {"stick", "QVR-X740", "stick/qvr-x740"},
        {"stick/", "QVR-X740/SCHEDULE.DAT", "stick/qvr-x740/Schedule.dat"},
        {"stick/qvr-x740", "ongen016.dat", "stick/qvr-x740/ONGEN016.DAT"},
        {"stick/qvr-x740", "ONGEN016.DAT", "stick/qvr-x740/ONGEN016.DAT"},
        {"stick", "QVR-X740/FIRMWARE.BIN", "stick/qvr-x740/FIRMWARE.BIN"},   // to be written
        {"stick", "OTHER/SCHEDULE.DAT", "stick/OTHER/SCHEDULE.DAT"},
        {"both", "chm_16.wav", "both/chm_16.wav"},   // its own spelling first
        {"both", "CHM_16.WAV", "both/CHM_16.wav"},
    };
    // Each part of a name is looked up by itself: in "QVR-X740/FIRMWARE.BIN" the folder takes its
    // spelling on disk, qvr-x740, while the missing file keeps the one given.
    for (const auto &c : cases)
        EXPECT_EQ(FileNames::inFolder(root + u'/' + QLatin1String(c.folder), QLatin1String(c.name)),
                  root + u'/' + QLatin1String(c.path))
            << c.folder << " " << c.name;
}

TEST_F(FileNamesTest, NamesAndPatternsMatchInAnyCase)
{
    EXPECT_TRUE(FileNames::same(u"schedule.dat", u"SCHEDULE.DAT"));
    // Full-width letters have upper and lower case as well.
    EXPECT_TRUE(FileNames::same(u"Ｑｖｐ", u"ｑｖｐ"));
    EXPECT_FALSE(FileNames::same(u"SCHEDULE.DAT", u"SCHEDULE.DAT "));

    for (const char *name : {"ONGEN001.DAT", "ongen002.dat", "Ongen003.Dat", "ONGEN.TXT", "A.WAV", "b.wav"})
        file(QLatin1String(name));
    // A folder whose name fits the pattern; the Files filter must keep it out.
    QDir().mkpath(root + QStringLiteral("/ongen9.dat"));
    // The order ignores case too: by character code "Ongen003.Dat" would come before
    // "ongen002.dat".
    EXPECT_EQ(FileNames::matching(root, QStringLiteral("ONGEN*.DAT"), QDir::Files),
              (QStringList{QStringLiteral("ONGEN001.DAT"), QStringLiteral("ongen002.dat"), QStringLiteral("Ongen003.Dat")}));
    // Even with CaseSensitive among the filters, "*.wav" has to find "A.WAV".
    EXPECT_EQ(FileNames::matching(root, QStringLiteral("*.wav"), QDir::Files | QDir::CaseSensitive),
              (QStringList{QStringLiteral("A.WAV"), QStringLiteral("b.wav")}));
}

} // namespace
