#pragma once
// The start-up password prompt: three tries to type the password of the master or of a user
// in use; Cancel gives up.

#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

class frmInputPassword : public QDialog {
    Q_OBJECT
public:
    frmInputPassword();

    // Asks modally. True when a password matched, with the user (0 master, 1, 2) in iID; false
    // when the operator cancelled, missed three times, or a stored password could not be read.
    bool mfnfCheckPassword(std::int16_t &iID, std::int16_t iUser1, std::int16_t iUser2);

    QLabel *lblPassword;
    QLineEdit *txtPassword;
    QPushButton *cmdOK;
    QPushButton *cmdExit;

    std::int16_t miUserId = -1;
    std::int16_t miTryCount = 0;
    bool mfNotPassed = true;
    std::int16_t miUser1Use = 0;
    std::int16_t miUser2Use = 0;

private slots:
    void cmdOK_Click();
    void cmdExit_Click();
};
