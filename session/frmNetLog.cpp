#include "session/frmNetLog.h"

#include "core/Cp932.h"
#include "core/FormLoaded.h"
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/UpDownBuddy.h"
#include "core/frmDlgConnecting.h"
#include "core/frmMsgBox.h"
#include "core/mdlCodec.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlInput.h"
#include "core/mdlLocalSetting.h"
#include "core/mdlMsg.h"
#include "link/LanFrame.h"
#include "platform/Database.h"
#include "session/NetStatusStrip.h"
#include "session/mdlNetLog.h"
#include "session/mdlNetwork.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

using namespace LanCommand;
using namespace LanResult;
using namespace NetModeCode;

namespace {

constexpr int DirectionColumn = 2;
constexpr int FrameTimerColumn = 10;
constexpr int MemoTimerColumn = 8;

QPixmap keepAlivePicture(bool running)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setBrush(running ? QColor(0, 200, 0) : QColor(160, 160, 160));
    painter.drawEllipse(1, 1, 13, 13);
    return picture;
}

quint8 at(const QByteArray &frame, int offset) { return offset < frame.size() ? quint8(frame.at(offset)) : 0; }

QString programFile(const QString &name) { return QDir(gState().gsAppPath).filePath(name); }

bool appendBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size();
}

struct StateLook {
    const char *text;
    QColor back;
};

StateLook stateLook(qint16 state)
{
    switch (state) {
    case 0: return {"Closed", QColor(255, 127, 64)};
    case 1: return {"Open", QColor(255, 255, 255)};
    case 2: return {"Listening", QColor(255, 255, 255)};
    case 3: return {"ConnectionPending", QColor(0, 255, 255)};
    case 4: return {"ResolvingHost", QColor(0, 255, 255)};
    case 5: return {"HostResolved", QColor(0, 255, 255)};
    case 6: return {"Connecting", QColor(255, 255, 0)};
    case 7: return {"Connected", QColor(127, 255, 0)};
    case 8: return {"Closing", QColor(255, 0, 255)};
    case 9: return {"Error", QColor(255, 0, 0)};
    default: return {"Other", QColor(0, 0, 0)};
    }
}

} // namespace

QString gfnsFormName(const QWidget *form)
{
    if (!form)
        return {};
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : form->objectName();
}

frmNetLog::frmNetLog()
{
    setObjectName(QStringLiteral("frmNetLog"));
    setWindowTitle(QStringLiteral("通信ログ"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    tcpSock = new QVRTcpipSocket(std::make_unique<LanResultPolicyPc>(), this);
    tcpSock->loadProperties(QVRTcpipSocket::HubProperties);
    tmrConnKeep = new QTimer(this);
    tmrConnKeep->setInterval(1000);
    tmrSendInterval = new QTimer(this);
    tmrSendInterval->setInterval(timing.deferredMs);
    ilsConnKeep = {keepAlivePicture(true), keepAlivePicture(false)};
    buildControls();

    connect(tmrConnKeep, &QTimer::timeout, this, &frmNetLog::tmrConnKeep_Timer);
    connect(tmrSendInterval, &QTimer::timeout, this, &frmNetLog::tmrSendInterval_Timer);
    connect(cmdConnect, &QPushButton::clicked, this, &frmNetLog::cmdConnect_Click);
    connect(cmdDisconnect, &QPushButton::clicked, this, &frmNetLog::cmdDisconnect_Click);
    connect(sldInterval, &QSlider::valueChanged, this, &frmNetLog::sldInterval_Change);
    connect(txtDevideSize, &QLineEdit::textChanged, this, &frmNetLog::txtDevideSize_Change);
    connect(txtDevideInterval, &QLineEdit::textChanged, this, &frmNetLog::txtDevideInterval_Change);
    connect(lvLog->header(), &QHeaderView::sectionClicked, this, &frmNetLog::lvLog_ColumnClick);

    // The hub's handlers run before those of the screen that shares the control.
    connect(tcpSock, &QVRTcpipSocket::Connected, this, &frmNetLog::tcpSock_Connected);
    connect(tcpSock, &QVRTcpipSocket::ReceiveComplete, this, &frmNetLog::tcpSock_ReceiveComplete);
    connect(tcpSock, &QVRTcpipSocket::SendComplete, this, &frmNetLog::tcpSock_SendComplete);
    connect(tcpSock, &QVRTcpipSocket::ReceiveNowOnAir, this, &frmNetLog::tcpSock_ReceiveNowOnAir);
    connect(tcpSock, &QVRTcpipSocket::ReceiveModeChange, this, &frmNetLog::tcpSock_ReceiveModeChange);
    connect(tcpSock, &QVRTcpipSocket::ReceiveTakeTime, this, &frmNetLog::tcpSock_ReceiveTakeTime);
    connect(tcpSock, &QVRTcpipSocket::ReceiveConnectNG, this, &frmNetLog::tcpSock_ReceiveConnectNG);
    connect(tcpSock, &QVRTcpipSocket::ReceiveDataError, this, &frmNetLog::tcpSock_ReceiveDataError);
    connect(tcpSock, &QVRTcpipSocket::Error, this, &frmNetLog::tcpSock_Error);
    connect(tcpSock, &QVRTcpipSocket::Closed, this, &frmNetLog::tcpSock_Closed);
    connect(tcpSock, &QVRTcpipSocket::StateChange, this, &frmNetLog::tcpSock_StateChange);
}

frmNetLog::~frmNetLog()
{
    // The link goes without an event, so no handler runs on a half-destroyed hub.
    tcpSock->blockSignals(true);
    tcpSock->Disconnect();
}

void frmNetLog::buildControls()
{
    resize(900, 400);
    imgConnKeep = new QLabel(this);
    imgConnKeep->setObjectName(QStringLiteral("imgConnKeep"));
    imgConnKeep->setGeometry(8, 10, 16, 16);
    imgConnKeep->setPixmap(ilsConnKeep[1]);
    lblStateSock = new QLabel(this);
    lblStateSock->setObjectName(QStringLiteral("lblStateSock"));
    lblStateSock->setGeometry(30, 8, 120, 20);
    lblStateSock->setAutoFillBackground(true);
    cmdConnect = new QPushButton(QStringLiteral("接続"), this);
    cmdConnect->setObjectName(QStringLiteral("cmdConnect"));
    cmdConnect->setGeometry(156, 6, 60, 24);
    cmdDisconnect = new QPushButton(QStringLiteral("切断"), this);
    cmdDisconnect->setObjectName(QStringLiteral("cmdDisconnect"));
    cmdDisconnect->setGeometry(220, 6, 60, 24);
    chkInitMode = new QCheckBox(QStringLiteral("初期化モード接続"), this);
    chkInitMode->setObjectName(QStringLiteral("chkInitMode"));
    chkInitMode->setGeometry(286, 8, 130, 20);
    auto *lblInterval = new QLabel(QStringLiteral("接続維持間隔（×100msec）"), this);
    lblInterval->setGeometry(420, 8, 160, 20);
    sldInterval = new QSlider(Qt::Horizontal, this);
    sldInterval->setObjectName(QStringLiteral("sldInterval"));
    sldInterval->setRange(1, 100);
    sldInterval->setGeometry(580, 8, 100, 20);
    txtDevideSize = new QLineEdit(this);
    txtDevideSize->setObjectName(QStringLiteral("txtDevideSize"));
    txtDevideSize->setMaxLength(3);
    txtDevideSize->setAlignment(Qt::AlignRight);
    txtDevideSize->setGeometry(690, 8, 36, 20);
    updDevideSize = new QSpinBox(this);
    updDevideSize->setObjectName(QStringLiteral("updDevideSize"));
    updDevideSize->setRange(1, 200);
    updDevideSize->setGeometry(726, 8, 16, 20);
    gsbBindUpDown(updDevideSize, txtDevideSize);
    (new QLabel(QStringLiteral("KB"), this))->setGeometry(744, 8, 20, 20);
    txtDevideInterval = new QLineEdit(this);
    txtDevideInterval->setObjectName(QStringLiteral("txtDevideInterval"));
    txtDevideInterval->setMaxLength(2);
    txtDevideInterval->setAlignment(Qt::AlignRight);
    txtDevideInterval->setGeometry(770, 8, 28, 20);
    updDevideInterval = new QSpinBox(this);
    updDevideInterval->setObjectName(QStringLiteral("updDevideInterval"));
    updDevideInterval->setRange(1, 20);
    updDevideInterval->setGeometry(798, 8, 16, 20);
    gsbBindUpDown(updDevideInterval, txtDevideInterval);
    (new QLabel(QStringLiteral("ms"), this))->setGeometry(816, 8, 20, 20);

    lvLog = new QTreeWidget(this);
    lvLog->setObjectName(QStringLiteral("lvLog"));
    lvLog->setRootIsDecorated(false);
    lvLog->setColumnCount(12);
    lvLog->header()->setSectionsClickable(true);
    lvLog->move(0, 42);
}

void frmNetLog::Form_Load()
{
    struct Column {
        const char16_t *title;
        int width;
        Qt::Alignment align;
    };
    const Column columns[] = {
        {u"Seq.", 0, Qt::AlignLeft},     {u"時刻", 72, Qt::AlignLeft},     {u"方向", 54, Qt::AlignLeft},
        {u"コード", 95, Qt::AlignLeft},   {u"Ver.", 60, Qt::AlignHCenter}, {u"電文長", 50, Qt::AlignRight},
        {u"通信長", 50, Qt::AlignRight},  {u"ｺﾏﾝﾄﾞ", 45, Qt::AlignLeft},     {u"コマンド名", 172, Qt::AlignLeft},
        {u"データ", 102, Qt::AlignLeft},  {u"接続維持", 72, Qt::AlignHCenter}, {u"通信モード", 72, Qt::AlignHCenter},
    };
    lvLog->clear();
    QStringList titles;
    for (const Column &c : columns)
        titles << QString::fromUtf16(c.title);
    lvLog->setHeaderLabels(titles);
    for (int i = 0; i < 12; ++i) {
        lvLog->setColumnWidth(i, columns[i].width);
        lvLog->headerItem()->setTextAlignment(i, columns[i].align);
    }
    lvLog->setColumnHidden(0, true);
    m_sortColumn = 0;
    m_sortDescending = false;

    miConnKeepSpan = qint16(qRound(tmrConnKeep->interval() / 100.0));
    sldInterval->setValue(miConnKeepSpan);
    stopKeepAlive();
    tmrSendInterval->stop();
    tmrSendInterval->setInterval(timing.deferredMs);
    tmrSendIntervalTag = 0;

    ++m_session;
    m_loaded = true;
    NetMode = nmInitialize;
    tcpSock->setConnectMode(ConnectMode);
    ActModeBack = false;
    mfDisconnecting = false;
    mfErrorShown = false;

    txtDevideSize->setText(QString::number(tcpSock->DevideSize() / 1024));
    txtDevideInterval->setText(QString::number(tcpSock->DevideInterval()));
    tcpSock->setDebugMode(gState().gfDebugMode && gfnfNetFrameDumpChecked());

    frmDlgConnecting::load();
    if (gState().gfDebugMode)
        QDir().mkpath(programFile(QStringLiteral("SocketLog")));
    tcpSock->setRemoteHost(gfnsUnitIpAddress());
    tcpSock->setRemotePort(gState().glUnitPort);

    if (m_parentForm) {
        msbSocketLogMemo(QStringLiteral("★") + gfnsFormName(m_parentForm) + QStringLiteral(" 起動"));
        msbConnect();
    } else if (gState().gfDebugMode) {
        show();
        frmMsgBox::ShowModeless(QStringLiteral("呼び出し元フォーム未設定"), mbiCritical, mbbOk, mbdFirst);
    }
}

bool frmNetLog::Form_Unload()
{
    if (!m_loaded)
        return true;
    if (tcpSock->State() == 7 && !mfDisconnecting) {
        msbSocketLogMemo(QStringLiteral("☆") + gfnsFormName(m_parentForm) + QStringLiteral(" 終了"));
        mfDisconnecting = true;
        msbSendCommand(LanCommand::cmdDisconnect);
        return false;
    }
    m_loaded = false;
    ++m_session;
    tmrConnKeep->stop();
    tmrSendInterval->stop();
    tcpSock->Disconnect();
    frmDlgConnecting::unload();
    if (gState().gfDebugMode)
        appendLogFile(QString());
    gsbHideStrip();
    hide();
    m_parentForm = nullptr;
    mbSendData = QByteArray(1, '\0');
    emit unloaded();
    return true;
}

void frmNetLog::closeEvent(QCloseEvent *event)
{
    // The window is only a view of the session: closing it hides it.
    event->ignore();
    hide();
}

bool frmNetLog::NetworkActive() const { return tcpSock->State() == 7 && !tmrConnKeep->isActive(); }

void frmNetLog::msbConnect() { tcpSock->Connect(); }

void frmNetLog::cmdConnect_Click()
{
    if (chkInitMode->isChecked())
        NetMode = nmInitialize;
    tcpSock->Connect();
}

void frmNetLog::cmdDisconnect_Click()
{
    if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
        dialog->hide();
    deferCommand(LanCommand::cmdDisconnect);
    chkInitMode->setEnabled(true);
}

void frmNetLog::pressDisconnect() { cmdDisconnect_Click(); }

void frmNetLog::deferCommand(quint8 command)
{
    tmrSendIntervalTag = command;
    tmrSendInterval->start(timing.deferredMs);
}

void frmNetLog::tmrSendInterval_Timer()
{
    const quint8 command = quint8(tmrSendIntervalTag);
    tmrSendInterval->stop();
    tmrSendIntervalTag = 0;
    if (command != 0)
        gsbRunGuarded([&] { msbSendCommand(command); });
}

void frmNetLog::later(int ms, std::function<void()> action)
{
    const quint64 session = m_session;
    QTimer::singleShot(ms, this, [this, session, action = std::move(action)] {
        if (m_loaded && session == m_session)
            gsbRunGuarded(action);
    });
}

void frmNetLog::unloadScreen()
{
    // Closed once the handler has returned, so the screen's closing does not run inside the
    // link control's event.
    if (QWidget *screen = m_parentForm.data())
        QMetaObject::invokeMethod(screen, "close", Qt::QueuedConnection);
}

bool frmNetLog::screenSendsSchedules() const
{
    const QString name = gfnsFormName(m_parentForm);
    return name == QLatin1String("frmFileMake") || name == QLatin1String("frmNetSendReceive");
}

// ---- frame writer and send members ----

void frmNetLog::msbSendFrame()
{
    if (!m_loaded)
        return;
    if (tmrConnKeep->isActive()) {
        stopKeepAlive();
        msbLogMemoAdd(at(mbSendData, LanFrameLayout::CommandOffset), QStringLiteral("送信直前"));
    }
    mbSendData.replace(0, LanFrameLayout::MagicSize, QByteArray(LanFrameLayout::Magic, LanFrameLayout::MagicSize));
    mbSendData[12] = 0x01;
    mbSendData[13] = 0x02;
    mbSendData[14] = 0x00;
    mbSendData[15] = 0x00;
    gsbLongToBytes(qint32(mbSendData.size()), mbSendData, LanFrameLayout::TotalLengthOffset);
    tcpSock->SendBytes(mbSendData);
}

void frmNetLog::msbSendCommand(quint8 bCommand)
{
    mbSendData = QByteArray(21, '\0');
    mbSendData[20] = char(bCommand);
    msbSendFrame();
}

void frmNetLog::msbSendResult(quint8 bCommand, quint8 bResult)
{
    mbSendData = QByteArray(23, '\0');
    mbSendData[20] = char(bCommand);
    mbSendData[21] = char(bResult);
    msbSendFrame();
}

void frmNetLog::msbSendResultSeq(quint8 bCommand, quint8 bResult, qint16 iSeq, bool fLast)
{
    mfLastChunk = fLast;
    mbSendData = QByteArray(25, '\0');
    mbSendData[20] = char(bCommand);
    mbSendData[23] = char(bResult);
    mbSendData[21] = char(quint16(iSeq) % 256);
    mbSendData[22] = char(quint16(iSeq) / 256);
    msbSendFrame();
}

void frmNetLog::msbSendData(quint8 bCommand, const QByteArray &bSend)
{
    if (bSend.size() < LanFrameLayout::HeaderSize)
        throw QvrError(ErrNo::SubscriptOutOfRange, QString());
    mbSendData = bSend;
    mbSendData[20] = char(bCommand);
    msbSendFrame();
}

// ---- start-up and dispatcher ----

void frmNetLog::tcpSock_Connected()
{
    gsbRunGuarded([&] {
        chkInitMode->setEnabled(false);
        chkInitMode->setChecked(false);
        QByteArray frame(22, '\0');
        frame[21] = char(ConnectMode == ConnectModeCode::cmTest ? 1 : ConnectMode);
        msbSendData(cmdConnectAuth, frame);
    });
}

void frmNetLog::tcpSock_ReceiveComplete(qint32, const QByteArray &RecvData)
{
    gsbRunGuarded([&] { dispatch(RecvData); });
}

void frmNetLog::dispatch(const QByteArray &frame)
{
    msbLogFrame(frame, false, {});
    const quint8 command = at(frame, LanFrameLayout::CommandOffset);
    const quint8 result = at(frame, LanFrameLayout::ResultOffset);
    int w = command;
    switch (command) {
    case cmdScheduleRecv:
        if (NetMode == nmInitialize && !onScheduleChunk(frame))
            return;
        break;
    case cmdScheduleSend:
    case cmdScheduleSendYear:
    case cmdSoundSend:
        if (at(mbSendData, LanFrameLayout::ChunkFlagOffset) == LanChunkFlag::cfMore)
            w = 9;
        break;
    case cmdSoundRecvRq:
        if (result == resNoSchedule)
            w = 0x0A;
        break;
    case cmdRemoteLogRecvRq:
    case cmdRemoteLogRecv:
        if (result == resRemoteOnAir || result == resNoSchedule)
            w = 0x0A;
        break;
    case cmdTodayRecvRq:
        if (result == resNoSchedule) {
            if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
                dialog->hide();
            NetMode = nmNone;
            msbSendCommand(cmdConnKeep);
            gfniShowMsg(159);
            unloadScreen();
            return;
        }
        break;
    case cmdManualBroadcast:
        if (ConnectMode == ConnectModeCode::cmManualBroadcast) {
        } else if (NetMode == nmSend || NetMode == nmReceive) {
            later(timing.afterStopMs, [this] { msbSendCommand(cmdConnKeep); });
            w = 9;
        } else if (NetMode == nmCancel) {
            later(timing.cancelMs, [this] {
                NetMode = nmChange;
                msbSendCommand(cmdConnKeep);
            });
        }
        break;
    case cmdFileInfoRq:
        mbFileInfoResult = result;
        break;
    case cmdFileInfo:
        if (NetMode == nmInitialize && !onFileInfo(frame))
            return;
        break;
    case cmdActModeChange:
        if (result == resNoSchedule) {
            if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
                dialog->hide();
            msbSendCommand(cmdConnKeep);
            switch (at(frame, LanFrameLayout::DetailOffset)) {
            case 0: gfniShowMsg(83); break;
            case 3: gfniShowMsg(158); break;
            case 4: gfniShowMsg(159); break;
            default: break;
            }
            return;
        }
        msbSendCommand(NetMode == nmInitialize ? cmdFileInfoRq : cmdConnKeep);
        w = 9;
        break;
    case cmdConnectAuth:
        if (ConnectMode == ConnectModeCode::cmTest) {
            pressDisconnect();
        } else if (NetMode == nmInitialize) {
            later(timing.beforeFileInfoMs, [this] { msbSendCommand(cmdFileInfoRq); });
        } else {
            m_modeStatus = at(frame, LanFrameLayout::UnitModeOffset);
            msbShowUnitMode();
        }
        return;
    case cmdConnKeep:
        if (mbFileInfoResult == resNoSchedule && !screenSendsSchedules()) {
            pressDisconnect();
            gfniShowMsg(83);
            unloadScreen();
            return;
        }
        if (NetMode == nmSend || NetMode == nmReceive) {
            w = 9;
            if (!msRetryFrame.isEmpty()) {
                later(timing.retryMs, [this] {
                    if (msRetryFrame.isEmpty())
                        return;
                    mbSendData = msRetryFrame;
                    msRetryFrame.clear();
                    tcpSock->SendBytes(mbSendData);
                });
            }
        }
        m_modeStatus = at(frame, LanFrameLayout::UnitModeOffset);
        msbShowUnitMode();
        break;
    case LanCommand::cmdDisconnect:
        imgConnKeep->setPixmap(ilsConnKeep[1]);
        tcpSock->Disconnect();
        if (mfDisconnecting)
            Form_Unload();
        return;
    default:
        break;
    }
    switch (w & 0x0F) {
    case 0x4:
    case 0x5:
    case 0xA:
    case 0xB:
    case 0xC:
        startKeepAlive(command, QStringLiteral("受信完了"));
        break;
    default:
        break;
    }
}

bool frmNetLog::onFileInfo(const QByteArray &frame)
{
    msbSendResult(cmdFileInfo, resOK);
    if (mbFileInfoResult == resNoSchedule) {
        deferCommand(cmdConnKeep);
        return true;
    }
    switch (mfniCompareFileInfo(frame)) {
    case 0:
        deferCommand(cmdScheduleRecvRq);
        return true;
    case 1:
        deferCommand(cmdConnKeep);
        return true;
    case 90:
        pressDisconnect();
        gfniShowMsg(84);
        unloadScreen();
        return false;
    default:
        pressDisconnect();
        gfniShowMsg(85);
        unloadScreen();
        return false;
    }
}

bool frmNetLog::onScheduleChunk(const QByteArray &frame)
{
    const int seq = at(frame, 21) + 256 * at(frame, 22);
    const bool last = at(frame, LanFrameLayout::ChunkFlagOffset) == LanChunkFlag::cfLast;
    msbSendResultSeq(cmdScheduleRecv, resOK, qint16(seq), last);
    msbSaveScheduleChunk(frame, seq, last);
    if (!last)
        return true;
    if (!mfnfOpenNetDatabase()) {
        unloadScreen();
        return false;
    }
    deferCommand(cmdConnKeep);
    return true;
}

int frmNetLog::mfniCompareFileInfo(const QByteArray &block)
{
    const QByteArray type = block.mid(29, 4);
    const QByteArray edition = gState().gfSchoolMode ? QByteArrayLiteral("SCHL") : QByteArrayLiteral("DATA");
    if (type != edition && !screenSendsSchedules())
        return 90;
    if (at(block, 33) > 1)
        return 91;
    const QByteArray header = block.mid(21, 64);
    const QByteArray cached = gState().gbFileInfo.leftJustified(64, '\0', true);
    if (gfnfFileExists(programFile(QStringLiteral("QVR-NET.dat"))) && cached == header)
        return 1;
    gsbFileInfoStore(header);
    return 0;
}

void frmNetLog::msbSaveScheduleChunk(const QByteArray &frame, int seq, bool last)
{
    const QString network = programFile(QStringLiteral("network.tmp"));
    const QString temp = programFile(QStringLiteral("TempNET.dat"));
    const QByteArray payload = frame.mid(LanFrameLayout::ChunkHeaderSize);
    if (seq == 1) {
        m_downloadFailed = false;
        m_downloadOffset = 0;
        QFile::remove(network);
        QFile::remove(temp);
    }
    if (!appendBytes(network, payload))
        m_downloadFailed = true;
    // The project database starts at byte 65,536 of the schedule file, whatever the chunks'
    // size.
    const qint64 skip = qBound<qint64>(0, 65536 - m_downloadOffset, payload.size());
    m_downloadOffset += payload.size();
    if (!appendBytes(temp, payload.mid(skip)))
        m_downloadFailed = true;
    if (!last)
        return;
    const QString database = programFile(QStringLiteral("QVR-NET.dat"));
    QFile::remove(database);
    // A download that could not be written whole never becomes the session's database.
    if (m_downloadFailed || !QFile::rename(temp, database))
        QFile::remove(temp);
}

bool frmNetLog::mfnfOpenNetDatabase()
{
    const QString path = programFile(QStringLiteral("QVR-NET.dat"));
    bool opened = false;
    if (gfnfFileExists(path)) {
        try {
            Database db(path, Database::Mode::ReadOnly);
            db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            opened = true;
        } catch (const std::exception &) {
            opened = false;
        }
    }
    if (opened)
        return true;
    QFile::remove(path);
    if (screenSendsSchedules())
        return true;
    gfniShowMsg(69);
    return false;
}

void frmNetLog::msbReload()
{
    NetMode = nmInitialize;
    if (ActModeBack) {
        gsbSendActMode(1);
        ActModeBack = false;
    } else {
        msbSendCommand(cmdFileInfoRq);
    }
}

// ---- keep-alive, unit mode and link events ----

void frmNetLog::startKeepAlive(quint8 command, const QString &memo)
{
    tmrConnKeep->start();
    imgConnKeep->setPixmap(ilsConnKeep[0]);
    msbLogMemoAdd(command, memo);
}

void frmNetLog::stopKeepAlive()
{
    tmrConnKeep->stop();
    imgConnKeep->setPixmap(ilsConnKeep[1]);
}

void frmNetLog::tmrConnKeep_Timer()
{
    if (gfnsFormName(m_parentForm) == QLatin1String("frmFileMake") || NetMode == nmNone
        || ConnectMode == ConnectModeCode::cmManualBroadcast)
        gsbRunGuarded([&] { msbSendCommand(cmdConnKeep); });
}

void frmNetLog::tcpSock_SendComplete(const QByteArray &)
{
    gsbRunGuarded([&] {
        msbLogFrame(mbSendData, true, {});
        const quint8 command = at(mbSendData, LanFrameLayout::CommandOffset);
        bool start = false;
        switch (command) {
        case cmdScheduleRecv:
        case cmdSoundRecv:
        case cmdRemoteLogRecv:
            start = mfLastChunk;
            break;
        case cmdTodayRecv:
        case cmdShiftRecv:
        case cmdYearRecv:
        case cmdFileInfo:
            start = true;
            break;
        default:
            break;
        }
        if (start)
            startKeepAlive(command, QStringLiteral("送信完了"));
    });
}

void frmNetLog::tcpSock_ReceiveTakeTime(quint8 Command)
{
    if (Command == cmdSoundDelete)
        gsbRunGuarded([&] { msbSendCommand(cmdConnKeep); });
}

void frmNetLog::tcpSock_ReceiveNowOnAir(quint8 Result, const QByteArray &RecvData)
{
    gsbRunGuarded([&] {
        msbLogFrame(RecvData, false, QStringLiteral("ReceiveNowOnAir"));
        msRetryFrame = mbSendData;
        if (Result == resAutoOnAir) {
            ActModeBack = true;
            gsbSendActMode(0);
            return;
        }
        const qint32 remembered = NetMode;
        NetMode = nmNone;
        tmrConnKeep->start();
        if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
            dialog->hide();
        const int question = Result == resManualOnAir ? 98 : (m_modeStatus == 64 || m_modeStatus == 65) ? 153 : 99;
        const int answer = gfniShowMsg(question);
        if (answer == mbrYes) {
            if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
                dialog->show();
            NetMode = remembered;
            if (m_modeStatus == 0 || m_modeStatus == 1 || m_modeStatus == 16 || m_modeStatus == 17)
                msbSendCommand(cmdConnKeep);
            else
                gsbSendBroadStop();
        } else if (answer == mbrNo) {
            if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
                dialog->show();
            msRetryFrame.clear();
            NetMode = nmChange;
            msbSendCommand(cmdConnKeep);
        } else {
            msRetryFrame.clear();
        }
    });
}

void frmNetLog::tcpSock_ReceiveModeChange(quint8, quint8 Result, const QByteArray &RecvData)
{
    gsbRunGuarded([&] {
        msbLogFrame(RecvData, false, QStringLiteral("ReceiveModeChange"));
        if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
            dialog->hide();
        NetMode = nmNone;
        tmrConnKeep->start();
        if (Result == resAutoOnAir)
            gfniShowMsg(134);
        else if (Result == resManualOnAir)
            gfniShowMsg(135);
        else if (Result == resRemoteOnAir)
            gfniShowMsg(136);
        NetMode = nmChange;
        msbSendCommand(cmdConnKeep);
    });
}

void frmNetLog::tcpSock_ReceiveConnectNG(quint8 Command, const QByteArray &RecvData, quint8 SubCode)
{
    gsbRunGuarded([&] {
        msbLogFrame(RecvData, false, QStringLiteral("ReceiveConnectNG"));
        if (Command == cmdManualBroadcast)
            return;
        if (Command == cmdConnectAuth) {
            pressDisconnect();
            gfniShowMsg(94);
            unloadScreen();
            return;
        }
        frmMsgBox::unload();
        if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
            dialog->hide();
        frmMsgBox::ShowModeless(QStringLiteral("セッション数オーバーエラーのため接続できません。(0x") + lanHex(Command)
                                    + QStringLiteral(" : 0xF6 - 0x") + lanHex(SubCode) + QLatin1Char(')'),
                                mbiCritical, mbbOk, mbdFirst);
        unloadScreen();
    });
}

void frmNetLog::tcpSock_ReceiveDataError(qint16 Number, const QString &Description, const QByteArray &RecvData)
{
    gsbRunGuarded([&] {
        const NetLogFields f = msbSplitFrameFields(RecvData, false);
        msbLogLine(QStringLiteral("エラー"), f.code, f.version, f.length, f.size, f.command, f.commandName, Description);
        if (Number == LanErrorCode::leBadCommand && at(RecvData, LanFrameLayout::CommandOffset) == cmdConnKeep
            && RecvData.size() > LanFrameLayout::CommandOffset)
            return;
        tcpSock->Disconnect();
        frmMsgBox::unload();
        if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
            dialog->hide();
        frmMsgBox::ShowModeless(Description, mbiCritical, mbbOk, mbdFirst);
        if (mfDisconnecting)
            Form_Unload(); // the screen's closing waits on the hub, which no answer will end now
        unloadScreen();
    });
}

void frmNetLog::tcpSock_Error(qint16 Number, const QString &Description, qint32 sCode)
{
    if (mfErrorShown)
        return;
    mfErrorShown = true;
    gsbRunGuarded([&] {
        QString text = Description;
        if (Number == 10053)
            text = QStringLiteral("本体から通信が切断されました。");
        else if (Number == 10060)
            text = QStringLiteral("接続タイムアウトしました。");
        else if (Number == 10061)
            text = QStringLiteral("接続先が見つかりませんでした。");
        if (!mfDisconnecting)
            stopKeepAlive();
        frmMsgBox::unload();
        if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
            dialog->hide();
        if (!mfDisconnecting && tcpSock->State() == 7) {
            if (sCode != 0)
                tcpSock->Disconnect();
            else
                pressDisconnect();
        }
        msbLogLine(QStringLiteral("エラー"), QString::number(sCode), QString::number(Number), sCode, Number,
                   QStringLiteral(" "), QStringLiteral(" "), text);
        gsbRestoreStripCursor();
        const bool socketError = Number == 10053 || Number == 10054 || Number == 10060 || Number == 10061;
        frmMsgBox::ShowModeless(socketError || sCode == 0 ? text : QString::number(Number) + QStringLiteral(" : ") + text,
                                mbiCritical, mbbOk, mbdFirst);
        if (mfDisconnecting) {
            Form_Unload();
            return;
        }
        if (!m_parentForm)
            return;
        if (gfnsFormName(m_parentForm) != QLatin1String("frmSetLanConnect"))
            unloadScreen();
    });
}

void frmNetLog::tcpSock_Closed()
{
    if (mfDisconnecting) {
        // The unit ended the link before answering the disconnect: the session is over.
        gsbRunGuarded([&] { Form_Unload(); });
        return;
    }
    gsbRunGuarded([&] {
        gsbRestoreStripCursor();
        if (!frmMsgBox::isLoaded())
            gfniShowMsg(86);
        unloadScreen();
    });
}

void frmNetLog::tcpSock_StateChange(qint16 State)
{
    const StateLook look = stateLook(State);
    lblStateSock->setText(QLatin1String(look.text));
    QPalette palette = lblStateSock->palette();
    palette.setColor(QPalette::Window, look.back);
    lblStateSock->setPalette(palette);
    if (const NetStatusStrip *strip = gNetStatusStrip(); strip && strip->lblUpdateTime)
        strip->lblUpdateTime->setToolTip(QLatin1String(look.text));
    gsbShowConnectState(State);
}

void frmNetLog::msbShowUnitMode() { gsbShowUnitModeStrip(m_modeStatus, ConnectMode); }

void frmNetLog::msbActModeChange()
{
    if (!ActModeBack)
        return;
    NetMode = nmChange;
    gsbSendActMode(1);
    ActModeBack = false;
}

void frmNetLog::msbBroadCancel()
{
    NetMode = nmCancel;
    gsbSendBroadStop();
}

void frmNetLog::msbSendTimeAdjust()
{
    const quint64 session = m_session;
    while (NetworkActive()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!m_loaded || session != m_session || !m_parentForm)
            return;
    }
    msbSendTimeAdjustAt(QDateTime::currentDateTime());
}

void frmNetLog::msbSendTimeAdjustAt(const QDateTime &now)
{
    QByteArray frame(29, '\0');
    frame.replace(21, 7, bcdDateTimeBytes(now));
    frame[28] = char(now.date().dayOfWeek() % 7);
    msbSendData(cmdTimeAdjust, frame);
}

// ---- log window ----

void frmNetLog::sldInterval_Change() { tmrConnKeep->setInterval(sldInterval->value() * 100); }

void frmNetLog::txtDevideSize_Change()
{
    gsbTextClampNumber(txtDevideSize, 1, 200);
    tcpSock->setDevideSize(txtDevideSize->text().toInt() * 1024);
}

void frmNetLog::txtDevideInterval_Change()
{
    gsbTextClampNumber(txtDevideInterval, 1, 20);
    tcpSock->setDevideInterval(qint16(txtDevideInterval->text().toInt()));
}

void frmNetLog::lvLog_ColumnClick(int column)
{
    if (column != m_sortColumn) {
        m_sortColumn = column;
    } else if (!m_sortDescending) {
        m_sortDescending = true;
    } else {
        m_sortColumn = 0;
        m_sortDescending = false;
    }
    lvLog->sortItems(m_sortColumn, m_sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void frmNetLog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!isMinimized())
        lvLog->resize(qMax(0, width() - 17), qMax(0, height() - 42));
}

void frmNetLog::msbSocketLogMemo(const QString &sLogText)
{
    if (gState().gfDebugMode)
        appendLogFile(sLogText);
}

void frmNetLog::appendLogFile(const QString &line)
{
    QFile file;
    if (!gsbOpenLogFile(file, gState().gsAppPath + QStringLiteral("\\SocketLog"), QStringLiteral("\\TcpLog.log")))
        return; // the opener has told the operator; the session goes on
    file.write(Cp932::encode(line + QStringLiteral("\r\n")));
}

void frmNetLog::msbLogFrame(const QByteArray &frame, bool sent, const QString &eventText)
{
    if (!gState().gfDebugMode)
        return;
    const NetLogFields f = msbSplitFrameFields(frame, sent);
    msbLogLine(sent ? QStringLiteral("送信==>") : QStringLiteral("<--受信"), f.code, f.version, f.length, f.size,
               f.command, f.commandName, gfnsFrameDetail(frame, sent, eventText));
}

void frmNetLog::msbLogLine(const QString &direction, const QString &code, const QString &version, qint32 length,
                           qint32 size, const QString &command, const QString &commandName, const QString &detail)
{
    if (!gState().gfDebugMode)
        return;
    const QStringList fields{QStringLiteral("%1").arg(lvLog->topLevelItemCount(), 6, 10, QLatin1Char('0')),
                             gfnsLogTime(QTime::currentTime()),
                             direction,
                             code,
                             version,
                             QString::number(length),
                             QString::number(size),
                             command,
                             commandName,
                             detail,
                             tmrConnKeep->isActive() ? QStringLiteral("TIMER ON") : QStringLiteral("TIMER OFF"),
                             gfnsNetModeWord(NetMode)};
    appendLogFile(gfnsLogLineText(fields));
    addLogItem(fields, DirectionColumn, FrameTimerColumn);
}

void frmNetLog::msbLogMemoAdd(quint8 command, const QString &memo)
{
    if (!gState().gfDebugMode)
        return;
    const QStringList fields{QStringLiteral("%1").arg(lvLog->topLevelItemCount() + 1, 6, 10, QLatin1Char('0')),
                             gfnsLogTime(QTime::currentTime()),
                             QString(), QString(), QString(), QString(), QString(),
                             QStringLiteral("0x") + lanHex(command),
                             tmrConnKeep->isActive() ? QStringLiteral("TIMER ON") : QStringLiteral("TIMER OFF"),
                             memo,
                             QString()};
    appendLogFile(gfnsLogLineText(fields));
    QStringList columns = fields;
    for (int i = 2; i <= 6; ++i)
        columns[i] = QStringLiteral(" ");
    addLogItem(columns, -1, MemoTimerColumn);
}

void frmNetLog::addLogItem(const QStringList &columns, int directionColumn, int timerColumn)
{
    auto *item = new QTreeWidgetItem(lvLog, columns.mid(0, 12));
    if (directionColumn >= 0) {
        const QString &direction = columns.at(directionColumn);
        item->setForeground(directionColumn, direction == QLatin1String("送信==>") ? QColor(Qt::blue)
                                             : direction == QLatin1String("<--受信") ? QColor(Qt::magenta)
                                                                                    : QColor(Qt::red));
    }
    item->setForeground(timerColumn, columns.at(timerColumn) == QLatin1String("TIMER ON") ? QColor(Qt::red) : QColor(Qt::blue));
    lvLog->setCurrentItem(item);
    lvLog->scrollToItem(item);
}
