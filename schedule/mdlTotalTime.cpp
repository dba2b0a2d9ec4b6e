/*
 * Adds up the minutes between start and end steps of a pattern and shows the sum as hours and
 * minutes. The database function only collects rows and displays the result; the pairing is done
 * by totalOnAirMinutes, which filters and sorts its own copy of the steps, so callers need not
 * order them.
 */
#include "schedule/mdlTotalTime.h"

#include "platform/Database.h"
#include "schedule/DayStepHost.h"

#include <algorithm>

namespace {
const QString startWord = QStringLiteral("開始");
const QString endWord = QStringLiteral("終了");
constexpr int DayMinutes = 1440;
}

int totalOnAirMinutes(std::vector<TotalTimeStep> steps)
{
    std::erase_if(steps, [](const TotalTimeStep &s) {
        return !s.comment.contains(startWord) && !s.comment.contains(endWord);
    });
    // Steps in the same minute keep the order they came in, which decides whether an end there
    // closes the span or precedes it.
    std::stable_sort(steps.begin(), steps.end(), [](const TotalTimeStep &a, const TotalTimeStep &b) {
        return a.hour * 60 + a.minute < b.hour * 60 + b.minute;
    });
    auto minutes = [](const TotalTimeStep &s) { return s.hour * 60 + s.minute; };
    auto findFrom = [&](std::size_t from, const QString &word) {
        while (from < steps.size() && !steps[from].comment.contains(word))
            ++from;
        // Returns steps.size() when no step is left with the word.
        return from;
    };

    int total = 0;
    std::size_t next = 0;
    // An end before any start closes a span that began at midnight. A comment with both words
    // counts as a start.
    if (!steps.empty() && !steps.front().comment.contains(startWord)) {
        // A first end at 06:00 counts 360 minutes.
        total = minutes(steps.front());
        next = 1;
    }
    for (;;) {
        const std::size_t start = findFrom(next, startWord);
        if (start >= steps.size())
            break;
        // Searching from start + 1 keeps a step with both words from closing its own span, though
        // it can close an earlier one. Further starts before the end are passed over: 08:00, 09:00
        // and an end at 10:00 give 120.
        const std::size_t end = findFrom(start + 1, endWord);
        if (end >= steps.size()) {
            // A span never closed runs to midnight: a start at 22:00 adds 1440 - 1320 = 120.
            total += DayMinutes - minutes(steps[start]);
            break;
        }
        total += minutes(steps[end]) - minutes(steps[start]);
        next = end + 1;
    }
    return total;
}

int gfniShowTotalTime(Database &db, DayStepHost &host, int patternNo)
{
    std::vector<TotalTimeStep> steps;
    Statement rows(db, QStringLiteral("SELECT fldHour, fldMinute, fldComment FROM tblBroadcast "
                                      "WHERE fldPatternNo = ? AND (fldComment LIKE ? OR fldComment LIKE ?)"),
                   {patternNo, QStringLiteral("%") + startWord + QStringLiteral("%"),
                    QStringLiteral("%") + endWord + QStringLiteral("%")});
    while (rows.next())
        steps.push_back({rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toString()});
    const int total = totalOnAirMinutes(std::move(steps));
    host.setText(DayStepControl::lblTotalHour, QString::number(total / 60));
    host.setText(DayStepControl::lblTotalMinute, QString::number(total % 60));
    return total;
}
