#pragma once
// The adapter tool's logs and small display texts. The debug log "QVR-PCQZ.log" in the
// program folder is written in debug mode only; the application log "Log/APP_LOG.txt" always,
// one tab-separated line of date, time, category and text per call. Both rotate past 1 MiB.

#include "core/mdlErrorReport.h" // the debug-log line alone: gsbWriteDebugLog(text)

#include <QString>
#include <array>
#include <cstdint>

// The application log's categories; the numbers are those of the message icons.
enum AppLogCategory : int {
    alcError = 16,
    alcMonitor = 32,
    alcFault = 48,
    alcInfo = 64,
};

// A debug-log line (debug mode only), and with appLog also an application-log line of the
// category (in or out of debug mode).
void gsbWriteDebugLog(const QString &text, bool appLog, int category);

// Appends "yyyy/MM/dd<TAB>hh:mm:ss<TAB>category<TAB>text" to the application log. A log that
// cannot be written is told in the program's message box; the program goes on.
void gsbAppLog(const QString &text, int category);

// The category's text: "エラー", " 監視 ", " 異常 ", and " 情報 " for 64 and every other value.
QString gfnsAppLogCategory(int category);

// Each octet right-aligned in three places, joined by "." (always 15 characters).
QString gfnsIpText(const std::array<std::uint8_t, 4> &ip);

// A terminal's remote number: empty for 0, "中止" for 255, else the number in full-width digits.
QString gfnsRemoteChText(std::uint8_t remoteCh);
