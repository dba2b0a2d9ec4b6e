/*
 * Edits the password switch, the master password and two users with six function rights each. The
 * constructor builds the controls, and Form_Load must fill them before the dialog is used.
 * sbEnableControls derives every enabled state from the check boxes, from the password switch down
 * to the network functions, and runs after loading and after each click on a box that governs
 * others. On 設定, fnfCheckInput gathers everything into a PasswordEntry and has it judged;
 * cmdSettei_Click then turns the entry into rows, stores them and closes the dialog only if that
 * succeeds.
 */
#include "shell/frmSetPassword.h"

#include "core/FormKeys.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/mdlInput.h"
#include "core/mdlMsg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The most characters a password box takes. QLineEdit applies the limit to text set by code as
// well as to typing.
constexpr int kMaxPassword = 10;

QLineEdit *passwordBox(QWidget *parent, const QString &name)
{
    auto *box = named(new QLineEdit(parent), name);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(kMaxPassword);
    box->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 9));
    return box;
}

// Blanks around a password are never part of it: the box shows the trimmed text from now on.
QString trimBox(QLineEdit *box)
{
    // Writing the text back also raises textChanged when blanks were removed, so the label beside
    // the box follows.
    box->setText(box->text().trimmed());
    return box->text();
}
} // namespace

frmSetPassword::frmSetPassword(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmSetPassword"));
    setWindowTitle(QStringLiteral("パスワード設定"));
    chkUsePassword = named(new QCheckBox(QStringLiteral("パスワード機能を使用する"), this), QStringLiteral("chkUsePassword"));
    lblMaster = named(new QLabel(QStringLiteral("マスターパスワード"), this), QStringLiteral("lblMaster"));
    txtMaster = passwordBox(this, QStringLiteral("txtMaster"));
    lbltxtMaster = named(new QLabel(this), QStringLiteral("lbltxtMaster"));
    // The two users side by side, so the dialog fits a small display. They are built before
    // the buttons: Tab walks the controls in the order they were made, so from the master
    // password it goes on to user 1, user 2, and only then to 設定.
    auto *users = new QHBoxLayout;
    // buildUser has to run for both indexes before Form_Load or sbEnableControls, which use the
    // controls of both users without a null check.
    users->addWidget(buildUser(0));
    users->addWidget(buildUser(1));
    cmdSettei = named(new QPushButton(QStringLiteral("設定"), this), QStringLiteral("cmdSettei"));
    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), QStringLiteral("cmdBack"));
    cmdBack->setToolTip(QStringLiteral("メニュー画面に戻ります。"));
    setFormButtons(this, cmdSettei, cmdBack);

    auto *layout = new QGridLayout(this);
    layout->addWidget(chkUsePassword, 0, 0, 1, 3);
    layout->addWidget(lblMaster, 1, 0);
    layout->addWidget(txtMaster, 1, 1);
    layout->addWidget(lbltxtMaster, 1, 2);
    layout->addLayout(users, 2, 0, 1, 3);
    layout->addWidget(cmdSettei, 3, 1);
    layout->addWidget(cmdBack, 3, 2);
    setLayoutFormSize(this, 6540, 6270);

    // The label repeats the box's text in readable form, including what Form_Load puts in.
    // Form_Load makes these labels visible in debug mode only.
    connect(txtMaster, &QLineEdit::textChanged, lbltxtMaster, &QLabel::setText);
    connect(chkUsePassword, &QCheckBox::clicked, this, &frmSetPassword::sbEnableControls);
    connect(cmdSettei, &QPushButton::clicked, this, &frmSetPassword::cmdSettei_Click);
    connect(cmdBack, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds the group of user i + 1 with its function boxes nested inside, and returns it for the
// constructor to place. The controls land in the member arrays at index i, where the other methods
// find them.
QGroupBox *frmSetPassword::buildUser(int i)
{
    fraUser[i] = named(new QGroupBox(this), indexedName("fraUser", i));
    chkUseUser[i] = named(new QCheckBox(i == 0 ? QStringLiteral("ユーザー１") : QStringLiteral("ユーザー２"), fraUser[i]),
                          indexedName("chkUseUser", i));
    lblPassword[i] = named(new QLabel(QStringLiteral("パスワード"), fraUser[i]), indexedName("lblPassword", i));
    txtPassword[i] = passwordBox(fraUser[i], indexedName("txtPassword", i));
    lbltxtPassword[i] = named(new QLabel(fraUser[i]), indexedName("lbltxtPassword", i));
    fraUseFunc[i] = named(new QGroupBox(QStringLiteral("使用許可機能"), fraUser[i]), indexedName("fraUseFunc", i));
    chkSchedule[i] = named(new QCheckBox(QStringLiteral("スケジュール設定"), fraUseFunc[i]), indexedName("chkSchedule", i));
    chkUseNetwork[i] = named(new QCheckBox(QStringLiteral("ネットワーク機能"), fraUseFunc[i]), indexedName("chkUseNetwork", i));
    chkNetSetting[i] = named(new QCheckBox(QStringLiteral("ネットワーク設定"), fraUseFunc[i]), indexedName("chkNetSetting", i));
    chkNetSchedule[i] = named(new QCheckBox(QStringLiteral("スケジュール設定"), fraUseFunc[i]), indexedName("chkNetSchedule", i));
    chkNetSendRecv[i] = named(new QCheckBox(QStringLiteral("データ書込／読込"), fraUseFunc[i]), indexedName("chkNetSendRecv", i));
    chkManualBroadcast[i] = named(new QCheckBox(QStringLiteral("手動放送"), fraUseFunc[i]), indexedName("chkManualBroadcast", i));

    auto *functions = new QGridLayout(fraUseFunc[i]);
    functions->addWidget(chkSchedule[i], 0, 0, 1, 2);
    functions->addWidget(chkUseNetwork[i], 1, 0, 1, 2);
    functions->setColumnMinimumWidth(0, 20); // the four network functions are indented under it
    int row = 2;
    for (QCheckBox *sub : {chkNetSetting[i], chkNetSchedule[i], chkNetSendRecv[i], chkManualBroadcast[i]})
        functions->addWidget(sub, row++, 1);

    auto *user = new QGridLayout(fraUser[i]);
    user->addWidget(chkUseUser[i], 0, 0, 1, 3);
    user->addWidget(lblPassword[i], 1, 0);
    user->addWidget(txtPassword[i], 1, 1);
    user->addWidget(lbltxtPassword[i], 1, 2);
    user->addWidget(fraUseFunc[i], 2, 0, 1, 3);

    connect(txtPassword[i], &QLineEdit::textChanged, lbltxtPassword[i], &QLabel::setText);
    // Both boxes govern others: the user box its whole group, the network box the four functions
    // indented under it. The remaining function boxes need no handler.
    connect(chkUseUser[i], &QCheckBox::clicked, this, &frmSetPassword::sbEnableControls);
    connect(chkUseNetwork[i], &QCheckBox::clicked, this, &frmSetPassword::sbEnableControls);
    return fraUser[i];
}

std::array<QCheckBox *, 6> frmSetPassword::functionBoxes(int i) const
{
    // Both sbLoadUser and fnfCheckInput go by these positions. Swapping two boxes here would show
    // and save one right under the other's caption.
    return {chkSchedule[i], chkUseNetwork[i], chkNetSetting[i], chkNetSchedule[i], chkNetSendRecv[i], chkManualBroadcast[i]};
}

bool frmSetPassword::Form_Load()
{
    const bool debug = gState().gfDebugMode;
    for (QLabel *echo : {lbltxtMaster, lbltxtPassword[0], lbltxtPassword[1]})
        echo->setVisible(debug);
    PasswordSetting setting;
    UserRights master;
    // Id 0 is the master's row; ids 1 and 2 are the users. The first row that cannot be read ends
    // the load, with the boxes filled so far left as they are.
    if (!gfnfGetPasswordSetting(setting) || !gfnfGetUserSetting(0, master))
        return false;
    txtMaster->setText(master.password);
    if (!sbLoadUser(1) || !sbLoadUser(2))
        return false;
    chkUsePassword->setChecked(setting.use == 1);
    chkUseUser[0]->setChecked(setting.user1 == 1);
    chkUseUser[1]->setChecked(setting.user2 == 1);
    // Needed because setChecked does not emit clicked, so none of the connections has run yet.
    sbEnableControls();
    return true;
}

bool frmSetPassword::sbLoadUser(int id)
{
    UserRights user;
    if (!gfnfGetUserSetting(id, user))
        return false;
    // Ids count from 1 and the control arrays from 0: user 2 fills index 1.
    txtPassword[id - 1]->setText(user.password);
    const std::array<QCheckBox *, 6> boxes = functionBoxes(id - 1);
    // Rights are numbered from 1 as well, so right 1 belongs to boxes[0] and right 6 to boxes[5].
    for (int n = 1; n <= 6; ++n)
        boxes[n - 1]->setChecked(user.right(n) == 1);
    return true;
}

// Works from the outside in, because each level looks at the enabled state the level above has
// just set. The order of the three steps must therefore stay. Ticks are never changed, so
// switching a level off and on again brings the earlier choices back.
void frmSetPassword::sbEnableControls()
{
    const bool use = chkUsePassword->isChecked();
    for (QWidget *control : std::initializer_list<QWidget *>{lblMaster, txtMaster, fraUser[0], fraUser[1], chkUseUser[0], chkUseUser[1]})
        control->setEnabled(use);
    for (int i = 0; i < 2; ++i) {
        // A ticked box counts only while it is enabled. With the password function off, a ticked
        // user 1 gives false here, and its password and functions are disabled too.
        const bool user = chkUseUser[i]->isEnabled() && chkUseUser[i]->isChecked();
        for (QWidget *control : std::initializer_list<QWidget *>{lblPassword[i], txtPassword[i], fraUseFunc[i], chkSchedule[i], chkUseNetwork[i]})
            control->setEnabled(user);
        // The same test one level down: the network box was enabled or disabled by the loop just
        // above, so a user who is off also loses the four network functions.
        const bool network = chkUseNetwork[i]->isEnabled() && chkUseNetwork[i]->isChecked();
        for (QWidget *control : std::initializer_list<QWidget *>{chkNetSetting[i], chkNetSchedule[i], chkNetSendRecv[i], chkManualBroadcast[i]})
            control->setEnabled(network);
    }
}

// Fills entry from the controls, disabled ones included, and returns whether it may be stored. If
// not, it shows the message and moves the focus to the control the verdict names.
bool frmSetPassword::fnfCheckInput(PasswordEntry &entry)
{
    // Trimmed before the check, so that the text judged, the text shown and the text stored are
    // the same.
    entry.master = trimBox(txtMaster);
    for (int i = 0; i < 2; ++i) {
        entry.passwords[i] = trimBox(txtPassword[i]);
        entry.userInUse[i] = chkUseUser[i]->isChecked();
        const std::array<QCheckBox *, 6> boxes = functionBoxes(i);
        for (int n = 0; n < 6; ++n)
            entry.functions[i][n] = boxes[n]->isChecked();
    }
    entry.use = chkUsePassword->isChecked();
    const PasswordVerdict verdict = gfnCheckPasswordInput(entry);
    if (verdict.message == 0)
        return true;
    gfniShowMsg(verdict.message);
    // Stays null for a verdict that names no control.
    QWidget *focus = nullptr;
    switch (verdict.focus) {
    case PasswordFocus::Master: focus = txtMaster; break;
    case PasswordFocus::Password1: focus = txtPassword[0]; break;
    case PasswordFocus::Password2: focus = txtPassword[1]; break;
    case PasswordFocus::Schedule1: focus = chkSchedule[0]; break;
    case PasswordFocus::Schedule2: focus = chkSchedule[1]; break;
    case PasswordFocus::None: break;
    }
    gsbSetFocusSafe(focus);
    return false;
}

void frmSetPassword::cmdSettei_Click()
{
    PasswordEntry entry;
    if (!fnfCheckInput(entry))
        return;
    // Only an entry that passed the check is turned into rows: one for the password function and
    // the set for the users.
    const auto [setting, users] = gfnPasswordRows(entry);
    // All four rows in one transaction: a failed write leaves every row as it was and the
    // dialog open.
    if (gfnfSetPasswordAndUsers(setting, users))
        accept();
}
