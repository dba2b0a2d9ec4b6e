/*
 * Port editing requires both boxes; LAN use alone unlocks the rest.
 */
#include "session/mdlSetLanConnect.h"

LanConnectEnabling gfnLanConnectEnabling(bool lanUse, bool portChange)
{
    return {lanUse, lanUse, lanUse && portChange};
}
