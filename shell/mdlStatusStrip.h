#pragma once
// What the main window's status strip buttons do with the link session that owns the strip.
// The buttons forward their presses to the network toolbar of the screen that opened the
// session, after the question the unit's mode calls for.

#include <QString>

// The running link session as the strip's buttons see it. The session installs one on the main
// window while a network screen owns it; with none installed there is no owner.
class NetSessionLink {
public:
    virtual ~NetSessionLink() = default;
    // Whether a screen owns the running session.
    virtual bool hasOwner() const = 0;
    // The unit's operation mode as last reported.
    virtual int modeStatus() const = 0;
    // The owner's network toolbar buttons (each acts only when enabled there).
    virtual void pressActMode() = 0;
    virtual void pressCancel() = 0;
    virtual void pressStart() = 0;
    virtual void sendTimeAdjust() = 0;
};

// The question before switching the automatic broadcast: set it (141) when the mode's low
// four bits are clear, release it (142) otherwise.
int gfniActModeQuestion(int modeStatus);

// The question before cancelling what the unit is broadcasting: manual (98), remote (99) or
// LAN manual (153); 0 when the mode is no broadcast that can be cancelled.
int gfniCancelQuestion(int modeStatus);

// The message shown when a button is pressed while no screen owns the session.
enum class StripButton { ActMode, Cancel, Start, TimeAdjust };
QString gfnsNoOwnerText(StripButton button);
