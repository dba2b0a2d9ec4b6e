#include "tests/support/FaultSteps.h"

#include "core/MainWindowRef.h"
#include "core/ErrorReportWatcher.h"
#include "core/mdlFile.h"
#include "link/LanFrame.h"
#include "link/QVRTcpipSocket.h"
#include "link/SocketCodes.h"
#include "platform/DatabaseFault.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptWatcher.h"
#include "platform/YieldSeam.h"
#include "session/mdlNetReceive.h"
#include "tests/support/FakeUnit.h"
#include "tests/support/FaultRun.h"
#include "tests/support/FaultUnitState.h"
#include "tests/support/QtWaitChecks.h"
#include "tests/support/WindowSystemClose.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cerrno>
#include <sqlite3.h>

namespace {

// Once its fault has fired, a run's waits last no longer than this: what does not come by then
// will not come.
constexpr int kWaitBoundMs = 2000;
// How often the front is looked at while it is judged.
constexpr int kFrontPollMs = 50;
// Error numbers of a store refused to the account, and of a full disk.
constexpr int kStoreRefused = 70;
constexpr int kStoreDiskFull = 61;

// The statement's first words: what it does to which table.
QString statementSignature(const QString &sql)
{
    return sql.simplified().section(QLatin1Char(' '), 0, 2).section(QLatin1Char('('), 0, 0);
}

// A read's signature: the table it reads from (its first words are alike: "SELECT * FROM").
QString readSignature(const QString &sql)
{
    const QString simple = sql.simplified();
    const qsizetype from = simple.indexOf(QLatin1String(" FROM "), 0, Qt::CaseInsensitive);
    return from < 0 ? statementSignature(sql) : QStringLiteral("FROM ") + simple.mid(from + 6).section(QLatin1Char(' '), 0, 0);
}

// The named control an input went to (a grid's viewport names its grid).
QString controlName(QObject *object)
{
    for (; object; object = object->parent())
        if (!object->objectName().isEmpty() && !object->objectName().startsWith(QLatin1String("qt_")))
            return object->objectName();
    return QStringLiteral("?");
}

// The program's link as the program sees it: open until it has taken in the unit's close.
bool linkOpen()
{
    QObjectList owners = {qApp};
    for (QWidget *widget : QApplication::allWidgets())
        owners << widget;
    for (QObject *owner : owners)
        for (QVRTcpipSocket *socket : owner->findChildren<QVRTcpipSocket *>())
            if (socket->State() == SocketState::Connected)
                return true;
    return false;
}

} // namespace

FaultLog::FaultLog(const QString &path) : m_file(path)
{
    if (!path.isEmpty())
        m_file.open(QIODevice::WriteOnly | QIODevice::Append);
}

void FaultLog::write(const QString &tag, const QStringList &fields)
{
    if (!m_file.isOpen())
        return;
    QByteArray line = tag.toUtf8();
    for (const QString &field : fields)
        line += '\t' + QUrl::toPercentEncoding(field);
    m_file.write(line + '\n');
    m_file.flush();
}

// A log only grows: read at the same size, it is the log read before. The checks read a run's
// log and the fault-free run's several times each, so the last two logs read are kept.
QList<QStringList> readFaultLog(const QString &path)
{
    struct Read {
        QString path;
        qint64 size = -1;
        QList<QStringList> lines;
    };
    static std::array<Read, 2> recent;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const Read &known : recent)
        if (known.path == path && known.size == file.size())
            return known.lines;
    std::swap(recent[0], recent[1]);
    recent[0] = Read{path, file.size(), {}};
    QList<QStringList> &lines = recent[0].lines;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().chopped(1);
        QStringList fields;
        for (const QByteArray &field : line.split('\t'))
            fields << (fields.isEmpty() ? QString::fromUtf8(field) : QUrl::fromPercentEncoding(field));
        lines << fields;
    }
    return lines;
}

FaultSteps::FaultSteps(const FaultPlan &plan, FaultLog &log, const FaultFlow &flow, FakeUnit *unit,
                       const QStringList &folders)
    : m_plan(plan), m_log(log), m_flow(flow), m_unit(unit), m_folders(folders)
{
    m_frontTimer.setInterval(kFrontPollMs);
    connect(&m_frontTimer, &QTimer::timeout, this, &FaultSteps::judgeFront);
    watchFrames();
    watchPrompts();
    watchStorage();
    watchYields();
    gsbSetErrorReportWatcher([this](const QString &report, bool fatal) {
        m_log.write(QStringLiteral("report"), {fatal ? QStringLiteral("fatal") : QString(), report});
    });
    qApp->installEventFilter(this);
}

FaultSteps::~FaultSteps()
{
    qApp->removeEventFilter(this);
    gsbSetErrorReportWatcher({});
    PromptSeam::setWatcher({});
    setDatabaseFault({});
    gsbSetFileAccessFault({});
    gsbSetStoreFault({});
    gsbSetYieldWatcher({});
    if (m_unit)
        m_unit->scenario().setFrameHook({});
    testWaitBound() = 0;
}

QString FaultSteps::step(const QString &kind, const QString &signature, const QStringList &faults)
{
    if (!m_armed)
        return {};
    judgeMenuLock();
    const QStringList offered = faults + runningTimerKinds(kind);
    const int occurrence = ++m_seen[signature];
    if (!signature.startsWith(QLatin1String("keepalive"))) {
        m_lastStep = signature;
        m_keepAliveDue = true;
    }
    m_log.write(QStringLiteral("step"), {kind, signature, QString::number(occurrence), offered.join(u',')});
    if (m_fired || m_plan.fault.isEmpty() || signature != m_plan.step || occurrence != m_plan.occurrence
        || !offered.contains(m_plan.fault))
        return {};
    m_fired = true;
    testWaitBound() = kWaitBoundMs;
    // Read with the hooks at rest; a database locked for its commit is left out.
    m_armed = false;
    m_atFault = snapshotFolders(m_folders, m_flow.allowedFiles);
    m_atFault.removeIf([](FolderSnapshot::iterator entry) { return entry.value().startsWith(QLatin1String("unreadable")); });
    if (m_unit)
        m_unitAtFault = snapshotUnit(*m_unit);
    m_armed = true;
    m_log.write(QStringLiteral("fired"), {m_plan.step, m_plan.fault});
    // A timer met at a frame runs out while that request is out: the frame's own hook sees to it.
    if (m_plan.fault.startsWith(QLatin1String("timer")) && kind != QLatin1String("frame")) {
        expireTimer(m_plan.fault);
        return {};
    }
    return m_plan.fault;
}

QStringList FaultSteps::runningTimerKinds(const QString &kind) const
{
    QStringList kinds;
    if (!m_flow.timers || !QStringList{QStringLiteral("input"), QStringLiteral("prompt"), QStringLiteral("frame")}.contains(kind))
        return kinds;
    const QMap<QString, QTimer *> timers = m_flow.timers();
    for (auto it = timers.begin(); it != timers.end(); ++it)
        if (it.value() && it.value()->isActive())
            kinds << it.key();
    return kinds;
}

void FaultSteps::expireTimer(const QString &kind)
{
    const QPointer<QTimer> timer = m_flow.timers().value(kind);
    const int timeouts = m_flow.timeoutsToRunOut ? std::max(1, m_flow.timeoutsToRunOut(kind)) : 1;
    // As the time running out ends it: a single shot stops, a repeating timer starts its next
    // interval; then what it times runs.
    for (int n = 0; n < timeouts && timer && timer->isActive(); ++n) {
        if (timer->isSingleShot())
            timer->stop();
        else
            timer->start();
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    }
}

void FaultSteps::expireTimerWhileRequestOut(const QString &kind)
{
    // The unit is slower than what the timer sets going: a timer its end started (or started
    // again) runs out too before the answer comes, as the re-registration a watchdog's end starts.
    QMap<QString, int> remaining;
    const QMap<QString, QTimer *> before = m_flow.timers();
    for (auto it = before.begin(); it != before.end(); ++it)
        remaining[it.key()] = it.value() ? it.value()->remainingTime() : -1;
    expireTimer(kind);
    const QMap<QString, QTimer *> after = m_flow.timers();
    for (auto it = after.begin(); it != after.end(); ++it) {
        const int left = remaining.value(it.key(), -1);
        if (it.key() != kind && it.value() && it.value()->isActive() && (left < 0 || it.value()->remainingTime() > left))
            expireTimer(it.key());
    }
}

void FaultSteps::watchFrames()
{
    if (!m_unit)
        return;
    m_unit->scenario().setFrameHook([this](const QByteArray &frame) -> std::optional<FakeUnitRule> {
        FakeUnitRule rule;
        // Silent for the rest of the run, not for the run again.
        if (m_silent && m_armed)
            return rule.silent();
        const quint8 command = lanCommandOf(frame);
        QString signature = QStringLiteral("frame 0x") + lanHex(command);
        // Keep-alives come when the clock says: the first after each other step is a step of its
        // own, named by that step, so that a plan meets the same moment in every run.
        if (command == LanCommand::cmdConnKeep) {
            if (!std::exchange(m_keepAliveDue, false))
                return std::nullopt;
            signature = QStringLiteral("keepalive after ") + m_lastStep;
        }
        QStringList faults = {QStringLiteral("close"), QStringLiteral("hangUp"), QStringLiteral("silent"),
                              QStringLiteral("spoilt"), QStringLiteral("late")};
        for (int result : m_flow.refusals)
            faults << QStringLiteral("refuse") + QString::number(result, 16).toUpper();
        faults << clerkWhileRequestOutKinds();
        const QString fault = step(QStringLiteral("frame"), signature, faults);
        if (fault.isEmpty())
            return m_holdAnswers ? std::optional(rule.delay(m_flow.lateMs)) : std::nullopt;
        // A timer running out or the clerk's doing while this request is out: met inside the fake
        // unit's handling, it happens from the event loop, the unit holding its answer back.
        if (const bool timer = fault.startsWith(QLatin1String("timer")); timer || clerkWhileRequestOutKinds().contains(fault)) {
            QTimer::singleShot(0, this, [this, fault, timer] {
                if (timer)
                    expireTimerWhileRequestOut(fault);
                else
                    clerkWhileRequestOut(fault);
            });
            return rule.delay(m_flow.lateMs);
        }
        if (fault == QLatin1String("close"))
            return rule.drop();
        if (fault == QLatin1String("hangUp"))
            return rule.hangUpMidAnswer();
        if (fault == QLatin1String("silent")) {
            m_silent = true;
            return rule.silent();
        }
        if (fault == QLatin1String("spoilt"))
            return rule.wrongTag();
        if (fault == QLatin1String("late"))
            return rule.delay(m_flow.lateMs);
        return rule.reply(quint8(fault.mid(6).toInt(nullptr, 16)));
    });
}

void FaultSteps::watchPrompts()
{
    PromptSeam::setWatcher([this](const PromptSeam::Prompt &prompt, PromptSeam::Reply &reply) {
        const bool box = prompt.kind == QLatin1String("msgbox") || prompt.kind == QLatin1String("stdmsgbox");
        // A box of two buttons or more asks the clerk, as does a make's warning list (戻る or 次へ).
        const bool asks = (box && msgButtonSet(prompt.buttons).size() > 1) || prompt.kind == QLatin1String("errorlist");
        m_log.write(QStringLiteral("prompt"), {prompt.kind, QString::number(prompt.number), prompt.text, QString::number(prompt.icon),
                                               asks ? QStringLiteral("asks") : QString()});
        m_linkEndTold = m_linkEndTold || (m_linkCut && prompt.text.contains(kLinkEndText));
        if (m_repeat.pending()) {
            m_repeat.drop();
            m_holdAnswers = false;
        }
        if (std::exchange(m_ownPrompt, false)) {
            // The box of the harness's own close: answered by its first button, the link ended
            // under it when the pair asks so.
            reply.value = box ? msgFocusButton(prompt.buttons, prompt.defaultButton) : QVariant();
            if (std::exchange(m_ownPromptLinkEnd, false) && prompt.kind == QLatin1String("msgbox"))
                reply.interaction = [this](QWidget *shown) { endLinkUnder(shown); };
            return true;
        }
        QStringList faults;
        if (box) {
            for (int button : msgButtonSet(prompt.buttons))
                if (button != reply.value.toInt())
                    faults << QStringLiteral("answer%1").arg(button);
            if (m_unit && prompt.kind == QLatin1String("msgbox") && !reply.interaction)
                faults << QStringLiteral("linkEnd");
            if (!reply.interaction)
                faults << QStringLiteral("escape") << QStringLiteral("closeBox");
        } else if (!reply.value.toString().isEmpty() || reply.value.toBool()) {
            faults << QStringLiteral("cancel");
        }
        const QString signature = QStringLiteral("prompt %1 %2").arg(prompt.kind, prompt.number ? QString::number(prompt.number)
                                                                                                  : runFreeText(prompt.text).left(24));
        const QString fault = step(QStringLiteral("prompt"), signature, faults);
        judgeFrontAfter(QStringLiteral("the answer to ") + signature);
        if (fault.startsWith(QLatin1String("answer")))
            reply.value = fault.mid(6).toInt();
        else if (fault == QLatin1String("cancel"))
            reply.value = reply.value.typeId() == QMetaType::Bool ? QVariant(false) : QVariant(QString());
        else if (fault == QLatin1String("linkEnd"))
            reply.interaction = [this](QWidget *shown) { endLinkUnder(shown); };
        else if (fault == QLatin1String("escape") || fault == QLatin1String("closeBox"))
            reply.interaction = [this, fault, buttons = prompt.buttons, answer = reply.value.toInt()](QWidget *shown) {
                ++m_inside;
                const int left = escapeOrCloseBox(shown, fault == QLatin1String("escape"), answer);
                --m_inside;
                logBoxLeft(fault, buttons, left);
            };
        return false;
    });
}

QString FaultSteps::runFreeText(QString text) const
{
    // A box naming a file names it in the run's own temporary folders: a plan names the folder.
    for (qsizetype i = 0; i < m_folders.size(); ++i)
        text.replace(m_folders.at(i), QStringLiteral("<folder %1>").arg(i));
    // A step's name is one line, as the runs' starter and a plan's line carry it: each line break
    // of the box stands as a space.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    return text.replace(lineBreak, QStringLiteral(" "));
}

void FaultSteps::logBoxLeft(const QString &fault, int buttons, int answer)
{
    m_log.write(QStringLiteral("boxLeft"), {fault, QString::number(buttons), QString::number(answer)});
}

void FaultSteps::endLinkUnder(QWidget *box)
{
    // Cut under a box while a session is open, the link's end is the clerk's to be told.
    if (box && linkOpen()) {
        m_log.write(QStringLiteral("linkCut"), {});
        m_linkCut = true;
    }
    QPointer<QWidget> shown(box);
    m_unit->dropConnections();
    (void)testWaitFor([] { return !linkOpen(); }, kWaitBoundMs);
    QCoreApplication::processEvents();
    if (shown && shown->isVisible()) {
        ++m_inside;
        QTest::keyClick(shown, Qt::Key_Return);
        --m_inside;
    }
}

namespace {

// A storage kind that, once fired, lasts to the end of the run's first phase: the disk stays
// full, the lock stays held, the file stays refused.
QStringList withLasting(QStringList kinds, const QStringList &lasting)
{
    for (const QString &kind : lasting)
        kinds << kind + QLatin1Char('+');
    return kinds;
}

QString absolute(const QString &path) { return QFileInfo(gfnsNormalPath(path)).absoluteFilePath(); }

} // namespace

QString FaultSteps::lastingAnswer(const Lasting &lasting, const QString &kind, const QString &path, bool writes) const
{
    const QString &fault = lasting.fault;
    if (fault.isEmpty() || !m_armed)
        return {};
    const bool database = kind.startsWith(QLatin1String("db"));
    const bool sameFile = absolute(path) == lasting.path;
    // A full disk refuses every write to its folders' files, databases and files alike.
    if (fault == QLatin1String("dbFull") || fault == QLatin1String("ENOSPC")) {
        const bool sameFolder = QFileInfo(absolute(path)).absolutePath() == QFileInfo(lasting.path).absolutePath();
        return !writes || !sameFolder ? QString() : database ? QStringLiteral("dbFull") : QStringLiteral("ENOSPC");
    }
    if (fault == QLatin1String("dbLocked"))
        return database && sameFile ? fault : QString();
    if (fault == QLatin1String("dbReadOnly"))
        return kind == QLatin1String("db") && sameFile ? fault : QString();
    // A file refused to a read stays refused to every access; one refused to a change is read
    // still.
    const bool refusedHere = lasting.kind == QLatin1String("read") || kind != QLatin1String("read");
    return !database && sameFile && refusedHere ? fault : QString();
}

QString FaultSteps::storageStep(const QString &kind, const QString &signature, const QString &path,
                                const QStringList &faults, bool writes)
{
    const QString lasting = lastingAnswer(m_lasting, kind, path, writes);
    if (!m_lastingWouldHold && !lastingAnswer(m_oneOffLasting, kind, path, writes).isEmpty()) {
        m_lastingWouldHold = true;
        m_log.write(QStringLiteral("lastingWouldHold"), {signature});
    }
    QString fault = step(kind, signature, faults);
    if (fault.endsWith(QLatin1Char('+'))) {
        fault.chop(1);
        m_lasting = {fault, kind, absolute(path)};
    } else if (!fault.isEmpty() && faults.contains(fault + QLatin1Char('+'))) {
        m_oneOffLasting = {fault, kind, absolute(path)};
    }
    const QString hit = fault.isEmpty() ? lasting : fault;
    // The file a storage fault hit: the file a box telling its cause may name.
    if (!hit.isEmpty())
        m_log.write(QStringLiteral("hit"), {hit, absolute(path)});
    return hit;
}

namespace {
int databaseCode(const QString &fault)
{
    static const QHash<QString, int> codes = {{QStringLiteral("dbFull"), SQLITE_FULL},
                                              {QStringLiteral("dbLocked"), SQLITE_BUSY},
                                              {QStringLiteral("dbReadOnly"), SQLITE_READONLY},
                                              {QStringLiteral("dbIOErr"), SQLITE_IOERR},
                                              {QStringLiteral("dbNotADb"), SQLITE_NOTADB}};
    return codes.value(fault);
}

int fileCode(const QString &fault)
{
    return fault == QLatin1String("EACCES") ? EACCES : fault == QLatin1String("ENOSPC") ? ENOSPC : fault == QLatin1String("EIO") ? EIO : 0;
}
} // namespace

void FaultSteps::watchStorage()
{
    const QStringList writeFaults = withLasting({QStringLiteral("dbFull"), QStringLiteral("dbLocked"), QStringLiteral("dbReadOnly")},
                                                {QStringLiteral("dbFull"), QStringLiteral("dbLocked"), QStringLiteral("dbReadOnly")});
    const QStringList readFaults = withLasting({QStringLiteral("dbLocked"), QStringLiteral("dbIOErr"), QStringLiteral("dbNotADb")},
                                               {QStringLiteral("dbLocked")});
    setDatabaseFault([this, writeFaults, readFaults](const QString &path, const QString &sql, DbAccess access) {
        // A database in memory has no file a disk, a lock or the account could refuse.
        if (path.isEmpty() || path == QLatin1String(":memory:"))
            return 0;
        const QString file = QFileInfo(path).fileName();
        if (access == DbAccess::Write)
            return databaseCode(storageStep(QStringLiteral("db"), QStringLiteral("db %1 %2").arg(file, statementSignature(sql)),
                                            path, writeFaults, true));
        if (access == DbAccess::Open)
            return databaseCode(storageStep(QStringLiteral("dbopen"), QStringLiteral("dbopen ") + file, path, readFaults, false));
        // A statement read again meets what its first read met: only the first is faulted.
        const QString signature = QStringLiteral("dbread %1 %2").arg(file, readSignature(sql));
        return databaseCode(storageStep(QStringLiteral("dbread"), signature, path,
                                        m_seen.contains(signature) ? QStringList() : readFaults, false));
    });
    const QStringList changeFaults = withLasting({QStringLiteral("EACCES"), QStringLiteral("ENOSPC")},
                                                 {QStringLiteral("EACCES"), QStringLiteral("ENOSPC")});
    const QStringList deleteFaults = withLasting({QStringLiteral("EACCES"), QStringLiteral("ENOSPC")}, {QStringLiteral("EACCES")});
    const QStringList fileReadFaults = withLasting({QStringLiteral("EACCES"), QStringLiteral("EIO")}, {QStringLiteral("EACCES")});
    gsbSetFileAccessFault([this, changeFaults, deleteFaults, fileReadFaults](const QString &path, FileAccess access) {
        const QString file = QFileInfo(path).fileName();
        if (access == FileAccess::Read) {
            const QString signature = QStringLiteral("read ") + file;
            return fileCode(storageStep(QStringLiteral("read"), signature, path,
                                        m_seen.contains(signature) ? QStringList() : fileReadFaults, false));
        }
        // A line appended to a log: the disk may be full or the log refused, then or for good.
        if (access == FileAccess::Append)
            return fileCode(storageStep(QStringLiteral("append"), QStringLiteral("append ") + file, path, changeFaults, true));
        // A full disk lets a delete through: it lasts only for writes.
        const bool replace = access == FileAccess::Replace;
        return fileCode(storageStep(QStringLiteral("file"), QStringLiteral("file ") + file, path,
                                    replace ? changeFaults : deleteFaults, replace));
    });
    gsbSetStoreFault([this, changeFaults](const QString &path) {
        const QString fault = storageStep(QStringLiteral("store"), QStringLiteral("store ") + QFileInfo(path).fileName(), path,
                                          changeFaults, true);
        return fault.isEmpty() ? 0 : fault == QLatin1String("EACCES") ? kStoreRefused : kStoreDiskFull;
    });
}

bool FaultSteps::eventFilter(QObject *watched, QEvent *event)
{
    const bool click = event->type() == QEvent::MouseButtonRelease;
    const bool key = event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->isAutoRepeat();
    if ((!click && !key) || !watched->isWidgetType() || m_inside > 0)
        return false;
    // A press given twice comes before the clerk's next input, at the latest.
    if (m_repeat.pending())
        repeatPress();
    closeLeftOpen();
    noteYieldPress(watched, event);
    // An entry the flow picks from the tray menu is a step of its own, where the clerk may pick
    // another first; 終了 first would end the program as asked.
    QMenu *tray = m_flow.trayMenu ? m_flow.trayMenu() : nullptr;
    QAction *entry = click && tray && watched == tray ? tray->actionAt(static_cast<QMouseEvent *>(event)->position().toPoint()) : nullptr;
    QStringList faults;
    if (entry) {
        faults << trayMenuKinds(tray);
        faults.removeAll(trayMenuKind(entry));
        faults.removeAll(QStringLiteral("trayMenuEnd"));
    }
    if (!entry && isRepeatablePress(watched, event))
        faults << QStringLiteral("again");
    QPointer<QWidget> screen = frontScreen();
    if (screen) {
        faults << QStringLiteral("screenEscape");
        if (screenCloseOffered(screen))
            faults << QStringLiteral("screenClose");
    }
    // The main window's close is a fault only while a screen stands in front of the menu: from
    // the menu it ends the program, as the clerk asked.
    QWidget *main = mainWindow();
    const QWidget *menu = main ? main->findChild<QWidget *>(QStringLiteral("frmMainMenu")) : nullptr;
    if (main && main->isVisible() && !(menu && menu->isVisible())) {
        faults << QStringLiteral("mainClose");
        if (m_unit)
            faults << QStringLiteral("mainCloseLinkEnd");
    }
    const QString signature = QStringLiteral("input %1 %2")
                                  .arg(entry ? entry->objectName() : controlName(watched), click ? QStringLiteral("click") : QStringLiteral("key"));
    const QString fault = step(QStringLiteral("input"), signature, faults);
    judgeFrontAfter(signature);
    if (fault == QLatin1String("again")) {
        m_repeat = RepeatedPress(watched, event);
        m_holdAnswers = m_unit != nullptr;
        QTimer::singleShot(0, this, [this] { repeatPress(); });
    } else if (fault == QLatin1String("screenEscape")) {
        return screen && escapeScreenJudged(screen, watched);
    } else if (fault == QLatin1String("screenClose")) {
        return screen && leaveScreenFirst(screen, false, watched);
    } else if (fault.startsWith(QLatin1String("mainClose"))) {
        closeMainWindow(fault == QLatin1String("mainCloseLinkEnd"));
    } else if (entry && fault.startsWith(QLatin1String("trayMenu"))) {
        trayEntryFirst(fault, tray, trayMenuKind(entry));
        return true;
    }
    return false;
}

void FaultSteps::trayEntryFirst(const QString &fault, QMenu *menu, const QString &flowsEntry)
{
    // The menu closes unpicked and opens again for the other entry; the flow's own is picked once
    // the menu opens again.
    menu->hide();
    ++m_inside;
    m_ownPrompt = true;
    useTrayMenu(fault, true);
    m_ownPrompt = false;
    if (testWaitFor([this] { return m_flow.trayMenu() != nullptr; }, kWaitBoundMs))
        pickTrayMenuEntry(m_flow.trayMenu(), flowsEntry);
    --m_inside;
}

void FaultSteps::useTrayMenu(const QString &fault, bool atRest)
{
    QMenu *menu = m_flow.trayMenu ? m_flow.trayMenu() : nullptr;
    if (!menu)
        return;
    // What was on the screen before: a window loaded hidden (the monitor between its shows) that
    // the entry shows is the entry's.
    QWidgetList before;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            before << window;
    pickTrayMenuEntry(menu, fault);
    // The clerk closes again what the entry brought up, once it takes the close (a screen waits,
    // locked, for the session under it to end), so that the flow goes on from its own screens.
    // Each is watched from the start: waiting for one lets the others go. While a request is out
    // that is by ✕. At rest what leaves the menu open (a box) stays until the next input, and
    // the rest goes by its own way out (Esc), or by ✕ where Esc leaves it.
    const bool stays = atRest && m_flow.trayMenu();
    QList<QPointer<QWidget>> opened;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (!before.contains(window) && window->isVisible() && window->isWindow())
            opened << window;
    for (const QPointer<QWidget> &window : opened) {
        if (!window)
            continue;
        // At rest the clerk waits for the way out the screen offers (its cancel button).
        const QPointer<QAbstractButton> way = atRest ? escapeButtonOf(window) : nullptr;
        (void)testWaitFor([window, way] { return !window || (window->isEnabled() && (!way || way->isEnabled())); }, kWaitBoundMs);
        if (!window || !window->isVisible())
            continue;
        if (stays) {
            m_leftOpen << window;
            continue;
        }
        if (atRest)
            escapeOrCloseScreen(window, true);
        if (window && window->isVisible())
            escapeOrCloseScreen(window, false);
    }
}

void FaultSteps::closeLeftOpen()
{
    const QList<QPointer<QWidget>> left = std::exchange(m_leftOpen, {});
    ++m_inside;
    for (const QPointer<QWidget> &window : left)
        if (window && window->isVisible())
            escapeOrCloseScreen(window, false);
    --m_inside;
}

void FaultSteps::repeatPress()
{
    ++m_inside;
    m_repeat.deliver();
    --m_inside;
    m_holdAnswers = false;
}

bool FaultSteps::leaveScreenFirst(QWidget *screen, bool escape, QObject *input)
{
    QPointer<QObject> control(input);
    ++m_inside;
    // A question the close raises is answered by its first button, as for the main window's.
    m_ownPrompt = true;
    escapeOrCloseScreen(screen, escape);
    m_ownPrompt = false;
    --m_inside;
    // A screen that went takes its controls with it: the clerk's input has nothing to reach.
    const auto *widget = qobject_cast<QWidget *>(control.data());
    return !widget || !widget->isVisible();
}

bool FaultSteps::escapeScreenJudged(QWidget *screen, QObject *input)
{
    // Esc at a screen at rest presses its cancel button where it has one, and otherwise leaves
    // the screen where it is: the clerk's words heard as they are (check b).
    QPointer<QWidget> shown(screen);
    QPointer<QAbstractButton> button = escapeButtonOf(screen);
    const bool judged = escapeReachesItsForm(screen);
    const bool pressable = button && button->isEnabled() && button->isVisible();
    const QString name = QString::fromLatin1(screen->metaObject()->className());
    bool pressed = false;
    const QMetaObject::Connection heard =
        button ? connect(button, &QAbstractButton::clicked, this, [&pressed] { pressed = true; }) : QMetaObject::Connection();
    const bool gone = leaveScreenFirst(screen, true, input);
    disconnect(heard);
    if (judged && pressable && !pressed)
        m_log.write(QStringLiteral("fail"),
                    {QStringLiteral("b"), QStringLiteral("Esc on %1 did not press its %2").arg(name, button->objectName())});
    else if (judged && !pressable && (!shown || !shown->isVisible()))
        m_log.write(QStringLiteral("fail"), {QStringLiteral("b"), QStringLiteral("Esc closed %1, which has no button Esc presses").arg(name)});
    return gone;
}

void FaultSteps::closeMainWindow(bool thenLinkEnd)
{
    // The clerk closes the main window (its ✕, as the window system asks: the program's own
    // close() is its quit) before the input arrives.
    ++m_inside;
    m_ownPrompt = true;
    m_ownPromptLinkEnd = thenLinkEnd;
    windowSystemClose(*mainWindow());
    m_ownPrompt = m_ownPromptLinkEnd = false;
    --m_inside;
}

void FaultSteps::judgeFrontAfter(const QString &what)
{
    if (!m_armed || m_frontFailed || m_inside > 0)
        return;
    m_frontAfter = what;
    m_frontClock.start();
    m_frontTimer.start();
}

bool FaultSteps::unitAtWork()
{
    // An exchange still moving, or a request the unit has not answered (held back, or never to
    // be): the program may wait on it with its screen locked. Keep-alives are the link's own
    // traffic, not the screen's exchange.
    if (!m_unit)
        return false;
    // Fallen silent, the unit owes every answer, a keep-alive's too, until the program gives up.
    if (m_silent)
        return true;
    const QList<FakeUnitFrame> &frames = m_unit->recorder().frames();
    const qsizetype seen = std::exchange(m_framesSeen, frames.size());
    for (qsizetype i = frames.size() - 1; i >= 0; --i) {
        if (frames.at(i).command == LanCommand::cmdConnKeep)
            continue;
        return i >= seen || frames.at(i).from == FakeUnitFrame::From::Client;
    }
    return false;
}

void FaultSteps::judgeFront()
{
    const QString front = unusableFrontDuringRun();
    if (front.isEmpty() || !m_armed) {
        m_frontAfter.clear();
        m_frontTimer.stop();
        return;
    }
    if (unitAtWork())
        m_frontClock.start();
    if (m_frontClock.elapsed() <= kUsableWithinMs)
        return;
    m_frontFailed = true;
    m_log.write(QStringLiteral("fail"), {QStringLiteral("c"), QStringLiteral("%1 ms after %2, the unit owing no answer: %3")
                                                                 .arg(m_frontClock.elapsed())
                                                                 .arg(m_frontAfter, front)});
    m_frontAfter.clear();
    m_frontTimer.stop();
}

void FaultSteps::judgeMenuLock()
{
    if (m_frontFailed || !m_flow.menuHolder || !m_flow.trayMenu || !m_flow.trayMenu())
        return;
    const QString holder = m_flow.menuHolder();
    if (holder.isEmpty())
        return;
    m_frontFailed = true;
    m_log.write(QStringLiteral("fail"), {QStringLiteral("c"), QStringLiteral("the tray menu opens under ") + holder});
}

QStringList FaultSteps::clerkWhileRequestOutKinds() const
{
    QStringList kinds = m_flow.trayMenu ? trayMenuKinds(m_flow.trayMenu()) : QStringList();
    if (m_flow.windowClose && screenUnderTheClerksClose())
        kinds << QStringLiteral("windowClose");
    return kinds;
}

void FaultSteps::clerkWhileRequestOut(const QString &fault)
{
    ++m_inside;
    // A question the clerk's choice raises is answered by its first button, as for a close.
    m_ownPrompt = true;
    if (fault == QLatin1String("windowClose")) {
        if (QWidget *screen = screenUnderTheClerksClose())
            escapeOrCloseScreen(screen, false);
    } else {
        useTrayMenu(fault, false);
    }
    m_ownPrompt = false;
    --m_inside;
    judgeFrontAfter(QStringLiteral("the clerk's ") + fault);
}
