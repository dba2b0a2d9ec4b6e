#pragma once
// The entry field for an IPv4 address, subnet mask or gateway: four octet boxes with dots
// between them in one framed field. It filters what is typed, moves between the octets with
// the dot, the arrow keys and after the third digit, corrects an octet to its range (with a
// message) when the octet is left, and reports each typed change through Change().
//
// An octet is read and set as a QVariant: a number 0-255, or the empty text for an empty box
// when NullSet is on.

#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;

// The range an octet is kept in: the first octet runs from 1 (0 with allZero) to 223 (255 for
// a subnet mask), the others from 0 to 255. n is 1-4.
struct IpOctetRange {
    int lowest;
    int highest;
};
IpOctetRange gfnIpOctetRange(int n, bool allZero, bool forSubnetMask);

// An octet's text as the check leaves it: a number within the range, leading zeros dropped;
// text that is no number counts as 0. outOfRange tells that the entered value (entered) was
// moved to the nearer limit.
struct IpOctetCheck {
    QString text;
    bool outOfRange = false;
    int entered = 0;
};
IpOctetCheck gfnCheckIpOctet(const QString &text, const IpOctetRange &range);

class IPAddressTextBox : public QWidget {
    Q_OBJECT
public:
    explicit IPAddressTextBox(QWidget *parent = nullptr);

    QVariant IpAddress(int n) const;
    void setIpAddress(int n, const QVariant &value);
    QVariant IpAddress1() const { return IpAddress(1); }
    QVariant IpAddress2() const { return IpAddress(2); }
    QVariant IpAddress3() const { return IpAddress(3); }
    QVariant IpAddress4() const { return IpAddress(4); }
    void setIpAddress1(const QVariant &value) { setIpAddress(1, value); }
    void setIpAddress2(const QVariant &value) { setIpAddress(2, value); }
    void setIpAddress3(const QVariant &value) { setIpAddress(3, value); }
    void setIpAddress4(const QVariant &value) { setIpAddress(4, value); }
    // The four octets joined by dots as they were when an octet was last set through its
    // setter; empty while any box was empty then. Typing does not change it.
    QString IpAddressString() const { return mIpAddressString; }

    bool AllZero() const { return mAllZero; }
    void setAllZero(bool on) { mAllZero = on; }
    bool NullSet() const { return mNullSet; }
    void setNullSet(bool on) { mNullSet = on; }
    bool ShowDot() const;
    void setShowDot(bool on);
    // The adapter tool's mode for subnet masks; the data-input program leaves it off.
    bool ForSubnetMask() const { return mForSubnetMask; }
    void setForSubnetMask(bool on) { mForSubnetMask = on; }
    void setToolTipText2(const QString &text);

    static void sbTextSelectAll(QLineEdit *txtBox);

    // Checks the octet being typed now, as leaving it would (a button pressed with Enter reads
    // the address without the box being left); false when it had to be corrected, the message
    // shown.
    bool settle();

    QFrame *picIpAddress;
    std::array<QLineEdit *, 4> txtIpAddress{};
    QLabel *lblPeriod;

signals:
    void Change();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int boxIndex(QObject *watched) const;
    bool keyPress(int i, QKeyEvent *event);
    void keyRelease(int i, QKeyEvent *event);
    void focusBox(int i, bool selectAll, bool caretAtEnd);
    bool checkOctet(int i);
    void placeOctetBoxes();

    bool mAllZero = false;
    bool mNullSet = true;
    bool mForSubnetMask = false;
    QString mIpAddressString;
    bool mSkipKey = false; // the next key-down or key-up is swallowed (after an arrow key)
    bool mBoxHasFocus = false;
};
