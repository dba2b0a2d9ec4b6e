#pragma once
// The unit's answers during an upload from the PC, the same on every screen that sends the
// schedule and sounds: the schedule request (0x13) and its chunks (0x14), the deletes of the
// listed sounds (0x25), then for each sound its request (0x23) and chunks (0x24), each frame
// answered before the next goes out. A chunk acknowledgement whose result is not 0xF0 ends the
// upload with that result; so does the schedule request refused with 0xF9. The operator's
// "中止" (the progress step's 0xF1) sends the abort frame while chunks are due, and ends the
// upload after the last chunk or during the deletes.

#include <QByteArray>
#include <QString>
#include <functional>

class SoundTransfer;

class UnitUploadExchange {
public:
    struct Hooks {
        // The schedule file to send.
        std::function<QString()> schedulePath;
        // Ends the upload: the command answered last and the result (0xF0 done, 0xF1
        // cancelled, else the unit's refusal).
        std::function<void(quint8 command, quint8 result)> finished;
        // A chunk the plan counted on could not be sent (it was told): the upload is aborted
        // and the screen closes.
        std::function<void()> unloadScreen;
    };
    UnitUploadExchange(SoundTransfer &transfer, Hooks hooks);

    // Takes the unit's answer when it belongs to an upload; false for any other command.
    bool handle(const QByteArray &frame);

private:
    void onScheduleRequest(quint8 result);
    void onScheduleAck(const QByteArray &frame);
    void onSoundRequest();
    void onSoundAck(const QByteArray &frame);
    void onDelete();
    bool sendScheduleChunk();
    // Ends the upload of `command` whose next chunk could not be sent, and closes the screen.
    void abandon(quint8 command);

    SoundTransfer &m_transfer;
    Hooks m_hooks;
    // The abort frame of an abandoned upload is out: its answer is taken and dropped.
    bool m_abortAnswerDue = false;
};
