#pragma once
// One line for the monitor's event list and the logs, with its application-log category.

#include <QString>

// Categories of the application log, numbered like the message box icons.
namespace QzLogCategory {
constexpr int Error = 16;      // "エラー"
constexpr int Monitoring = 32; // " 監視 "
constexpr int Fault = 48;      // " 異常 "
constexpr int Info = 64;       // " 情報 "
}

struct QzMonitorEvent {
    QString text;
    int category = QzLogCategory::Info;

    bool operator==(const QzMonitorEvent &) const = default;
};
