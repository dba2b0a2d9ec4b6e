/*
 * Carries an upload forward by one move per frame given to handle. The position is kept in the
 * SoundTransfer, not here: miSeqNo tells whether a chunk is still due and miSoundIndex which sound
 * is in hand. The index walks the list twice, once for the deletes and once for the sounds
 * themselves. The finished hook reports an end reached through the unit's answers, while abandon
 * handles a chunk that could not be sent and closes the screen.
 */
#include "session/UnitUploadExchange.h"

#include "link/LanFrame.h"
#include "session/SoundTransfer.h"
#include "session/frmNetLog.h"
#include "session/mdlNetwork.h"

#include <utility>

using namespace LanCommand;
using namespace LanResult;

namespace {

// The result of a chunk acknowledgement, at byte 23.
quint8 chunkResult(const QByteArray &frame)
{
    // A frame too short to hold the result byte counts as resOK, so the upload goes on.
    return frame.size() >= LanFrameLayout::ChunkHeaderSize ? quint8(frame.at(LanFrameLayout::ChunkHeaderSize - 1))
                                                           : quint8(resOK);
}

// Tells deletes that open an upload's sound phase from deletes asked for on their own.
bool sendingUpload()
{
    const frmNetLog *hub = frmNetLog::loaded();
    return hub && hub->NetMode == NetModeCode::nmSend;
}

} // namespace

UnitUploadExchange::UnitUploadExchange(SoundTransfer &transfer, Hooks hooks)
    : m_transfer(transfer), m_hooks(std::move(hooks))
{
}

bool UnitUploadExchange::handle(const QByteArray &frame)
{
    // The command byte must exist before it is read below.
    if (frame.size() <= LanFrameLayout::CommandOffset)
        return false;
    switch (quint8(frame.at(LanFrameLayout::CommandOffset))) {
    case cmdScheduleSendRq:
        // Byte 21 holds the result; a frame that ends before it counts as accepted.
        onScheduleRequest(frame.size() > 21 ? quint8(frame.at(21)) : quint8(resOK));
        return true;
    case cmdScheduleSend:
        // The exchange clears the flag as it tests it, so one acknowledgement is swallowed and
        // later ones are handled as usual. Schedule and sound chunks share the flag.
        if (!std::exchange(m_abortAnswerDue, false))
            onScheduleAck(frame);
        return true;
    case cmdSoundSendRq:
        onSoundRequest();
        return true;
    case cmdSoundSend:
        if (!std::exchange(m_abortAnswerDue, false))
            onSoundAck(frame);
        return true;
    case cmdSoundDelete:
        onDelete();
        return true;
    default:
        return false;
    }
}

void UnitUploadExchange::abandon(quint8 command)
{
    // The unit awaits the chunk that could not be sent: the abort frame ends its upload, or the
    // session's close would wait for an exchange that never ends. Its answer ends nothing more.
    if (frmNetLog *hub = frmNetLog::loaded())
        hub->NetMode = NetModeCode::nmNone;
    m_abortAnswerDue = true;
    m_transfer.sbSendAbort(command);
    m_hooks.unloadScreen();
}

bool UnitUploadExchange::sendScheduleChunk()
{
    return gfnfSendFileChunk(m_hooks.schedulePath(), m_transfer.miSeqNo, cmdScheduleSend);
}

void UnitUploadExchange::onScheduleRequest(quint8 result)
{
    // Only this result refuses the schedule; any other starts the stream at chunk 1.
    if (result == resWriteError) {
        m_hooks.finished(cmdScheduleSendRq, result);
        return;
    }
    m_transfer.miSeqNo = 1;
    if (!sendScheduleChunk())
        abandon(cmdScheduleSend);
}

void UnitUploadExchange::onScheduleAck(const QByteArray &frame)
{
    // A chunk the unit could not take ends the upload, as a refused request does.
    if (const quint8 unit = chunkResult(frame); unit != resOK) {
        m_hooks.finished(cmdScheduleSend, unit);
        return;
    }
    const quint8 r = m_transfer.fnbProgressStep(cmdScheduleSend, 0);
    // Nonzero means a chunk is still due. On a cancel, finished is not called here: sbSendAbort
    // sets miSeqNo to 0, so the acknowledgement that follows passes this branch and ends the
    // upload below.
    if (m_transfer.miSeqNo != 0) {
        if (r != resOK)
            m_transfer.sbSendAbort(cmdScheduleSend);
        else if (!sendScheduleChunk())
            abandon(cmdScheduleSend);
        return;
    }
    // A size above 1 means at least one sound is listed. Without sounds the upload ends with the
    // schedule.
    if (m_transfer.mbSoundList.size() > 1 && r == resOK) {
        m_transfer.miSoundIndex = 1;
        m_transfer.sbSendSoundDelete();
    } else {
        m_hooks.finished(cmdScheduleSend, r);
    }
}

void UnitUploadExchange::onSoundRequest()
{
    // Each sound starts again at chunk 1; the frame's content is not looked at.
    m_transfer.miSeqNo = 1;
    if (!m_transfer.fnfSendSoundChunk())
        abandon(cmdSoundSend);
}

void UnitUploadExchange::onSoundAck(const QByteArray &frame)
{
    if (const quint8 unit = chunkResult(frame); unit != resOK) {
        m_hooks.finished(cmdSoundSend, unit);
        return;
    }
    // Runs while the index is still on the acknowledged sound, because the progress text names
    // that sound.
    const quint8 r = m_transfer.fnbProgressStep(cmdSoundSend, m_transfer.miSeqNo);
    if (m_transfer.miSeqNo != 0) {
        if (r != resOK)
            m_transfer.sbSendAbort(cmdSoundSend);
        else if (!m_transfer.fnfSendSoundChunk())
            abandon(cmdSoundSend);
        return;
    }
    // The sound is complete. With two sounds the size is 3: index 2 requests the second, index 3
    // ends the upload. After an abort the index stood on the last entry, so it runs past the end
    // here too.
    ++m_transfer.miSoundIndex;
    if (m_transfer.miSoundIndex < m_transfer.mbSoundList.size() && r == resOK)
        m_transfer.sbSendSoundRequest(false);
    else
        m_hooks.finished(cmdSoundSend, r);
}

void UnitUploadExchange::onDelete()
{
    const quint8 r = m_transfer.fnbProgressStep(cmdSoundDelete, 0);
    // Two listed sounds give 2: the first answer moves the index to 2 and the second delete goes
    // out, the second answer moves it to 3 and the deletes are over.
    const qint16 last = qint16(m_transfer.mbSoundList.size() - 1);
    if (r == resAbort)
        m_transfer.miSoundIndex = last;
    ++m_transfer.miSoundIndex;
    if (m_transfer.miSoundIndex <= last) {
        m_transfer.sbSendSoundDelete();
    } else if (sendingUpload()) {
        // The deletes belong to an upload: the sounds go now.
        m_transfer.miSoundIndex = 1;
        m_transfer.sbSendSoundRequest(false);
    } else {
        m_hooks.finished(cmdSoundDelete, r);
    }
}
