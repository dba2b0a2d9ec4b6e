#pragma once
// The session procedures that screens and the main window use beside the hub's own members:
// opening and closing a screen's session, the unit-wide commands (operation mode, broadcast
// stop), the file-information cache and the chunked upload of a file.

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

class QLineEdit;
class QVRTcpipSocket;
class QWidget;

// Opens a session for `screen`: unloads a hub still loaded, loads it with the screen as its
// owner and returns the link control the screen receives its events from. The screen's
// "chkNetLog" shows in debug mode only.
QVRTcpipSocket *gsbNetSessionOpen(QWidget *screen, quint8 connectMode);
// Ends the screen's part of the session: waits until an exchange under way has ended, then,
// when `unloadHub`, unloads the hub (a polite disconnect) and waits until it is gone. A unit
// that stops answering is waited for no longer than the link waits for an answer: the link
// then ends without its answer. A session whose link has ended (the unit refused it) is not
// waited for at all: its link ends once its disconnect has gone out.
void gsbNetSessionClose(QWidget *screen, bool unloadHub);
// Shows the communication log when the screen's "chkNetLog" is checked, else hides it.
void gsbNetLogShow(QWidget *screen);
// Whether a screen may close: with unsent edits only when the operator agrees (message 49).
// The session then goes idle.
bool gfnfNetFormExit(QWidget *screen, bool edited);

// Which channels hold a sound in the unit, from its file information (the 0xA2 frame): chime
// table 0-31, message table 0-99. Chime 0, chime 31 (the external chime) and message 0 (none)
// always do.
void gsbSoundExistTable(const QByteArray &block, QList<bool> &chime, QList<bool> &message);
// Whether the channel typed into the box holds a sound (an empty box is channel 0). A channel
// without sound, or outside the table, is told (message 154) and the box gets the focus back.
bool gfnvCheckSoundChannel(QLineEdit *textBox, const QList<bool> &table);

// Operation mode 1 (automatic broadcast) or 0 (standby), as 0xAB.
void gsbSendActMode(quint8 mode);
// Switches the automatic broadcast the other way.
void gsbActModeToggle();
// A read ends: when the session switched the unit to standby to get it through, the unit goes
// back to automatic broadcast now (NetMode 60; the keep-alive answer that ends the change
// unlocks the screen). False when there is nothing to switch back; the keep-alive then goes on.
bool gfnfSwitchBackAfterRead();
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
// Ends an upload the unit is taking under `command` before chunk `chunkNo` (a chunk header
// with the abort flag and no payload); the unit answers it like a chunk.
void gsbSendChunkAbort(quint8 command, std::int16_t chunkNo);
// The same for any file, with the message that tells a missing one (133 for a schedule, 122
// for a sound file).
bool gfnfSendFileChunkOf(const QString &path, std::int16_t &chunkNo, quint8 command, int missingMessage);
