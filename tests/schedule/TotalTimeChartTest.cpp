/*
 * Checks the on-air total of a day pattern and the chart drawn from its rows. The total is first
 * tried on bare step lists. The fixture tests then write rows to the project database, add a step
 * or redraw, and read labels and pixels back from the host. Positions are in twips, with
 * TimeChart::x giving the place of a time. The school flag in gState() decides which bands are
 * filled, so it is set before each drawing.
 */
#include "tests/schedule/DayStepTestHost.h"

#include "core/ProgramState.h"
#include "platform/Twips.h"
#include "schedule/TimeChartView.h"
#include "schedule/mdlTimeChart.h"
#include "schedule/mdlTotalTime.h"

#include <QSet>

using C = DayStepControl;

namespace {

TEST(TotalTime, SpansFromStartAndEndWords)
{
    struct Case {
        const char *what;
        std::vector<TotalTimeStep> steps;
        int minutes;
    };
    // In the first case "終業" is no end word, so the span opened at 8:30 runs to midnight: 1440 -
    // 510 = 930. In the nested case 8:00 to 10:00 and 12:00 to 13:00 count, 120 + 60 = 180. The
    // unordered case gives 540 only if the steps are put in time order first.
    const Case cases[] = {
        {"a start without an end runs to midnight", {{8, 30, "始業開始"}, {17, 0, "終業"}}, 930},
        {"an end first counts from midnight", {{8, 0, "放送終了"}}, 480},
        {"two spans", {{8, 0, "開始"}, {12, 0, "終了"}, {13, 0, "開始"}, {17, 0, "終了"}}, 480},
        {"nested starts and repeated ends are passed over",
         {{8, 0, "開始"}, {9, 0, "開始"}, {10, 0, "終了"}, {11, 0, "終了"}, {12, 0, "開始"}, {13, 0, "終了"}}, 180},
        {"both words count as a start", {{8, 0, "開始終了"}, {9, 0, "終了"}}, 60},
        {"rows in any order", {{17, 0, "終了"}, {8, 0, "開始"}}, 540},
        {"no keyword", {{8, 0, "朝礼"}}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(totalOnAirMinutes(c.steps), c.minutes) << c.what;
}

class TotalTimeChartTest : public DayStepTest {};

TEST_F(TotalTimeChartTest, AddingAStepShowsTheTotalAndItsMark)
{
    // The stored step has a chime and the typed one only a message, so each should mark a
    // different band. From 8:30 to 17:00 is 510 minutes, shown as 8 and 30.
    putStep(Pattern, 8, 30, 0, 0, 0, 1, QStringLiteral("始業開始"));
    host.select(1);
    host.type(17, 0, 0, 0, 5, 1, QStringLiteral("放送終了"));
    BroadcastStep step;
    step.iPatternNo = Pattern;
    int row = 0;
    bool outside = false;
    // The check fills the step from the typed inputs and the add stores it, so their order
    // matters. The test never draws by itself: labels and chart must be refreshed by the add.
    ASSERT_TRUE(gfnfCheckBroadcastStep(db, dsNew, host, row, step, outside));
    ASSERT_TRUE(gfnfAddBroadcastStep(db, step, host));
    EXPECT_EQ(host.text(C::lblTotalHour), QStringLiteral("8"));
    EXPECT_EQ(host.text(C::lblTotalMinute), QStringLiteral("30"));

    const TimeChartPicture &chart = host.chart;
    const QColor background = chart.background();
    // Sampled 120 twips below a band's top, to read inside the mark and not on its edge.
    EXPECT_EQ(chart.pixelAtTwips(TimeChart::x(8, 30), TimeChart::ChimeTop + 120), TimeChart::ChimeColour);
    EXPECT_EQ(chart.pixelAtTwips(TimeChart::x(8, 30), TimeChart::MessageTop + 120), background);
    EXPECT_EQ(chart.pixelAtTwips(TimeChart::x(17, 0), TimeChart::MessageTop + 120), TimeChart::MessageColour);
    EXPECT_EQ(chart.pixelAtTwips(TimeChart::x(17, 0), TimeChart::ChimeTop + 120), background);
}

TEST_F(TotalTimeChartTest, ChartGeometryAndSchoolEdition)
{
    // An hour is 360 twips and a minute 6, counted from 1230; 12:34 gives 1230 + 4320 + 204 =
    // 5754.
    EXPECT_EQ(TimeChart::x(0, 0), 1230);
    EXPECT_EQ(TimeChart::x(24, 0), 9870);
    EXPECT_EQ(TimeChart::x(12, 34), 1230 + 360 * 12 + 6 * 34);

    putStep(Pattern, 12, 34, 56);
    db.execute(QStringLiteral("INSERT INTO tblBgm VALUES (?, 9, 0, 0, 10, 0, 0, '', 1)"), {Pattern});
    db.execute(QStringLiteral("INSERT INTO tblInterval VALUES (?, 13, 0, 0, 14, 0, 0, 5, 1, 0, 0, 0, 0, 0)"),
               {Pattern});
    // The BGM and interval rows exist in both drawings. School mode leaves their bands blank, and
    // the second drawing shows that the mode was the reason.
    gState().gfSchoolMode = true;
    gsbDrawTimeChart(host, db, Pattern);
    const TimeChartPicture &chart = host.chart;
    EXPECT_EQ(chart.pixelAtTwips(TimeChart::x(12, 34), TimeChart::ChimeTop + 120), TimeChart::ChimeColour);
    EXPECT_EQ(chart.pixelAtTwips(TimeChart::x(9, 30), TimeChart::BgmTop + 120), chart.background());
    EXPECT_EQ(chart.pixelAtTwips(TimeChart::x(13, 30), TimeChart::IntervalTop + 120), chart.background());
    // The hour ticks stand above the chime band, below their labels: nothing of a label reaches
    // down into the rows of the ticks.
    EXPECT_EQ(chart.pixelAtTwips(TimeChart::x(2, 0), 330), QColor(Qt::black));
    // Pixel columns of the ticks, one every two hours; the scan below skips them and expects bare
    // background elsewhere.
    QSet<int> ticks;
    for (int hour = 0; hour <= 24; hour += 2)
        ticks.insert(Twips::toPixels(TimeChart::x(hour, 0)));
    const QImage &image = chart.image();
    for (int y = Twips::toPixels(285); y < Twips::toPixels(360); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!ticks.contains(x)) {
                ASSERT_EQ(image.pixelColor(x, y), chart.background()) << x << ',' << y;
            }

    gState().gfSchoolMode = false;
    gsbDrawTimeChart(host, db, Pattern);
    EXPECT_EQ(chart.pixelAtTwips(TimeChart::x(9, 30), TimeChart::BgmTop + 120), TimeChart::BgmColour);
    EXPECT_EQ(chart.pixelAtTwips(TimeChart::x(13, 30), TimeChart::IntervalTop + 120), TimeChart::IntervalColour);
    // Half an hour past the interval's end at 14:00, so the box must have stopped.
    EXPECT_EQ(chart.pixelAtTwips(TimeChart::x(14, 30), TimeChart::IntervalTop + 120), chart.background());
}

TEST(TimeChartView, ShowsThePicture)
{
    TimeChartView view;
    EXPECT_EQ(view.objectName(), QStringLiteral("picTimeChart"));
    // The box covers 6:00 to 7:00 and is sampled at its middle, 6:30, which is 1230 + 2160 + 180 =
    // 3570 twips.
    view.picture().fillBox(TimeChart::x(6, 0), TimeChart::ChimeTop, TimeChart::x(7, 0), TimeChart::ChimeTop + 240,
                           TimeChart::ChimeColour);
    view.picture().show();
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(shown.size(), QSize(685, 97));
    EXPECT_EQ(shown.pixelColor(Twips::toPixels(TimeChart::x(6, 30)), 30), TimeChart::ChimeColour);
}

} // namespace

TEST(DayStepHost, ControlsAreNamedAsTheScreensNameThem)
{
    // The text has to match the enumerator's spelling, index suffix included.
    EXPECT_EQ(dayStepControlName(DayStepControl::txtHour_0), QStringLiteral("txtHour_0"));
    EXPECT_EQ(dayStepControlName(DayStepControl::cboComment1_2), QStringLiteral("cboComment1_2"));
    EXPECT_EQ(dayStepControlName(DayStepControl::lblStepNo), QStringLiteral("lblStepNo"));
}
