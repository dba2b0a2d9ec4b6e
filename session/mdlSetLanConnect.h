#pragma once
// The rules of the LAN connection settings: which controls the LAN-use and port-change boxes
// unlock. The port box's corrections are link/PortText.h.

#include "link/PortText.h"

struct LanConnectEnabling {
    bool connectInfo; // the address frame, its labels, the address and the port-change box
    bool test;        // "接続テスト"
    bool port;        // the port box
};
LanConnectEnabling gfnLanConnectEnabling(bool lanUse, bool portChange);
