// The clerk's documents folder: the one the account's XDG user directories name, else the home
// folder, which is what the desktop's own tools answer; never a folder the program makes.
#include "core/DocumentsFolder.h"
#include "tests/support/InstalledProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(DocumentsFolderTest, TheFolderXdgNamesWhenItIsThereElseTheHome)
{
    const struct {
        const char *name;
        QByteArray userDirs;      // empty: the account has none
        const char *made;         // a folder the account has, or null
        const char *expected;     // relative to the home; empty for the home itself
    } cases[] = {
        {"no user directories", {}, nullptr, ""},
        {"no user directories, an English folder there", {}, "Documents", ""},
        {"the documents folder not named", "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n", "Documents", ""},
        {"named", "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\nXDG_DOCUMENTS_DIR=\"$HOME/ドキュメント\"\n", "ドキュメント", "ドキュメント"},
        {"named, but gone", "XDG_DOCUMENTS_DIR=\"$HOME/ドキュメント\"\n", nullptr, ""},
        {"named the home, which turns it off", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", nullptr, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestAccount account;
        account.enter();
        if (!c.userDirs.isEmpty())
            account.writeUserDirs(c.userDirs);
        if (c.made)
            ASSERT_TRUE(QDir(account.home()).mkdir(QString::fromUtf8(c.made)));
        const QStringList before = QDir(account.home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        const QString expected = QDir::cleanPath(account.home() + QLatin1Char('/') + QString::fromUtf8(c.expected));
        EXPECT_EQ(QDir::cleanPath(documentsFolder()).toStdString(), expected.toStdString());
        EXPECT_EQ(QDir(account.home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }
}

} // namespace
