#pragma once
// Counts the times a window is hidden. Giving a shown window new flags through
// QWidget::setWindowFlags hides it and makes its native window anew, which the window manager
// then stacks afresh; a window changed in place is never hidden.

#include <QEvent>
#include <QWidget>

class WindowHides : public QObject {
public:
    explicit WindowHides(QWidget &window) { window.installEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        m_count += event->type() == QEvent::Hide;
        return false;
    }

private:
    int m_count = 0;
};
