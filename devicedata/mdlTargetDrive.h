#pragma once
// Whether a target folder can take the device data before anything is written: a ready medium,
// an existing folder that takes files, no write protection, the operator's consent to let the
// files of an earlier run go, and room for the schedule file and the sound files.

#include "core/MakeTarget.h"

#include <QStringList>
#include <cstdint>

class SpreadGrid;
class QWidget;

struct TargetDriveJob {
    MakeTarget target;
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
// and ends in InternalCancel. Deletes nothing: gives the old files the operator let go, each of
// which the account may delete, the room on the medium counted with what they give back. The
// make deletes them only as it writes (gsbLetOldFilesGo), so a make that stops before leaves
// the folder as it was.
QStringList gfnfCheckTargetDrive(const TargetDriveJob &job, QWidget *owner);

// Deletes the old files the check let go.
void gsbLetOldFilesGo(const QStringList &files);
