/*
 * Builds the fixed-size version dialog and lets a double click on the version label switch between
 * the short and the long version number. The constructor fills the labels from fixed text and
 * gState(), and calls showVersion last, when the label it writes to exists. From then on
 * eventFilter changes miVersionParts and calls showVersion again, so the label follows that one
 * field.
 */
#include "shell/frmAbout.h"

#include "core/FormKeys.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/mdlCodec.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

frmAbout::frmAbout(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto label = [this](const char *name, const QString &text) {
        auto *created = new QLabel(text, this);
        created->setObjectName(QLatin1String(name));
        return created;
    };
    lblTitle = label("lblTitle", QStringLiteral("QVR-X740ﾃﾞｰﾀ入力ｿﾌﾄ"));
    lblMode = label("lblMode", gState().gfSchoolMode ? QStringLiteral("学校用") : QStringLiteral("一般用"));
    lblVersion = label("lblVersion", QString());
    // A QLabel has no double-click signal, so the dialog watches the label's events itself.
    lblVersion->installEventFilter(this);
    lblDescription = label("lblDescription", QStringLiteral("Copyright (C) QVR-PC の開発者. All rights reserved."));
    lblDisclaimer = label("lblDisclaimer",
                          QStringLiteral("本ソフトウェアの著作権は開発者に帰属します。\n"
                                         "本ソフトウェアを使用したことによって生じたいかなる損害についても、\n"
                                         "開発者は一切の責任を負いません。\n"
                                         "放送の前には、設定した内容を必ず本体で確認してください。"));
    lblDisclaimer->setWordWrap(true);
    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    setFormButtons(this, cmdOK, cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QGridLayout(this);
    // The icon spans the three rows of title, edition and version; the two longer texts below take
    // both columns.
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(lblTitle, 0, 1);
    layout->addWidget(lblMode, 1, 1);
    layout->addWidget(lblVersion, 2, 1);
    layout->addWidget(lblDescription, 3, 0, 1, 2);
    layout->addWidget(lblDisclaimer, 4, 0, 1, 2);
    layout->addWidget(cmdOK, 5, 1, Qt::AlignRight);
    setLayoutFormSize(this, 6240, 3270);
    showVersion();
}

void frmAbout::showVersion()
{
    lblVersion->setText(QStringLiteral("ﾊﾞｰｼﾞｮﾝ ") + gfnsVersionText(miVersionParts, false));
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblVersion && event->type() == QEvent::MouseButtonDblClick) {
        // From the starting value 2 a double click gives 3, and the next one gives 2 again.
        miVersionParts = miVersionParts == 2 ? 3 : 2;
        showVersion();
    }
    // The event is passed on after the switch too, so the label keeps its own handling.
    return QDialog::eventFilter(watched, event);
}
