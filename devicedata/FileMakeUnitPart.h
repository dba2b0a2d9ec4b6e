#pragma once
// The link side of the device-data screen in its unit-write mode ("装置用データ書込"): it owns
// the screen's session with the unit, shows what the unit holds and writes the built files
// into it. It lives with the link session; the screen calls it at its own steps and otherwise
// knows nothing of the link.

#include <QString>
#include <QtGlobal>

class FileMakeUnitPart {
public:
    virtual ~FileMakeUnitPart() = default;

    // The end of the screen's loading: the session opens and the part takes over.
    virtual void openSession() = 0;
    // A fresh private build folder for this write, with its separator; empty when it cannot
    // be made (the operator has been told).
    virtual QString makeBuildFolder() = 0;
    // A make that stopped before its write: the build folder goes with what it holds.
    virtual void dropBuildFolder() = 0;
    // The files are built: plans the write and starts it. False when the plan refused (told,
    // nothing sent, the build folder gone); the screen then ends its make quietly.
    virtual bool startWrite() = 0;
    // The unit's sample bytes of a sound id as it last reported them; 0 when it holds none.
    virtual qint32 unitSoundLength(int id) const = 0;
    // Whether the link is still up, so that a failed make may give the screen back.
    virtual bool linkUp() const = 0;
    // The screen locks or frees its controls; the part's own controls follow.
    virtual void enableControls(bool fEnable, bool fPlaying) = 0;
    // The screen closes: a build folder left by a cut-off write goes, then the session ends.
    virtual void closeSession() = 0;
};
