/*
 * Edits the connection values of the main unit and the adapters' common options, held in the
 * shared program state gQz(). Form_Load copies that state into the fields, and the entry button
 * checks the unit address and writes everything back in one go; going back leaves the state as it
 * was. Two check boxes decide whether the port and the new unit addresses can be edited. Both
 * buttons end in sbUnload, which enables the list editor again before this dialog disappears.
 */
#include "qztool/adapters/frmSettingQVR.h"
#include "qztool/adapters/QzCaption.h"
#include "qztool/adapters/QzFrame.h"

#include "core/ScreenKit.h"
#include "core/UpDownBuddy.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "core/mdlMsg.h"
#include "core/mdlWindow.h"
#include "link/IPAddressTextBox.h"
#include "platform/Twips.h"
#include "qztool/adapters/QzEnterKey.h"
#include "qztool/adapters/QzIpBox.h"
#include "qztool/adapters/QzPortBox.h"
#include "qztool/adapters/QzRegistrationFile.h"
#include "qztool/adapters/frmSettingQZ.h"
#include "qztool/adapters/mdlSettingQZ.h"
#include "qztool/shell/QzProgramState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

constexpr int kMsgInvalidAddress = 20011;



} // namespace

// Fills the fields on first loading; calling it while the dialog is open brings it forward and
// keeps what has been typed.
frmSettingQVR *frmSettingQVR::openFromEditor()
{
    const bool fresh = !loaded();
    frmSettingQVR *dialog = load();
    if (fresh)
        dialog->Form_Load();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

frmSettingQVR::frmSettingQVR()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmSettingQVR"));
    setWindowTitle(QStringLiteral("QVR本体設定詳細"));
    setFormSize(this, 6795, 4260);
    // The index is both the slot in lblCaption and part of the object name. Each caption starts
    // 1500 twips wide, and two are narrowed afterwards.
    auto label = [this](int index, const QString &text, QWidget *parent, int left, int top) {
        lblCaption[index] = qzCaption(parent, indexedName("lblCaption", index), text, Twips::toPixels(left, top, 1500, 180));
    };

    fraGroup[0] = named(new QzFrame(QStringLiteral("QVR-X740との通信設定"), this), "fraGroup_0",
                        Twips::toPixels(180, 120, 3135, 1455));
    label(3, QStringLiteral("IPアドレス"), fraGroup[0], 240, 300);
    txtX740Addr = named(new IPAddressTextBox(fraGroup[0]), QStringLiteral("txtX740Addr"), Twips::toPixels(480, 510, 2355, 270));
    label(7, QStringLiteral("ポート"), fraGroup[0], 240, 1020);
    // At the common width this caption would run from 240 to 1740 and lie across the port box at
    // 1020; with 700 it ends at 940.
    lblCaption[7]->resize(Twips::toPixels(700), lblCaption[7]->height());
    txtPort = named(new QLineEdit(QStringLiteral("56010"), fraGroup[0]), QStringLiteral("txtPort"), Twips::toPixels(1020, 960, 660, 270));
    txtPort->setAlignment(Qt::AlignRight);
    // Five characters are enough for the highest port number, 65535.
    txtPort->setMaxLength(5);
    txtPort->setToolTip(QStringLiteral("接続先のポート番号を入力します。"));
    QzPortBox::bind(txtPort);
    chkPortChange = named(new QCheckBox(QStringLiteral("ポート変更"), fraGroup[0]), "chkPortChange",
                          Twips::toPixels(1740, 960, 1320, 255));
    chkPortChange->setToolTip(QStringLiteral("接続先のポート番号を変更する場合はチェックを入れます。"));

    // The check box is the frame's caption.
    fraGroup[1] = named(new QzFrame(QString(), this), QStringLiteral("fraGroup_1"), Twips::toPixels(180, 1740, 3135, 2355));
    chkRewrite = named(new QCheckBox(QStringLiteral("本体の設定を書き換える"), fraGroup[1]), "chkRewrite",
                       Twips::toPixels(120, 0, 2700, 255));
    // On the frame's line as a caption is: its ground hides the line, as far as its text goes.
    chkRewrite->setAutoFillBackground(true);
    chkRewrite->resize(chkRewrite->sizeHint().width(), chkRewrite->height());
    label(0, QStringLiteral("IPアドレス"), fraGroup[1], 240, 300);
    txtIpAddress = named(new IPAddressTextBox(fraGroup[1]), QStringLiteral("txtIpAddress"), Twips::toPixels(480, 510, 2355, 270));
    label(1, QStringLiteral("ｻﾌﾞﾈｯﾄﾏｽｸ"), fraGroup[1], 240, 900);
    txtSubnet = named(new IPAddressTextBox(fraGroup[1]), QStringLiteral("txtSubnet"), Twips::toPixels(480, 1110, 2355, 270));
    txtSubnet->setForSubnetMask(true);
    label(2, QStringLiteral("ﾃﾞﾌｫﾙﾄｹﾞｰﾄｳｪｲ"), fraGroup[1], 240, 1500);
    txtGateway = named(new IPAddressTextBox(fraGroup[1]), QStringLiteral("txtGateway"), Twips::toPixels(480, 1710, 2355, 270));
    for (IPAddressTextBox *box : {txtIpAddress, txtSubnet, txtGateway}) {
        box->setAllZero(true);
        box->setNullSet(false);
        qzShowIp(box, {});
    }

    fraGroup[2] = named(new QzFrame(QStringLiteral("その他"), this), QStringLiteral("fraGroup_2"), Twips::toPixels(3480, 120, 3135, 1455));
    label(4, QStringLiteral("通信間隔"), fraGroup[2], 240, 360);
    txtKeepAlive = named(new QLineEdit(QStringLiteral("10"), fraGroup[2]), "txtKeepAlive",
                         Twips::toPixels(1200, 300, 390, 270));
    txtKeepAlive->setAlignment(Qt::AlignRight);
    txtKeepAlive->setMaxLength(3);
    gsbBindKeyFilter(txtKeepAlive, KeyFilterKind::DigitOnly);
    gsbBindSelectAllOnFocus(txtKeepAlive);
    updKeepAlive = named(new QSpinBox(fraGroup[2]), QStringLiteral("updKeepAlive"), Twips::toPixels(1560, 300, 240, 270));
    updKeepAlive->setRange(1, 255);
    gsbBindUpDown(updKeepAlive, txtKeepAlive);
    label(5, QStringLiteral("秒"), fraGroup[2], 1860, 360);
    // Starting at 1860, the common width would reach 3360, past the frame's 3135; 300 ends at
    // 2160.
    lblCaption[5]->resize(Twips::toPixels(300), lblCaption[5]->height());
    label(6, QStringLiteral("ログモード"), fraGroup[2], 240, 1020);
    cboLogMode = named(new QComboBox(fraGroup[2]), QStringLiteral("cboLogMode"), Twips::toPixels(1200, 960, 1500, 300));
    // Each entry carries its mode code as item data. Loading searches by that code and saving
    // reads it back, so the order of the entries does not matter.
    cboLogMode->addItem(QStringLiteral("なし"), int(qlmNone));
    cboLogMode->addItem(QStringLiteral("接続維持以外"), int(qlmExceptKeepAlive));
    cboLogMode->addItem(QStringLiteral("すべて"), int(qlmAll));

    cmdEntry = named(new QPushButton(QStringLiteral("登録"), this), QStringLiteral("cmdEntry"), Twips::toPixels(4140, 3480, 1095, 615));
    cmdEntry->setToolTip(QStringLiteral("入力された内容を登録します。"));
    // Inside a QDialog a push button is auto-default and Enter in a field could press it; here
    // Enter has to move on to the next field.
    cmdEntry->setAutoDefault(false);
    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), QStringLiteral("cmdBack"), Twips::toPixels(5520, 3480, 1095, 615));
    cmdBack->setToolTip(QStringLiteral("QVR-QZ290 設定一覧に戻ります。"));
    cmdBack->setAutoDefault(false);

    // The same limits as the up-down. They also keep the value within the single byte it is stored
    // in.
    connect(txtKeepAlive, &QLineEdit::textChanged, this, [this] { gsbTextClampNumber(txtKeepAlive, 1, 255); });
    connect(chkPortChange, &QCheckBox::toggled, this, &frmSettingQVR::chkPortChange_Click);
    connect(chkRewrite, &QCheckBox::toggled, this, &frmSettingQVR::chkRewrite_Click);
    connectGuarded(cmdEntry, &QPushButton::clicked, this, &frmSettingQVR::cmdEntry_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmSettingQVR::cmdBack_Click);
    routeCloseRequestTo(this, cmdBack); // the dialog has no close box: a close request goes back

    // Gives each field its successor for the Enter key. The targets are functions because they
    // depend on what is enabled when the key is pressed: with both boxes unticked, Enter goes from
    // chkPortChange to chkRewrite and on to txtKeepAlive, passing over the disabled fields.
    QzEnterKey::bind(this, {
        {txtX740Addr, [this] { return chkPortChange; }},
        {chkPortChange, [this] { return txtPort->isEnabled() ? static_cast<QWidget *>(txtPort) : chkRewrite; }},
        {txtPort, [this] { return chkRewrite; }},
        {chkRewrite, [this] { return txtIpAddress->isEnabled() ? static_cast<QWidget *>(txtIpAddress) : txtKeepAlive; }},
        {txtIpAddress, [this] { return txtSubnet; }},
        {txtSubnet, [this] { return txtGateway; }},
        {txtGateway, [this] { return txtKeepAlive; }},
        {txtKeepAlive, [this] { return cboLogMode; }},
        {cboLogMode, [this] { return cmdEntry; }},
    });
}

// Makes sure the editor is released even if the dialog is destroyed without sbUnload.
frmSettingQVR::~frmSettingQVR() { Form_Unload(); }

void frmSettingQVR::Form_Load()
{
    const QzProgramState &qz = gQz();
    qzShowIp(txtX740Addr, qz.gbRegUnitIp);
    txtPort->setText(QString::number(qz.glRegUnitPort));
    // Called directly because toggled() fires only on a change: the box starts unticked, and the
    // port would otherwise stay editable.
    chkPortChange_Click();
    chkRewrite->setChecked(qz.gbNewUnitIp[0] != 0);
    // Needed for the same reason: setting an unticked box to unticked sends no signal, and the
    // three address boxes would stay enabled.
    chkRewrite_Click();
    qzShowIp(txtIpAddress, qz.gbNewUnitIp);
    qzShowIp(txtSubnet, qz.gbNewUnitSubnet);
    qzShowIp(txtGateway, qz.gbNewUnitGateway);
    txtKeepAlive->setText(QString::number(qz.gbKeepAliveSpan));
    // An unknown code gives index -1, which leaves the list without a selection; cmdEntry_Click
    // recognises that and keeps the old code.
    cboLogMode->setCurrentIndex(cboLogMode->findData(int(qz.gbLogMode)));
    centreOnDesktop(this);
    gsbWriteDebugLog(QStringLiteral("●本体詳細設定フォームロード完了"));
}

// Gives the list editor back to the operator, if it is loaded. The flag matters because the
// destructor calls this again after sbUnload, when the editor may have been disabled for another
// reason.
void frmSettingQVR::Form_Unload()
{
    if (mfUnloaded)
        return;
    mfUnloaded = true;
    if (frmSettingQZ *editor = frmSettingQZ::loaded()) {
        editor->setEnabled(true);
        editor->showNormal();
    }
    gsbWriteDebugLog(QStringLiteral("◆本体詳細設定フォームアンロード"));
}

void frmSettingQVR::sbUnload()
{
    // Before hide(), so the editor is already enabled and can take the activation when this window
    // goes. Deletion is deferred because the button's click handler is still running.
    Form_Unload();
    hide();
    deleteLater();
}

// Only its buttons close the dialog.
void frmSettingQVR::reject() {}

// The tick governs editing alone; the port shown is stored on entry even while its box is
// disabled.
void frmSettingQVR::chkPortChange_Click() { txtPort->setEnabled(chkPortChange->isChecked()); }

// Unticking keeps the typed addresses in their boxes, so ticking again brings them back as long as
// the dialog is open.
void frmSettingQVR::chkRewrite_Click()
{
    for (IPAddressTextBox *box : {txtIpAddress, txtSubnet, txtGateway})
        box->setEnabled(chkRewrite->isChecked());
}

// Checks the unit address first and writes afterwards, so a refused entry leaves the program state
// untouched. The three rewrite addresses are not checked for empty octets here.
void frmSettingQVR::cmdEntry_Click()
{
    // An octet left empty would store an address the adapters cannot use.
    const IpOctetTexts unit = qzOctetsOf(txtX740Addr);
    for (const QString &octet : unit) {
        // One blank octet is enough to refuse: with 192, 168, blank, 1 the third stops the loop,
        // the message appears and the focus returns to the address.
        if (octet.trimmed().isEmpty()) {
            gfniShowMsg(kMsgInvalidAddress);
            gsbSetFocusSafe(txtX740Addr);
            return;
        }
    }
    QzProgramState &qz = gQz();
    qz.gbRegUnitIp = qzIpBytes(unit);
    qz.glRegUnitPort = txtPort->text().toInt();
    // Without the tick all three addresses are stored as zeros, whatever their boxes show, and
    // Form_Load reads that back as unticked.
    const bool rewrite = chkRewrite->isChecked();
    qz.gbNewUnitIp = rewrite ? qzIpBytes(qzOctetsOf(txtIpAddress)) : Ipv4Bytes{};
    qz.gbNewUnitSubnet = rewrite ? qzIpBytes(qzOctetsOf(txtSubnet)) : Ipv4Bytes{};
    qz.gbNewUnitGateway = rewrite ? qzIpBytes(qzOctetsOf(txtGateway)) : Ipv4Bytes{};
    qz.gbKeepAliveSpan = static_cast<std::uint8_t>(txtKeepAlive->text().toInt());
    // A log mode the list does not know (read from a file) stays as it was.
    if (cboLogMode->currentIndex() >= 0)
        qz.gbLogMode = static_cast<std::uint8_t>(cboLogMode->currentData().toInt());
    // The editor is told after the new values are in place, as this call passes it none, and
    // before sbUnload brings it to the front.
    if (frmSettingQZ *editor = frmSettingQZ::loaded())
        editor->msbSetUnitAddress();
    sbUnload();
}

// Drops the input: the fields reach the program state through cmdEntry_Click alone.
void frmSettingQVR::cmdBack_Click() { sbUnload(); }
