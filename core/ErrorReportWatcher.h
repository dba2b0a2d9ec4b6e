#pragma once
// Tests see every report of gsbErrorReport (core/mdlErrorReport.h) as it is made, shown or not:
// its text, or the handled error's number and description. An empty watcher removes it.

#include <QString>
#include <functional>

void gsbSetErrorReportWatcher(std::function<void(const QString &report, bool fatal)> watcher);
