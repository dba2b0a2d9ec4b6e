#pragma once
// What the core pieces that both programs carry need of the program they run in: the part of
// the program-wide state they read (program folder, debug mode, input-method reading, what the
// print dialog remembers) and the program's identity (its master database, debug log,
// message-box caption and catalogue).
// QVR-PC's state (core/ProgramState.h) serves by default; QVR-PCQZ registers its own at start.

#include <QString>
#include <functional>

struct ErrorInfo;
struct MsgBoxRequest;

// What the print dialog keeps from one opening to the next while the program runs.
struct PrintMemory {
    int giPatternNo = 0;       // QVR-PC: the day pattern of the last content-page job
    int miLastPrinter = 0;     // list position + 1 of the printer chosen last; 0 none
    int miSaveMarginLeft = 0;  // the boxes' numbers when the dialog last closed; 0 none
    int miSaveMarginTop = 0;
    int miSaveMarginRight = 0;
    int miSaveMarginBottom = 0;
    int miSaveLineWidth = 0;
};

struct SharedProgramState {
    QString gsAppPath;          // the program folder, without a trailing separator
    QString shippedFolder;      // the folder the program was installed in (core/ProgramFolder.h)
    bool accountFolder = false; // gsAppPath is the account's own folder (core/ProgramFolder.h)
    bool gfDebugMode = false;
    QString gsImeReading;
    PrintMemory print;
};

struct ProgramIdentity {
    QString programName = QStringLiteral("QVR-PC"); // names the account's own program folder
    QString masterDatabase = QStringLiteral("Master.dat"); // in the program folder
    QString debugLogName = QStringLiteral("\\QVR-PC.log"); // in the program folder
    QString msgBoxCaption = QStringLiteral("QVR-X740");
    // The database open and close routines and the wheel hook write a debug-log line each.
    bool logRoutineUse = false;
    // An option value stored as Null reads as an empty text; otherwise it is an error.
    bool nullOptionReadsEmpty = false;
    // The numbered messages; empty: QVR-PC's catalogue.
    std::function<MsgBoxRequest(int number, const ErrorInfo &handling)> catalogue;
};

// The running program's shared state: the registered one, else QVR-PC's.
SharedProgramState &gShared();
const ProgramIdentity &gProgram();

// Registers the program the core pieces serve; nullptr and a default identity give QVR-PC back.
void setSharedProgramState(SharedProgramState *state);
void setProgramIdentity(const ProgramIdentity &identity);
