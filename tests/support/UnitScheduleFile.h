#pragma once
// A schedule file as the main unit keeps it, for tests of the sessions that download it: the
// 64-byte header (tag, type, version, time stamp), the rest of the 65,536-byte schedule image
// and an appended project database.

#include <QByteArray>

// `stamp` goes into the header's time stamp, so that two files differ in their header.
QByteArray unitScheduleFile(const QByteArray &type = "SCHL", quint8 major = 1, quint8 stamp = 0);
