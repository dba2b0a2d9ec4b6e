#pragma once
// The window both programs' session hubs show as the communication log of debug mode: the
// socket state label, the keep-alive picture, the connect and disconnect buttons, the
// initial-mode box, the keep-alive interval slider, the split size and interval fields, and
// the twelve-column list with its "TcpLog.log" beside it. Each hub derives from it, hands it
// its link control and keep-alive timer, and writes its own frame and error rows through it.

#include "link/LanLogText.h"
#include "link/QVRTcpipSocket.h"

#include <QPixmap>
#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QTreeWidget;

class LanLogWindow : public QWidget {
    Q_OBJECT
public:
    QLabel *imgConnKeep;
    std::array<QPixmap, 2> ilsConnKeep; // 0 keep-alive running, 1 stopped
    QPushButton *cmdConnect;
    QPushButton *cmdDisconnect;
    QCheckBox *chkInitMode;
    QLabel *lblStateSock;
    QTreeWidget *lvLog;
    QSlider *sldInterval;
    QLineEdit *txtDevideSize;
    QSpinBox *updDevideSize;
    QLineEdit *txtDevideInterval;
    QSpinBox *updDevideInterval;

protected:
    LanLogWindow();

    // The link control and keep-alive timer the controls work on (the slider sets the timer's
    // interval, the fields the control's split size and interval, the label its state).
    void attachLink(QVRTcpipSocket *socket, QTimer *keepAlive);
    // At a session's load: the list's columns, the slider from the timer, the split fields.
    void resetLogWindow();
    void showKeepAlivePicture(bool running);

    // The session phase as the log's last column shows it.
    virtual QString netModeWord() const = 0;

    // Rows of debug mode: a frame or error row, a memo row ("送信直前", …), a line of
    // "TcpLog.log". Outside debug mode they write nothing.
    void writeLogRow(const QString &direction, const NetLogFields &fields, const QString &detail);
    void writeMemoRow(quint8 command, const QString &memo);
    void appendLogFile(const QString &line);

    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void sldInterval_Change();
    void txtDevideSize_Change();
    void txtDevideInterval_Change();
    void lvLog_ColumnClick(int column);
    void showSocketState(qint16 state);

private:
    void buildControls();
    void addLogItem(const QStringList &columns, int directionColumn, int timerColumn);
    QString timerWord() const;

    QVRTcpipSocket *m_socket = nullptr;
    QTimer *m_keepAlive = nullptr;
    int m_sortColumn = 0;
    bool m_sortDescending = false;
};
