#pragma once
// The clerk's hand: the inputs a walk gives, at a point of a control, as the clerk gives them.
// The hand on the offscreen platform delivers them through QTest; on a real desktop the X
// server's hand gives them.

#include <QPoint>
#include <QString>
#include <Qt>
#include <memory>

class QWidget;

class ClerkHand {
public:
    virtual ~ClerkHand() = default;
    virtual void click(QWidget *control, QPoint at) = 0;
    // The second press lands where the first did, within the double-click time.
    virtual void doubleClick(QWidget *control, QPoint at) = 0;
    // To whatever holds the keyboard: the window in front's focused control.
    virtual void key(int key, Qt::KeyboardModifiers modifiers) = 0;
    virtual void type(const QString &text) = 0;
    virtual void wheel(QWidget *control, QPoint at, int notches) = 0;
};

// The hand on a real desktop (tests/support/XHand.h) where there is one, else on the offscreen
// platform.
std::unique_ptr<ClerkHand> clerksHand();

// The hand on the offscreen platform.
class QTestHand final : public ClerkHand {
public:
    void click(QWidget *control, QPoint at) override;
    void doubleClick(QWidget *control, QPoint at) override;
    void key(int key, Qt::KeyboardModifiers modifiers) override;
    void type(const QString &text) override;
    void wheel(QWidget *control, QPoint at, int notches) override;
};
