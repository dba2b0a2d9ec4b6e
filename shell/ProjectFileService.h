#pragma once
// The life cycle of the working project "QVR-PC.dat" and of the project file that keeps it:
// New, Open (a project file or a schedule file), the settings upgrade of older projects, Save
// and Save As, the save prompt, the last file and folder, and the restoration of a project an
// interrupted run left behind. The main menu owns one of these and shows its display state;
// the transfer screens make a received schedule file the project through msbLoadFile.
//
// Nothing here touches a widget: prompts go through the message catalogue, the program's
// message box and the standard dialogs, and what the menu must do or show is asked of its
// host.

#include <QString>
#include <functional>

// What the owning menu does for the project files.
struct ProjectFileHost {
    std::function<void(bool)> sbMenuEnabled;   // the menu's commands off (false) or on again
    std::function<void(bool)> msbGetSetting;   // rereads the project's unit settings
    std::function<void()> displayChanged;      // the display state below is to be shown again
};

// The menu's display of the open project, kept here and shown by the menu.
struct ProjectDisplay {
    QString lblLoadFileName;        // the project's name; empty only before the first project
    QString headerScheduleName;     // an opened schedule file's header name, trimmed; may be empty
    QString lblLoadFileNameToolTip; // the full path of an opened file, else empty
    QString lblLoadFileDate;
    QString lblScheduleName;        // travels in the project file's header
    QString lblFileChange;          // gfEdited as "True" or "False"
    QString captionName;            // what the main window's caption shows after the title
};

class ProjectFileService {
public:
    static inline const QString kNew = QStringLiteral("新規"); // a new project never saved
    // A project restored after an interrupted run.
    static inline const QString kRestored = QStringLiteral("復元されたファイル");

    explicit ProjectFileService(ProjectFileHost host = {});

    // The open project: a file's full path, kNew or kRestored.
    QString msFullFileName;
    // The folder the file dialogs propose while no project file is open.
    QString msLastFolder;

    const ProjectDisplay &display() const { return m_display; }
    // The main window's caption: the program title, " - " and the caption name.
    QString windowCaption() const;
    // The device-data screen names the schedule; the next save writes the name into the header.
    void setScheduleName(const QString &name);
    // A make has put a schedule file at `path`, replacing the file of that name in any letter
    // case: when that was the open project's file under another spelling ("schedule.dat"), the
    // project and the menu name the file that now stands there.
    void scheduleFileMade(const QString &path);

    void sbShowFileName(const QString &text);
    static QString fnsReadHeaderText(const QString &path, bool fDate);

    // Opens a project file (".qvp") or a schedule file (".dat") as the project. The file is
    // checked, taken out and upgraded beside the working project, which it replaces only when
    // everything succeeded; a refused file leaves the project and the display as they were.
    bool fnfOpenFile(const QString &path);
    // The settings upgrade, on the database at `projectPath`; true when it changed a setting.
    static bool fnfUpgradeSetting(const QString &projectPath);
    // Makes a schedule file received from the unit the project, after the save prompt; false
    // when the operator cancelled. Failures throw to the caller and leave the project as it was.
    bool msbLoadFile(const QString &sFileName);

    // Writes the project file to `path` through a scratch file renamed into place: the old
    // file stays whole until the new one is complete. Failures throw QvrError or DbError.
    void sbWriteProjectFile(const QString &path);
    // Save (path = msFullFileName) and Save As (path = kNew); asks for a name when needed.
    // True when written; a failure is shown and leaves the project and the old file as they were.
    bool fnfSaveFile(const QString &path);
    // Replaces the working project with a new one from the templates. Any failure is fatal.
    bool fnfNewFile();
    // Asks to save an edited or restored project; false means the operator cancelled.
    bool fnfConfirmSave();

    // The last file and folder live in "Master.dat"; a database failure there throws DbError
    // to the caller (one that cannot be opened at all is fatal).
    // Start-up: the stored last file (stored as kNew for the time of the run) and msLastFolder.
    QString fnsGetLastFile();
    // Exit: stores the open project as the last file, and its folder.
    void sbSaveLastFile();
    void sbSaveLastFolder();

    // True when the file opens as a sound project database; failures are told in debug mode.
    bool fnfTestDatabase(const QString &path);
    // Start-up without a last file: offers to restore a "QVR-PC.dat" an interrupted run left
    // behind, else starts a new project. False when neither could be had (told by its cause).
    bool fnfRestoreOrNew();

private:
    void menuEnabled(bool on);
    void getSetting();
    void displayChanged();
    void showEdited();
    // Takes the database at `offset` to the end of `source` into "Temp.dat" and checks it.
    void extractDatabase(const QString &source, qint64 offset);
    void placeExtractedDatabase();
    QString chooseSaveName();
    // sbSaveLastFolder after an open or a save: the folder is only the program's own reminder,
    // so a program folder that refuses it is told and the open or save stands.
    void storeLastFolder();

    ProjectFileHost m_host;
    ProjectDisplay m_display;
};
