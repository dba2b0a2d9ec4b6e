#pragma once
// The folder "QVR-X740" in which files for the main unit are built before they go to it over
// the LAN: private to this user and this transfer. It lies in a folder made afresh under the
// temporary folder with owner-only rights, so another account's files, a folder of the same
// name left there, or a link planted in its place are never used; everything in it goes with
// the object.

#include <QString>
#include <QTemporaryDir>

class UnitBuildFolder {
public:
    UnitBuildFolder();
    UnitBuildFolder(const UnitBuildFolder &) = delete;
    UnitBuildFolder &operator=(const UnitBuildFolder &) = delete;

    // False when the folder could not be made; nothing is left behind then.
    bool isValid() const { return !m_path.isEmpty(); }
    // The folder, ending in the separator; empty when it could not be made.
    const QString &path() const { return m_path; }

private:
    QTemporaryDir m_root;
    QString m_path;
};
