#include "core/frmMsgBox.h"

#include "core/AfterBoxes.h"
#include "core/FormKeys.h"
#include "core/MainWindowRef.h"
#include "core/ScreenKit.h"
#include "core/SharedProgramState.h"
#include "core/ScreenLifetime.h"
#include "platform/PromptSeam.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <vector>

namespace {
constexpr int kMargin = 14;     // left margin of the icon, also the margin round the buttons
constexpr int kGap = 8;         // between buttons
constexpr int kButtonW = 100;
constexpr int kButtonH = 26;
constexpr int kIconTop = 13;
constexpr int kIconSize = 32;
constexpr int kLabelLeft = 72;
constexpr int kLabelDrop = 8;   // a text without CR LF sits this much below the icon's top

// The boxes now showing, innermost last.
std::vector<frmMsgBox *> openBoxes;
std::function<void(bool)> showingHook;
// What waits for the last open box to close.
std::vector<std::function<void()>> afterBoxes;

// Runs what waited for the boxes in the next turn of the event loop: the handler that showed
// the last box has returned by then.
void runAfterBoxes()
{
    if (afterBoxes.empty())
        return;
    QTimer::singleShot(0, qApp, [steps = std::exchange(afterBoxes, {})] {
        for (const std::function<void()> &step : steps)
            step();
    });
}

const char *const buttonCaptions[8] = {
    nullptr, "OK", "キャンセル", "中止(&A)", "再試行(&R)", "無視(&I)", "はい(&Y)", "いいえ(&N)",
};

QFont boxFont()
{
    QFont font(QStringLiteral("MS UI Gothic"));
    font.setPointSizeF(11.25);
    return font;
}

// ilsIcons: 1 warning triangle, 2 question bubble, 3 error disc, 4 information bubble, 5 star.
QPixmap iconPicture(int index)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont mark(QStringLiteral("Sans"));
    mark.setBold(true);
    mark.setPixelSize(20);
    p.setFont(mark);
    auto bubble = [&p](const QColor &ink, const QString &sign) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(QColor(0xEE, 0xF4, 0xFF));
        QPainterPath path;
        path.addEllipse(QRectF(2, 1, 28, 24));
        QPolygonF tail({QPointF(9, 21), QPointF(6, 31), QPointF(16, 24)});
        path.addPolygon(tail);
        p.drawPath(path.simplified());
        p.setPen(ink);
        p.drawText(QRect(2, 1, 28, 24), Qt::AlignCenter, sign);
    };
    switch (index) {
    case 1:
        p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1.5));
        p.setBrush(QColor(0xFF, 0xD8, 0x20));
        p.drawPolygon(QPolygonF({QPointF(16, 2), QPointF(30.5, 29), QPointF(1.5, 29)}));
        p.setPen(Qt::black);
        p.drawText(QRect(0, 8, 32, 22), Qt::AlignCenter, QStringLiteral("!"));
        break;
    case 2: bubble(QColor(0x20, 0x40, 0xC0), QStringLiteral("?")); break;
    case 3:
        p.setPen(QPen(QColor(0x90, 0x00, 0x00), 1.5));
        p.setBrush(QColor(0xE0, 0x20, 0x20));
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(22, 22));
        p.drawLine(QPointF(22, 10), QPointF(10, 22));
        break;
    case 4: bubble(QColor(0x20, 0x40, 0xC0), QStringLiteral("i")); break;
    default: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 ? 6.5 : 15.0;
            const double angle = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(16 + radius * std::cos(angle), 17 + radius * std::sin(angle));
        }
        p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1.2));
        p.setBrush(QColor(0xFF, 0xD8, 0x20));
        p.drawPolygon(star);
    }
    }
    return pixmap;
}

int iconIndex(int iMsgIcon)
{
    switch (iMsgIcon) {
    case mbiCritical: return 3;
    case mbiQuestion: return 2;
    case mbiExclamation: return 1;
    case mbiInformation: return 4;
    default: return 5;
    }
}

// The label breaks lines only where the text does, at CR LF or CR alone.
QString labelText(QString prompt)
{
    prompt.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    prompt.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return prompt;
}
} // namespace

frmMsgBox::frmMsgBox(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMsgBox"));
    setWindowTitle(gProgram().msgBoxCaption);
    setModal(true);

    imgIcon = named(new QLabel(this), "imgIcon", {kMargin, kIconTop, kIconSize, kIconSize});

    lblMsg = named(new QLabel(this), "lblMsg");
    lblMsg->setFont(boxFont());
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->setWordWrap(false);

    installEventFilter(this);
    for (int index = 1; index <= 7; ++index) {
        auto *button = new QPushButton(QString::fromUtf8(buttonCaptions[index]), this);
        button->setObjectName(QStringLiteral("cmdResult_%1").arg(index));
        button->setFont(boxFont());
        button->resize(kButtonW, kButtonH);
        button->hide();
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, index] { cmdResult_Click(index); });
        cmdResult[index] = button;
    }
    openBoxes.push_back(this);
}

frmMsgBox::~frmMsgBox()
{
    std::erase(openBoxes, this);
    if (openBoxes.empty())
        runAfterBoxes();
}

void frmMsgBox::setRequest(const MsgBoxRequest &request)
{
    lblMsg->setText(labelText(request.sPrompt));
    mfLabelAtIconTop = request.sPrompt.contains(QStringLiteral("\r\n"));
    imgIcon->setPixmap(iconPicture(iconIndex(request.iMsgIcon)));
    miButtons = request.iButtons;
    for (int index : msgButtonSet(miButtons))
        cmdResult[index]->show();
    miFocusButton = msgFocusButton(miButtons, request.iDefButton);
    cmdResult[miFocusButton]->setFocus();
    // Enter presses the focused button; Esc the cancel button of the set, where it has one.
    const int cancel = msgCancelButton(miButtons);
    setFormButtons(this, nullptr, cancel ? cmdResult[cancel] : nullptr);
    msbLayoutMsgBox();
}

void frmMsgBox::msbLayoutMsgBox()
{
    lblMsg->adjustSize();
    lblMsg->move(kLabelLeft, mfLabelAtIconTop ? kIconTop : kIconTop + kLabelDrop);
    const int bottom = std::max(imgIcon->geometry().bottom(), lblMsg->geometry().bottom()) + 1;
    const int buttonTop = bottom + kMargin + 5;

    std::vector<QPushButton *> row;
    for (int index : msgButtonSet(miButtons))
        row.push_back(cmdResult[index]);
    const int n = static_cast<int>(row.size());
    const int width = std::max(n * kButtonW + 2 * kMargin + (n - 1) * kGap,
                               kLabelLeft + lblMsg->width() + kMargin);
    const int height = buttonTop + kButtonH + kMargin;
    setFixedSize(width, height);

    const int s = width;
    switch (n) {
    case 1: row[0]->move((s - kButtonW) / 2, buttonTop); break;
    case 2:
        row[0]->move(s / 2 - kGap / 2 - kButtonW, buttonTop);
        row[1]->move(s / 2 + kGap / 2, buttonTop);
        break;
    default: {
        const int middle = (s - kButtonW) / 2;
        row[0]->move(middle - kButtonW - kGap, buttonTop);
        row[1]->move(middle, buttonTop);
        row[2]->move(middle + kButtonW + kGap, buttonTop);
    }
    }

    if (const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2);
    }
}

void frmMsgBox::cmdResult_Click(int index)
{
    miResult = index;
    done(index);
}

void frmMsgBox::closeUnanswered()
{
    miResult = mbrNone;
    done(mbrNone);
}

// Every key but Enter and Esc (the programs' rule for every form, core/FormKeys.h) passes here
// before the buttons see it.
bool frmMsgBox::handleKey(int key)
{
    auto pressIfShown = [this](int index) {
        if (cmdResult[index]->isVisibleTo(this))
            cmdResult[index]->click();
    };
    switch (key) {
    case Qt::Key_A: pressIfShown(mbrAbort); return true;
    case Qt::Key_R: pressIfShown(mbrRetry); return true;
    case Qt::Key_I: pressIfShown(mbrIgnore); return true;
    case Qt::Key_Y: pressIfShown(mbrYes); return true;
    case Qt::Key_N: pressIfShown(mbrNo); return true;
    case Qt::Key_Space:
        for (int index = 1; index <= 7; ++index) {
            if (cmdResult[index] == focusWidget()) {
                pressIfShown(index);
                break;
            }
        }
        return true;
    default: return false;
    }
}

bool frmMsgBox::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Claim the keys the box answers, so an access letter reaches handleKey rather than
        // the buttons' own shortcuts.
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_A: case Qt::Key_R: case Qt::Key_I: case Qt::Key_Y: case Qt::Key_N:
        case Qt::Key_Escape: case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Space:
            event->accept();
            return true;
        default: break;
        }
        break;
    }
    case QEvent::WindowActivate:
        if (watched == this && cmdResult[miFocusButton]->isEnabled() && cmdResult[miFocusButton]->isVisible())
            cmdResult[miFocusButton]->setFocus();
        break;
    case QEvent::KeyPress:
        if (handleKey(static_cast<QKeyEvent *>(event)->key()))
            return true;
        break;
    case QEvent::KeyRelease:
        // A button would click itself on the release of Space; the press has done it already.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space)
            return true;
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

// The box has no close button: only a button (or unload) ends a showing.
void frmMsgBox::closeEvent(QCloseEvent *event) { event->ignore(); }

void frmMsgBox::reject() {}

namespace {
// Tells the showing hook of one box's showing: its end goes to the hook in place by then, if
// any; the window that set the hook at the start may have gone with its hook meanwhile.
class HookedShowing {
public:
    HookedShowing() : m_told(static_cast<bool>(showingHook))
    {
        if (m_told)
            showingHook(true);
    }
    ~HookedShowing()
    {
        if (m_told && showingHook)
            showingHook(false);
    }
    HookedShowing(const HookedShowing &) = delete;
    HookedShowing &operator=(const HookedShowing &) = delete;

private:
    bool m_told;
};
} // namespace

int frmMsgBox::run(const std::function<void(QWidget *)> &interaction)
{
    QWidget *owner = parentWidget();
    const HookedShowing hooked;
    if (owner) {
        if (owner->windowState() & Qt::WindowMinimized)
            owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
        owner->unsetCursor();
    }
    // A busy pointer over the whole program would lie on the box's buttons too: the box
    // stands under the arrow, and the step that waits on it gets its pointer back after.
    const bool programBusy = QGuiApplication::overrideCursor() != nullptr;
    if (programBusy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    QApplication::beep();

    QPointer<frmMsgBox> self(this);
    if (interaction) {
        QTimer::singleShot(0, this, [self, interaction] {
            interaction(self);
            if (self && self->isVisible())
                self->closeUnanswered();
        });
    }
    exec();
    if (programBusy)
        QGuiApplication::restoreOverrideCursor();
    return self ? miResult : mbrNone;
}

int frmMsgBox::ShowModeless(const QString &sPrompt, int iMsgIcon, int iButtons, int iDefButton)
{
    return showRequest({sPrompt, iMsgIcon, iButtons, iDefButton}, 0);
}

int frmMsgBox::showRequest(const MsgBoxRequest &request, int catalogueNumber)
{
    const PromptSeam::Prompt prompt{QStringLiteral("msgbox"), request.sPrompt, catalogueNumber,
                                    request.iMsgIcon, request.iButtons, request.iDefButton};
    const PromptSeam::Reply reply =
        PromptSeam::reply(prompt, msgFocusButton(request.iButtons, request.iDefButton));
    if (reply.scripted && !reply.interaction)
        return msgScriptedAnswer(reply.value.toInt(), request);

    int result = mbrNone;
    {
        auto *box = new frmMsgBox(mainWindow());
        // The box is unloaded as its showing ends, however it ends, so no box counts as open
        // that is not shown; it is gone already if its owner was.
        const auto unloadBox = qScopeGuard([guard = QPointer<frmMsgBox>(box)] { delete guard.data(); });
        box->setRequest(request);
        result = box->run(reply.interaction);
    }
    // The answer goes nowhere if the screen that asked was unloaded meanwhile.
    stopIfUnloaded();
    return result;
}

bool frmMsgBox::isLoaded() { return !openBoxes.empty(); }

void frmMsgBox::unload()
{
    const std::vector<frmMsgBox *> boxes = openBoxes;
    for (frmMsgBox *box : boxes)
        box->closeUnanswered();
}

void gsbAfterLastBox(std::function<void()> step)
{
    afterBoxes.push_back(std::move(step));
    if (openBoxes.empty())
        runAfterBoxes();
}

void frmMsgBox::setShowingHook(std::function<void(bool)> hook) { showingHook = std::move(hook); }
