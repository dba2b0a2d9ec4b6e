#pragma once
// Whether a target folder can take the device data before anything is written: a ready medium,
// an existing folder that takes files, no write protection, the files of an earlier run removed
// with the operator's consent, and room for the schedule file and the sound files.

#include <QString>
#include <cstdint>

class SpreadGrid;
class QWidget;

struct TargetDriveJob {
    QString root;                 // the root of the target's drive
    QString folder;               // the target folder, ending in the separator
    bool schedule = false;        // "SCHEDULE.DAT" is part of the build
    std::int16_t chimeCount = 0;  // assigned sounds of the chime grid
    std::int16_t messageCount = 0;
    const SpreadGrid *chimes = nullptr;   // the assignment grids (layout in mdlSoundFile.h)
    const SpreadGrid *messages = nullptr;
    bool buildFolder = false;     // the private folder the files for the unit are built in
};

// Bytes the build will take on a drive with this cluster size: the schedule file (its image
// and the current "QVR-PC.dat") and every assigned sound file, each rounded up to clusters.
std::int64_t gfnlNeededSpace(const TargetDriveJob &job, std::int32_t clusterSize);

// Runs the checks in order, with the progress dialog at 5; every refusal is told to the operator
// and ends in InternalCancel, so the result is always True. The old files the operator lets go
// are deleted only once every question is answered and every check passed (the account may
// delete each of them, and the room they give back makes enough), so a make that stops here
// leaves the folder as it was.
bool gfnfCheckTargetDrive(const TargetDriveJob &job, QWidget *owner);
