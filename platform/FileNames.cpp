/*
 * Finds files and folders by names in any letter case, one folder level at a time. A given path is
 * walked component by component, each turned into the spelling found on disk, while wildcard
 * listings leave the matching to QDir. An empty folder stands for the current directory
 * throughout.
 */
#include "platform/FileNames.h"

#include <QFileInfo>

namespace FileNames {
namespace {

QString joined(const QString &folder, const QString &name)
{
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The spelling under which `name` exists in `folder`; empty when no entry matches.
QString existingSpelling(const QString &folder, const QString &name)
{
    if (QFileInfo::exists(joined(folder, name)))
        return name;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
    // The entries come sorted by name, so of several spellings that differ only in case the first
    // in that order is taken.
    for (const QString &entry : entries)
        if (same(entry, name))
            return entry;
    return {};
}

} // namespace

bool same(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString inFolder(const QString &folder, const QString &name)
{
    QString path = folder;
    bool exists = true;
    for (const QString &component : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QString spelling;
        if (exists)
            spelling = existingSpelling(path, component);
        // Once a component is missing this stays false, and nothing below it is looked up.
        exists = !spelling.isEmpty();
        path = joined(path, exists ? spelling : component);
    }
    return path;
}

QStringList matching(const QString &folder, const QString &pattern, QDir::Filters filters)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // The flag is removed even when the caller passes it.
    return dir.entryList({pattern}, filters & ~QDir::Filters(QDir::CaseSensitive), QDir::Name | QDir::IgnoreCase);
}

} // namespace FileNames
