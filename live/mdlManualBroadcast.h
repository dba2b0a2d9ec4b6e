#pragma once
// The manual broadcast as the PC starts it on the unit: one of ten stored presets (a start
// chime, a message played some times, an end chime), how a preset reads in the preset list,
// whether the unit can play it, and the 0x6C request that starts it or stops what the unit
// plays. Widget-free.

#include "core/mdlLocalSetting.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

constexpr std::uint8_t cmdManualBroadcastRq = 0x6C;
constexpr int kManualPresets = 10;
constexpr int kExternalChime = 31;

// The 25-byte request (header left zero for the session hub): the start chime, the message
// as its sound code (100 + channel) with its repeat count, the end chime. A pattern without a
// message carries 0 and repeat 1; the stop carries four zeros.
QByteArray gfnManualBroadcastRequest(const ManualPattern &pattern);
QByteArray gfnManualBroadcastStop();

// The list texts of a preset: a chime as "　５：" or "１２：" and its name (the external chime
// as three full-width blanks and its name); a message likewise, its name padded and cut to 30
// bytes so that "／" and the full-width repeat count with "回" stand in one column. Empty for
// channel 0 or less.
QString gfnsManualChimeText(int chime, const QString &name);
QString gfnsManualMessageText(int message, int repeat, const QString &name);

// What choosing a preset decides.
struct ManualPresetChoice {
    bool hasContent = false;   // a start chime, message or end chime is set
    bool startable = false;    // the unit has all three sounds, and the clock device allows it
    int endChime = 0;          // the end chime the boxes show (0 when both chimes are external
                               // and the clock device forbids them: refused once, not twice)
};
ManualPresetChoice gfnManualPresetChoice(const ManualPattern &pattern, const QList<bool> &chimeExist,
                                         const QList<bool> &messageExist, bool useClockDevice);

// The question before a start by the unit's mode: 97, 98, 99 or 153; 0 for none.
int gfniManualStartQuestion(int modeStatus);

// The text of the unit's refusal of a start or stop; empty for a result the screen does not
// word (0xF0, and those the link refuses itself).
QString gfnsManualBroadcastRefusal(std::uint8_t result, std::uint8_t detail);
// Refusals after which the operator may want to stop what the unit plays.
bool gfnfRefusalOffersStop(std::uint8_t result);
