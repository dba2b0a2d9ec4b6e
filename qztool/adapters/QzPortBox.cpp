#include "qztool/adapters/QzPortBox.h"

#include "core/mdlInput.h"
#include "platform/SystemBeep.h"

#include <QEvent>
#include <QLineEdit>

namespace {
constexpr int kRefusedPort = 56005;
constexpr int kHighestPort = 65535;

bool numeric(const QString &text, double &value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok;
}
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
    if (watched == mBox && event->type() == QEvent::FocusIn) {
        mlPortBack = mBox->text().trimmed().toInt();
    } else if (watched == mBox && event->type() == QEvent::FocusOut) {
        double value = 0;
        if (!numeric(mBox->text(), value))
            mBox->setText(QString::number(mlPortBack));
    }
    return QObject::eventFilter(watched, event);
}

void QzPortBox::txtPort_Change()
{
    double value = 0;
    if (!numeric(mBox->text(), value))
        return;
    if (value > kHighestPort) {
        mBox->setText(QString::number(kHighestPort));
    } else if (value < 1) {
        mBox->setText(QStringLiteral("1"));
    } else if (int(value) == kRefusedPort) {
        SystemBeep::beep();
        mBox->setText(QString::number(mlPortBack));
        gsbTextSelectAll(mBox);
    }
}
