#pragma once
// A program installed for every account: its folder holds the install's marker, and what it held
// when the test began is noted, to show that the program left it as it was whoever ran it. An
// account of the test's own to run it as, and what the program says when the account's folder
// cannot be written.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <map>

class InstalledProgramFolder {
public:
    // Marks `folder` as installed and notes each of its files.
    explicit InstalledProgramFolder(const QString &folder);
    // Expects the same files, each byte for byte.
    void expectUntouched() const;

private:
    QString m_folder;
    std::map<QString, QByteArray> m_files;
};

// An account with a home of its own, where what the program makes in the documents folder stays
// in the test's folders.
class TestAccount {
public:
    TestAccount() = default;
    // Gives the machine's home back when this account was the last one entered.
    ~TestAccount();
    TestAccount(const TestAccount &) = delete;
    TestAccount &operator=(const TestAccount &) = delete;

    // From now on the process runs as this account: HOME and XDG_CONFIG_HOME point into its home.
    void enter() const;
    QString home() const { return m_home.path(); }
    QString dataFolder() const;
    // Gives the account these lines as its XDG user directories (user-dirs.dirs).
    void writeUserDirs(const QByteArray &lines) const;
    // Makes the folder `name` in the home and names it the documents folder in the account's XDG
    // user directories, as a desktop does at the account's first login.
    void nameDocumentsFolder(const QString &name);
    // The folder named so, else the home folder.
    QString documentsFolder() const;
    // The program's own folder under the account's data folder.
    QString programFolder(const QString &program) const;

private:
    QTemporaryDir m_home;
    QString m_documents;
};

// The program's own folder under an account's data folder.
QString accountProgramFolder(const QString &dataFolder, const QString &program);

// The one message of a start whose account folder `folder` is refused as refuseAccessTo refuses.
QString refusedProgramFolderText(const QString &folder);
