#pragma once
// The main-unit detail dialog "QVR本体設定詳細", a service dialog the list editor opens in
// debug mode: the unit's address and port for the adapters, an optional new address, mask and
// gateway for the unit itself, the adapters' keep-alive interval and log mode (record 0 of the
// registration file). "登録" stores them into the registration values and the editor's boxes;
// closing it in either way gives the list editor back.

#include "core/SingleInstance.h"

#include <QDialog>
#include <array>

class IPAddressTextBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class frmSettingQVR : public QDialog, public SingleInstance<frmSettingQVR> {
    Q_OBJECT
public:
    frmSettingQVR();
    ~frmSettingQVR() override;

    // Loads it, filled from the registration values, and shows it without waiting.
    static frmSettingQVR *openFromEditor();

    std::array<QGroupBox *, 3> fraGroup{};
    std::array<QLabel *, 8> lblCaption{};
    IPAddressTextBox *txtX740Addr;
    QLineEdit *txtPort;
    QCheckBox *chkPortChange;
    QCheckBox *chkRewrite;
    IPAddressTextBox *txtIpAddress;
    IPAddressTextBox *txtSubnet;
    IPAddressTextBox *txtGateway;
    QLineEdit *txtKeepAlive;
    QSpinBox *updKeepAlive;
    QComboBox *cboLogMode;
    QPushButton *cmdEntry;
    QPushButton *cmdBack;

protected:
    void reject() override;

private slots:
    void cmdEntry_Click();
    void cmdBack_Click();
    void chkPortChange_Click();
    void chkRewrite_Click();

private:
    void Form_Load();
    void Form_Unload();
    void sbUnload();

    bool mfUnloaded = false;
};
