/*
 * Corrects a port box at two moments: each text change is clamped at once, and losing the focus,
 * or settle, restores the remembered number if the text is none.
 */
#include "link/PortBox.h"

#include "core/mdlInput.h"
#include "link/PortText.h"

#include <QEvent>
#include <QLineEdit>

PortBox *PortBox::bind(QLineEdit *box, std::function<qint32()> fallback) { return new PortBox(box, std::move(fallback)); }

PortBox::PortBox(QLineEdit *box, std::function<qint32()> fallback) : QObject(box), mBox(box), mFallback(std::move(fallback))
{
    box->installEventFilter(this);
    gsbBindSelectAllOnFocus(box);
    connect(box, &QLineEdit::textChanged, this, [this] {
        const QString corrected = gfnsClampPortText(mBox->text());
        // setText raises textChanged again; the comparison ends that: 70000 becomes 65535, which
        // clamps to itself.
        if (corrected != mBox->text())
            mBox->setText(corrected);
    });
}

void PortBox::settle()
{
    if (mBox->hasFocus())
        mBox->setText(gfnsPortTextOnLeave(mBox->text(), mOnFocus));
}

bool PortBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mBox) {
        // value_or evaluates its argument first, so the fallback is called even when the box holds
        // a number.
        if (event->type() == QEvent::FocusIn)
            mOnFocus = gfnlPortNumber(mBox->text()).value_or(mFallback ? mFallback() : mOnFocus);
        else if (event->type() == QEvent::FocusOut)
            mBox->setText(gfnsPortTextOnLeave(mBox->text(), mOnFocus));
    }
    return QObject::eventFilter(watched, event);
}
