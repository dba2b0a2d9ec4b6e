#include "core/FormLoaded.h"

#include "core/ScreenLifetime.h"

#include <QApplication>
#include <QWidget>

bool gfnfIsFormLoaded(const QWidget *form)
{
    if (!form)
        return false;
    const auto widgets = QApplication::allWidgets();
    // One unloaded while its handlers run is only waiting for its deletion.
    return std::any_of(widgets.cbegin(), widgets.cend(), [form](const QWidget *w) { return w == form; }) && !isUnloaded(form);
}
