/*
 * Draws a pattern's day as horizontal bands on the host's picture, reading the rows afresh from
 * the database on each call. The frame wipes the whole picture, so it has to come before the
 * bands. Each band clears only its own strip, which lets one be redrawn alone after an edit.
 * Minutes become positions through x(), and every drawing function ends by showing the picture.
 */
#include "schedule/mdlTimeChart.h"

#include "core/ProgramState.h"
#include "platform/Database.h"
#include "schedule/DayStepHost.h"
#include "schedule/TimeChartPicture.h"

using namespace TimeChart;

namespace {

void clearBand(TimeChartPicture &picture, int top)
{
    picture.fillBox(DayLeft, top, DayRight, top + BandHeight, picture.background());
}

void outlineBand(TimeChartPicture &picture, int top)
{
    picture.outlineBox(DayLeft, top, DayRight, top + BandHeight, Qt::black);
}

// A band of periods (BGM or interval) from the pattern's rows of table.
void drawPeriodBand(DayStepHost &host, Database &db, int patternNo, const QString &table, int top,
                    const QColor &colour)
{
    TimeChartPicture &picture = host.picTimeChart();
    clearBand(picture, top);
    // A bound parameter cannot stand for a table name, so the name is joined into the text and
    // only the pattern number is bound.
    Statement rows(db, QStringLiteral("SELECT fldStartHour, fldStartMinute, fldEndHour, fldEndMinute FROM ") +
                           table + QStringLiteral(" WHERE fldPatternNo = ?"),
                   {patternNo});
    while (rows.next()) {
        picture.fillBox(x(rows.value(0).toInt(), rows.value(1).toInt()), top,
                        x(rows.value(2).toInt(), rows.value(3).toInt()), top + BandHeight, colour);
    }
    // The outline comes last because a period touching 00:00 or 24:00 fills up to the band's edge
    // and would cover it.
    outlineBand(picture, top);
    picture.show();
}

} // namespace

void gsbDrawChartFrame(DayStepHost &host)
{
    TimeChartPicture &picture = host.picTimeChart();
    picture.clear();
    for (int i = 0; i <= 12; ++i) {
        // One tick for every two hours: 720 twips is 2 * TwipsPerHour, so i = 12 lands on
        // DayRight.
        const int tick = DayLeft + 720 * i;
        picture.line(tick, 285, tick, 360, Qt::black);
        picture.text(990 + 720 * i, 120, QStringLiteral("%1：00").arg(2 * i, 2, 10, QLatin1Char(' ')));
    }
    picture.show();
}

void gsbDrawChartSteps(DayStepHost &host, Database &db, int patternNo)
{
    TimeChartPicture &picture = host.picTimeChart();
    clearBand(picture, ChimeTop);
    clearBand(picture, MessageTop);
    Statement rows(db, QStringLiteral("SELECT fldHour, fldMinute, fldChime, fldMessage, fldTimeStamp "
                                      "FROM tblBroadcast WHERE fldPatternNo = ?"),
                   {patternNo});
    while (rows.next()) {
        // A step is a moment, not a period, so its mark is 1 twip wide. 08:30 stands at 1230 +
        // 2880 + 180 = 4290.
        const int at = x(rows.value(0).toInt(), rows.value(1).toInt());
        // A time signal marks the chime band even when the step has no chime; a step with a
        // message as well marks both bands.
        if (rows.value(2).toInt() != 0 || rows.value(4).toInt() != 0)
            picture.fillBox(at, ChimeTop, at + 1, ChimeTop + BandHeight, ChimeColour);
        if (rows.value(3).toInt() != 0)
            picture.fillBox(at, MessageTop, at + 1, MessageTop + BandHeight, MessageColour);
    }
    outlineBand(picture, ChimeTop);
    outlineBand(picture, MessageTop);
    picture.show();
}

void gsbDrawChartBgm(DayStepHost &host, Database &db, int patternNo)
{
    drawPeriodBand(host, db, patternNo, QStringLiteral("tblBgm"), BgmTop, BgmColour);
}

void gsbDrawChartInterval(DayStepHost &host, Database &db, int patternNo)
{
    drawPeriodBand(host, db, patternNo, QStringLiteral("tblInterval"), IntervalTop, IntervalColour);
}

void gsbDrawTimeChart(DayStepHost &host, Database &db, int patternNo)
{
    gsbDrawChartFrame(host);
    gsbDrawChartSteps(host, db, patternNo);
    // In the school edition these two strips stay as the frame's clear left them.
    if (!gState().gfSchoolMode) {
        gsbDrawChartInterval(host, db, patternNo);
        gsbDrawChartBgm(host, db, patternNo);
    }
}
