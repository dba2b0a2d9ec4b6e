/*
 * Lets someone steer the fake unit by typing commands on standard input while it runs. The
 * notifier calls readLine from the event loop, which collects one line and passes it to execute.
 * That splits it into words, changes the unit's scenario, connections or status sender, and
 * answers on the output stream whether the line was understood.
 */
#include "tests/support/fake-unit/FakeUnitConsole.h"

#include "tests/support/FakeUnit.h"

#include <unistd.h>

namespace {

const char *const help =
    "drop                  close every connection now\n"
    "dropafter N           close the connections once N more frames are answered (0: never)\n"
    "late MS               answer every frame MS ms late (0: at once)\n"
    "refuse CMD RESULT [N] answer the next N frames of command CMD with RESULT (hex; N 1, 0 every)\n"
    "silent CMD [N]        leave the next N frames of CMD unanswered\n"
    "hangup CMD            close the connection instead of answering the next CMD\n"
    "clear                 forget every fault above\n"
    "status ADAPTER STATE  send a state change of adapter 1-50 (STATE hex) to the monitoring PC\n"
    "mute on|off           stop or resume the status datagrams\n";

bool hexByte(const QString &text, quint8 &value)
{
    bool ok = false;
    const uint v = text.toUInt(&ok, 16);
    value = quint8(v);
    // The range is checked on the full number, so "1FF" is refused although its low byte alone
    // would fit.
    return ok && v <= 0xFF;
}

bool count(const QStringList &words, int index, int &value)
{
    // A missing word is no error and leaves the caller's default standing. Commands that require
    // the number check the word count themselves.
    if (words.size() <= index)
        return true;
    bool ok = false;
    value = words.at(index).toInt(&ok);
    return ok && value >= 0;
}

} // namespace

FakeUnitConsole::FakeUnitConsole(FakeUnit &unit, QTextStream &out, QObject *parent)
    : QObject(parent), m_unit(unit), m_out(out), m_input(STDIN_FILENO, QSocketNotifier::Read)
{
    connect(&m_input, &QSocketNotifier::activated, this, &FakeUnitConsole::readLine);
}

void FakeUnitConsole::readLine()
{
    QByteArray line;
    char c = 0;
    // Reads byte by byte without a buffer: a buffer could swallow the following line, for which
    // the notifier would then not fire again.
    while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n')
        line += c;
    // A blank line leaves c at the newline, while end of input leaves it 0. The notifier is
    // switched off then, since a descriptor at its end stays readable and would fire without
    // pause.
    if (line.isEmpty() && c != '\n') { // end of input: typing is over, the unit goes on
        m_input.setEnabled(false);
        return;
    }
    if (!line.trimmed().isEmpty())
        execute(QString::fromUtf8(line));
}

bool FakeUnitConsole::execute(const QString &line)
{
    // Runs of blanks become one, so that a word's index is its place in the command. The split
    // yields at least one word, so first() is valid even for an empty line.
    const QStringList words = line.simplified().split(QLatin1Char(' '));
    const QString &verb = words.first();
    quint8 command = 0;
    quint8 value = 0;
    // The count when none is typed.
    int number = 1;
    bool ok = true;
    FakeUnitScenario &scenario = m_unit.scenario();
    // The arguments are parsed inside the conditions, so a known verb with a bad argument falls
    // through to the last branch and changes nothing in the unit.
    if (verb == QLatin1String("help")) {
        m_out << help;
    } else if (verb == QLatin1String("drop")) {
        m_unit.dropConnections();
    } else if (verb == QLatin1String("dropafter") && count(words, 1, number) && words.size() == 2) {
        scenario.dropAfterFrames(number);
    } else if (verb == QLatin1String("late") && count(words, 1, number) && words.size() == 2) {
        scenario.answerLate(number);
    } else if (verb == QLatin1String("refuse") && words.size() >= 3 && hexByte(words.at(1), command)
               && hexByte(words.at(2), value) && count(words, 3, number)) {
        // "refuse 1A 05 3" sets reply 0x05 for the next three frames of command 0x1A; without the
        // 3 it is one frame.
        scenario.on(command).reply(value).times(number);
    } else if (verb == QLatin1String("silent") && words.size() >= 2 && hexByte(words.at(1), command)
               && count(words, 2, number)) {
        scenario.on(command).silent().times(number);
    } else if (verb == QLatin1String("hangup") && words.size() == 2 && hexByte(words.at(1), command)) {
        scenario.on(command).drop();
    } else if (verb == QLatin1String("clear")) {
        scenario.clear();
    } else if (verb == QLatin1String("status") && words.size() == 3 && count(words, 1, number) && number >= 1
               && number <= 50 && hexByte(words.at(2), value)) {
        // The sequence number rises only for a status line that was accepted, so refused lines
        // leave no gap in it.
        m_unit.status().send(FakeUnitStatusSender::stateChange(number, ++m_sequence, value));
    } else if (verb == QLatin1String("mute") && words.size() == 2
               && (words.at(1) == QLatin1String("on") || words.at(1) == QLatin1String("off"))) {
        m_unit.status().setSilent(words.at(1) == QLatin1String("on"));
    } else {
        ok = false;
    }
    // Qt::endl also flushes, so the answer shows at once.
    m_out << (ok ? "ok: " : "not understood (help lists the commands): ") << line.simplified() << Qt::endl;
    return ok;
}
