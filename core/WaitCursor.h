#pragma once
// The hourglass over the whole screen while the start-up works. Restoring is idempotent, so
// each failure path may restore without counting how often the hourglass was set.

void showHourglass();
void restoreNormalCursor();
