/*
 * Keeps one table of callbacks, created empty on first use.
 */
#include "qztool/shell/QzScreenLinks.h"

QzScreenLinks &gQzLinks()
{
    static QzScreenLinks links;
    return links;
}
