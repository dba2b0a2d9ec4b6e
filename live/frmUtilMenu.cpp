/*
 * Lets the operator choose a unit's schedule file, shows the settings stored in it, and opens the
 * day, shift and year views on it. Opening runs from openFromMenu through Form_Load and the file
 * dialog to fnfReadUnitFile, which checks the bytes, shows their values, extracts the file's
 * database into the program folder and keeps the bytes. While the screen is in use, the program's
 * school mode may be the file's instead of its own; cmdBack_Click restores it and deletes the
 * database. A view takes the menu's place on screen, and the menu returns when the view is
 * destroyed.
 */
#include "live/frmUtilMenu.h"

#include "core/FormKeys.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/mdlDrive.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlMsg.h"
#include "editors/EditorScreen.h"
#include "live/UtilScreenParts.h"
#include "link/IPAddressTextBox.h"
#include "live/UnitExportArea.h"
#include "live/frmUtilDayStep.h"
#include "live/frmUtilMoveUpDown.h"
#include "live/frmUtilYear.h"
#include "live/mdlUtilMenu.h"
#include "platform/StdDialogs.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// 68 and 157 answer a file that gfnCheckUnitFile turns down. 67 is for a failure by exception,
// whether the file could not be opened or passed the check and then could not be taken apart.
constexpr int kMsgNotForUnit = 68;
constexpr int kMsgNotScheduleFile = 67;
constexpr int kMsgNoUnitInfo = 157;
constexpr int kWidth = 560;
constexpr int kHeight = 500;
// These numbers tie three places together: the buttons' object names, their click handlers and the
// cases in cmdMenu_Click. A number without a case there gives a button that does nothing.
constexpr int kMenuIndexes[] = {12, 13, 17};

// The dialog lists only files of that name, in any letter case: a stick's FAT file system may
// show it in lower case here.
// One entry that reads as the file's name and is its pattern too (matched in any letter case).
const QString kFileFilter = QStringLiteral("SCHEDULE.DAT");

QLineEdit *valueBox(QWidget *parent, const QString &name, const QRect &place)
{
    auto *box = named(new QLineEdit(parent), name, place);
    box->setReadOnly(true);
    return box;
}

// The code is stored as the item's data, which is where chooseEntry looks it up; the list position
// plays no part.
void fillList(QComboBox *list, const UnitListEntries &entries)
{
    for (const auto &[code, text] : entries)
        list->addItem(text, code);
}

// The entry whose code is the byte; a byte that is no entry's leaves the list as it was.
void chooseEntry(QComboBox *list, int code)
{
    const int index = list->findData(code);
    if (index >= 0)
        list->setCurrentIndex(index);
}

// The box counts its parts from 1 and the array from 0, so octets[0] goes to part 1.
void showAddress(IPAddressTextBox *box, const std::array<std::uint8_t, 4> &octets)
{
    for (int n = 1; n <= 4; ++n)
        box->setIpAddress(n, octets[n - 1]);
}

} // namespace

frmUtilMenu::frmUtilMenu()
{
    setObjectName(QStringLiteral("frmUtilMenu"));
    setWindowTitle(QStringLiteral("本体設定情報"));
    setFormSize(this, kWidth * Twips::PerPixel, kHeight * Twips::PerPixel);
    buildInformation();
    buildTabs();

    const char *tips[] = {"本日のスケジュールを確認します。", "繰上げ・繰下げ、休止設定を確認します。", "年間スケジュールを確認します。"};
    const char *texts[] = {"本日スケジュール", "繰上げ・繰下げ、休止", "年間スケジュール"};
    for (int i = 0; i < 3; ++i) {
        const int index = kMenuIndexes[i];
        cmdMenu[i] = named(new QPushButton(QString::fromUtf8(texts[i]), this),
                           indexedName("cmdMenu", index), {10 + i * 140, 440, 132, 40});
        cmdMenu[i]->setToolTip(QString::fromUtf8(tips[i]));
        // index is captured by value because the loop variable is gone by the time the button is
        // clicked.
        connectGuarded(cmdMenu[i], &QPushButton::clicked, this, [this, index] { cmdMenu_Click(index); });
    }
    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), "cmdBack", {kWidth - 110, 440, 100, 40});
    cmdBack->setToolTip(QStringLiteral("メニュー画面に戻ります。"));
    connectGuarded(cmdBack, &QPushButton::clicked, this, &frmUtilMenu::cmdBack_Click);
    setFormButtons(this, nullptr, cmdBack);
    // The file is chosen once, by the load: choosing another means opening the menu again.
    cmdSelectFile = named(new QPushButton(this), "cmdSelectFile", {kWidth - 40, 10, 30, 24});
    cmdSelectFile->hide();
    lblFilePath = namedLabel(this, "lblFilePath", QString(), {10, 484, kWidth - 20, 16});
}

// Puts the process back in the program folder, so that relative paths resolve there again whatever
// folder was current while the screen was open.
frmUtilMenu::~frmUtilMenu()
{
    gsbReleaseFileSystem();
    QDir::setCurrent(gState().gsAppPath);
}

void frmUtilMenu::buildInformation()
{
    fraScheduleInfo = named(new QGroupBox(QStringLiteral("SCHEDULE.DAT"), this), "fraScheduleInfo", {10, 6, kWidth - 20, 190});
    const char *captions[] = {"スケジュール名", "種別", "更新日時", "ﾊﾞｰｼﾞｮﾝ", "本日の日付", "データ番号", "ステータス"};
    const char *names[] = {"lblScheduleFile", "lblScheduleType", "lblScheduleUpdate", "lblScheduleVersion",
                           "lblScheduleToday", "lblDataNumber", "lblDataStatus"};
    // Holds the addresses of the member pointers, so the loop can set the members themselves. The
    // order must match captions and names, or a value appears under the wrong caption.
    QLabel **values[] = {&lblScheduleFile, &lblScheduleType, &lblScheduleUpdate, &lblScheduleVersion,
                         &lblScheduleToday, &lblDataNumber, &lblDataStatus};
    for (int i = 0; i < 7; ++i) {
        const int top = 22 + i * 23;
        lblCaption[i] = namedLabel(fraScheduleInfo, indexedName("lblCaption", i),
                                   QString::fromUtf8(captions[i]), {12, top, 110, 20});
        *values[i] = namedLabel(fraScheduleInfo, names[i], QString(), {130, top, 380, 20});
    }
}

void frmUtilMenu::buildTabs()
{
    tabMode = named(new QTabWidget(this), "tabMode", {10, 204, kWidth - 20, 226});
    const char *tabs[] = {"製品固有値", "ネットワーク", "音質・音量", "キーロック", "リモート放送", "その他"};
    for (int i = 0; i < 6; ++i) {
        auto *page = new QWidget;
        fraMode[i] = named(new QGroupBox(page), indexedName("fraMode", i),
                           {4, 4, kWidth - 36, 180});
        // Every value is shown but cannot be changed.
        fraMode[i]->setFlat(true);
        fraMode[i]->setStyleSheet(QStringLiteral("QGroupBox { border: none; }"));
        fraMode[i]->setEnabled(false);
        tabMode->addTab(page, QString::fromUtf8(tabs[i]));
    }

    QGroupBox *product = fraMode[0];
    namedLabel(product, "lblMacCaption", QStringLiteral("MACアドレス"), {10, 14, 120, 22});
    for (int i = 0; i < 6; ++i) {
        const QRect place(140 + i * 52, 14, 34, 22);
        // The first four parts are labels and the last two are boxes. The boxes keep the part
        // number in their names but count from 0 in the array: part 4 is "txtMacAddress" with
        // index 4, stored in txtMacAddress[0]. showValues splits the parts the same way.
        if (i < 4)
            lblMacAddress[i] = namedLabel(product, indexedName("lblMacAddress", i), QString(), place);
        else
            txtMacAddress[i - 4] = valueBox(product, indexedName("txtMacAddress", i), place);
        // Five dashes separate six parts. The first part covers 140 to 173, its dash starts at
        // 179, and the next part starts at 192.
        if (i < 5)
            namedLabel(product, indexedName("lblMacDash", i), QStringLiteral("-"),
                       {place.right() + 6, 14, 10, 22});
    }
    namedLabel(product, "lblRtcCaption", QStringLiteral("RTC調整値"), {10, 50, 120, 22});
    txtRtc = valueBox(product, "txtRtc", {140, 50, 80, 22});

    QGroupBox *network = fraMode[1];
    const char *addressCaptions[] = {"IPアドレス", "サブネットマスク", "デフォルトゲートウェイ"};
    const char *addressNames[] = {"ucIpAddress", "ucSubnet", "ucGateway"};
    IPAddressTextBox **boxes[] = {&ucIpAddress, &ucSubnet, &ucGateway};
    for (int i = 0; i < 3; ++i) {
        namedLabel(network, indexedName("lblAddressCaption", i),
                   QString::fromUtf8(addressCaptions[i]), {10, 14 + i * 34, 160, 22});
        *boxes[i] = named(new IPAddressTextBox(network), addressNames[i], {180, 12 + i * 34, 180, 26});
    }
    ucSubnet->setForSubnetMask(true);
    namedLabel(network, "lblPortCaption", QStringLiteral("ポート番号"), {10, 116, 160, 22});
    txtPortNo = valueBox(network, "txtPortNo", {180, 116, 80, 22});

    QGroupBox *sound = fraMode[2];
    namedLabel(sound, "lblSoundRateCaption", QStringLiteral("音質"), {10, 14, 100, 22});
    cboSoundRate = named(new QComboBox(sound), "cboSoundRate", {120, 14, 160, 24});
    fillList(cboSoundRate, gfnSoundQualityEntries());
    namedLabel(sound, "lblSoundVolumeCaption", QStringLiteral("音量"), {10, 50, 100, 22});
    cboSoundVolume = named(new QComboBox(sound), "cboSoundVolume", {120, 50, 160, 24});
    fillList(cboSoundVolume, gfnVolumeEntries());

    QGroupBox *keyLock = fraMode[3];
    namedLabel(keyLock, "lblKeyLockCaption", QStringLiteral("キーロックモード"), {10, 14, 130, 22});
    cboKeyLockMode = named(new QComboBox(keyLock), "cboKeyLockMode", {150, 14, 160, 24});
    fillList(cboKeyLockMode, gfnKeyLockEntries());
    namedLabel(keyLock, "lblPasswordCaption", QStringLiteral("パスワード"), {10, 50, 130, 22});
    txtPassword = valueBox(keyLock, "txtPassword", {150, 50, 120, 22});

    QGroupBox *remote = fraMode[4];
    namedLabel(remote, "lblRemoteCaption", QStringLiteral("放送中、新たな起動を"), {10, 14, 170, 22});
    cboRemoteMode = named(new QComboBox(remote), "cboRemoteMode", {190, 14, 120, 24});
    fillList(cboRemoteMode, gfnRemoteModeEntries());
    chkRemoteFadeout = named(new QCheckBox(QStringLiteral("リモート放送割り込みフェードアウトあり"), remote),
                             "chkRemoteFadeout", {10, 50, 300, 22});
    chkRemoteFadeout->hide();

    QGroupBox *other = fraMode[5];
    namedLabel(other, "lblSscgCaption", QStringLiteral("SSCGの使用"), {10, 14, 120, 22});
    txtSscg = valueBox(other, "txtSscg", {140, 14, 80, 22});
    // A combo box selects its first entry as soon as it is filled. Clearing that keeps the list
    // blank when the file's byte matches no entry, instead of showing a setting the file does not
    // hold.
    for (QComboBox *list : {cboSoundRate, cboSoundVolume, cboKeyLockMode, cboRemoteMode})
        list->setCurrentIndex(-1);
}

// An empty lblFilePath is the sign that the dialog was cancelled or the file was refused. The form
// is then unloaded and nullptr returned, with the main menu still showing, since it is hidden only
// after a file was read.
frmUtilMenu *frmUtilMenu::openFromMenu(const UtilMenuHost &host)
{
    frmUtilMenu *form = load();
    form->mHost = host;
    form->Form_Load();
    if (form->lblFilePath->text().isEmpty()) {
        unload();
        return nullptr;
    }
    if (host.hideMainMenu)
        host.hideMainMenu();
    showChildWindow(form);
    return form;
}

void frmUtilMenu::Form_Load()
{
    // Must come before the dialog, because openFromMenu takes any text left here for a file that
    // was read.
    lblFilePath->clear();
    lblFilePath->setVisible(gState().gfDebugMode);
    tabMode->setCurrentIndex(0);
    cmdSelectFile_Click();
}

void frmUtilMenu::cmdSelectFile_Click()
{
    const QString name = StdDialogs::openFile(this, QString(), QString(), kFileFilter);
    if (!name.isEmpty() && fnfReadUnitFile(name))
        lblFilePath->setText(name);
}

// Returns true only when the values are shown, the database is extracted and the bytes are kept.
// On failure the operator has been told why, and changes made to the program's state are undone.
bool frmUtilMenu::fnfReadUnitFile(const QString &sFileName)
{
    bool checked = false;
    try {
        QFile file(sFileName);
        if (!file.open(QIODevice::ReadOnly))
            throw QvrError(FileErr::PathFileAccess, file.errorString() + QStringLiteral(": ") + sFileName);
        QByteArray bytes = file.readAll();
        file.close();
        // The check comes before any shared state is touched, so a refusal here has nothing to
        // restore.
        if (const UnitFileCheck check = gfnCheckUnitFile(bytes); check != UnitFileCheck::Accepted) {
            gfniShowMsg(check == UnitFileCheck::NotForUnit ? kMsgNotForUnit : kMsgNoUnitInfo);
            gsbReleaseFileSystem();
            return false;
        }
        // From here on the catch block has to undo things. The flag is set just before the school
        // mode is saved, so the saved value is there whenever the block restores it.
        checked = true;
        mfSchoolModeSave = gState().gfSchoolMode;
        const UnitMenuValues values = gfnUnitMenuValues(bytes);
        // A file that gives no school mode leaves the program's own in force.
        if (values.schoolMode)
            gState().gfSchoolMode = *values.schoolMode;
        showValues(values);
        gState().gbFileInfo.clear();   // QVR-NET.dat is about to hold the file's database, not a session's
        gsbExtractUnitDatabase(bytes, gState().gsAppPath);
        // The move empties bytes, so it has to follow the extraction, which still reads them. An
        // extraction that throws therefore leaves mFile untouched.
        mFile = std::move(bytes);
        mToday = values.today;
        mbEditedFlg = values.mbEditedFlg;
        gsbReleaseFileSystem();
        return true;
    } catch (...) {
        // Nothing of the file stays. A file that passed the tag checks and still cannot be
        // shown or taken apart is no schedule file of the unit, unless the program folder
        // refused its database.
        if (checked) {
            gState().gfSchoolMode = mfSchoolModeSave;
            tryDeleteFile(gfnsUnitDatabasePath(gState().gsAppPath));
            gState().gbFileInfo.clear();
        }
        tellUnusableFile();
        gsbReleaseFileSystem();
        return false;
    }
}

// Has to be called from within a catch block, since it asks for the exception being handled. When
// tellRefusedWrite returns true, the general report and message 67 are left out.
void frmUtilMenu::tellUnusableFile()
{
    if (tellRefusedWrite(std::current_exception()))
        return;
    gsbErrorReport(QString(), false);
    gfniShowMsg(kMsgNotScheduleFile);
}

// Fills the controls from values already decoded. A code that no list knows leaves that list's
// selection unchanged, which is blank on a newly built form.
void frmUtilMenu::showValues(const UnitMenuValues &values)
{
    lblScheduleType->setText(values.lblScheduleType);
    lblScheduleVersion->setText(values.lblScheduleVersion);
    lblScheduleUpdate->setText(values.lblScheduleUpdate);
    lblScheduleFile->setText(values.lblScheduleFile);
    lblScheduleToday->setText(values.today.toString(QStringLiteral("yyyy/MM/dd")));
    lblDataNumber->setText(values.lblDataNumber);
    lblDataStatus->setText(values.lblDataStatus);
    for (int i = 0; i < 6; ++i)
        i < 4 ? lblMacAddress[i]->setText(values.mac[i]) : txtMacAddress[i - 4]->setText(values.mac[i]);
    txtRtc->setText(values.txtRtc);
    showAddress(ucIpAddress, values.addresses[0]);
    showAddress(ucSubnet, values.addresses[1]);
    showAddress(ucGateway, values.addresses[2]);
    txtPortNo->setText(values.txtPortNo);
    chooseEntry(cboSoundRate, values.soundQuality);
    chooseEntry(cboSoundVolume, values.volume);
    chooseEntry(cboKeyLockMode, values.keyLockMode);
    txtPassword->setText(values.txtPassword);
    chkRemoteFadeout->setChecked(values.fadeOut);
    chooseEntry(cboRemoteMode, values.remoteMode);
    txtSscg->setText(values.txtSscg);
}

void frmUtilMenu::msbGetSetting(bool fNetwork)
{
    if (mHost.msbGetSetting)
        mHost.msbGetSetting(fNetwork);
}

// The menu is only hidden, not closed, because the views read the file through it. It comes back
// on the view's destroyed signal, so a view that was merely hidden would leave the menu out of
// sight.
void frmUtilMenu::showView(QWidget *view)
{
    setEnabled(false);
    childWindowFrame(this)->hide();
    // With the menu as context object, the connection ends if the menu is destroyed first, and the
    // lambda cannot run on a dead form.
    connect(view, &QObject::destroyed, this, [this] {
        childWindowFrame(this)->show();
        setEnabled(true);
        activateWindow();
    });
    showChildWindow(view, false);
}

void frmUtilMenu::cmdMenu_Click(int index)
{
    switch (index) {
    case 12:
        frmUtilDayStep::openFromMenu(*this);
        break;
    case 13:
        frmUtilMoveUpDown::openFromMenu(*this);
        break;
    case 17:
        frmUtilYear::openFromMenu(*this);
        break;
    }
}

// The database, the file information and the school mode are put right before msbGetSetting runs,
// so the host's callback already finds the program's own state and not the file's.
void frmUtilMenu::cmdBack_Click()
{
    tryDeleteFile(gfnsUnitDatabasePath(gState().gsAppPath));
    gState().gbFileInfo.clear();
    gState().gfSchoolMode = mfSchoolModeSave;
    msbGetSetting(false);
    childWindowFrame(this)->close();
}
