#include "link/IPAddressTextBox.h"

#include "core/StrayKeyRelease.h"
#include "core/mdlInput.h"
#include "platform/StdDialogs.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <algorithm>

namespace {

constexpr QSize kSize(157, 18);
constexpr int kOctets = 4;
constexpr int kBoxStep = 36; // from one octet box to the next

// Where the caret counts as standing: the start of a selection, else the cursor.
int caret(const QLineEdit *box) { return box->hasSelectedText() ? box->selectionStart() : box->cursorPosition(); }

Qt::KeyboardModifiers modifiers(const QKeyEvent *event)
{
    return event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// The whole number a text begins with (blanks skipped), 0 when it begins with none.
int leadingNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == QLatin1Char('-') || trimmed[end] == QLatin1Char('+')))
        ++end;
    while (end < trimmed.size() && trimmed[end].isDigit() && trimmed[end].unicode() < 128)
        ++end;
    bool ok = false;
    const int value = trimmed.left(end).toInt(&ok);
    return ok ? value : 0;
}

// Keys that never type into a box; they keep their usual meaning on the screen.
bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return true;
    default:
        return false;
    }
}

} // namespace

IpOctetRange gfnIpOctetRange(int n, bool allZero, bool forSubnetMask)
{
    if (n != 1)
        return {0, 255};
    return {allZero ? 0 : 1, forSubnetMask ? 255 : 223};
}

IpOctetCheck gfnCheckIpOctet(const QString &text, const IpOctetRange &range)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    const bool digitsOnly = !trimmed.isEmpty() && std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    const int value = digitsOnly ? trimmed.toInt(&ok) : 0;
    IpOctetCheck check;
    check.entered = ok ? value : 0;
    const int kept = std::clamp(check.entered, range.lowest, range.highest);
    check.outOfRange = kept != check.entered;
    check.text = QString::number(kept);
    return check;
}

IPAddressTextBox::IPAddressTextBox(QWidget *parent) : QWidget(parent)
{
    setFixedSize(kSize);
    picIpAddress = new QFrame(this);
    picIpAddress->setObjectName(QStringLiteral("picIpAddress"));
    picIpAddress->setFrameShape(QFrame::Box);
    picIpAddress->setGeometry(QRect(QPoint(0, 0), kSize));
    picIpAddress->setAutoFillBackground(true);
    picIpAddress->setBackgroundRole(QPalette::Base);

    lblPeriod = new QLabel(QStringLiteral("．       ．       ．"), picIpAddress);
    lblPeriod->setObjectName(QStringLiteral("lblPeriod"));
    lblPeriod->setAttribute(Qt::WA_TranslucentBackground);
    lblPeriod->setGeometry(40, 0, kSize.width() - 40, kSize.height());

    for (int i = 0; i < kOctets; ++i) {
        auto *box = new QLineEdit(picIpAddress);
        box->setObjectName(QStringLiteral("txtIpAddress_%1").arg(i));
        box->setFrame(false);
        box->setAlignment(Qt::AlignCenter);
        box->setMaxLength(3);
        // The box's own ground is the field's in every state: a wide font's box never hides a
        // dot, and a disabled field is one grey. Said by a style sheet of its own, since under
        // a style sheet anywhere above (a frame's bold caption, say) a disabled box is painted
        // white whatever its palette; such a box no longer takes the field's font by itself, so
        // placeOctetBoxes hands it on.
        box->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
        box->installEventFilter(this);
        txtIpAddress[i] = box;
    }
    placeOctetBoxes();
    // Typed or set, a non-empty fourth octet is corrected at once: no box follows to leave.
    connect(txtIpAddress[3], &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            checkOctet(3);
    });
    setFocusProxy(txtIpAddress[0]);
    // An arrow moves the focus to the next octet on its way down, and its release there clears
    // the one-shot flag it set.
    keepKeysWithinControl(this);
}

// Fits the field to its font, whenever that changes: the octet boxes in that font, one dot in
// each gap (the advance from dot to dot is one box step), and each octet box centred between
// its dots, wide enough for three digits (a line edit keeps 2 px on either side and a 1 px
// cursor after the text): a narrower box scrolls the first digit out of sight.
void IPAddressTextBox::placeOctetBoxes()
{
    QFont dots = font();
    const QFontMetricsF metrics(dots);
    const qreal natural = metrics.horizontalAdvance(QChar(u'．')) + 7 * metrics.horizontalAdvance(QLatin1Char(' '));
    dots.setLetterSpacing(QFont::AbsoluteSpacing, (kBoxStep - natural) / 8);
    lblPeriod->setFont(dots);

    for (int i = 0; i < kOctets; ++i) {
        QLineEdit *box = txtIpAddress[i];
        box->setFont(font());
        const int width = std::max(22, box->fontMetrics().horizontalAdvance(QStringLiteral("888")) + 1 + 4);
        box->setGeometry(23 + kBoxStep * i - width / 2, 1, width, 15);
    }
}

void IPAddressTextBox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        placeOctetBoxes();
}

QVariant IPAddressTextBox::IpAddress(int n) const
{
    bool ok = false;
    const int value = txtIpAddress[n - 1]->text().trimmed().toInt(&ok);
    if (ok)
        return std::clamp(value, 0, 255);
    return mNullSet ? QVariant(QString()) : QVariant(0);
}

void IPAddressTextBox::setIpAddress(int n, const QVariant &value)
{
    QString text = value.isNull() ? QString() : value.toString();
    if (!mNullSet)
        text = QString::number(leadingNumber(text));
    txtIpAddress[n - 1]->setText(text);
    mIpAddressString.clear();
    if (text.isEmpty())
        return;
    QStringList octets;
    for (const QLineEdit *box : txtIpAddress) {
        if (box->text().isEmpty())
            return;
        octets << box->text();
    }
    mIpAddressString = octets.join(QLatin1Char('.'));
}

bool IPAddressTextBox::ShowDot() const { return !lblPeriod->isHidden(); }

void IPAddressTextBox::setShowDot(bool on) { lblPeriod->setHidden(!on); }

void IPAddressTextBox::setToolTipText2(const QString &text)
{
    for (QLineEdit *box : txtIpAddress)
        box->setToolTip(text);
    lblPeriod->setToolTip(text);
    picIpAddress->setToolTip(text);
}

void IPAddressTextBox::sbTextSelectAll(QLineEdit *txtBox) { gsbTextSelectAll(txtBox); }

int IPAddressTextBox::boxIndex(QObject *watched) const
{
    const auto found = std::find(txtIpAddress.begin(), txtIpAddress.end(), watched);
    return found == txtIpAddress.end() ? -1 : static_cast<int>(found - txtIpAddress.begin());
}

bool IPAddressTextBox::eventFilter(QObject *watched, QEvent *event)
{
    const int i = boxIndex(watched);
    if (i < 0)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(i, static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease:
        keyRelease(i, static_cast<QKeyEvent *>(event));
        break;
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool entering = !mBoxHasFocus;
        mBoxHasFocus = true;
        // Arriving from elsewhere on the screen by keyboard or from code: start at the first
        // octet. Focus put here while the window was inactive (just after a box closed) arrives
        // with the window's activation and is an arrival too; a window left while an octet had
        // the focus comes back to that octet as it was (mBoxHasFocus was kept).
        if (entering && isEnabled() && reason != Qt::MouseFocusReason)
            focusBox(0, true, false);
        break;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window taking the focus leaves the octet as it is.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        mBoxHasFocus = boxIndex(QApplication::focusWidget()) >= 0;
        checkOctet(i);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool IPAddressTextBox::keyPress(int i, QKeyEvent *event)
{
    QLineEdit *box = txtIpAddress[i];
    const Qt::KeyboardModifiers mods = modifiers(event);
    if (mSkipKey) {
        mSkipKey = false;
    } else if ((event->key() == Qt::Key_Right || event->key() == Qt::Key_Left) && mods == Qt::NoModifier) {
        mSkipKey = true;
        if (event->key() == Qt::Key_Right && caret(box) == box->text().size() && i < kOctets - 1) {
            focusBox(i + 1, false, false);
            return true;
        }
        if (event->key() == Qt::Key_Left && caret(box) == 0 && i > 0) {
            focusBox(i - 1, false, true);
            return true;
        }
    } else if (mods == Qt::ControlModifier && event->key() == Qt::Key_Right && i < kOctets - 1) {
        focusBox(i + 1, true, false);
        return true;
    } else if (mods == Qt::ControlModifier && event->key() == Qt::Key_Left && i > 0) {
        focusBox(i - 1, true, false);
        return true;
    }

    const QString typed = event->text();
    if (typed.size() != 1 || isNavigationKey(event->key()))
        return false;
    const char16_t c = typed[0].unicode();
    if ((c >= u'0' && c <= u'9') || c == u'\b' || c == 3 || c == 22 || c == 24)
        return false;
    if (c == u'.' && !box->text().isEmpty() && caret(box) == box->text().size() && i < kOctets - 1)
        focusBox(i + 1, true, false);
    return true; // the dot and every other character are not typed
}

void IPAddressTextBox::keyRelease(int i, QKeyEvent *event)
{
    if (event->isAutoRepeat())
        return;
    if (mSkipKey) {
        mSkipKey = false;
        return;
    }
    if (modifiers(event) != Qt::NoModifier)
        return;
    // Only a digit typed as the third moves on: not the release of a key that only came here
    // (the Shift of a Shift+Tab that landed on a full octet).
    const QLineEdit *box = txtIpAddress[i];
    const bool digit = event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9;
    if (digit && box->text().size() == 3 && caret(box) == 3 && i < kOctets - 1)
        focusBox(i + 1, true, false);
    emit Change();
}

void IPAddressTextBox::focusBox(int i, bool selectAll, bool caretAtEnd)
{
    QLineEdit *box = txtIpAddress[i];
    if (!box->isEnabled() || !box->isVisibleTo(this))
        return;
    box->setFocus(Qt::OtherFocusReason);
    if (selectAll)
        sbTextSelectAll(box);
    else
        box->setCursorPosition(caretAtEnd ? static_cast<int>(box->text().size()) : 0);
}

bool IPAddressTextBox::settle()
{
    const int i = boxIndex(QApplication::focusWidget());
    return i < 0 || checkOctet(i);
}

bool IPAddressTextBox::checkOctet(int i)
{
    QLineEdit *box = txtIpAddress[i];
    if (box->text().isEmpty()) {
        if (mNullSet) {
            setIpAddress(i + 1, QString());
            return true;
        }
        box->setText(QStringLiteral("0"));
    }
    const IpOctetRange range = gfnIpOctetRange(i + 1, mAllZero, mForSubnetMask);
    const IpOctetCheck check = gfnCheckIpOctet(box->text(), range);
    if (box->text() != check.text)
        box->setText(check.text);
    if (!check.outOfRange)
        return true;
    StdDialogs::messageBox(QStringLiteral("%1 の入力は無効です。%2 と %3 の間の値を指定してください。")
                               .arg(check.entered)
                               .arg(range.lowest)
                               .arg(range.highest),
                           0, mbbOk, mbdFirst, QStringLiteral("エラー"));
    if (box->isEnabled() && box->isVisibleTo(this))
        box->setFocus(Qt::OtherFocusReason);
    return false;
}
