#pragma once
// Check f over the fake unit's state: what a run leaves in the unit is what the school's bells
// ring from. Its act mode and each item it stores (the schedule, each sound, the days changed in
// its annual table, today's stored day, the shift and pause table, the remote-broadcast history, the adapter
// tool's data) are watched as check d watches the folders: one digest per item.

#include "tests/support/FaultChecks.h"
#include "tests/support/FaultSteps.h"

#include <QObject>
#include <QStringList>

class FakeUnit;

// The unit's items, each by its digest; a file's write stamp is left out, as a make stamps its
// files with the time. "unit act mode" holds 1 (automatic broadcast) or 0 (standby).
FolderSnapshot snapshotUnit(FakeUnit &unit);

// The unit as the flow finds it: as it stands when the program's first frame of the run reaches
// it (a flow sets the unit up on its path, before the program reaches it), or, when none does, as
// the flow alone left it.
class UnitFound : public QObject {
public:
    // The steps are at rest while it looks: its reads are none of the program's.
    UnitFound(FakeUnit &unit, FaultSteps &steps);
    FolderSnapshot state() const { return m_taken ? m_state : snapshotUnit(m_unit); }

private:
    FakeUnit &m_unit;
    FolderSnapshot m_state;
    bool m_taken = false;
};

// Whether the fault excuses a standby the unit is left in: it fired while the unit stood in a
// standby the program had switched it to from automatic broadcast, or at that switch (its answer
// cut), and it is one that cut the link, which leaves the program no way to switch it back, the
// unit's refusal of the switch back itself, or one that failed or cancelled the write (the unit's write error, the program's abort of a chunk
// stream), which leaves it in standby on purpose, so that no bell rings from what the write left
// half done. Any other fault (a refusal that ends the session, a question answered otherwise, the
// clerk's input) leaves the program its switch back.
bool standbyExcused(const FaultPlan &plan, const FolderSnapshot &found, const FolderSnapshot &atFault, FakeUnit &unit);

// What breaks the clause, one line each; empty when the unit is whole:
// - its act mode is as the flow found it, unless `standbyExcused`;
// - each item is as found or as the fault-free run left it, whole; a sound the fault-free run
//   replaced may be gone, since a write deletes each of its sounds before it sends the new one;
//   the days changed in the annual table are not judged where the fault-free run then sent the
//   schedule that carries them; under the clerk's input given twice (`inputTwice`), an item the
//   fault-free run changed may hold another edit.
QStringList brokenUnit(const FolderSnapshot &found, const FolderSnapshot &clean, const FolderSnapshot &after,
                       bool standbyExcused, bool inputTwice);

// The items named (wildcards allowed) that do not end as found, one line each.
QStringList unitItemsNotKept(const FolderSnapshot &found, const FolderSnapshot &after, const QStringList &kept);
