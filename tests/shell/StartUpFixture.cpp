/*
 * Prepares, inspects and ends runs of the real program inside a test's own folder. A test passes
 * `environment()` to the start routine, damages or reads the databases through short-lived
 * connections, and checks the prompts recorded by PromptSeam. The program is unloaded after every
 * test, or by `endRun()` when the test starts it again.
 */
#include "tests/shell/StartUpFixture.h"

#include "core/ProgramState.h"
#include "core/frmMsgBox.h"
#include "shell/frmMain.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTest>

void StartUpFixture::TearDown()
{
    // Unloaded first, while the program folder's own teardown has not yet run.
    frmMain::unload();
    ProgramFolderTest::TearDown();
}

StartEnvironment StartUpFixture::environment(const QString &commandLine) const
{
    StartEnvironment environment;
    environment.programFolder = programFolder.path();
    environment.commandLine = commandLine;
    // Fixed answers, so the result does not depend on the disk of the machine running the tests.
    environment.freeSpace = [](const QString &) { return 1e9; };
    environment.driveName = [](const QString &) { return QStringLiteral("/srv"); };
    return environment;
}

void StartUpFixture::alter(const QString &file, const QString &sql, const QVariantList &params) const
{
    Database db(programFile(file));
    db.execute(sql, params);
}

QString StartUpFixture::option(const QString &item) const
{
    Database db(programFile(QStringLiteral("Master.dat")), Database::Mode::ReadOnly);
    const QVariant value = db.scalar(QStringLiteral("SELECT fldOptionValue FROM tblOption WHERE fldOptionItem = ?"), {item});
    // The marker tells an absent option from one stored as empty text.
    return value.isValid() ? value.toString() : QStringLiteral("<missing>");
}

QStringList StartUpFixture::shownTexts()
{
    QStringList texts;
    for (const PromptSeam::Prompt &prompt : PromptSeam::shown())
        texts << prompt.text;
    return texts;
}

void StartUpFixture::tick(QAbstractButton *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

void StartUpFixture::endRun() const
{
    // The folder the run wrote in: the installed one, or the account's own.
    const QDir folder(gState().gsAppPath);
    // The folder is taken from the program's state before this unload, so the removal below does
    // not depend on that state afterwards.
    frmMain::unload();
    QFile::remove(folder.filePath(QStringLiteral("QVR-PC.dat")));
}

std::vector<PromptSeam::Prompt> StartUpFixture::boxesShown()
{
    std::vector<PromptSeam::Prompt> boxes;
    for (const PromptSeam::Prompt &prompt : PromptSeam::shown())
        if (prompt.kind == u"msgbox" || prompt.kind == u"stdmsgbox")
            boxes.push_back(prompt);
    return boxes;
}
