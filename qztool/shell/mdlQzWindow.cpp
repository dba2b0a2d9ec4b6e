#include "qztool/shell/mdlQzWindow.h"

#include "core/mdlWindow.h"
#include "qztool/shell/QzProgramState.h"

#include <QApplication>
#include <QSoundEffect>
#include <QSystemTrayIcon>
#include <QUrl>
#include <QWidget>
#include <memory>

namespace {
// The alarm player lives from the first alarm until the program ends; `sounding` is what was
// asked of it, whether or not a sound device plays it.
struct Alarm {
    std::unique_ptr<QSoundEffect> effect;
    bool sounding = false;
};

Alarm &alarm()
{
    static Alarm player;
    return player;
}
} // namespace

QString gfnsTrayTip() { return QStringLiteral("QVR-QZ290設定ソフト"); }

void gsbTrayIcon(QSystemTrayIcon &tray, int operation, const QIcon &picture)
{
    switch (operation) {
    case tioAdd:
        tray.setIcon(picture);
        tray.setToolTip(gfnsTrayTip());
        tray.show();
        break;
    case tioModify: tray.setIcon(picture); break;
    case tioDelete: tray.hide(); break;
    default: break;
    }
}

std::int32_t gfnlRemoveCloseMenu(QWidget *form) { return gfnlSystemMenuItem(form, SystemMenuItem::Close, false); }

std::int32_t gfnlBringToFront(QWidget *form)
{
    form->show();
    form->raise();
    form->activateWindow();
    return 1;
}

void gsbAlarmSound(bool on)
{
    Alarm &player = alarm();
    if (!on) {
        if (player.effect)
            player.effect->stop();
        player.sounding = false;
        return;
    }
    if (player.sounding)
        return;
    if (!player.effect)
        player.effect = std::make_unique<QSoundEffect>();
    player.effect->setSource(QUrl::fromLocalFile(gQz().gsAppPath + QStringLiteral("/Alarm.wav")));
    player.effect->setLoopCount(QSoundEffect::Infinite);
    player.effect->play();
    player.sounding = true;
}

bool gfnfAlarmSounding() { return alarm().sounding; }
