#pragma once
// The main menu's rules that need no window: the project it starts with, the clean-up of the
// program folder at the end of a run, the debug-mode code typed on the Exit button, and the
// number the debug message viewer shows.

#include <QString>
#include <functional>
#include <optional>

class ProjectFileService;

// The project a run starts with: the last project file when it still opens, else the project an
// interrupted run left behind when the operator wants it restored, else a new one. A last file
// that is gone or refused is told before the new project is made. False when no project could
// be made (told by its cause): the program cannot go on.
bool gsbOpenLastProject(ProjectFileService &files);

// The end of a normal run: "Master.dat" compacted, and the working project, the network scratch
// file and the unit's session copy removed from the program folder, each with its journal.
void gsbCleanProgramFolder();

// The keys typed on the Exit button, compared with the debug-mode code. The code counts only
// when typed from an empty buffer: Backspace empties it, and so does growing past the code's
// length, so a stray key before the code keeps it from counting until one of those happens.
class DebugCodeBuffer {
public:
    static inline const QString kCode = QStringLiteral("MUZ-KD7395");

    // One typed character (Backspace is u'\b'). askSwitch is called when the buffer now holds
    // the code; it returns true when the operator switched debug mode on. True in that case.
    bool type(QChar key, const std::function<bool()> &askSwitch);
    const QString &text() const { return m_buffer; }

private:
    QString m_buffer;
};

// The catalogue number the debug message viewer shows for the typed text (its numeric value,
// rounded), or nothing when the viewer only beeps (0, or above the last message).
std::optional<int> gfniMessageViewerNumber(const QString &text);
