#include "core/mdlWheelScroll.h"

#include "platform/SpreadGrid.h"

#include <QPointer>
#include <QWidget>

namespace {

// The filter that the hook put on its screen; it is owned by the grid, so it goes with it.
QPointer<WheelLineFilter> &hookFilter()
{
    static QPointer<WheelLineFilter> filter;
    return filter;
}

} // namespace

void gsbWheelHook(QWidget *form, QAbstractScrollArea *grid)
{
    if (hookFilter() || !form || !grid)
        return;
    WheelLineFilter *filter = WheelLineFilter::attachTo(form, grid);
    hookFilter() = filter;
    // A screen closed without releasing its hook must not keep the wheel from the next one.
    QObject::connect(form, &QObject::destroyed, filter, [filter] { delete filter; });
}

void gsbWheelUnhook() { delete hookFilter().data(); }
