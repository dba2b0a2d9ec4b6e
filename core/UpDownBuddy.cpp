/*
 * Links a spin box and a line edit in both directions, with the line edit holding the text the
 * user sees.
 */
#include "core/UpDownBuddy.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

void gsbBindUpDown(QSpinBox *upDown, QLineEdit *box)
{
    // The box shows the number; the control is only its arrows.
    upDown->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    upDown->setFixedWidth(18);
    QObject::connect(upDown, &QSpinBox::valueChanged, box, [box](int value) { box->setText(QString::number(value)); });
    QObject::connect(box, &QLineEdit::textChanged, upDown, [upDown](const QString &text) {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (ok) {
            // With a maximum of 50, typing 70 sets the control to 50; unblocked, that would
            // overwrite the 70.
            const QSignalBlocker quiet(upDown);
            upDown->setValue(value);
        }
    });
}
