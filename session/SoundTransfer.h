#pragma once
// The transfer commands of the screens that move sounds between the PC and the unit one file
// at a time (two-way transfer, data read, LAN write of the device data): a list of sound ids
// built from the marked rows of the screen's sound lists, and the frames for the entry in
// hand: request, delete, the next chunk of its file, the abort of a chunk stream. Each screen
// keeps one SoundTransfer; what differs between the screens (which grids, how a chime row
// maps to its channel, the folder of the files) is given when it is made. Every frame goes
// out through the session hub's msbSendData.

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

class QLabel;
class SpreadGrid;

// The column of a sound list that holds a row's selection mark, and the mark's text.
inline constexpr int kSoundMarkColumn = 1;
bool gfnfSoundRowMarked(const SpreadGrid &grid, int row);
void gsbSetSoundRowMark(SpreadGrid &grid, int row, bool marked);

// A sound id as the link names a sound: chime channel n is n, message channel n is 100 + n.
inline constexpr int kMessageIdBase = 100;

class SoundTransfer {
public:
    // The screen's sound lists: per side (0, and 1 where the screen has two) a chime and a
    // message grid, and the two counts of marked rows the next command takes.
    struct Lists {
        std::array<SpreadGrid *, 2> sstChime{};
        std::array<SpreadGrid *, 2> sstMessage{};
        QLabel *lblSelCntChime = nullptr;
        QLabel *lblSelCntMessage = nullptr;
    };
    // `chimeRowOffset`: chime row r is channel r + offset (0, or 15 on the data-read screen).
    // `folder`: where the screen's sound and WAV files are, read when a file is needed.
    SoundTransfer(Lists lists, int chimeRowOffset, std::function<QString()> folder);

    // Entries 1..n are the sound ids in hand; entry 0 holds none.
    QByteArray mbSoundList = QByteArray(1, '\0');
    qint16 miSoundIndex = 0;
    qint16 miSeqNo = 0;
    qint16 miProgressCount = 0;

    // The marked chimes, then the marked messages, of a side; the index on the first entry.
    void sbMakeSoundList(int side = 0);
    void sbAddChimeList(int side = 0);
    void sbAddMessageList(int side = 0);
    // The sound id of entry miSoundIndex.
    int currentSoundId() const;

    // 0x21 (receive) or 0x23 (send) for the entry in hand.
    void sbSendSoundRequest(bool receive);
    void sbSendSoundDelete();
    // Chunk miSeqNo of the entry's file "ONGENnnn.DAT"; false when nothing was sent (no chunk
    // pending, the file gone (message 122), the file shorter than the chunk's start).
    bool fnfSendSoundChunk();
    // Ends the PC's chunk stream of `command` (0x14 or 0x24) early and exhausts the list.
    void sbSendAbort(quint8 command);
    // One progress step for an exchange of `command`; 0xF1 once the operator pressed "中止".
    quint8 fnbProgressStep(quint8 command, qint16 seq);
    // One chunk of the unit's sound stream (0x22) for the entry in hand: `store` keeps it
    // (0xF0, or 0xF1 when that failed), a progress step counts it, and the acknowledgement
    // goes back with the result, marked last also when the operator pressed "中止". Gives
    // that result and whether the sound's stream has ended.
    struct ChunkTaken {
        quint8 result;
        bool last;
    };
    using ChunkStore = std::function<quint8(const QByteArray &frame, qint16 chunkNo, bool last)>;
    ChunkTaken takeSoundChunk(const QByteArray &frame, const ChunkStore &store);
    // The unit has no sound for the entry in hand (0xF7 to 0x21): the operator is told and,
    // when entries follow, asked whether to go on. True when the read goes on; the index then
    // points at the next entry.
    bool fnfGoOnPastMissingSound();
    // The WAV file of a sound in the screen's folder: "CHM_16.wav", "MSG_05.wav".
    QString fnsWaveFileName(int soundId) const;
    // The unit's sound file of a sound in the screen's folder: "ONGEN016.DAT".
    QString soundFilePath(int soundId) const;

private:
    void sendRequest(quint8 command);
    void addMarkedRows(SpreadGrid *grid, int idBase);

    Lists m_lists;
    int m_chimeRowOffset;
    std::function<QString()> m_folder;
};
