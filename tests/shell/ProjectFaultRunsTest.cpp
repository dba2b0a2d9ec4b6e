// Fault runs over QVR-PC's project files from the main menu's file menu: each flow's steps met
// by every fault (see tests/support/FaultRun.h).
#include "core/ProgramState.h"
#include "tests/shell/MainMenuFixture.h"
#include "tests/support/FaultRun.h"

#include <QAction>
#include <QFile>

namespace {

class ProjectFlow : public MainMenuFixture {
public:
    void begin() { ASSERT_TRUE(start()); }

protected:
    QString savedFile() const { return programFile(QStringLiteral("school.qvp")); }
    // The project saved under a name, as a clerk keeps a term's schedule.
    void saveAs()
    {
        gState().gfEdited = true;
        PromptSeam::queueAnswer(savedFile());
        menu->mnuFileSaveAs->trigger();
    }
};

// 新規作成 over an edited project, its changes not kept.
class ProjectNewFlow : public ProjectFlow {
public:
    void run()
    {
        gState().gfEdited = true;
        PromptSeam::queueAnswer(mbrNo);
        menu->mnuFileNew->trigger();
        ASSERT_TRUE(menuShowing());
    }
};

// A project saved under a name before the flow starts.
class SavedProjectFlow : public ProjectFlow {
public:
    void begin()
    {
        ProjectFlow::begin();
        saveAs();
        ASSERT_TRUE(QFile::exists(savedFile()));
        PromptSeam::clear();
    }
};

// 開く: the saved project opened over the open one.
class ProjectOpenFlow : public SavedProjectFlow {
public:
    void run()
    {
        PromptSeam::queueAnswer(savedFile());
        menu->mnuFileOpen->trigger();
        ASSERT_TRUE(menuShowing());
    }
};

// 上書き保存 of the open project.
class ProjectSaveFlow : public SavedProjectFlow {
public:
    void run()
    {
        gState().gfEdited = true;
        menu->mnuFileSave->trigger();
        ASSERT_TRUE(menuShowing());
    }
};

// 名前を付けて保存 of the new project.
class ProjectSaveAsFlow : public ProjectFlow {
public:
    void run()
    {
        saveAs();
        ASSERT_TRUE(menuShowing());
    }
};

// 名前を付けて保存 over the saved project, its name typed without ".qvp": はい to the question
// whether to write over it.
class ProjectSaveAsOverFlow : public SavedProjectFlow {
public:
    void run()
    {
        gState().gfEdited = true;
        PromptSeam::queueAnswer(programFile(QStringLiteral("school")));
        PromptSeam::queueAnswer(mbrYes);
        menu->mnuFileSaveAs->trigger();
        ASSERT_TRUE(menuShowing());
    }
};

// A save's project file is its set: old or new whole, whatever step fails (it is renamed over
// the old one).
const FaultFlow kSave = {.setFiles = {QStringLiteral("school.qvp")}};

const FaultFlow kFlows[] = {
    // A new project that its scratch file cannot take ends the program; the working project
    // stays whole and the next start offers it for restoration.
    faultFlow<ProjectNewFlow>("ProjectNew", {.fatalSteps = {QStringLiteral("db Temp.dat*")}}),
    faultFlow<ProjectOpenFlow>("ProjectOpen"),
    faultFlow<ProjectSaveFlow>("ProjectSave", carrying(kSave, {QStringLiteral("dbLocked+")})),
    faultFlow<ProjectSaveAsFlow>("ProjectSaveAs", kSave),
    faultFlow<ProjectSaveAsOverFlow>("ProjectSaveAsOver", kSave),
};

} // namespace

FAULT_RUNS(ProjectFaultRuns, kFlows);
