#include "core/FormLoaded.h"

#include <QApplication>
#include <QWidget>

bool gfnfIsFormLoaded(const QWidget *form)
{
    if (!form)
        return false;
    const auto widgets = QApplication::allWidgets();
    return std::any_of(widgets.cbegin(), widgets.cend(), [form](const QWidget *w) { return w == form; });
}
