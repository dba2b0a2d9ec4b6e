/*
 * Reduces the fake unit's state to one digest per item and judges, from snapshots taken at
 * different moments, whether a run left the unit whole. UnitFound takes the snapshot to judge
 * against when the first client frame is recorded, with the steps disarmed meanwhile. The judging
 * functions only compare such maps by key, so an item the unit lacks must have no entry rather
 * than an empty digest. standbyExcused also reads the recorded frames, and its verdict is what
 * brokenUnit takes as its flag of the same name.
 */
#include "tests/support/FaultUnitState.h"

#include "core/FileHeader.h"
#include "link/LanFrame.h"
#include "tests/support/FakeUnit.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

namespace {

const QString kActMode = QStringLiteral("unit act mode");
// The trailing space is part of the key: the sound's number is appended to it, and brokenUnit
// recognises a sound by this prefix.
const QString kSound = QStringLiteral("unit sound ");
const QString kSchedule = QStringLiteral("unit schedule");
const QString kChangedDays = QStringLiteral("unit annual table changes");

// A file's digest without the time its header was stamped with.
QString unstamped(QByteArray file)
{
    // The size test keeps the replacement inside the data. Seven bytes give way to seven, so no
    // later offset moves; data without this header is digested as it stands.
    if (file.size() >= FileHeaderOffset::Size && file.startsWith("QVR-X740"))
        file.replace(FileHeaderOffset::Written, 7, QByteArray(7, '\0'));
    return digest(file);
}

// A schedule carries the project's database after its image: the database counts by its tables'
// rows, as check d counts a database, and not by its pages and their bookkeeping, which follow the
// project's history; so does the image's byte sum, which takes them in.
QString scheduleDigest(QByteArray schedule)
{
    const qsizetype at = schedule.indexOf(QByteArrayLiteral("SQLite format 3"));
    // Covers both no database (-1) and a match inside the header, where cutting would leave less
    // than a whole header.
    if (at < FileHeaderOffset::Size)
        return unstamped(schedule);
    // Done before the cut and at equal length, so the position found above still marks the start
    // of the database.
    schedule.replace(FileHeaderOffset::SumOrDuration, 4, QByteArray(4, '\0'));
    QStringList parts{unstamped(schedule.left(at))};
    QTemporaryDir folder;
    QFile database(folder.filePath(QStringLiteral("schedule.dat")));
    if (!database.open(QIODevice::WriteOnly) || database.write(schedule.mid(at)) < 0)
        return QStringLiteral("unreadable");
    // Closing flushes the buffered bytes to disk; the snapshot below reads the folder and could
    // otherwise meet a truncated database.
    database.close();
    const FolderSnapshot tables = snapshotFolder(folder.path(), {});
    for (auto it = tables.begin(); it != tables.end(); ++it)
        parts << it.key() + QLatin1Char(' ') + it.value();
    return digest(parts.join(u'\n').toUtf8());
}

} // namespace

FolderSnapshot snapshotUnit(FakeUnit &unit)
{
    const FakeUnitState &state = unit.state();
    FolderSnapshot snapshot;
    // Only the low four bits count: a mode of 0x21 is kept as "1".
    snapshot[kActMode] = QString::number(state.mode() & 0x0F);
    if (state.hasSchedule())
        snapshot[kSchedule] = scheduleDigest(state.schedule());
    for (int id = 1; id <= FakeUnitState::MaxSoundId; ++id)
        if (state.hasSound(id))
            snapshot[kSound + QString::number(id)] = unstamped(state.sound(id));
    // Each day adds its date, a space, its number and a newline, so neighbouring entries cannot
    // run together. With no day changed the key still exists, holding the digest of empty data.
    QByteArray changed;
    for (auto it = state.changedDays().begin(); it != state.changedDays().end(); ++it)
        changed += it.key().toString(Qt::ISODate).toLatin1() + ' ' + QByteArray::number(it.value()) + '\n';
    snapshot[kChangedDays] = digest(changed);
    snapshot[QStringLiteral("unit stored day")] = digest(state.storedDay());
    snapshot[QStringLiteral("unit shift and pause table")] = digest(state.shiftPauseTable());
    snapshot[QStringLiteral("unit history")] = digest(state.history());
    const FakeUnitAdapters &adapters = unit.adapters();
    snapshot[QStringLiteral("unit adapter registrations")] = unstamped(adapters.image());
    snapshot[QStringLiteral("unit remote entries")] = digest(adapters.remoteEntryBody());
    return snapshot;
}

UnitFound::UnitFound(FakeUnit &unit, FaultSteps &steps) : m_unit(unit)
{
    connect(&unit.recorder(), &FakeUnitRecorder::recorded, this, [this, &steps](const FakeUnitFrame &frame) {
        // The sender is tested first, so a frame from the unit does not use up the single
        // snapshot.
        if (frame.from != FakeUnitFrame::From::Client || std::exchange(m_taken, true))
            return;
        // The earlier setting is put back rather than simply arming, so steps that were at rest
        // stay at rest.
        const bool armed = steps.armed();
        steps.arm(false);
        m_state = snapshotUnit(m_unit);
        steps.arm(armed);
    });
}

bool standbyExcused(const FaultPlan &plan, const FolderSnapshot &found, const FolderSnapshot &atFault, FakeUnit &unit)
{
    const bool automatic = found.value(kActMode) == QLatin1String("1");
    const bool atSwitch = plan.step == QStringLiteral("frame 0x") + lanHex(LanCommand::cmdActModeChange);
    // If the fault never fired, its snapshot has no act mode, which is not "0"; only a plan aimed
    // at the switch then gets past this test.
    if (!automatic || (atFault.value(kActMode) != QLatin1String("0") && !atSwitch))
        return false;
    static const QStringList cuts = {QStringLiteral("close"), QStringLiteral("hangUp"), QStringLiteral("silent"),
                                     QStringLiteral("spoilt"), QStringLiteral("linkEnd"), QStringLiteral("mainCloseLinkEnd")};
    // The unit's own refusal of the switch back is the unit's to answer for.
    const bool refused = plan.fault.startsWith(QLatin1String("refuse"));
    // refuseF9 excuses at whichever step it was planned; another refusal does so only at the mode
    // switch.
    if (cuts.contains(plan.fault) || plan.fault == QLatin1String("refuseF9") || (atSwitch && refused))
        return true;
    // An abort is a chunk frame from the client that is all header, with no payload, and carries
    // the abort flag. The cast matters because char may be signed, and a flag with its top bit set
    // would then compare as negative.
    const QList<FakeUnitFrame> &frames = unit.recorder().frames();
    return std::any_of(frames.begin(), frames.end(), [](const FakeUnitFrame &frame) {
        const bool chunk = frame.command == LanCommand::cmdScheduleSend || frame.command == LanCommand::cmdSoundSend;
        return frame.from == FakeUnitFrame::From::Client && chunk && frame.bytes.size() == LanFrameLayout::ChunkHeaderSize
               && quint8(frame.bytes.at(LanFrameLayout::ChunkFlagOffset)) == LanChunkFlag::cfAbort;
    });
}

QStringList brokenUnit(const FolderSnapshot &found, const FolderSnapshot &clean, const FolderSnapshot &after,
                       bool standbyExcused, bool inputTwice)
{
    QStringList broken;
    const QString none = QStringLiteral("(none)");
    if (after.value(kActMode) != found.value(kActMode) && !standbyExcused)
        broken << QStringLiteral("its act mode %1, found %2").arg(after.value(kActMode), found.value(kActMode));
    // Keys come from all three snapshots, so an item that only the faulted run created is judged
    // too.
    QStringList keys = found.keys() + clean.keys() + after.keys();
    keys.removeDuplicates();
    keys.removeAll(kActMode);
    for (const QString &key : keys) {
        // Absence is compared like a value: with "(none)" found and A written, ending with
        // "(none)" or A passes, while B is reported as neither.
        const QString was = found.value(key, none), made = clean.value(key, none), now = after.value(key, none);
        if (now == was || now == made)
            continue;
        // Only a sound present both before and after the fault-free run may be missing; one that
        // run newly added already passes above, as it was absent when found.
        const bool replacedSound = key.startsWith(kSound) && was != none && made != none;
        if (now == none && replacedSound)
            continue;
        // The clerk's input given twice edits twice: what the fault-free run changed may be sent
        // changed otherwise, and nothing else.
        if (inputTwice && was != made && now != none)
            continue;
        // The days changed go with the schedule the fault-free run sent after them, which carries
        // them: a run cut between the two keeps the days it sent, each frame of them whole.
        if (key == kChangedDays && clean.value(kSchedule) != found.value(kSchedule))
            continue;
        broken << (now == none ? key + QStringLiteral(" lost") : key + QStringLiteral(" neither as found nor as written"));
    }
    return broken;
}

QStringList unitItemsNotKept(const FolderSnapshot &found, const FolderSnapshot &after, const QStringList &kept)
{
    QStringList keys = found.keys() + after.keys();
    keys.removeDuplicates();
    QStringList broken;
    for (const QString &key : keys) {
        // The pattern must match the whole key: "unit sound 1" does not take in "unit sound 12",
        // whereas "unit sound *" names both.
        const bool named = std::any_of(kept.begin(), kept.end(), [&key](const QString &pattern) {
            return QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(key).hasMatch();
        });
        // An item absent when found but present afterwards also differs, and is told as not as
        // found.
        if (named && found.value(key) != after.value(key))
            broken << (after.contains(key) ? key + QStringLiteral(" not as found") : key + QStringLiteral(" lost"));
    }
    return broken;
}
