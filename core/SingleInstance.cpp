#include "core/SingleInstance.h"

#include <QEvent>
#include <QWidget>

namespace {

constexpr char kDeleteOnClose[] = "closeDeletes";

// Notes at each close whether the form is to be deleted by it: the close that goes through
// clears that attribute before it schedules the deletion, one the form refuses leaves it.
class CloseWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            watched->setProperty(kDeleteOnClose, static_cast<QWidget *>(watched)->testAttribute(Qt::WA_DeleteOnClose));
        return false;
    }
};

} // namespace

void watchClose(QWidget *form) { form->installEventFilter(new CloseWatch(form)); }

bool isClosedForGood(const QWidget *form)
{
    return form->property(kDeleteOnClose).toBool() && !form->testAttribute(Qt::WA_DeleteOnClose);
}
