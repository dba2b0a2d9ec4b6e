/*
 * Sounds the desktop's beep and counts each request for one.
 */
#include "platform/SystemBeep.h"

#include <QApplication>

namespace SystemBeep {
namespace {
int beeps = 0;
}

void beep()
{
    ++beeps;
    QApplication::beep();
}

int count() { return beeps; }

} // namespace SystemBeep
