/*
 * Keeps a list of sound ids and sends the frames for the entry that miSoundIndex points at.
 * sbMakeSoundList fills the list and sets the index; after that the callers move the index between
 * the unit's answers, and requests, deletes and chunks all read it through currentSoundId. miSeqNo
 * is the state of an outgoing chunk stream, with 0 for no chunk pending. Incoming chunks go
 * through takeSoundChunk, which stores, counts and acknowledges them in that order.
 */
#include "session/SoundTransfer.h"

#include "core/frmDlgProgress.h"
#include "core/frmMsgBox.h"
#include "devicedata/SoundFile.h"
#include "link/LanFrame.h"
#include "platform/FileNames.h"
#include "platform/SpreadGrid.h"
#include "session/TransferProgress.h"
#include "session/frmNetLog.h"
#include "session/mdlNetReceive.h"
#include "session/mdlNetwork.h"

#include <QLabel>
#include <QPushButton>
#include <utility>

using namespace LanCommand;

namespace {

void sendThroughHub(quint8 command, const QByteArray &frame)
{
    if (frmNetLog *hub = frmNetLog::loaded())
        hub->msbSendData(command, frame);
}

// Missing labels and text that is not a number both count as 0.
int countOf(const QLabel *label) { return label ? label->text().toInt() : 0; }

} // namespace

bool gfnfSoundRowMarked(const SpreadGrid &grid, int row)
{
    // The match is exact: any other text, an empty cell included, is unmarked.
    return grid.GetText(kSoundMarkColumn, row) == QLatin1String("True");
}

void gsbSetSoundRowMark(SpreadGrid &grid, int row, bool marked)
{
    grid.SetText(kSoundMarkColumn, row, marked ? QStringLiteral("True") : QStringLiteral("False"));
}

// Only pointers to the grids and labels are kept, so the screen must outlive this object.
SoundTransfer::SoundTransfer(Lists lists, int chimeRowOffset, std::function<QString()> folder)
    : m_lists(lists), m_chimeRowOffset(chimeRowOffset), m_folder(std::move(folder))
{
}

void SoundTransfer::sbMakeSoundList(int side)
{
    // The filler entry lets index 0 mean "no sound": chime 16 and message 1 give 0, 16, 101, a
    // size of 3 for two sounds.
    mbSoundList = QByteArray(1, '\0');
    miSoundIndex = 0;
    // A count of 0 skips the grid whatever its marks say; otherwise the marks alone decide which
    // ids go in.
    if (countOf(m_lists.lblSelCntChime) > 0)
        sbAddChimeList(side);
    if (countOf(m_lists.lblSelCntMessage) > 0)
        sbAddMessageList(side);
    if (mbSoundList.size() > 1)
        miSoundIndex = 1;
}

void SoundTransfer::sbAddChimeList(int side) { addMarkedRows(m_lists.sstChime.at(size_t(side)), m_chimeRowOffset); }

void SoundTransfer::sbAddMessageList(int side) { addMarkedRows(m_lists.sstMessage.at(size_t(side)), kMessageIdBase); }

// Rows count from 1: chime row 1 with offset 15 gives id 16, message row 5 gives 105. Each id
// takes one byte, so it must stay below 256.
void SoundTransfer::addMarkedRows(SpreadGrid *grid, int idBase)
{
    if (!grid)
        return;
    for (int row = 1; row <= grid->MaxRows(); ++row)
        if (gfnfSoundRowMarked(*grid, row))
            mbSoundList.append(char(row + idBase));
}

int SoundTransfer::currentSoundId() const
{
    // An index past the end gives 0, as after the last entry is done. The cast matters where char
    // is signed: id 150 is stored as -106 and would come back negative.
    return miSoundIndex > 0 && miSoundIndex < mbSoundList.size() ? quint8(mbSoundList.at(miSoundIndex)) : 0;
}

void SoundTransfer::sendRequest(quint8 command)
{
    QByteArray frame(22, '\0');
    // The sound id travels at byte 21; with no entry in hand it is 0.
    frame[21] = char(currentSoundId());
    sendThroughHub(command, frame);
}

void SoundTransfer::sbSendSoundRequest(bool receive) { sendRequest(receive ? cmdSoundRecvRq : cmdSoundSendRq); }

void SoundTransfer::sbSendSoundDelete() { sendRequest(cmdSoundDelete); }

bool SoundTransfer::fnfSendSoundChunk()
{
    if (miSeqNo == 0)
        return false;
    return gfnfSendFileChunkOf(soundFilePath(currentSoundId()), miSeqNo, cmdSoundSend, 122);
}

void SoundTransfer::sbSendAbort(quint8 command)
{
    // The abort takes the old chunk number while the field drops to 0, so fnfSendSoundChunk sends
    // nothing afterwards.
    gsbSendChunkAbort(command, std::exchange(miSeqNo, std::int16_t(0)));
    // On the last entry, the next increment runs past the end and no further sound is started.
    miSoundIndex = qint16(mbSoundList.size() - 1);
    if (frmDlgProgress *dialog = frmDlgProgress::loaded())
        dialog->cmdCancel->setEnabled(false);
}

quint8 SoundTransfer::fnbProgressStep(quint8 command, qint16 seq)
{
    QString detail;
    switch (command) {
    case cmdScheduleRecv:
    case cmdScheduleSend:
        break;
    case cmdSoundRecv:
    case cmdSoundSend:
    case cmdSoundDelete: {
        // The text names the entry in hand, so callers must step the index after this call, not
        // before. Id 105 shows as message 5, id 16 as chime 16.
        const int id = currentSoundId();
        detail = id >= kMessageIdBase ? QStringLiteral("(メッセージ：%1)").arg(id - kMessageIdBase)
                                      : QStringLiteral("(チャイム：%1)").arg(id);
        break;
    }
    default:
        return LanResult::resOK;
    }
    return gfnbTransferProgressStep(miProgressCount, command, detail, seq);
}

SoundTransfer::ChunkTaken SoundTransfer::takeSoundChunk(const QByteArray &frame, const ChunkStore &store)
{
    const qint16 q = qint16(lanSequenceOf(frame));
    bool last = quint8(frame.at(LanFrameLayout::ChunkHeaderSize - 1)) == LanChunkFlag::cfLast;
    quint8 r = store(frame, q, last);
    // A chunk that could not be stored is not counted; its error goes straight into the
    // acknowledgement, and the last mark stays as the frame gave it.
    if (r == LanResult::resOK) {
        r = fnbProgressStep(cmdSoundRecv, q);
        if (r == LanResult::resAbort)
            last = true;
    }
    if (frmNetLog *hub = frmNetLog::loaded())
        hub->msbSendResultSeq(cmdSoundRecv, r, q, last);
    return {r, last};
}

bool SoundTransfer::fnfGoOnPastMissingSound()
{
    // With three bytes in the list, index 2 is the last sound: the box then has just an OK button
    // and its answer is not used.
    const bool last = miSoundIndex >= mbSoundList.size() - 1;
    const int answer = frmMsgBox::ShowModeless(gfnsMissingSoundText(currentSoundId(), last), last ? mbiExclamation : mbiQuestion,
                                               last ? mbbOk : mbbYesNo, mbdFirst);
    if (last || answer != mbrYes)
        return false;
    ++miSoundIndex;
    return true;
}

QString SoundTransfer::fnsWaveFileName(int soundId) const
{
    const QString name = soundId >= kMessageIdBase
                             ? QStringLiteral("MSG_%1.wav").arg(soundId - kMessageIdBase, 2, 10, QLatin1Char('0'))
                             : QStringLiteral("CHM_%1.wav").arg(soundId, 2, 10, QLatin1Char('0'));
    return FileNames::inFolder(m_folder(), name);
}

QString SoundTransfer::soundFilePath(int soundId) const
{
    return FileNames::inFolder(m_folder(), gfnsSoundFileName(soundId));
}
