#include "qztool/adapters/QzAdapterLinks.h"

#include "core/QvrError.h"
#include "core/mdlErrorReport.h"
#include "core/SafeFileWrite.h"
#include "core/mdlFile.h"
#include "platform/Database.h"
#include "qztool/adapters/frmMonitorQZ.h"
#include "qztool/adapters/frmSettingNew.h"
#include "qztool/adapters/frmSettingQZ.h"
#include "qztool/adapters/mdlRegFile.h"
#include "qztool/shell/QzProgramState.h"
#include "qztool/shell/QzScreenLinks.h"
#include "qztool/shell/frmMain.h"
#include "qztool/shell/frmNetLog.h"
#include "qztool/shell/frmSetOption.h"
#include "qztool/shell/mdlQzSetting.h"
#include "qztool/shell/mdlQzWindow.h"

#include <QDir>
#include <QFile>
#include <memory>
#include <optional>

namespace {

QString programFile(const QString &name) { return QDir(gQz().gsAppPath).filePath(name); }

// Stores the unit's data in the work database. A fault of it is told as the monitor's own reads
// tell it, once while it lasts, so that a lock the store met is not told again by the next read;
// what needed it is not stored, as after any failed store, and the tool goes on.
template <typename Work>
auto onWorkDatabase(Work work)
{
    std::optional<Database> db;
    try {
        db.emplace(gfnsWorkDatabasePath());
    } catch (const DbError &fault) {
        gsbTellWorkDatabaseFault(fault);
        throw InternalCancel(fault.description());
    }
    gsbWorkDatabaseRead();
    try {
        return work(*db);
    } catch (const DbError &fault) {
        if (!gsbTellWorkDatabaseRefusal(fault))
            throw;
        throw InternalCancel(fault.description());
    }
}

void readRemoteData(const QByteArray &frame, bool remoteCheck)
{
    const std::vector<QzMonitorEvent> events =
        onWorkDatabase([&](Database &work) { return gsbReadRemoteData(work, frame, remoteCheck); });
    const QzMonitorLink &monitor = gQzLinks().monitor;
    if (!monitor.msbAddEventLog)
        return;
    for (const QzMonitorEvent &event : events)
        monitor.msbAddEventLog(event.text, event.category, false, true, true, true);
}

} // namespace

void gsbApplyRegistrationValues(const QzRegistrationValues &values)
{
    QzProgramState &state = gQz();
    state.gbNewUnitIp = values.gbNewUnitIp;
    state.gbNewUnitSubnet = values.gbNewUnitSubnet;
    state.gbNewUnitGateway = values.gbNewUnitGateway;
    state.glRegUnitPort = values.glRegUnitPort;
    state.gbLogMode = values.gbLogMode;
    state.gbRegUnitIp = values.gbRegUnitIp;
    state.gbKeepAliveSpan = values.gbKeepAliveSpan;
    state.gsRegDataName = values.gsRegDataName;
}

void gsbSaveUnitRegImage(const QByteArray &image)
{
    const QString target = programFile(QzRegFileName::UnitImage);
    // The last image stays in memory, so that an image that cannot be read is taken back
    // without a moment in which only a moved-aside copy exists. An old file the account may
    // not read is only replaced: nothing of it is kept, as when there was none.
    std::optional<QByteArray> old;
    if (QFile file(target); !gfnOpenForReading(file))
        old = file.readAll();
    gsbWriteFileReplacing(target, image);
    QzRegistrationValues values;
    try {
        values = onWorkDatabase(
            [](Database &work) { return gsbReadRegFile(work, gQz().gsAppPath, QStringLiteral("tblMonitorQZ")); });
    } catch (...) {
        if (old)
            gsbWriteFileReplacing(target, *old);
        else
            tryDeleteFile(target);
        throw;
    }
    gsbApplyRegistrationValues(values);
}

void gsbInstallQzLinks()
{
    QzScreenLinks &links = gQzLinks();
    links.session.open = [](int connectMode, int netMode) {
        if (frmMain *main = frmMain::loaded())
            qz::gsbNetSessionOpen(*main, quint8(connectMode), netMode);
    };
    links.session.netMode = [] { return qz::frmNetLog::load()->NetMode; };
    links.session.unload = [] {
        if (qz::frmNetLog *hub = qz::frmNetLog::loaded())
            hub->Form_Unload();
    };
    // A session is under way while its link lasts: one whose link the unit ended stays loaded
    // until the next opens, with nothing left to cut into.
    links.session.running = [] {
        const qz::frmNetLog *hub = qz::frmNetLog::loaded();
        return hub && hub->isLoaded() && !hub->session.linkHasEnded();
    };
    links.session.afterEnd = [](QObject *context, std::function<void()> then) {
        qz::frmNetLog *hub = qz::frmNetLog::loaded();
        if (!hub)
            return;
        auto pending = std::make_shared<std::function<void()>>(std::move(then));
        const auto once = [pending] {
            if (const std::function<void()> run = std::exchange(*pending, {}))
                run();
        };
        QObject::connect(&hub->session, &LanSessionCore::unloaded, context, once, Qt::SingleShotConnection);
        QObject::connect(&hub->session, &LanSessionCore::linkEnded, context, once, Qt::SingleShotConnection);
    };
    links.regData.saveRegImage = gsbSaveUnitRegImage;
    links.regData.readRemoteData = readRemoteData;
    links.showSetOption = [] { frmSetOption::Show(); };
    links.showSettingNew = [] { frmSettingNew::openFromMenu(); };
    links.settingScreenShown = [] {
        const auto shown = [](const QWidget *screen) { return screen && screen->isVisible(); };
        return shown(frmSettingNew::loaded()) || shown(frmSettingQZ::loaded()) || shown(frmSetOption::loaded());
    };

    QzMonitorLink &monitor = links.monitor;
    monitor.loaded = [] {
        const frmMonitorQZ *window = frmMonitorQZ::loaded();
        return window && window->formLoaded();
    };
    monitor.visible = [] {
        const frmMonitorQZ *window = frmMonitorQZ::loaded();
        return window && window->isVisible();
    };
    monitor.loadHidden = [] { frmMonitorQZ::loadHidden(); };
    monitor.show = [] {
        if (frmMonitorQZ *window = frmMonitorQZ::loadHidden())
            gfnlBringToFront(window);
    };
    monitor.unload = [] { frmMonitorQZ::unloadMonitor(); };
    monitor.setEnabled = [](bool enabled) {
        if (frmMonitorQZ *window = frmMonitorQZ::loaded())
            window->setEnabled(enabled);
    };
    monitor.runWatchdog = [](bool on) {
        if (frmMonitorQZ *window = frmMonitorQZ::loaded())
            window->runWatchdog(on);
    };
    // The monitor's members load it first, as every caller expects it there.
    monitor.msbAddEventLog = [](const QString &text, int category, bool alarm, bool popup, bool list, bool logs) {
        if (frmMonitorQZ *window = frmMonitorQZ::loadHidden())
            window->msbAddEventLog(text, category, alarm, popup, list, logs);
    };
    monitor.msbReadSetting = [](bool readStatus) {
        if (frmMonitorQZ *window = frmMonitorQZ::loadHidden())
            window->msbReadSetting(readStatus);
    };
    monitor.msbPicBackColorInit = [](bool fullInit) {
        if (frmMonitorQZ *window = frmMonitorQZ::loaded())
            window->msbPicBackColorInit(fullInit);
    };
    monitor.msbEventErrRetry = [](const QString &text, bool popup) {
        if (frmMonitorQZ *window = frmMonitorQZ::loadHidden())
            window->msbEventErrRetry(text, popup);
    };
    monitor.rebindIfPortChanged = [](quint16 port) {
        if (frmMonitorQZ *window = frmMonitorQZ::loaded())
            window->rebindIfPortChanged(port);
    };
}
