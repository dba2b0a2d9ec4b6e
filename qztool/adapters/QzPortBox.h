#pragma once
// The port box of the main unit's address for the adapters ("ポート", in the list editor and
// the detail dialog): on focus it remembers its value and selects all; typing keeps the value
// within 1-65535 and refuses 56005 (the unit's own port for this program) with a beep and the
// remembered value; leaving it with no number puts the remembered value back.

#include <QObject>

class QLineEdit;

class QzPortBox : public QObject {
    Q_OBJECT
public:
    // Binds the rules to the box; the object lives as the box's child.
    static QzPortBox *bind(QLineEdit *txtPort);

    int remembered() const { return mlPortBack; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit QzPortBox(QLineEdit *txtPort);
    void txtPort_Change();

    QLineEdit *mBox;
    int mlPortBack = 0;
};
