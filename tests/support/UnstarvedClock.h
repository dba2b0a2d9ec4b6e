#pragma once
// A stopwatch of the time the test process could have used: wall time less the time its main
// thread (the program's and the fake unit's) spent waiting for a processor. On a loaded machine
// the runs' bounds (a screen usable within a second) are not charged with the starvation, while
// a program that idles with its screen locked still runs the clock.

#include <QElapsedTimer>

class UnstarvedClock {
public:
    void start();
    qint64 elapsed() const; // milliseconds

private:
    QElapsedTimer m_wall;
    qint64 m_waitedAtStartNs = 0;
};
