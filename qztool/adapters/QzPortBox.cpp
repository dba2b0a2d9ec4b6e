/*
 * Keeps the text of a port box valid from two sides: the event filter acts when the focus comes
 * and goes, and txtPort_Change acts at each change of the text. Both rely on mlPortBack, which is
 * set as the focus arrives.
 */
#include "qztool/adapters/QzPortBox.h"

#include "core/mdlInput.h"
#include "link/PortText.h"
#include "platform/SystemBeep.h"

#include <QEvent>
#include <QLineEdit>

namespace {
constexpr int kRefusedPort = 56005;
} // namespace

QzPortBox *QzPortBox::bind(QLineEdit *txtPort) { return new QzPortBox(txtPort); }

QzPortBox::QzPortBox(QLineEdit *txtPort)
    : QObject(txtPort), mBox(txtPort)
{
    setObjectName(QStringLiteral("portRule"));
    mBox->installEventFilter(this);
    gsbBindSelectAllOnFocus(mBox);
    connect(mBox, &QLineEdit::textChanged, this, &QzPortBox::txtPort_Change);
}

bool QzPortBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mBox && event->type() == QEvent::FocusIn)
        mlPortBack = gfnlPortNumber(mBox->text()).value_or(0);
    else if (watched == mBox && event->type() == QEvent::FocusOut)
        mBox->setText(gfnsPortTextOnLeave(mBox->text(), mlPortBack));
    return QObject::eventFilter(watched, event);
}

void QzPortBox::txtPort_Change()
{
    const QString clamped = gfnsClampPortText(mBox->text());
    if (clamped != mBox->text()) {
        // setText signals textChanged again, so this slot runs once more inside the call and tests
        // the clamped text for the refused port there. Clamping must leave an already clamped text
        // as it is, or this would not end.
        mBox->setText(clamped);
    } else if (gfnlPortNumber(clamped) == kRefusedPort) {
        SystemBeep::beep();
        mBox->setText(QString::number(mlPortBack));
        gsbTextSelectAll(mBox);
    }
}
