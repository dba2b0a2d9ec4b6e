/*
 * Builds a small version dialog and lets a double click on its version label switch between a
 * short and a long text. The constructor lays out the controls and then calls showVersion, which
 * formats kQzVersion by the kind held in miVersionKind. eventFilter changes that kind and has the
 * label written again. The OK button and close requests both run through cmdOK_Click, so the main
 * window's popup menu is enabled again on either path.
 */
#include "qztool/shell/frmVersion.h"

#include "core/FormKeys.h"
#include "core/ScreenKit.h"
#include "core/mdlCodec.h"
#include "platform/Twips.h"
#include "qztool/shell/frmMain.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {
// The tool's own version: major, minor tens, minor units, revision.
constexpr VersionBytes kQzVersion{1, 0, 0, 0};

QFont pGothic(double points)
{
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(points);
    return font;
}
} // namespace

QString gfnsQzVersionText(int kind)
{
    // The formatter is asked for the short form in both cases; the revision is added here with
    // leading zeros, so a revision of 7 would end in ".007".
    QString text = gfnsVersionBytesToText(kQzVersion, 2);
    if (kind >= 3)
        text += QStringLiteral(".%1").arg(kQzVersion[3], 3, 10, QLatin1Char('0'));
    return text;
}

frmVersion::frmVersion()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmVersion"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    // The dialog deletes itself once closed, so it must be created with new, and no pointer to it
    // may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFormSize(this, 5805, 1200);

    imgIcon = named(new QLabel(this), "imgIcon", Twips::toPixels(240, 300, 480, 480));
    imgIcon->setPixmap(windowIcon().pixmap(32, 32));

    lblAppName = named(new QLabel(QStringLiteral("QVR-QZ290設定ソフト"), this), "lblAppName", Twips::toPixels(1020, 120, 3150, 375));
    lblAppName->setFont(pGothic(12));

    lblVersion = named(new QLabel(this), "lblVersion", Twips::toPixels(1020, 540, 3120, 270));
    // QLabel has no double-click signal, so the dialog watches the label's events itself.
    lblVersion->installEventFilter(this);

    lblDescription = named(new QLabel(QStringLiteral("LAN端末アダプタの設定と状態監視"), this), "lblDescription", Twips::toPixels(1020, 840, 3120, 270));

    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK", Twips::toPixels(4260, 120, 1380, 345));
    setFormButtons(this, cmdOK, cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &frmVersion::cmdOK_Click);

    showVersion();
}

void frmVersion::showVersion()
{
    lblVersion->setText(QStringLiteral("ﾊﾞｰｼﾞｮﾝ ") + gfnsQzVersionText(miVersionKind));
}

bool frmVersion::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblVersion && event->type() == QEvent::MouseButtonDblClick) {
        // Kind 2 becomes 3 and 3 goes back to 2.
        miVersionKind = miVersionKind == 2 ? 3 : 2;
        showVersion();
        // Returning true ends the handling here, so the label does not see the double click.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// A close request answers as OK does.
void frmVersion::reject() { cmdOK_Click(); }

void frmVersion::cmdOK_Click()
{
    if (frmMain *main = frmMain::loaded())
        main->msbEnablePopupMenu(true);
    // The base class is called directly: reject() leads back to this slot, so calling it here
    // would recurse without end. The result is Accepted even for Esc.
    QDialog::done(Accepted);
}
