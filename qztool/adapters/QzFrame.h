#pragma once
// The frame of the adapter forms: an etched box whose top line runs through the middle of its
// caption, so the captions and boxes placed inside it from its top stand clear of the line
// (the style's own frame draws the line under the caption, across them). Its caption and
// what stands in it are in the forms' bold frame font.

#include <QGroupBox>

class QzFrame : public QGroupBox {
public:
    explicit QzFrame(const QString &title, QWidget *parent);

    // The y of the frame's top line.
    int lineY() const;
    // Where the caption shows its letters (from their top to their baseline); empty without one.
    QRect captionLetters() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The top of the caption's line of text.
    int captionTop() const;
};
