/*
 * Fills one StartEnvironment from the arguments and the system locale, scanning the locale's short
 * date and time formats for their separators.
 */
#include "shell/StartEnvironment.h"

#include "shell/ProgramDrive.h"

#include <QLocale>

StartEnvironment systemStartEnvironment(const QStringList &arguments, const QString &programFolder)
{
    StartEnvironment environment;
    environment.programFolder = programFolder;
    // Index 0, the program itself, is dropped; joined by blanks, arguments lose their boundaries.
    environment.commandLine = arguments.mid(1).join(QLatin1Char(' '));
    environment.freeSpace = programDriveFreeSpace;
    environment.driveName = programDriveRoot;
    const QLocale locale = QLocale::system();
    environment.dateSeparator = formatSeparator(locale.dateFormat(QLocale::ShortFormat));
    environment.timeSeparator = formatSeparator(locale.timeFormat(QLocale::ShortFormat));
    environment.japaneseLocale = isJapaneseLocale(locale);
    return environment;
}

// Takes the first character outside quotes that is neither letter nor space: "yyyy/MM/dd" gives
// '/', while "H'h'mm" has none and gives a null QChar.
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
