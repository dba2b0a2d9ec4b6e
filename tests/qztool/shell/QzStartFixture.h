#pragma once
// Fixture of the tests that start the adapter tool: a start environment of its own (plenty of
// space, usual separators, a Japanese system, a notification area), links that record what
// the main window asks of the screens and the session hub, and the windows unloaded after.

#include "platform/Database.h"
#include "qztool/shell/QzScreenLinks.h"
#include "qztool/shell/frmMain.h"
#include "qztool/shell/frmVersion.h"
#include "tests/qztool/shell/QzFixture.h"

#include <QDir>
#include <utility>
#include <vector>

class QzStartFixture : public QzFixture {
protected:
    void SetUp() override
    {
        QzFixture::SetUp();
        environment.programFolder = QDir(programFolder.path()).absolutePath();
        environment.freeSpace = [this](const QString &) { return freeBytes; };
        environment.driveName = [](const QString &) { return QStringLiteral("/"); };
        QzScreenLinks &links = gQzLinks();
        links.showSetOption = [this] { ++optionDialogShown; };
        links.showSettingNew = [this] { ++settingNewShown; };
        links.session.open = [this](int connectMode, int netMode) {
            sessions.emplace_back(connectMode, netMode);
            sessionMode = netMode;
        };
        links.session.netMode = [this] { return sessionMode; };
        links.session.unload = [this] { ++hubUnloaded; };
        links.monitor.loaded = [this] { return monitorLoaded; };
        links.monitor.visible = [this] { return monitorVisible; };
        links.monitor.loadHidden = [this] { monitorLoaded = true; };
        links.monitor.show = [this] { monitorLoaded = monitorVisible = true; };
        links.monitor.unload = [this] { monitorLoaded = monitorVisible = false; };
        links.monitor.setEnabled = [this](bool enabled) { monitorEnabled = enabled; };
        links.monitor.runWatchdog = [this](bool running) { watchdogRunning = running; };
    }
    void TearDown() override
    {
        frmMain::unload();
        frmVersion::unload();
        gQzLinks() = {};
        QzFixture::TearDown();
    }

    void setOption(const QString &item, const QString &value)
    {
        Database db(programFile(QStringLiteral("Mastqz.dat")));
        db.execute(QStringLiteral("UPDATE tblOption SET fldOptionValue = ? WHERE fldOptionItem = ?"), {value, item});
    }
    void setLocal(int row, const char *field, int value)
    {
        Database db(programFile(QStringLiteral("Mastqz.dat")));
        db.execute(QStringLiteral("UPDATE tblLocalSetting SET %1 = ? WHERE fldSettingNo = ?").arg(QLatin1String(field)),
                   {value, row});
    }
    // A normal start (the option dialog was closed once), with monitoring on or off.
    void normalStart(bool monitoring)
    {
        setOption(QStringLiteral("初回起動"), QStringLiteral("1"));
        setLocal(4, "fldEnable", monitoring ? 1 : 0);
        setLocal(2, "fldEnable", 1);
    }
    // The main unit's answer to the disconnect command.
    static QByteArray disconnectAnswer()
    {
        QByteArray frame(21, '\0');
        frame[20] = char(0xFE);
        return frame;
    }

    QzStartEnvironment environment;
    double freeBytes = 100.0 * 1048576;
    int optionDialogShown = 0;
    int settingNewShown = 0;
    std::vector<std::pair<int, int>> sessions;
    int sessionMode = 0;
    int hubUnloaded = 0;
    bool monitorLoaded = false;
    bool monitorVisible = false;
    bool monitorEnabled = true;
    bool watchdogRunning = false;
};
