#pragma once
// Keeps every window of the process from painting while it lives: a fault run's judges look at
// the screens' state (shown, enabled, focus, pointer, boxes) and the files, never at pixels, and
// rendering the offscreen windows was most of a run's work. Each window shown meanwhile has its
// updates turned off before it is first exposed, which its children inherit; the widgets' state,
// geometry, focus and showing and hiding go on as before. Never for tests that look at pictures.

#include <QObject>

class PaintingOff final : public QObject {
public:
    PaintingOff();
    ~PaintingOff() override;
    PaintingOff(const PaintingOff &) = delete;
    PaintingOff &operator=(const PaintingOff &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
