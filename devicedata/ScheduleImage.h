#pragma once
// The 65,536-byte schedule image at the start of "SCHEDULE.DAT": every part of a project's
// schedule at the fixed offset the main unit reads it from. Built here from plain rows, so
// the layout needs no database; mdlMakeSchedule reads the rows from a project.

#include "devicedata/ScheduleRecords.h"
#include "devicedata/mdlSetting.h"
#include "schedule/mdlMonthCalendar.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace ScheduleImageOffset {
constexpr int ContentFlags = 64;      // patterns 0-99
constexpr int ChimeUse = 164;         // chimes 1-31
constexpr int MessageUse = 264;       // messages 1-99
constexpr int ExternalBgmFlag = 412;
constexpr int TimeSignalFlag = 413;
constexpr int DeviceSettings = 432;   // 220 bytes
constexpr int ChimeRepeats = 672;     // chimes 1-30
constexpr int SoundNames = 702;       // 250 entries
constexpr int PatternNames = 6702;    // 100 entries
constexpr int Steps = 9102;           // 64 records a pattern, patterns 1-99
constexpr int Intervals = 47118;      // one record a pattern
constexpr int Bgm = 48405;            // six records a pattern
constexpr int YearDays = 52640;       // BCD first year - 2000, then one byte a day
constexpr int Reserved = 56320;       // 100 entries of 16 bytes
constexpr int Size = 65536;
}

constexpr int kMaxStepsPerPattern = 64;
constexpr int kMaxBgmPerPattern = 6;
constexpr int kNameEntrySize = 24;

// What one day pattern holds; the rows may come in any order.
struct PatternContent {
    std::vector<StepRecord> steps;
    std::vector<BgmRecord> bgm;
    std::vector<IntervalRecord> intervals;   // at most one
};

// Every row of a project that the image carries.
struct ScheduleSource {
    struct Pattern {
        int number = 0;          // 0-99
        QString label;           // the unit's display name
        bool hasContent = false; // fldProgramStep
    };
    struct Chime {
        int channel = 0;
        int repeat = 1;
        QString label;
    };
    struct Message {
        int channel = 0;
        QString label;
    };
    struct Use {
        int channel = 0;
        int use = 0;   // 1 steps, 2 remote broadcasts, 3 both
    };
    struct Setting {
        int number = 0;
        SettingValues values{};
    };

    std::vector<Pattern> patterns;
    std::vector<Use> chimeUse;
    std::vector<Use> messageUse;
    std::vector<Chime> chimes;
    std::vector<Message> messages;
    std::vector<Setting> settings;
    std::array<PatternContent, 100> content;   // by pattern number; 0 is never written
    CalendarSources calendar;
};

// What the header names besides the project's rows.
struct ScheduleImageHeader {
    QString scheduleName;   // cut to 15 bytes
    QDateTime made;         // to the second
    int startYear = 0;      // first year of the ten-year day table, 2000-2090
};

// Receives each progress position (25 to 81); returns true to cancel.
using ScheduleProgress = std::function<bool(int position)>;

// The image for the edition in gState().gfSchoolMode (the month calendar follows it too).
// A cancel throws InternalCancel. Values the unit cannot hold (more than 64 steps, 6 BGM
// periods or 1 interval in a pattern, a remote message above 99, a correction time that is
// no time) throw QvrError with a text that names them.
QByteArray gfnBuildScheduleImage(const ScheduleSource &source, const ScheduleImageHeader &header,
                                 const ScheduleProgress &progress = {});
