/*
 * Puts the edition question to the operator in a small dialog centred on the primary screen. ask()
 * runs it modally; a button press goes to cmdMode_Click, which writes the choice to gState() and
 * sets mfAnswered, the flag that ask() returns.
 */
#include "shell/frmAskSchool.h"

#include "core/ProgramState.h"
#include "core/ModalPrompt.h"
#include "core/ScreenKit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

frmAskSchool::frmAskSchool()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAskSchool"));
    setWindowTitle(QStringLiteral("起動オプション"));
    lblMessage = named(new QLabel(QStringLiteral("本ソフトは学校用と一般用があります。どちらで起動しますか？"), this), "lblMessage");
    auto *buttons = new QHBoxLayout;
    const QString captions[] = {QStringLiteral("学校用"), QStringLiteral("一般用")};
    for (int i = 0; i < 2; ++i) {
        cmdMode[i] = new QPushButton(captions[i], this);
        cmdMode[i]->setObjectName(QStringLiteral("cmdMode_%1").arg(i));
        cmdMode[i]->setMinimumWidth(110);
        // i is captured by value, so each button keeps its own index after the loop has moved on.
        connect(cmdMode[i], &QPushButton::clicked, this, [this, i] { cmdMode_Click(i); });
        buttons->addWidget(cmdMode[i]);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage);
    layout->addLayout(buttons);
    adjustSize();
    // The size is fixed only after adjustSize has fitted it to the text, and the centring below
    // relies on it.
    setFixedSize(size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool frmAskSchool::ask()
{
    frmAskSchool dialog;
    QApplication::beep();
    gsbRunModalPrompt(dialog, QStringLiteral("askschool"));
    return dialog.mfAnswered;
}

void frmAskSchool::closeEvent(QCloseEvent *event) { event->ignore(); }

void frmAskSchool::cmdMode_Click(int index)
{
    // Button 0 is 学校用, so index 0 gives true and index 1 gives false.
    gState().gfSchoolMode = index == 0;
    mfAnswered = true;
    accept();
}
