#include "qztool/adapters/QzCaption.h"

#include "core/ScreenKit.h"
#include "platform/Twips.h"

#include <QLabel>
#include <algorithm>

QLabel *qzCaption(QWidget *parent, const QString &name, const QString &text, QRect place)
{
    place.setTop(std::min(place.top(), place.bottom() + 1 - Twips::toPixels(270)));
    return named(new QLabel(text, parent), name, place);
}
