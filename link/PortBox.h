#pragma once
// A port box of the settings screens of both programs, bound once: on entering it remembers
// the number it holds (or, holding none, `fallback`) and selects all; a change keeps the text
// within 1-65535 (gfnsClampPortText); leaving it with no number puts the remembered number
// back (gfnsPortTextOnLeave).

#include <QObject>
#include <functional>

class QLineEdit;

class PortBox : public QObject {
public:
    // The object lives as the box's child. Without `fallback` the number last remembered stays.
    static PortBox *bind(QLineEdit *box, std::function<qint32()> fallback = {});

    // Applies the leaving rule now when the box has the focus (a button pressed with Enter).
    void settle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PortBox(QLineEdit *box, std::function<qint32()> fallback);

    QLineEdit *mBox;
    std::function<qint32()> mFallback;
    qint32 mOnFocus = 0;
};
