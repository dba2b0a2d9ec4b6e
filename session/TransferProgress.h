#pragma once
// The progress of a chunked transfer, shared by every transfer screen: the progress dialog is
// opened for a transfer and advanced once per chunk or sound, showing the phase of the
// exchange; the operator's "中止" comes back as the result byte of the next step.

#include <QString>
#include <QtGlobal>

// Opens the progress dialog (not modal) for `max` steps and sets `counter` to 0.
void gsbTransferProgressShow(qint16 &counter, qint16 max);

// One step of an exchange of `command`: the counter goes up (never past the bar's maximum),
// the phase text with `detail` after it is shown, and events run. 0xF1 once "中止" has been
// pressed in this dialog, else 0xF0 (also when the dialog is closed). `seq` shows in debug
// mode only. A command without a phase text moves neither text nor bar. A handler whose screen
// was unloaded while the events ran stops there (core/ScreenLifetime.h).
quint8 gfnbTransferProgressStep(qint16 &counter, quint8 command, const QString &detail, qint16 seq);

// The phase text of a command; empty for one without.
QString gfnsTransferPhaseText(quint8 command);
