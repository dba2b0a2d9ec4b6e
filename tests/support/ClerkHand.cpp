#include "tests/support/ClerkHand.h"

#include "tests/support/DoubleClick.h"
#include "tests/support/WindowSystemWheel.h"
#include "tests/support/XHand.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace {
// Where the keyboard goes: the focused control, else the window in front.
QWidget *keyboardHolder()
{
    if (QWidget *focused = QApplication::focusWidget())
        return focused;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}
} // namespace

// A click as handClick gives it, whose release finds no control where the press took it away (the
// pointer is then over whatever lies beneath, which the walk does not model).
void QTestHand::click(QWidget *control, QPoint at)
{
    const QPointer<QWidget> aimed = control;
    QTest::mousePress(control, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    const QPoint moved = at + QPoint(1, 0);
    if (aimed)
        QTest::mouseMove(aimed, moved);
    QCoreApplication::processEvents();
    if (aimed)
        QTest::mouseRelease(aimed, Qt::LeftButton, {}, moved);
    QCoreApplication::processEvents();
}

void QTestHand::doubleClick(QWidget *control, QPoint at) { doubleClickAt(control->mapToGlobal(at)); }

void QTestHand::key(int key, Qt::KeyboardModifiers modifiers)
{
    if (QWidget *holder = keyboardHolder())
        QTest::keyClick(holder, Qt::Key(key), modifiers);
}

void QTestHand::type(const QString &text)
{
    QWidget *holder = keyboardHolder();
    if (!holder)
        return;
    // Keys for what the keyboard has keys for; the rest, Japanese, as the input method commits it.
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(holder, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(c);
            QCoreApplication::sendEvent(holder, &commit);
        }
        if (!(holder = keyboardHolder()))
            return;
    }
}

void QTestHand::wheel(QWidget *control, QPoint, int notches) { wheelOver(control, notches); }

namespace {
// The clerk's inputs through the X server, at the control's point on the screen.
class XServerHand final : public ClerkHand {
public:
    void click(QWidget *control, QPoint at) override { XHand::click(control, at); }
    void doubleClick(QWidget *control, QPoint at) override { XHand::doubleClick(control, at); }
    void key(int key, Qt::KeyboardModifiers modifiers) override { XHand::key(Qt::Key(key), modifiers); }
    void type(const QString &text) override { XHand::type(text); }
    void wheel(QWidget *control, QPoint at, int notches) override { XHand::wheel(XHand::on(control, at), notches); }
};
} // namespace

std::unique_ptr<ClerkHand> clerksHand()
{
    if (XHand::available())
        return std::make_unique<XServerHand>();
    return std::make_unique<QTestHand>();
}
