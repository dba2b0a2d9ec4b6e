#include "session/frmNetLog.h"

#include "core/Cp932.h"
#include "core/ProgramState.h"
#include "core/UpDownBuddy.h"
#include "core/frmDlgConnecting.h"
#include "core/frmMsgBox.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "core/mdlMsg.h"
#include "link/LanFrame.h"
#include "session/NetStatusStrip.h"
#include "session/mdlNetLog.h"

#include <QCheckBox>
#include <QCloseEvent>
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

frmNetLog::frmNetLog()
{
    setObjectName(QStringLiteral("frmNetLog"));
    setWindowTitle(QStringLiteral("通信ログ"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    ilsConnKeep = {keepAlivePicture(true), keepAlivePicture(false)};
    buildControls();
    session.setView(this);

    connect(cmdConnect, &QPushButton::clicked, this, &frmNetLog::cmdConnect_Click);
    connect(cmdDisconnect, &QPushButton::clicked, this, &frmNetLog::cmdDisconnect_Click);
    connect(sldInterval, &QSlider::valueChanged, this, &frmNetLog::sldInterval_Change);
    connect(txtDevideSize, &QLineEdit::textChanged, this, &frmNetLog::txtDevideSize_Change);
    connect(txtDevideInterval, &QLineEdit::textChanged, this, &frmNetLog::txtDevideInterval_Change);
    connect(lvLog->header(), &QHeaderView::sectionClicked, this, &frmNetLog::lvLog_ColumnClick);
    connect(tcpSock, &QVRTcpipSocket::StateChange, this, &frmNetLog::tcpSock_StateChange);
    connect(&session, &LanSession::unloaded, this, &frmNetLog::unloaded);
}

frmNetLog::~frmNetLog() { session.setView(nullptr); }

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
    txtDevideSize->setText(QString::number(tcpSock->DevideSize() / 1024));
    txtDevideInterval->setText(QString::number(tcpSock->DevideInterval()));
    session.load();
}

void frmNetLog::closeEvent(QCloseEvent *event)
{
    // The window is only a view of the session: closing it hides it.
    event->ignore();
    hide();
}

void frmNetLog::cmdConnect_Click()
{
    if (chkInitMode->isChecked())
        NetMode = NetModeCode::nmInitialize;
    tcpSock->Connect();
}

// ---- what the session shows and asks ----

int frmNetLog::showMessage(int number) { return gfniShowMsg(number); }

void frmNetLog::showLinkText(const QString &text) { frmMsgBox::ShowModeless(text, mbiCritical, mbbOk, mbdFirst); }

bool frmNetLog::messageBoxOpen() const { return frmMsgBox::isLoaded(); }

void frmNetLog::closeMessageBox() { frmMsgBox::unload(); }

void frmNetLog::reportNoOwner()
{
    show();
    frmMsgBox::ShowModeless(QStringLiteral("呼び出し元フォーム未設定"), mbiCritical, mbbOk, mbdFirst);
}

void frmNetLog::showConnecting(Connecting step)
{
    switch (step) {
    case Connecting::Load:
        frmDlgConnecting::load();
        break;
    case Connecting::Unload:
        frmDlgConnecting::unload();
        break;
    case Connecting::Show:
        if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
            dialog->show();
        break;
    case Connecting::Hide:
        if (frmDlgConnecting *dialog = frmDlgConnecting::loaded(); dialog && dialog->isVisible())
            dialog->hide();
        break;
    }
}

void frmNetLog::showUnitMode(qint32 modeStatus, quint8 connectMode) { gsbShowUnitModeStrip(modeStatus, connectMode); }

void frmNetLog::restoreCursor() { gsbRestoreStripCursor(); }

void frmNetLog::sessionEnded()
{
    if (gState().gfDebugMode)
        appendLogFile(QString());
    gsbHideStrip();
    hide();
}

void frmNetLog::showKeepAlive(bool running) { imgConnKeep->setPixmap(ilsConnKeep[running ? 0 : 1]); }

void frmNetLog::enableInitMode(bool enabled)
{
    chkInitMode->setEnabled(enabled);
    if (!enabled)
        chkInitMode->setChecked(false);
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

void frmNetLog::logDataError(const QByteArray &frame, const QString &description)
{
    const NetLogFields f = msbSplitFrameFields(frame, false);
    msbLogLine(QStringLiteral("エラー"), f.code, f.version, f.length, f.size, f.command, f.commandName, description);
}

void frmNetLog::logLinkError(qint32 sCode, qint16 number, const QString &text)
{
    msbLogLine(QStringLiteral("エラー"), QString::number(sCode), QString::number(number), sCode, number,
               QStringLiteral(" "), QStringLiteral(" "), text);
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
                             gfnsNetModeWord(session.NetMode)};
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
