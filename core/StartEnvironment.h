#pragma once
// What the start-up reads of the machine it runs on. The program takes it from the system;
// a test prepares its own, so every check can be driven without changing the machine.

#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>

class QLocale;

struct StartEnvironment {
    QString programFolder;  // the folder of the executable (core/ProgramFolder.h)
    QString dataFolder;     // the account's data folder: $XDG_DATA_HOME, else ~/.local/share
    QString commandLine;    // the arguments after the program's name, joined by blanks
    // Bytes free on the drive holding a path, and the name of that drive in messages.
    std::function<double(const QString &)> freeSpace;
    std::function<QString(const QString &)> driveName;
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    bool japaneseLocale = true;

    // The separators and language of a locale (the system's, for the program).
    void setLocale(const QLocale &locale);
};

// The environment of this process: the folder of the executable, the account's data folder,
// its arguments, the program drive, and the separators and language of the system locale.
StartEnvironment systemStartEnvironment(const QStringList &arguments, const QString &programFolder);

// The separator a date or time format puts between its fields: its first character that is
// neither a field letter nor a blank nor quoted text ("yyyy/MM/dd" gives "/", "H.mm" gives ".").
QChar formatSeparator(const QString &format);

// The program's texts and forms assume a Japanese system: the language of the system locale
// (as LC_ALL and LANG set it) decides.
bool isJapaneseLocale(const QLocale &locale);
