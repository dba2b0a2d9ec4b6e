/*
 * Hands each yield to one replaceable watcher, if set, before letting Qt run the pending events,
 * so the watcher acts first.
 */
#include "platform/YieldSeam.h"

#include <QCoreApplication>

namespace {

YieldWatcher watcher;

} // namespace

void gsbSetYieldWatcher(YieldWatcher watch) { watcher = std::move(watch); }

void gsbNoteYield(const char *where)
{
    if (watcher)
        watcher(QString::fromLatin1(where));
}

void gsbProcessEvents(QEventLoop::ProcessEventsFlags flags, const char *where)
{
    gsbNoteYield(where);
    QCoreApplication::processEvents(flags);
}
