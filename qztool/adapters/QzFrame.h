#pragma once
// The frame of the adapter forms: an etched box whose top line runs through the middle of its
// caption, so the captions and boxes placed inside it from its top stand clear of the line
// (the style's own frame draws the line under the caption, across them).

#include <QGroupBox>

class QzFrame : public QGroupBox {
public:
    explicit QzFrame(const QString &title, QWidget *parent);

    // The y of the frame's top line.
    int lineY() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
