#include "qztool/shell/mdlQzWindow.h"

#include "core/ProgramFolder.h"
#include "core/mdlWindow.h"
#include "qztool/shell/QzProgramState.h"

#include <QApplication>
#include <QSoundEffect>
#include <QSystemTrayIcon>
#include <QUrl>
#include <QWidget>

namespace {
// The alarm player lives from the first alarm until the application object goes, as its child:
// a sound object outliving the application would be torn down after the audio it relies on.
// Its "sounding" property is what was asked of it, whether or not a sound device plays it.
constexpr char kAlarmName[] = "alarmPlayer";
constexpr char kSounding[] = "sounding";

QSoundEffect *alarmPlayer()
{
    if (!qApp)
        return nullptr;
    return qApp->findChild<QSoundEffect *>(QLatin1String(kAlarmName), Qt::FindDirectChildrenOnly);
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
    QSoundEffect *player = alarmPlayer();
    if (!on) {
        if (player) {
            player->stop();
            player->setProperty(kSounding, false);
        }
        return;
    }
    if (gfnfAlarmSounding())
        return;
    if (!player) {
        player = new QSoundEffect(qApp);
        player->setObjectName(QLatin1String(kAlarmName));
    }
    player->setSource(QUrl::fromLocalFile(shippedFilePath(QStringLiteral("Alarm.wav"))));
    player->setLoopCount(QSoundEffect::Infinite);
    player->play();
    player->setProperty(kSounding, true);
}

bool gfnfAlarmSounding()
{
    const QSoundEffect *player = alarmPlayer();
    return player && player->property(kSounding).toBool();
}
