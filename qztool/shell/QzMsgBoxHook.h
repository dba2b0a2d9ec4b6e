#pragma once
// The adapter tool's part in showing its message boxes.

// Takes a visible status monitor ("frmMonitorQZ") out of the always-on-top band while a box
// shows, so the box is never hidden behind it; nothing is put back afterwards.
void gsbInstallQzMsgBoxHook();
