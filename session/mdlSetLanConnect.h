#pragma once
// The rules of the LAN connection settings: which controls the LAN-use and port-change boxes
// unlock, and how the port box corrects what is typed.

#include <QString>
#include <optional>

// The port text as a number, when it is one.
std::optional<qint32> gfnlPortNumber(const QString &text);

// What a change of the port text becomes: 65,536 or more is 65535, 0 or less is 1; other
// numbers and texts that are no number stay as typed.
QString gfnsClampPortText(const QString &text);

// What the port box holds when it loses the focus: a text that is no number gives way to the
// number it held when it got the focus.
QString gfnsPortTextOnLeave(const QString &text, qint32 numberOnEnter);

struct LanConnectEnabling {
    bool connectInfo; // the address frame, its labels, the address and the port-change box
    bool test;        // "接続テスト"
    bool port;        // the port box
};
LanConnectEnabling gfnLanConnectEnabling(bool lanUse, bool portChange);
