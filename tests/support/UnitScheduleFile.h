#pragma once
// Files as the main unit keeps them, for tests of the sessions that download them. A schedule:
// the 64-byte header (tag, type, version, image length, time stamp, whole length), the rest of
// the 65,536-byte schedule image and an appended empty project database. A sound: the 64-byte header (sample-data length at
// 16, duration in ms at 20, format code at 32) and samples of a recognisable pattern.

#include <QByteArray>

// `stamp` goes into the header's time stamp, so that two files differ in their header.
// A project database with every table and one setting row, in 512-byte pages (a few KB).
QByteArray smallProjectDatabase();
// The file with its page `page` (from 1) of the database at `offset` turned to rubbish at
// its start, where the page's own header lies.
QByteArray withDamagedPage(QByteArray file, qint64 offset, int page);

QByteArray unitScheduleFile(const QByteArray &type = "SCHL", quint8 major = 1, quint8 stamp = 0);
QByteArray unitSoundFile(quint32 samples, quint32 ms, quint8 code);

