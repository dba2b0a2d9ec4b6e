#include "core/DocumentsFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Whether the account's user-dirs.dirs has a line for the documents folder. Qt reads the line
// itself but answers "~/Documents" also when there is none, a folder the account never chose.
bool xdgNamesDocuments()
{
    QFile dirs(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + QStringLiteral("/user-dirs.dirs"));
    if (!dirs.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!dirs.atEnd())
        if (dirs.readLine().trimmed().startsWith("XDG_DOCUMENTS_DIR="))
            return true;
    return false;
}
} // namespace

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return xdgNamesDocuments() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}
