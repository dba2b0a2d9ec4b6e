#include "core/StartEnvironment.h"

#include "core/QvrError.h"
#include "core/clsDrive.h"
#include "core/mdlDrive.h"

#include <QLocale>
#include <QStandardPaths>

namespace {

// A drive whose space cannot be read counts as full, as the drive class gives zero for what it
// cannot tell: the start-up check then fails with its own text instead of an unexpected error.
double programDriveFreeSpace(const QString &path)
{
    try {
        return gfndblDriveFreeSpace(path);
    } catch (const QvrError &) {
        return 0;
    }
}

// The mount point of the drive holding the path, the name the operator finds it by.
QString programDriveRoot(const QString &path)
{
    clsDrive drive;
    drive.setDrive(path);
    return drive.Drive();
}

} // namespace

StartEnvironment systemStartEnvironment(const QStringList &arguments, const QString &programFolder)
{
    StartEnvironment environment;
    environment.programFolder = programFolder;
    environment.dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    environment.commandLine = arguments.mid(1).join(QLatin1Char(' '));
    environment.freeSpace = programDriveFreeSpace;
    environment.driveName = programDriveRoot;
    environment.setLocale(QLocale::system());
    return environment;
}

void StartEnvironment::setLocale(const QLocale &locale)
{
    dateSeparator = formatSeparator(locale.dateFormat(QLocale::ShortFormat));
    timeSeparator = formatSeparator(locale.timeFormat(QLocale::ShortFormat));
    japaneseLocale = isJapaneseLocale(locale);
}

QChar formatSeparator(const QString &format)
{
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && !c.isLetter() && !c.isSpace())
            return c;
    }
    return {};
}

bool isJapaneseLocale(const QLocale &locale) { return locale.language() == QLocale::Japanese; }
