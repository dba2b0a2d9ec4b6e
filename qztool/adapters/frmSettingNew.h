#pragma once
// The start-of-setting dialog "QVR-QZ290 設定作成": the first step of every adapter setting.
// The operator chooses where the adapter list comes from (a new list, a registration file, the
// main unit); the dialog prepares the work tables and the registration values and hands over
// to the list editor in the matching making mode. While it is open the notification-area menu
// is locked and the monitoring re-registration waits.

#include "core/SingleInstance.h"
#include "qztool/shell/QzSessionOwner.h"

#include <QDialog>
#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;

class frmSettingNew : public QDialog, public SingleInstance<frmSettingNew>, public QzSessionOwner {
    Q_OBJECT
public:
    frmSettingNew();
    ~frmSettingNew() override;

    // The main window's opener: loads the dialog and shows it without waiting.
    static void openFromMenu();

    // The link session's events (the hub's handler has run first): the end of the monitoring
    // cancel, and the list received from the unit.
    QWidget *sessionForm() override { return this; }
    void tcpSock_ReceiveComplete(qint32 bytesTotal, const QByteArray &RecvData) override;
    void tcpSock_Error(qint16 Number, const QString &Description, qint32 sCode) override;
    void tcpSock_Closed() override;

    void sbEnableControls(bool fEnabled);

    QGroupBox *fraMode;
    std::array<QRadioButton *, 4> optMode{};
    QPushButton *cmdOk;
    QPushButton *cmdCancel;

protected:
    void reject() override;

private slots:
    void cmdOk_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    void Form_Unload();
    void sbUnload();
    void openEditor(int way);
    void openFile();
    void openSession(quint8 connectMode, qint32 netMode);
    // The work tables or "QZ-NET.DAT" could not be prepared: told, the dialog usable again.
    void reportWorkFailure(const QString &cause);

    bool mfUnloaded = false;
};
