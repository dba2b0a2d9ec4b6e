#include "platform/YieldSeam.h"

#include <QCoreApplication>

namespace {

YieldWatcher watcher;

// "void Class::method(int)" or "Outer::f()::<lambda()>": the qualified name of the function the
// code lies in, without its return type, its parameters and an anonymous namespace.
QString functionName(const char *signature)
{
    QString name = QString::fromLatin1(signature).section(QLatin1Char('('), 0, 0);
    name = name.section(QLatin1Char(' '), -1);
    name.remove(QLatin1String("{anonymous}::"));
    return name;
}

} // namespace

void gsbSetYieldWatcher(YieldWatcher watch) { watcher = std::move(watch); }

void gsbNoteYield(const std::source_location &where)
{
    if (watcher)
        watcher(functionName(where.function_name()));
}

void gsbProcessEvents(QEventLoop::ProcessEventsFlags flags, const std::source_location &where)
{
    gsbNoteYield(where);
    QCoreApplication::processEvents(flags);
}
