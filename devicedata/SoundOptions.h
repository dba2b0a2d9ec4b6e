#pragma once
// The two sound options of "Master.dat" that the program reads once at start-up: the largest
// total recording time the device data may carry (gState().glMaxRecordTime, in ms, stored as
// whole minutes in "最大録音時間") and the folder the sound panel starts listing WAV files in
// (gState().gsSoundFolder, "音源フォルダ").

#include <QString>

// Sets both from "Master.dat". Handles its own failures and then tells the operator in the
// program's message box: a missing item leaves the options from it on unread (a missing
// "最大録音時間" leaves the limit at 0, so no sound fits), a value that is no usable number of
// minutes counts as the shipped 60 minutes, and an empty folder or one that has gone gives the
// program folder (a gone one is replaced in the store). A database failure the program cannot
// carry on from ends it through the error reporter.
void gsbLoadSoundOptions();

// Stores the folder as "音源フォルダ" for the next start. A missing item throws InternalCancel
// with a text that names it; database failures throw DbError.
void gsbStoreSoundFolder(const QString &folder);
