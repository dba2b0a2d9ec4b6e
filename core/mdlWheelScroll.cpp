#include "core/mdlWheelScroll.h"

#include "core/SharedProgramState.h"
#include "core/mdlErrorReport.h"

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
    if (gProgram().logRoutineUse)
        gsbWriteDebugLog(QStringLiteral("WheelStart"));
    WheelLineFilter *filter = WheelLineFilter::attachTo(form, grid);
    hookFilter() = filter;
    // A screen closed without releasing its hook must not keep the wheel from the next one.
    QObject::connect(form, &QObject::destroyed, filter, [filter] { delete filter; });
}

void gsbWheelUnhook()
{
    if (gProgram().logRoutineUse)
        gsbWriteDebugLog(QStringLiteral("WheelEnd"));
    delete hookFilter().data();
}
