#pragma once
// Faults typed into the fake unit while QVR-PC or QVR-PCQZ runs against it by hand, one command
// a line on standard input ("help" lists them), so that a refusal, a late answer or a dropped
// link can be met at any step of a screen.

#include <QObject>
#include <QSocketNotifier>
#include <QTextStream>

class FakeUnit;

class FakeUnitConsole : public QObject {
    Q_OBJECT
public:
    FakeUnitConsole(FakeUnit &unit, QTextStream &out, QObject *parent = nullptr);

    // Carries out one command line; false with a message on `out` when it is not understood.
    bool execute(const QString &line);

private:
    void readLine();

    FakeUnit &m_unit;
    QTextStream &m_out;
    QSocketNotifier m_input;
    quint8 m_sequence = 0;
};
