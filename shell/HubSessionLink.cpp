/*
 * Passes the status strip's requests on to the session hub, or to the toolbar found on the hub's
 * parent form. The hub is looked up afresh at every call and no pointer to it is kept, so a press
 * without a loaded hub or its toolbar does nothing.
 */
#include "shell/HubSessionLink.h"

#include "session/NetworkToolbar.h"
#include "session/frmNetLog.h"

namespace {

QWidget *owner()
{
    frmNetLog *hub = frmNetLog::loaded();
    return hub && hub->isLoaded() ? hub->ParentForm() : nullptr;
}

NetworkToolbar *ownerToolbar()
{
    QWidget *screen = owner();
    return screen ? screen->findChild<NetworkToolbar *>(QStringLiteral("netTool")) : nullptr;
}

} // namespace

bool HubSessionLink::hasOwner() const { return owner() != nullptr; }

int HubSessionLink::modeStatus() const
{
    // Not tied to isLoaded() as the other calls are: a hub that exists but is not loaded still
    // gives its mode.
    frmNetLog *hub = frmNetLog::loaded();
    return hub ? hub->ModeStatus() : 0;
}

void HubSessionLink::pressActMode()
{
    if (NetworkToolbar *netTool = ownerToolbar())
        netTool->cmdActMode_Click();
}

void HubSessionLink::pressCancel()
{
    if (NetworkToolbar *netTool = ownerToolbar())
        netTool->cmdCancel_Click();
}

void HubSessionLink::pressStart()
{
    if (NetworkToolbar *netTool = ownerToolbar())
        netTool->cmdStart_Click();
}

void HubSessionLink::sendTimeAdjust()
{
    if (frmNetLog *hub = frmNetLog::loaded(); hub && hub->isLoaded())
        hub->msbSendTimeAdjust();
}
