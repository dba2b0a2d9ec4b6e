#pragma once
// A program installed in a folder the account may not write: what the folder held when the test
// began, to show that the program left it as it was, and what the program says when the account's
// own folder cannot be written either.

#include <QByteArray>
#include <QString>
#include <QStringList>

class InstalledProgramFolder {
public:
    // Notes the files of `folder` and the contents of its master database `master`.
    InstalledProgramFolder(const QString &folder, const QString &master);
    // Expects the same files, and the master database byte for byte.
    void expectUntouched() const;

private:
    QString m_folder;
    QString m_master;
    QStringList m_files;
    QByteArray m_masterBytes;
};

// The program's own folder under an account's data folder.
QString accountProgramFolder(const QString &dataFolder, const QString &program);

// The one message of a start whose account folder `folder` is refused as refuseAccessTo refuses.
QString refusedProgramFolderText(const QString &folder);
