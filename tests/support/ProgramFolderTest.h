#pragma once
// Base fixture: every test gets a fresh temporary program folder (gsAppPath) holding copies of
// the shipped databases, a reset program state, and the prompt seam in scripted mode, where a
// prompt the test did not expect fails the test and every queued answer must be used.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Full path of a file in the program folder.
    QString programFile(const QString &name) const;
    // Writes bytes to a file in the program folder (creating folders) and returns its path.
    QString writeProgramFile(const QString &name, const QByteArray &bytes) const;
    // Points TMPDIR at "tmp" in the program folder (made here) until the test ends, so what the
    // program builds under the system's temporary folder is the test's own; returns the folder.
    QString useOwnTempFolder();
    QTemporaryDir programFolder;

private:
    std::optional<QByteArray> m_oldTemp;
};

QByteArray readWholeFile(const QString &path);

// From now on until the test ends, the file system refuses every delete or replace of a file of
// one of these names (letter case aside) in `folder`, as a shared folder refuses another
// account's file; with no names, every file of the folder, a new one too, as a folder the
// account may not write refuses them. An ordinary user is refused for real, by the folder's permissions (made
// read-only, so a new file is refused there too); root, whom no permission refuses, through the
// file-system seam (gsbSetFileSystemFault).
void refuseAccessTo(const QString &folder, const QStringList &names);
// Ends every refusal of refuseAccessTo (and any other file-system fault) before the test ends.
void giveAccessBack();
// The system error of such a refusal: EACCES from the permissions, EPERM from the seam.
int refusedAccessError();
