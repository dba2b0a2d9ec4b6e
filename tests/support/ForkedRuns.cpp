#include "tests/support/ForkedRuns.h"

#include <QFile>
#include <QLibraryInfo>
#include <QProcessEnvironment>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The pipe between the matrix and its run starter carries one message a line, fields split by
// tabs: "run <id> <output file> NAME=VALUE…" and "kill <id>" one way, "ended <id> <crashed>
// <status>" the other. No field holds a tab or a line end.

namespace {

const char *const kStarterVariable = "QVR_FAULT_FORKS";
const char *const kRunFolderVariable = "QVR_FAULT_RUN_FOLDER";

std::vector<std::string> fieldsOf(const std::string &line)
{
    std::vector<std::string> fields;
    std::string::size_type from = 0;
    for (;;) {
        const auto tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab - from));
        if (tab == std::string::npos)
            return fields;
        from = tab + 1;
    }
}

void writeAll(const std::string &text)
{
    const char *at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, at, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            std::_Exit(3);
        at += written;
        left -= std::size_t(written);
    }
}

// A fork copies only the calling thread: a starter with another thread could hand its runs a
// lock held for ever.
bool singleThreaded()
{
    DIR *tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return false;
    int count = 0;
    while (const dirent *entry = ::readdir(tasks))
        count += entry->d_name[0] != '.';
    ::closedir(tasks);
    return count == 1;
}

// What every run's application loads alike, loaded once in the starter for its runs to inherit:
// the offscreen platform with the libraries it links, and the fonts' configuration and caches,
// which each run would otherwise read and parse anew. Neither may start a thread: the starter
// looks once they are loaded. Where either is missing, each run loads its own as before.
void loadWhatEveryRunLoads()
{
    const QByteArray plugin =
        QFile::encodeName(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqoffscreen.so"));
    void *platform = ::dlopen(plugin.constData(), RTLD_NOW);
    if (!platform)
        return;
    using FontsInit = int (*)();
    if (const auto fontsInit = reinterpret_cast<FontsInit>(::dlsym(platform, "FcInit")))
        fontsInit();
}

// A mount namespace of the run's own, private, so that what a run mounts (a small disk) ends with
// its process however the run ends; a run killed or ended by a fatal report would otherwise leave
// its mount behind, and every later run would read one more line of the mount table at each look
// at the drives. Where the process may not (not root), it mounts nothing either.
//
// The run's temporary folders (its program folder, the account's, the medium) go to a memory disk
// of its own, mounted on the matrix's empty `runFolder` in that namespace alone: a run's files
// live for seconds, and on a real disk their syncs and block writes cost about a fifth of a run's
// processor time. The run's log and output lie outside it, where the matrix reads them.
void isolateMounts(const std::string &runFolder)
{
    if (::unshare(CLONE_NEWNS) != 0)
        return;
    (void)::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    if (!runFolder.empty() && ::mount("tmpfs", runFolder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") == 0)
        ::setenv("TMPDIR", runFolder.c_str(), 1);
}

// The mount point for the runs' memory disks, made by the matrix and removed by whichever of the
// matrix and its starter ends last; empty when none could be made (the runs then keep the usual
// temporary folder).
std::string makeRunFolder()
{
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qvr-runs-XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

[[noreturn]] void endStarter(const std::string &runFolder)
{
    if (!runFolder.empty())
        (void)::rmdir(runFolder.c_str());
    std::_Exit(0);
}

// In the forked run: what its own start would have given it (`ended`, the starter's descriptor
// for its runs' ends, closed, and no signal blocked).
void becomeRun(const std::vector<std::string> &fields, const std::string &runFolder, int ended)
{
    const int input = ::open("/dev/null", O_RDONLY);
    const int output = ::open(fields.at(2).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (input < 0 || output < 0)
        std::_Exit(4);
    ::dup2(input, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
    ::close(input);
    ::close(output);
    ::close(ended);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::unsetenv(kStarterVariable);
    ::unsetenv(kRunFolderVariable);
    for (std::size_t i = 3; i < fields.size(); ++i) {
        const auto equals = fields[i].find('=');
        ::setenv(fields[i].substr(0, equals).c_str(), fields[i].substr(equals + 1).c_str(), 1);
    }
    isolateMounts(runFolder);
}

// Reports each run that has ended.
void reapEnded(std::map<pid_t, std::string> &runs)
{
    int status = 0;
    pid_t pid;
    while ((pid = ::waitpid(-1, &status, WNOHANG)) > 0) {
        const auto run = runs.find(pid);
        if (run == runs.end())
            continue;
        const bool signalled = WIFSIGNALED(status);
        writeAll("ended\t" + run->second + '\t' + (signalled ? "1" : "0") + '\t'
                 + std::to_string(signalled ? WTERMSIG(status) : WEXITSTATUS(status)) + '\n');
        runs.erase(run);
    }
}

} // namespace

bool serveForkedRunsIfAsked()
{
    if (!std::getenv(kStarterVariable))
        return false;
    loadWhatEveryRunLoads();
    if (!singleThreaded())
        std::_Exit(5);
    std::map<pid_t, std::string> runs;   // the runs under way by their ids
    const char *given = std::getenv(kRunFolderVariable);
    const std::string runFolder = given ? given : "";
    // The starter sleeps until the matrix sends or a run ends: tens of starters waking every few
    // milliseconds to look would take a share of the processors from the runs.
    sigset_t childEnded;
    sigemptyset(&childEnded);
    sigaddset(&childEnded, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &childEnded, nullptr);
    const int ended = ::signalfd(-1, &childEnded, SFD_CLOEXEC | SFD_NONBLOCK);
    if (ended < 0)
        std::_Exit(6);
    std::string received;
    bool open = true;
    for (;;) {
        reapEnded(runs);
        if (!open && runs.empty())
            endStarter(runFolder);
        pollfd waits[] = {{ended, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (::poll(waits, open ? 2 : 1, -1) <= 0)
            continue;
        if (waits[0].revents & POLLIN) {
            signalfd_siginfo info;
            while (::read(ended, &info, sizeof info) == sizeof info) {
            }
        }
        if (!open || !(waits[1].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char chunk[4096];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // The matrix has gone: so do its runs.
            open = false;
            for (const auto &run : runs)
                ::kill(run.first, SIGKILL);
            continue;
        }
        received.append(chunk, std::size_t(got));
        for (auto end = received.find('\n'); end != std::string::npos; end = received.find('\n')) {
            const std::vector<std::string> fields = fieldsOf(received.substr(0, end));
            received.erase(0, end + 1);
            if (fields.at(0) == "kill" && fields.size() == 2) {
                for (const auto &run : runs)
                    if (run.second == fields[1])
                        ::kill(run.first, SIGKILL);
            } else if (fields.at(0) == "run" && fields.size() >= 3) {
                const pid_t pid = ::fork();
                if (pid == 0) {
                    becomeRun(fields, runFolder, ended);
                    return true;
                }
                if (pid < 0)
                    writeAll("ended\t" + fields[1] + "\t0\t" + std::to_string(127) + '\n');
                else
                    runs.emplace(pid, fields[1]);
            }
        }
    }
}

ForkedRuns::ForkedRuns(const QString &program, const QStringList &arguments, const QString &workingDirectory)
    : mRunFolder(QString::fromStdString(makeRunFolder()))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kStarterVariable), QStringLiteral("1"));
    if (!mRunFolder.isEmpty())
        environment.insert(QString::fromLatin1(kRunFolderVariable), mRunFolder);
    // Every symbol bound once, in the starter: each run would otherwise bind them again as it
    // first calls them.
    environment.insert(QStringLiteral("LD_BIND_NOW"), QStringLiteral("1"));
    mStarter.setProcessEnvironment(environment);
    mStarter.setWorkingDirectory(workingDirectory);
    mStarter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mStarter.start(program, arguments);
    mStarter.waitForStarted();
}

ForkedRuns::~ForkedRuns()
{
    mStarter.closeWriteChannel();
    if (!mStarter.waitForFinished()) {
        mStarter.kill();
        mStarter.waitForFinished();
    }
    if (!mRunFolder.isEmpty())
        (void)::rmdir(QFile::encodeName(mRunFolder).constData());
}

void ForkedRuns::send(const QStringList &fields)
{
    mStarter.write((fields.join(QLatin1Char('\t')) + QLatin1Char('\n')).toLocal8Bit());
    mStarter.waitForBytesWritten();
}

void ForkedRuns::start(int id, const QString &outputFile, const QStringList &environment)
{
    send(QStringList{QStringLiteral("run"), QString::number(id), outputFile} + environment);
}

void ForkedRuns::kill(int id) { send({QStringLiteral("kill"), QString::number(id)}); }

QList<ForkedRuns::Ended> ForkedRuns::waitForEnded(int ms, const QList<int> &underWay)
{
    if (!mStarter.canReadLine() && mStarter.state() == QProcess::Running)
        mStarter.waitForReadyRead(ms);
    QList<Ended> ended;
    while (mStarter.canReadLine()) {
        const QStringList fields = QString::fromLocal8Bit(mStarter.readLine()).trimmed().split(QLatin1Char('\t'));
        if (fields.size() == 4 && fields[0] == QLatin1String("ended"))
            ended.append({fields[1].toInt(), fields[2] == QLatin1String("1"), fields[3].toInt()});
    }
    if (ended.isEmpty() && mStarter.state() != QProcess::Running)
        for (int id : underWay)
            ended.append({id, true, kStarterEnded});
    return ended;
}
