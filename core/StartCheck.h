#pragma once
// The environment checks both programs make at start-up, as steps a program's own check runs
// in its order. Each step arms the text the operator sees should it fail, and the detail the
// debug log is told; a failing step throws, and runStartChecks tells what was armed.

#include <QString>
#include <QStringList>
#include <functional>

class Database;
class Recordset;
struct StartEnvironment;

class StartCheck {
public:
    explicit StartCheck(const StartEnvironment &environment) : m_environment(environment) {}

    void arm(const QString &text, const QString &detail = {});
    void setDetail(const QString &detail) { m_detail = detail; }

    // The program folder is no drive root.
    void requireNotRoot(const QString &folder);
    // The database file is there.
    void requireFile(const QString &path);
    // More than 5 MB are free on the folder's drive.
    void requireFreeSpace(const QString &folder);
    // The master database names the program and its version: the options' items "ソフト名"
    // and "バージョン" hold exactly these values.
    void requireIdentity(Recordset &options, const QString &path, const QString &softName, const QString &version);
    // The master database (masterDatabaseToCheck) opens, names the program and its version
    // (requireIdentity), and each of the tables opens. A shipped one that passed becomes the
    // account's (adoptShippedMaster); one that failed is left where it is.
    void requireMaster(const QString &softName, const QString &version, const QStringList &tables);
    // Each of the tables opens and every row of it reads, in order, on the open database.
    void requireTables(Database &db, const QStringList &tables);
    // A system that is not Japanese fails with message 161; then unusual date and time
    // separators only warn (messages 103 and 104). The language comes first: an account
    // without a Japanese locale is told that alone, not the separators that follow from it.
    void checkLocale();

    // The texts every file failure is told with: the file by its full path, and how it is
    // mended (a shipped file by installing again, the account's copy of the master database
    // by the administrator's replacing it with the installed one).
    static QString damagedText(const QString &path);
    static QString missingText(const QString &path);

    const QString &text() const { return m_text; }
    const QString &detail() const { return m_detail; }

private:
    const StartEnvironment &m_environment;
    QString m_text;
    QString m_detail;
};

// Thrown by a step that has told its own failure.
struct StartFailureTold {};

// Runs the steps. True when all passed (warnings do not stop the program); false once a step
// failed: the hourglass is gone, the armed detail is reported in debug mode, the error is
// reported as its number calls for (a fatal one ends the program), and the armed text is shown
// (message 161 for a system that is not Japanese); nothing more where the step has told it.
bool runStartChecks(const StartEnvironment &environment, const std::function<void(StartCheck &)> &steps);
