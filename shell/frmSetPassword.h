#pragma once
// The password and user-rights settings: the master switches the password function on or off,
// sets the master password, and allows up to two users with their passwords and functions.

#include "shell/mdlSetPassword.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmSetPassword : public QDialog {
    Q_OBJECT
public:
    explicit frmSetPassword(QWidget *owner);

    // Fills the dialog from the stored rows. False when a row could not be read (the settings
    // store has reported it): the program must end.
    bool Form_Load();

    QCheckBox *chkUsePassword;
    QLabel *lblMaster;
    QLineEdit *txtMaster;
    QLabel *lbltxtMaster;
    // Index i belongs to user i + 1.
    std::array<QGroupBox *, 2> fraUser{};
    std::array<QCheckBox *, 2> chkUseUser{};
    std::array<QLabel *, 2> lblPassword{};
    std::array<QLineEdit *, 2> txtPassword{};
    std::array<QLabel *, 2> lbltxtPassword{};
    std::array<QGroupBox *, 2> fraUseFunc{};
    std::array<QCheckBox *, 2> chkSchedule{};
    std::array<QCheckBox *, 2> chkUseNetwork{};
    std::array<QCheckBox *, 2> chkNetSetting{};
    std::array<QCheckBox *, 2> chkNetSchedule{};
    std::array<QCheckBox *, 2> chkNetSendRecv{};
    std::array<QCheckBox *, 2> chkManualBroadcast{};
    QPushButton *cmdSettei;
    QPushButton *cmdBack;

private slots:
    void cmdSettei_Click();
    void sbEnableControls();

private:
    QGroupBox *buildUser(int i);
    bool sbLoadUser(int id);
    // The six function boxes of user index i, in the order of rights 1-6.
    std::array<QCheckBox *, 6> functionBoxes(int i) const;
    bool fnfCheckInput(PasswordEntry &entry);
};
