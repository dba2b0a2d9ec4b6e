/*
 * Asks for a password and reports which user it belongs to. mfnfCheckPassword notes which users
 * are in use, runs the dialog, then reads miUserId and mfNotPassed, which cmdOK_Click sets. The
 * outcome starts as not passed, so a cancel, a failed read and the last miss need only close the
 * dialog. The try count is not reset, so one dialog object serves one log-in.
 */
#include "shell/frmInputPassword.h"

#include "core/FormKeys.h"
#include "core/ScreenKit.h"
#include "core/frmMsgBox.h"
#include "core/ModalPrompt.h"
#include "shell/mdlPassword.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {
constexpr int kTries = 3;
constexpr int kMaxPasswordLength = 20;
}

frmInputPassword::frmInputPassword()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmInputPassword"));
    setWindowTitle(QStringLiteral("パスワード入力"));
    lblPassword = named(new QLabel(QStringLiteral("パスワード"), this), "lblPassword");
    txtPassword = named(new QLineEdit(this), "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(kMaxPasswordLength);
    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    cmdExit = named(new QPushButton(QStringLiteral("キャンセル"), this), "cmdExit");
    setFormButtons(this, cmdOK, cmdExit);

    auto *layout = new QGridLayout(this);
    layout->addWidget(lblPassword, 0, 0);
    layout->addWidget(txtPassword, 0, 1, 1, 2);
    layout->addWidget(cmdOK, 1, 1);
    layout->addWidget(cmdExit, 1, 2);
    connect(cmdOK, &QPushButton::clicked, this, &frmInputPassword::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmInputPassword::cmdExit_Click);

    adjustSize();
    setFixedSize(size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool frmInputPassword::mfnfCheckPassword(std::int16_t &iID, std::int16_t iUser1, std::int16_t iUser2)
{
    miUser1Use = iUser1;
    miUser2Use = iUser2;
    gsbRunModalPrompt(*this, QStringLiteral("password"));
    // iID has a meaning only together with a true result: after a cancel it can still be the -1
    // that miUserId starts with.
    iID = miUserId;
    return !mfNotPassed;
}

void frmInputPassword::cmdOK_Click()
{
    const QString trimmed = gfnsTrimPassword(txtPassword->text());
    txtPassword->setText(trimmed);
    const PasswordMatch match = gfnMatchPassword(trimmed, miUser1Use, miUser2Use, gfnStoredPassword);
    miUserId = std::int16_t(match.userId);
    // A failed read is tested before the match and ends the prompt at once, without counting as a
    // try.
    if (match.readFailed) {
        done(Rejected);
        return;
    }
    if (match.userId >= 0) {
        mfNotPassed = false;
        done(Accepted);
        return;
    }
    // With kTries at 3, the first two misses raise the count to 1 and 2 and ask again; the third
    // makes it 3 and goes on to the rejection.
    if (++miTryCount < kTries) {
        frmMsgBox::ShowModeless(QStringLiteral("もう一度、パスワードを入力してください。"), mbiCritical, mbbOk, mbdFirst);
        txtPassword->clear();
        return;
    }
    done(Rejected);
}

void frmInputPassword::cmdExit_Click() { done(Rejected); }
