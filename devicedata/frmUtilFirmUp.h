#pragma once
// The firmware screen "ファームウェア更新ファイル作成": the operator picks a firmware image, sees
// its name and version, picks a drive and has "FIRMWARE.BIN" written into "QVR-X740" at its
// root; a removable drive is then made safe to pull. Opened from the main menu's hidden
// service item through openFromMenu.

#include "core/SingleInstance.h"
#include "core/mdlCodec.h"

#include <QByteArray>
#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class frmUtilFirmUp : public QDialog, public SingleInstance<frmUtilFirmUp> {
    Q_OBJECT
public:
    // Loads the screen, which at once asks for the image. When an image was taken, shows the
    // screen modally over the main window (without waiting for it) and returns it; otherwise
    // the screen goes away unseen and the result is null. The screen deletes itself on closing.
    static frmUtilFirmUp *openFromMenu();

    QGroupBox *fraFileInfo;
    std::array<QLabel *, 3> lblCaption{};   // 0 "ファイル名", 2 "バージョン"
    QLabel *lblFileName;
    QLabel *lblFileVersion;
    QLabel *lblFileLength;
    QLabel *lblFileSize;
    QLabel *lblFilePath;
    QPushButton *cmdSelectFile;
    QGroupBox *fraSaveDir;
    QLabel *lblSaveDir;
    QComboBox *cboDrive;
    QPushButton *cmdDriveUpdate;
    QPushButton *cmdStart;
    QPushButton *cmdBack;

protected:
    void reject() override;

private slots:
    void Form_Load();
    void cmdSelectFile_Click();
    void cmdDriveUpdate_Click();
    void cmdStart_Click();
    void cmdBack_Click();

private:
    friend class SingleInstance<frmUtilFirmUp>;
    frmUtilFirmUp();
    bool fnfCheckFirmware(const QString &path);
    void writeFirmware(const QString &root, const QString &target);

    QByteArray mbImage;
    VersionBytes mbVersion{};
};
