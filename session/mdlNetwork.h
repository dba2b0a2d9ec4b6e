#pragma once
// The session procedures that screens and the main window use beside the hub's own members:
// opening and closing a screen's session, the unit-wide commands (operation mode, broadcast
// stop), the file-information cache and the chunked upload of a file.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <QList>

class QVRTcpipSocket;
class QLineEdit;
class QWidget;

// Opens a session for `screen`: unloads a hub still loaded, loads it with the screen as its
// owner and returns the link control the screen receives its events from. The screen's
// "chkNetLog" shows in debug mode only.
QVRTcpipSocket *gsbNetSessionOpen(QWidget *screen, quint8 connectMode);
// Ends the screen's part of the session: waits until an exchange under way has ended, then,
// when `unloadHub`, unloads the hub (a polite disconnect) and waits until it is gone.
void gsbNetSessionClose(QWidget *screen, bool unloadHub);
// Shows the communication log when the screen's "chkNetLog" is checked, else hides it.
void gsbNetLogShow(QWidget *screen);

// Leaving a network screen: with unsent edits asks message 49 and answers false on No;
// otherwise the session goes idle (nmNone) and the answer is true.
bool gfnfNetFormExit(QWidget *screen, bool fEdited);
// Which chimes (0-31) and messages (0-99) have a sound in the unit, from a file-information
// frame 0xA2: a sound counts when its slot's playing time is above 0. Chime 0, chime 31 and
// message 0 always count.
void gsbSoundExistTable(const QByteArray &block, QList<bool> &chime, QList<bool> &message);
// Whether the channel in the box has a sound by the table; when not (or the channel lies
// outside the table), message 154 and the focus back in the box.
bool gfnvCheckSoundChannel(QLineEdit *box, const QList<bool> &table);

// Operation mode 1 (automatic broadcast) or 0 (standby), as 0xAB.
void gsbSendActMode(quint8 mode);
// Switches the automatic broadcast the other way.
void gsbActModeToggle();
// Stops a manual broadcast (0x6C with zeros).
void gsbSendBroadStop();

// The first 64 bytes of `bytes` become the cached schedule header.
void gsbFileInfoStore(const QByteArray &bytes);
// The first 64 bytes of a file; empty when it cannot be read.
QByteArray gfnvFileInfoRead(const QString &path);

// Payload of one upload chunk.
constexpr int kChunkPayload = 102400;
// Sends chunk `chunkNo` of the file under `command` through the hub and moves `chunkNo` on (to
// 0 after the last chunk). False when nothing was sent: chunk 0, a missing file (message 133),
// nothing left, or a failure (reported).
bool gfnfSendFileChunk(const QString &path, std::int16_t &chunkNo, quint8 command);
