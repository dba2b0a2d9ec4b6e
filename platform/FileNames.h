#pragma once
// File and folder names as the desktop the programs follow matches them: a name matches another
// in any letter case ("CHM_17.WAV" is the file "CHM_17.wav"), whatever the file system
// underneath does. Every lookup of a file or folder by a name the programs give goes through
// here; a file the programs create keeps the name they give it.

#include <QDir>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace FileNames {

// Whether two names (or extensions) are the same name.
bool same(QStringView a, QStringView b);

// The path of `name` in `folder`: each component of `name` ("QVR-X740/FIRMWARE.BIN") is the
// entry of that name in any case that exists (its own spelling first), and as given from the
// first component that does not exist, so a file or folder to be created keeps the name given.
QString inFolder(const QString &folder, const QString &name);

// The names of the entries of `folder` that `filters` admits and whose names match the
// wildcard `pattern` ("*.wav", "ONGEN*.DAT") in any case, in name order ignoring case.
QStringList matching(const QString &folder, const QString &pattern, QDir::Filters filters);

} // namespace FileNames
