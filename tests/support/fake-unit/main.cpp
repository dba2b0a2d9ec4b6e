// The fake main unit as a program: QVR-PC can be pointed at 127.0.0.1 and this port and run by
// hand. The unit's schedule, sounds, history and mode live in the state folder, so what the
// program sends can be looked at there and what it reads can be put there beforehand.

#include "link/LanFrame.h"
#include "tests/support/FakeUnit.h"
#include "tests/support/fake-unit/FakeUnitConsole.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Checks the command line, prepares one FakeUnit and then hands over to the event loop, where
// frames, protocol errors and typed fault commands are served. The state folder is attached and
// any adapter commands are added before the unit listens, so a client that connects finds both in
// place. The trace and the console write to the same output stream, while start-up failures go to
// standard error. The exit code is 2 for an unusable command line and 1 when the folder or the
// port cannot be used.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A scripted main unit on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port (56000; 0 takes any free port)."),
                                  QStringLiteral("port"), QStringLiteral("56000"));
    const QCommandLineOption state(QStringLiteral("state"),
                                   QStringLiteral("Folder of the unit's files (created if missing)."),
                                   QStringLiteral("folder"));
    const QCommandLineOption adapters(QStringLiteral("adapters"),
                                      QStringLiteral("Answer the adapter tool's commands too."));
    parser.addOptions({port, state, adapters});
    parser.process(app);

    QTextStream err(stderr);
    // QCommandLineParser has no notion of a required option, so a missing folder is caught here.
    if (!parser.isSet(state)) {
        err << "fake-unit: --state FOLDER is required\n";
        return 2;
    }
    bool portOk = false;
    const uint portNumber = parser.value(port).toUInt(&portOk);
    // Text and negative numbers clear portOk. The upper bound guards the quint16 cast below, where
    // 65536 would wrap to 0 and quietly take any free port.
    if (!portOk || portNumber > 65535) {
        err << "fake-unit: bad port " << parser.value(port) << "\n";
        return 2;
    }

    FakeUnit unit;
    if (!unit.state().attachFolder(parser.value(state))) {
        err << "fake-unit: cannot use the folder " << parser.value(state) << "\n";
        return 1;
    }
    if (parser.isSet(adapters))
        addAdapterCommands(unit);
    if (!unit.listen(quint16(portNumber))) {
        err << "fake-unit: cannot listen on port " << portNumber << "\n";
        return 1;
    }

    QTextStream out(stdout);
    // With --port 0 the real number is known only after listening, hence unit.port() and not
    // portNumber.
    out << "fake-unit: listening on 127.0.0.1:" << unit.port() << ", state in "
        << parser.value(state) << Qt::endl;
    QObject::connect(&unit.recorder(), &FakeUnitRecorder::recorded, [&out](const FakeUnitFrame &f) {
        out << QString::asprintf("%10.3f #%d ", f.atMs() / 1000, f.connection)
            << (f.from == FakeUnitFrame::From::Client ? "PC -> unit 0x" : "unit -> PC 0x")
            << lanHex(f.command) << ' ' << f.bytes.size() << " bytes" << Qt::endl;
    });
    QObject::connect(&unit, &FakeUnit::protocolErrorAdded, [&out](const QString &line) {
        out << "protocol error: " << line << Qt::endl;
    });
    // Holds references to unit and out, so it is declared after both and destroyed before them.
    FakeUnitConsole console(unit, out);
    out << "fake-unit: type help for the faults it can play" << Qt::endl;
    return app.exec();
}
