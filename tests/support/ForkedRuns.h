#pragma once
// Fault runs started cheaply. Each run of the matrix is a process of its own, and starting the
// test program anew for each one spent about half of a short run's processor time loading and
// linking its libraries. Instead the matrix starts the program once as a run starter: it loads
// its libraries once and forks one run for each plan it is sent, before any application object
// or thread exists, so that each run begins as a fresh start of the program would.

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// First thing in main. In a run starter it serves the matrix and returns only in a forked run,
// with that run's environment, output and mount namespace in place, and true; elsewhere it
// returns false at once.
bool serveForkedRunsIfAsked();

// The matrix's side: one run starter and the runs it has under way.
class ForkedRuns {
public:
    struct Ended {
        int id;
        bool crashed;   // ended by a signal, or lost with its starter
        int status;     // the exit status, the signal, or kStarterEnded
    };
    static constexpr int kStarterEnded = -1;

    ForkedRuns(const QString &program, const QStringList &arguments, const QString &workingDirectory);
    ~ForkedRuns();
    ForkedRuns(const ForkedRuns &) = delete;
    ForkedRuns &operator=(const ForkedRuns &) = delete;

    // Starts run `id` with `environment` (NAME=VALUE each) added, its output into `outputFile`.
    void start(int id, const QString &outputFile, const QStringList &environment);
    void kill(int id);
    // The runs that ended within `ms`; an empty list when none did. Once the starter itself has
    // ended, every run still under way is reported lost with it.
    QList<Ended> waitForEnded(int ms, const QList<int> &underWay);

private:
    void send(const QStringList &fields);

    QString mRunFolder;
    QProcess mStarter;
};
