#pragma once
// The operator's answer to a box the program shows after its checks found a folder usable,
// given once the folder has begun to refuse (refuseAccessTo): a shared folder lets the clerk's
// account pass the checks and then refuses it another account's file.

#include <QString>
#include <QStringList>

void queueAnswerOnceRefused(int answer, const QString &folder, const QStringList &names);

// The boxes a receive shows when the folder refused the file at `path` after the closing
// `question` (129 or 131): the cause in the system's words with the path and the error number
// "(70)", critical, then "転送を中断しました。" (81) when a stream was under way.
void expectRefusalTold(int question, const QString &path, bool streamUnderWay);
