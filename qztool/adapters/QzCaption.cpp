#include "qztool/adapters/QzCaption.h"

#include "core/ScreenKit.h"
#include "platform/Twips.h"
#include "qztool/adapters/QzFrame.h"

#include <QLabel>
#include <algorithm>

QLabel *qzCaption(QWidget *parent, const QString &name, const QString &text, QRect place)
{
    place.setTop(std::min(place.top(), place.bottom() + 1 - Twips::toPixels(270)));
    // Grown up, it stops short of the letters of its frame's caption.
    if (const auto *frame = dynamic_cast<const QzFrame *>(parent); frame && place.intersects(frame->captionLetters()))
        place.setTop(frame->captionLetters().bottom() + 1);
    return named(new QLabel(text, parent), name, place);
}
