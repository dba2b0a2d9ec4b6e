#pragma once
// The main window's view of the running link session: the session hub and the network toolbar
// of the screen that owns it, so the strip's buttons press that toolbar.

#include "shell/mdlStatusStrip.h"

class HubSessionLink : public NetSessionLink {
public:
    bool hasOwner() const override;
    int modeStatus() const override;
    void pressActMode() override;
    void pressCancel() override;
    void pressStart() override;
    void sendTimeAdjust() override;
};
