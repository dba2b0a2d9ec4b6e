#pragma once
// The program's error reports caught for a test while the object lives: each is kept, and a
// fatal one, which would end the test process, throws FatalReport where it is made instead.

#include "core/ErrorReportWatcher.h"

#include <QStringList>

struct FatalReport {};

class CaughtReports {
public:
    CaughtReports()
    {
        gsbSetErrorReportWatcher([this](const QString &report, bool fatal) {
            m_reports << report;
            if (fatal)
                throw FatalReport{};
        });
    }
    ~CaughtReports() { gsbSetErrorReportWatcher({}); }
    CaughtReports(const CaughtReports &) = delete;
    CaughtReports &operator=(const CaughtReports &) = delete;

    const QStringList &reports() const { return m_reports; }

private:
    QStringList m_reports;
};
