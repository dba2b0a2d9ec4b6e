/*
 * Lets the operator pick a firmware image, checks it, and writes it to a chosen drive as the
 * unit's update file. Opening the screen fills the drive list and asks for a file at once; without
 * an accepted file the screen is not shown. The checked image and its version wait in mbImage and
 * mbVersion between the choice and the write, so the source file is not opened again for writing.
 * After a successful write the dialog closes and the removal step follows for a removable drive;
 * after a failed one it stays open with its image.
 */
#include "devicedata/frmUtilFirmUp.h"

#include "core/FormKeys.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/ScreenKit.h"
#include "core/WaitCursor.h"
#include "core/frmMsgBox.h"
#include "core/mdlDrive.h"
#include "core/mdlEject.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlMsg.h"
#include "devicedata/FirmwareFile.h"
#include "platform/FileNames.h"
#include "platform/StdDialogs.h"
#include "platform/YieldSeam.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int kMsgNothingSelected = 55;
constexpr int kMsgNoSpace = 61;
constexpr int kMsgNotForUnit = 68;
constexpr int kRemovalDelayMs = 200;   // lets the screen vanish before the medium is let go

QLabel *namedLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A label that shows a value in a flat box.
QLabel *valueLabel(const QString &name, QWidget *parent)
{
    QLabel *label = namedLabel(name, QString(), parent);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setMinimumWidth(220);
    return label;
}

QPushButton *button(const QString &name, const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

} // namespace

frmUtilFirmUp::frmUtilFirmUp()
    : QDialog(mainWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmUtilFirmUp"));
    setWindowTitle(QStringLiteral("ファームウェア更新ファイル作成"));
    // With this attribute done also deletes the dialog, so work that is to run after the close
    // must not rely on its members.
    setAttribute(Qt::WA_DeleteOnClose);

    fraFileInfo = named(new QGroupBox(QStringLiteral("ファイル情報"), this), "fraFileInfo");
    lblCaption[0] = namedLabel(QStringLiteral("lblCaption_0"), QStringLiteral("ファイル名"), fraFileInfo);
    lblCaption[2] = namedLabel(QStringLiteral("lblCaption_2"), QStringLiteral("バージョン"), fraFileInfo);
    lblFileName = valueLabel(QStringLiteral("lblFileName"), fraFileInfo);
    lblFileVersion = valueLabel(QStringLiteral("lblFileVersion"), fraFileInfo);
    lblFileLength = valueLabel(QStringLiteral("lblFileLength"), fraFileInfo);
    lblFileSize = valueLabel(QStringLiteral("lblFileSize"), fraFileInfo);
    lblFilePath = valueLabel(QStringLiteral("lblFilePath"), fraFileInfo);
    cmdSelectFile = button(QStringLiteral("cmdSelectFile"), QString(), QStringLiteral("ファームウェアファイルを選択します。"), fraFileInfo);
    cmdSelectFile->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    auto *info = new QGridLayout(fraFileInfo);
    info->addWidget(lblCaption[0], 0, 0);
    info->addWidget(new QLabel(QStringLiteral("："), fraFileInfo), 0, 1);
    info->addWidget(lblFileName, 0, 2);
    info->addWidget(cmdSelectFile, 0, 3);
    info->addWidget(lblCaption[2], 1, 0);
    info->addWidget(new QLabel(QStringLiteral("："), fraFileInfo), 1, 1);
    info->addWidget(lblFileVersion, 1, 2);
    info->addWidget(lblFileLength, 2, 2);
    info->addWidget(lblFileSize, 3, 2);
    info->addWidget(lblFilePath, 4, 2, 1, 2);

    fraSaveDir = named(new QGroupBox(this), "fraSaveDir");
    lblSaveDir = namedLabel(QStringLiteral("lblSaveDir"), QStringLiteral("作成先ドライブ"), fraSaveDir);
    cboDrive = named(new QComboBox(fraSaveDir), "cboDrive");
    cboDrive->setToolTip(QStringLiteral("装置用データを作成する、ドライブを選択してください。"));
    // The drives' names (a label and where it is mounted) may be long: the list shows what fits
    // and the window keeps its width, whatever is mounted.
    cboDrive->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboDrive->setMinimumContentsLength(28);
    cmdDriveUpdate = button(QStringLiteral("cmdDriveUpdate"), QStringLiteral("更新"), QStringLiteral("ドライブ一覧を更新します。"), fraSaveDir);
    auto *drive = new QHBoxLayout(fraSaveDir);
    drive->addWidget(lblSaveDir);
    drive->addWidget(cboDrive, 1);
    drive->addWidget(cmdDriveUpdate);

    cmdStart = button(QStringLiteral("cmdStart"), QStringLiteral("作成"), QStringLiteral("装置用データを作成します。"), this);
    cmdBack = button(QStringLiteral("cmdBack"), QStringLiteral("戻る"), QStringLiteral("メニュー画面に戻ります。"), this);
    setFormButtons(this, cmdStart, cmdBack);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdBack);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraFileInfo);
    layout->addWidget(fraSaveDir);
    layout->addLayout(buttons);
    setLayoutFormSize(this, 7440, 3000);

    connect(cmdSelectFile, &QPushButton::clicked, this, &frmUtilFirmUp::cmdSelectFile_Click);
    connect(cmdDriveUpdate, &QPushButton::clicked, this, &frmUtilFirmUp::cmdDriveUpdate_Click);
    connect(cmdStart, &QPushButton::clicked, this, &frmUtilFirmUp::cmdStart_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmUtilFirmUp::cmdBack_Click);
}

// Form_Load runs the file dialog before the form is visible, and lblFileLength tells how it went.
// A cancelled or refused choice leaves the label empty, which toLongLong reads as 0, so the form
// is unloaded and the caller gets null. An accepted file of 4096 bytes leaves "4096" and the form
// is shown. An accepted file must therefore always set this label.
frmUtilFirmUp *frmUtilFirmUp::openFromMenu()
{
    frmUtilFirmUp *form = load();
    form->Form_Load();
    if (form->lblFileLength->text().toLongLong() == 0) {
        unload();
        return nullptr;
    }
    centreInMainWindow(form);
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    return form;
}

void frmUtilFirmUp::Form_Load()
{
    mbImage.clear();
    for (QLabel *label : {lblFileName, lblFileVersion, lblFileSize, lblFileLength, lblFilePath})
        label->clear();
    // Sizes and the image's folder serve the developer only.
    const bool debug = gState().gfDebugMode;
    // Hiding a label does not empty it, and two of these texts are used by the code: openFromMenu
    // tests lblFileLength, and cmdSelectFile_Click passes lblFilePath to the next file dialog.
    for (QLabel *label : {lblFileSize, lblFileLength, lblFilePath})
        label->setVisible(debug);
    cmdDriveUpdate_Click();
    cmdSelectFile_Click();
}

void frmUtilFirmUp::cmdDriveUpdate_Click() { gsbFillDriveCombo(*cboDrive, QString()); }

void frmUtilFirmUp::cmdSelectFile_Click()
{
    const QString path = StdDialogs::openFile(this, QString(), lblFilePath->text(), QStringLiteral("QVRﾌｧｲﾙ(*.bin)"));
    // A cancelled dialog gives an empty path. After that or a refused file, the image and labels
    // of an earlier choice stay as they were, so they still describe the same file.
    if (path.isEmpty() || !fnfCheckFirmware(path))
        return;
    const QFileInfo file(path);
    lblFileName->setText(file.fileName());
    lblFilePath->setText(gfnsParentFolder(path, false));
    lblFileLength->setText(QString::number(file.size()));
}

// Returns true only when the image has been read whole and accepted. Each failure is told to the
// operator or reported here, and a QvrError does not leave the method, so the caller needs only
// the bool.
bool frmUtilFirmUp::fnfCheckFirmware(const QString &path)
{
    try {
        QFile file(gfnsNormalPath(path));
        if (const ReadFailure failed = gfnOpenForReading(file)) {
            // The clerk's file, not the program, is at fault: its cause is told.
            tellFileCause(failed.text, file.fileName());
            return false;
        }
        // The largest size let through is 2147483647 - 64 = 2147483583 bytes; one byte more is
        // refused before any memory is taken for the image.
        if (file.size() > INT32_MAX - 64)
            throw QvrError(ErrNo::Overflow, QStringLiteral("オーバーフローしました。: ") + file.fileName());
        const QByteArray image = file.readAll();
        // readAll returns whatever it managed to read, without a failure code, so a read that
        // broke off shows only as a length that differs from the file's size.
        if (image.size() != file.size())
            throw QvrError(FileErr::PathFileAccess, file.errorString() + QStringLiteral(": ") + file.fileName());

        const FirmwareCheck check = gfnCheckFirmwareImage(image);
        if (check.verdict == FirmwareCheck::NotForUnit) {
            gfniShowMsg(kMsgNotForUnit);
            return false;
        }
        if (check.verdict == FirmwareCheck::TooShort)
            throw QvrError(ErrNo::SubscriptOutOfRange, QStringLiteral("インデックスが有効範囲にありません。: ") + file.fileName());
        // The members change only after the last check. Assigning them earlier would let a refused
        // file replace the good image that cmdStart_Click would write.
        mbImage = image;
        mbVersion = check.version;
        lblFileSize->setText(QString::number(check.sizeField));
        lblFileVersion->setText(gfnsFirmwareVersionText(check.version));
        return true;
    } catch (const QvrError &) {
        gsbErrorReport(QString(), false);
        return false;
    }
}

// Checks run from cheap to final: an image is held, the operator agrees, the drive has room, and
// only then is anything written. Leaving at one of these steps keeps the dialog open and mbImage
// intact, so the operator can choose another drive and press 作成 again.
void frmUtilFirmUp::cmdStart_Click()
{
    if (mbImage.isEmpty()) {
        gfniShowMsg(kMsgNothingSelected);
        return;
    }
    const QString root = gfnsDriveComboRoot(*cboDrive);
    const QString file = QLatin1String(kUnitFolderName) + QLatin1Char('/') + QLatin1String(kFirmwareFileName);
    // This one path serves the existence test, the size of the old file and the write itself, so
    // the question asked and the space counted concern the very file that is replaced.
    const QString target = FileNames::inFolder(gfnsAddBackslash(root), file);
    const bool exists = gfnfFileExists(target);
    const QString question = exists ? QStringLiteral("すでにファームウェア更新用ファイルが存在します。\r\n上書きしますか？")
                                    : QStringLiteral("作成します。よろしいですか？");
    if (frmMsgBox::ShowModeless(question, mbiQuestion, mbbYesNo, mbdFirst) != mbrYes)
        return;
    try {
        // The old file goes when the new one is in place, so its space counts as free.
        if (!gfnfFirmwareFits(gfndblDriveFreeSpace(root), exists ? gfnlFileSize(target) : 0, mbImage.size(),
                              gfnlClusterSize(root))) {
            gfniShowMsg(kMsgNoSpace);
            return;
        }
        writeFirmware(root, target);
    } catch (const QvrError &error) {
        // A failed write (a full or removed medium) is told by its cause and file, not only
        // logged: the screen stays with its image for another try.
        if (!gfnfTellRefusedAccess(error)) {
            gsbLogHandledError(error.number(), error.description());
            StdDialogs::messageBox(error.description(), mbiExclamation, mbbOk);
        }
    }
}

// Closes the dialog only when the write went through. An exception from the write passes to
// cmdStart_Click before cmdBack_Click is reached, so the image survives for another try.
void frmUtilFirmUp::writeFirmware(const QString &root, const QString &target)
{
    {
        // The inner block ends the wait cursor's life before the dialog closes and the removal
        // step begins; an early return or an exception ends it too.
        WaitCursor busy;
        gsbProcessEvents();
        const QString folder = QFileInfo(target).path();
        // An existing folder is used as it is. When a missing one cannot be created, the failure
        // is reported here and the method returns normally, with the dialog still open.
        if (!gfnfFolderExists(folder) && !gfnfCreateFolder(folder)) {
            gsbErrorReport(QStringLiteral("フォルダが作成できない: ") + folder, false);
            return;
        }
        gsbWriteFirmwareFile(target, mbImage, mbVersion, QDateTime::currentDateTime());
    }
    // Read before the close below, because the combo box belongs to a dialog that is about to be
    // deleted.
    const bool removable = cboDrive->currentData().toInt() == DriveComboKind::Removable;
    gsbReleaseFileSystem();
    cmdBack_Click();
    // The timer is bound to qApp and the lambda holds its own copy of root, so the call still
    // happens once this dialog is gone. Bound to the dialog, it would be dropped when the dialog
    // is deleted.
    if (removable)
        QTimer::singleShot(kRemovalDelayMs, qApp, [root] { gfnfShowRemoveDevice(root); });
}

// Also the normal end after a successful write, so the dialog's result is Rejected either way and
// cannot tell a caller whether a file was made.
void frmUtilFirmUp::cmdBack_Click()
{
    mbImage.clear();
    done(QDialog::Rejected);
}

// Sends Esc the same way as 戻る, so the image is released there too.
void frmUtilFirmUp::reject() { cmdBack_Click(); }
