/*
 * Shows the state of the link and its log, and lets the user change the keep-alive interval and
 * the split settings while it runs. attachLink has to come first, because resetLogWindow and the
 * change slots use the socket and the timer through the pointers it stores. Changes to the slider
 * and the two split fields go straight to those objects. In debug mode each frame or memo row is
 * composed once, appended to the log file and then added to the list. Rows are coloured and
 * numbered as they are added, and a header click only reorders them.
 */
#include "link/LanLogWindow.h"

#include "core/Cp932.h"
#include "core/SharedProgramState.h"
#include "core/UpDownBuddy.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "link/LanFrame.h"
#include "link/LanLogText.h"
#include "platform/ListControls.h"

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
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The list's columns: header, width in pixels and the alignment of header and cells alike.
struct LogColumn {
    // A UTF-16 literal, which is why resetLogWindow converts it with fromUtf16.
    const char16_t *title;
    int width;
    Qt::Alignment align;
};
// The order here is the order of the fields in writeLogRow; a column added or moved in one has to
// follow in the other. ColumnCount follows the table by itself, the column constants below do not.
constexpr LogColumn logColumns[] = {
    {u"Seq.", 0, Qt::AlignLeft},     {u"時刻", 72, Qt::AlignLeft},     {u"方向", 54, Qt::AlignLeft},
    {u"コード", 95, Qt::AlignLeft},   {u"Ver.", 60, Qt::AlignHCenter}, {u"電文長", 50, Qt::AlignRight},
    {u"通信長", 50, Qt::AlignRight},  {u"ｺﾏﾝﾄﾞ", 45, Qt::AlignLeft},     {u"コマンド名", 172, Qt::AlignLeft},
    {u"データ", 102, Qt::AlignLeft},  {u"接続維持", 72, Qt::AlignHCenter}, {u"通信モード", 72, Qt::AlignHCenter},
};
constexpr int ColumnCount = int(std::size(logColumns));
constexpr int TimeColumn = 1;
constexpr int DirectionColumn = 2;
// The two timer columns are the places of timerWord() in the field lists of writeLogRow and
// writeMemoRow. addLogItem colours the cell by this index, so a shifted field would leave the
// colour on the wrong cell.
constexpr int FrameTimerColumn = 10;
constexpr int MemoTimerColumn = 8;

QPixmap keepAlivePicture(bool running)
{
    QPixmap picture(16, 16);
    // A new pixmap has undefined content; without the fill, the corners around the circle could
    // show garbage.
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

LanLogWindow::LanLogWindow()
{
    setObjectName(QStringLiteral("frmNetLog"));
    setWindowTitle(QStringLiteral("通信ログ"));
    // CustomizeWindowHint switches off the default title bar buttons, leaving a title without
    // system menu or close box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    // The pictures must exist before buildControls, which puts the "stopped" one on its label.
    ilsConnKeep = {keepAlivePicture(true), keepAlivePicture(false)};
    buildControls();
    connect(lvLog->header(), &QHeaderView::sectionClicked, this, &LanLogWindow::lvLog_ColumnClick);
}

// Stores both pointers without taking ownership, so socket and timer must outlive their use here.
// The change slots are connected only now because they dereference these pointers. Call it once: a
// second call would connect every slot again and run each change twice.
void LanLogWindow::attachLink(QVRTcpipSocket *socket, QTimer *keepAlive)
{
    m_socket = socket;
    m_keepAlive = keepAlive;
    connect(sldInterval, &QSlider::valueChanged, this, &LanLogWindow::sldInterval_Change);
    connect(txtDevideSize, &QLineEdit::textChanged, this, &LanLogWindow::txtDevideSize_Change);
    connect(txtDevideInterval, &QLineEdit::textChanged, this, &LanLogWindow::txtDevideInterval_Change);
    connect(socket, &QVRTcpipSocket::StateChange, this, &LanLogWindow::showSocketState);
}

// Every control is a child of the window, which deletes it. No values are set here; they come from
// the link in resetLogWindow.
void LanLogWindow::buildControls()
{
    resize(900, 400);
    imgConnKeep = new QLabel(this);
    imgConnKeep->setObjectName(QStringLiteral("imgConnKeep"));
    imgConnKeep->setGeometry(8, 10, 16, 16);
    imgConnKeep->setPixmap(ilsConnKeep[1]);
    lblStateSock = new QLabel(this);
    lblStateSock->setObjectName(QStringLiteral("lblStateSock"));
    lblStateSock->setGeometry(30, 8, 120, 20);
    // Without this the label would not paint the palette's Window colour, and showSocketState
    // would change only the text.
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
    // Steps of 100 ms, so the keep-alive can be set from 100 ms to 10 seconds.
    sldInterval->setRange(1, 100);
    sldInterval->setGeometry(580, 8, 100, 20);
    txtDevideSize = new QLineEdit(this);
    txtDevideSize->setObjectName(QStringLiteral("txtDevideSize"));
    txtDevideSize->setMaxLength(3);
    txtDevideSize->setAlignment(Qt::AlignRight);
    txtDevideSize->setGeometry(690, 8, 36, 20);
    updDevideSize = new QSpinBox(this);
    updDevideSize->setObjectName(QStringLiteral("updDevideSize"));
    // The same bounds are repeated in txtDevideSize_Change, and those of the interval below in
    // txtDevideInterval_Change; change them together.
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

    lvLog = new ListView(this);
    lvLog->setObjectName(QStringLiteral("lvLog"));
    lvLog->setRootIsDecorated(false);
    lvLog->setColumnCount(ColumnCount);
    lvLog->header()->setSectionsClickable(true);
    // Only the position is set; the size follows from resizeEvent, whose 42 has to match this top
    // edge.
    lvLog->move(0, 42);
}

// Empties the list, restores its columns and sort order, and loads the controls from the link.
// Needs attachLink before it, as it reads the timer and the socket.
void LanLogWindow::resetLogWindow()
{
    lvLog->clear();
    QStringList titles;
    for (const LogColumn &c : logColumns)
        titles << QString::fromUtf16(c.title);
    lvLog->setHeaderLabels(titles);
    for (int i = 0; i < ColumnCount; ++i) {
        lvLog->setColumnWidth(i, logColumns[i].width);
        lvLog->headerItem()->setTextAlignment(i, logColumns[i].align);
    }
    // Hidden but still filled: the row number is the key that brings the rows back into the order
    // they were logged.
    lvLog->setColumnHidden(0, true);
    // Every entry's time has the same shape: the column takes what one needs, so none is cut in
    // a font wider than the one the widths were chosen for.
    const int textMargin = lvLog->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lvLog) + 1;
    const int timeWidth = lvLog->fontMetrics().horizontalAdvance(gfnsLogTime(QTime(23, 59, 59, 999))) + 2 * textMargin;
    // Only widens: the 72 pixels of the table remain the minimum.
    lvLog->setColumnWidth(TimeColumn, qMax(lvLog->columnWidth(TimeColumn), timeWidth));
    m_sortColumn = 0;
    m_sortDescending = false;

    // 1,000 ms gives 10. If the slider moves, its slot writes the rounded value back to the timer:
    // 1,240 ms gives 12 and leaves the timer at 1,200 ms. Values beyond the slider's range end at
    // 1 or 100.
    sldInterval->setValue(qRound(m_keepAlive->interval() / 100.0));
    // Whole kilobytes only: 4,608 bytes show as 4, and when that changes the text, the slot sets
    // the socket to 4,096.
    txtDevideSize->setText(QString::number(m_socket->DevideSize() / 1024));
    txtDevideInterval->setText(QString::number(m_socket->DevideInterval()));
}

void LanLogWindow::showKeepAlivePicture(bool running) { imgConnKeep->setPixmap(ilsConnKeep[running ? 0 : 1]); }

// ---- log window ----

void LanLogWindow::showSocketState(qint16 state)
{
    const StateLook look = stateLook(state);
    lblStateSock->setText(QLatin1String(look.text));
    // Works on a copy of the label's palette, so that its other colours stay as they are.
    QPalette palette = lblStateSock->palette();
    palette.setColor(QPalette::Window, look.back);
    lblStateSock->setPalette(palette);
}

// On a running timer, QTimer starts the wait over with the new interval, so moving the slider also
// puts off the next keep-alive.
void LanLogWindow::sldInterval_Change() { m_keepAlive->setInterval(sldInterval->value() * 100); }

void LanLogWindow::txtDevideSize_Change()
{
    gsbTextClampNumber(txtDevideSize, 1, 200);
    // Read back from the field after the clamp call, not before it, so that a text corrected there
    // is what counts. The field is in KB and the socket takes bytes: 64 sets 65,536.
    m_socket->setDevideSize(txtDevideSize->text().toInt() * 1024);
}

void LanLogWindow::txtDevideInterval_Change()
{
    gsbTextClampNumber(txtDevideInterval, 1, 20);
    m_socket->setDevideInterval(qint16(txtDevideInterval->text().toInt()));
}

// Repeated clicks on one column go from ascending to descending and then back to the row number. A
// click on another column changes only the column and takes over the current direction: after
// column 3 descending, column 5 starts descending and its next click restores the logged order.
void LanLogWindow::lvLog_ColumnClick(int column)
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

void LanLogWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A minimised window keeps the list's last size. Otherwise 900 x 400 gives a list of 883 x
    // 358, and qMax stops a very small window from giving a negative size.
    if (!isMinimized())
        lvLog->resize(qMax(0, width() - 17), qMax(0, height() - 42));
}

void LanLogWindow::closeEvent(QCloseEvent *event)
{
    // The window is only a view of the session: closing it hides it.
    event->ignore();
    // Rows are still written while the window is hidden, so they are there when it is shown again.
    hide();
}

// Adds the line end that gfnsLogLineText leaves out and writes the text in CP932, the Japanese
// Windows code page.
void LanLogWindow::appendLogFile(const QString &line)
{
    // A line that could not be written is told by the opener and lost; the session goes on.
    gsbOpenLogFile(gShared().gsAppPath + QStringLiteral("\\SocketLog"), QStringLiteral("\\TcpLog.log"),
                   Cp932::encode(line + QStringLiteral("\r\n")));
}

// Writes one frame or error row; outside debug mode neither the file nor the list gets anything.
// `direction` also picks the colour in addLogItem, by comparison with fixed texts.
void LanLogWindow::writeLogRow(const QString &direction, const NetLogFields &f, const QString &detail)
{
    if (!gShared().gfDebugMode)
        return;
    // The number comes from the rows now in the list, so it starts over after resetLogWindow. Six
    // digits with leading zeros make the list's text sort agree with the numeric order.
    const QStringList fields{QStringLiteral("%1").arg(lvLog->topLevelItemCount(), 6, 10, QLatin1Char('0')),
                             gfnsLogTime(QTime::currentTime()),
                             direction,
                             f.code,
                             f.version,
                             QString::number(f.length),
                             QString::number(f.size),
                             f.command,
                             f.commandName,
                             detail,
                             timerWord(),
                             netModeWord()};
    appendLogFile(gfnsLogLineText(fields));
    addLogItem(fields, DirectionColumn, FrameTimerColumn);
}

void LanLogWindow::writeMemoRow(quint8 command, const QString &memo)
{
    if (!gShared().gfDebugMode)
        return;
    // Eleven fields, one fewer than a frame row. The timer word stands under the command name and
    // the memo under the data column; the last column has no text.
    const QStringList fields{QStringLiteral("%1").arg(lvLog->topLevelItemCount() + 1, 6, 10, QLatin1Char('0')),
                             gfnsLogTime(QTime::currentTime()),
                             QString(), QString(), QString(), QString(), QString(),
                             QStringLiteral("0x") + lanHex(command),
                             timerWord(),
                             memo,
                             QString()};
    appendLogFile(gfnsLogLineText(fields));
    QStringList columns = fields;
    // Only the list gets blanks in columns 2 to 6; the line already written to the file keeps
    // these fields empty.
    for (int i = 2; i <= 6; ++i)
        columns[i] = QStringLiteral(" ");
    // -1 means that there is no direction to colour.
    addLogItem(columns, -1, MemoTimerColumn);
}

// The list owns the new item. `columns` must reach at least to `timerColumn`, since at() does not
// allow an index past the end; fields beyond ColumnCount are dropped.
void LanLogWindow::addLogItem(const QStringList &columns, int directionColumn, int timerColumn)
{
    auto *item = new QTreeWidgetItem(lvLog, columns.mid(0, ColumnCount));
    for (int i = 0; i < ColumnCount; ++i)
        item->setTextAlignment(i, logColumns[i].align | Qt::AlignVCenter);
    if (directionColumn >= 0) {
        const QString &direction = columns.at(directionColumn);
        // Sent is blue, received magenta, and any other direction text red. The comparison is
        // exact, so the callers' texts must match these to the character.
        item->setForeground(directionColumn, direction == QStringLiteral("送信==>") ? QColor(Qt::blue)
                                             : direction == QStringLiteral("<--受信") ? QColor(Qt::magenta)
                                                                                     : QColor(Qt::red));
    }
    item->setForeground(timerColumn, columns.at(timerColumn) == QLatin1String("TIMER ON") ? QColor(Qt::red) : QColor(Qt::blue));
    // Makes the newest row current and scrolls to it, which also moves the view away from an older
    // row the user was reading.
    lvLog->setCurrentItem(item);
    lvLog->scrollToItem(item);
}

QString LanLogWindow::timerWord() const
{
    // A null timer counts as off, so a row can be composed without one. addLogItem compares with
    // "TIMER ON", so both places must keep the same text.
    return m_keepAlive && m_keepAlive->isActive() ? QStringLiteral("TIMER ON") : QStringLiteral("TIMER OFF");
}
