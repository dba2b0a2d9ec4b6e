#pragma once
// The operator's answer to a box the program shows after its checks found a folder usable,
// given once the folder has begun to refuse (refuseAccessTo): a shared folder lets the clerk's
// account pass the checks and then refuses it another account's file.

#include <QString>
#include <QStringList>

void queueAnswerOnceRefused(int answer, const QString &folder, const QStringList &names);
