#pragma once
// Fixture of the adapter setting's screens: the tool started normally (its main window loaded,
// "QZTemp.dat" built, menu unlocked), the work database at hand, test drives under a temporary
// "media" folder, and every setting window unloaded afterwards.

#include "core/frmDlgProgress.h"
#include "platform/Database.h"
#include "platform/DriveTable.h"
#include "platform/PromptSeam.h"
#include "qztool/adapters/frmSettingNew.h"
#include "qztool/adapters/frmSettingQVR.h"
#include "qztool/adapters/frmSettingQZ.h"
#include "qztool/adapters/mdlSettingQZ.h"
#include "qztool/shell/mdlQzSetting.h"
#include "core/mdlDrive.h"
#include "platform/SpreadGrid.h"
#include "tests/qztool/shell/QzStartFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

// The captions inside the form's frames that a frame's top line, as drawn, runs through: one
// line per such caption. The top line is the first row of the frame's picture that is marked
// across most of its width.
inline QStringList captionsOnFrameLines(QWidget *form)
{
    QStringList faults;
    for (QGroupBox *frame : form->findChildren<QGroupBox *>()) {
        const QImage picture = frame->grab().toImage();
        const QColor ground = frame->palette().color(QPalette::Window);
        int line = -1;
        for (int y = 0; y < picture.height() && line < 0; ++y) {
            int marked = 0;
            for (int x = 0; x < picture.width(); ++x)
                marked += picture.pixelColor(x, y) != ground;
            if (marked > picture.width() * 4 / 5)
                line = y;
        }
        for (QLabel *caption : frame->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (caption->isVisible() && caption->geometry().top() <= line && line <= caption->geometry().bottom())
                faults << QStringLiteral("%1 \"%2\" on the line of %3 at y %4")
                              .arg(caption->objectName(), caption->text(), frame->objectName())
                              .arg(line);
    }
    return faults;
}

class QzSettingFixture : public QzStartFixture {
protected:
    void SetUp() override
    {
        QzStartFixture::SetUp();
        normalStart(false);
        ASSERT_TRUE(frmMain::Main(environment));
    }
    void TearDown() override
    {
        frmSettingQVR::unload();
        frmSettingQZ::unload();
        frmSettingNew::unload();
        frmDlgProgress::unload();
        DriveTable::useSystemDrives();
        QzStartFixture::TearDown();
    }

    Database work() { return Database(gfnsWorkDatabasePath()); }

    // Stores one adapter as the editor would.
    void addAdapter(int number, const Ipv4Bytes &ip, std::uint8_t remote1 = 1, std::uint8_t remote2 = 0,
                    const QString &comment = {})
    {
        QzAdapterRow row;
        row.fldNum = number;
        row.ip = ip;
        row.subnet = {255, 255, 255, 0};
        row.gateway = {ip[0], ip[1], ip[2], 1};
        row.fldRemoteCh1 = remote1;
        row.fldRemoteCh2 = remote2;
        row.fldComment = comment;
        row.fldCommentQVR = QString();
        Database db = work();
        qzStoreAdapter(db, row);
    }
    int adapterCount() { return work().scalar(QStringLiteral("SELECT COUNT(*) FROM tblSettingQZ")).toInt(); }

    // The editor as the start dialog hands it over.
    frmSettingQZ *openEditor(int makeMode = mmFile) { return frmSettingQZ::open(makeMode); }

    // A folder standing in for a drive (created).
    QString medium(const QString &name)
    {
        QDir().mkpath(media.filePath(name));
        return media.filePath(name);
    }
    // The message numbers (or composed texts) shown so far.
    static QStringList shownPrompts()
    {
        QStringList shown;
        for (const PromptSeam::Prompt &prompt : PromptSeam::shown())
            shown << (prompt.number ? QString::number(prompt.number) : prompt.text);
        return shown;
    }
    // Lets deferred deletions happen (a form that unloaded itself).
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    QTemporaryDir media;
};
