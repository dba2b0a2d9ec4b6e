#include "qztool/shell/mdlQzWindow.h"

#include "core/ProgramFolder.h"
#include "core/mdlWindow.h"
#include "platform/WavePlayer.h"
#include "qztool/shell/QzProgramState.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QWidget>

namespace {
// The alarm player lives while the alarm sounds, whether or not a sound device plays it, as the
// application's child: a sound object outliving the application would be torn down after the
// audio it relies on. It reads the file as the alarm starts, in this thread, so nothing is left
// loading the sound behind the program's back as the program ends (a sample loaded in the
// background could meet the program's end and crash it).
constexpr char kAlarmName[] = "alarmPlayer";

WavePlayer *alarmPlayer()
{
    if (!qApp)
        return nullptr;
    return qApp->findChild<WavePlayer *>(QLatin1String(kAlarmName), Qt::FindDirectChildrenOnly);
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
    WavePlayer *player = alarmPlayer();
    if (!on) {
        delete player; // stopped and closed
        return;
    }
    if (player || !qApp)
        return;
    player = WavePlayer::create(qApp);
    player->setObjectName(QLatin1String(kAlarmName));
    // Heard to its end, the sound starts again; a device that gave up is not asked again.
    QObject::connect(player, &WavePlayer::done, player, [player] {
        if (player->length() > 0 && player->position() >= player->length())
            player->play();
    });
    if (player->open(shippedFilePath(QStringLiteral("Alarm.wav"))))
        player->play();
}

bool gfnfAlarmSounding() { return alarmPlayer() != nullptr; }
