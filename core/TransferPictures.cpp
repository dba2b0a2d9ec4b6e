/*
 * Puts one of the style's own standard icons into a label, and lets a count's text choose between
 * the normal and the greyed look.
 */
#include "core/TransferPictures.h"

#include <QIcon>
#include <QLabel>
#include <QStyle>
#include <array>

void showTransferPicture(QLabel *img, TransferPicture picture, bool active, int side)
{
    static const std::array<QStyle::StandardPixmap, 4> kinds{QStyle::SP_FileDialogDetailedView, QStyle::SP_MediaVolume,
                                                             QStyle::SP_MediaPlay, QStyle::SP_FileDialogContentsView};
    // The enum value is the index, so the table must keep the order of TransferPicture.
    const QIcon icon = img->style()->standardIcon(kinds[size_t(picture)]);
    img->setPixmap(icon.pixmap(QSize(side, side), active ? QIcon::Normal : QIcon::Disabled));
}

void showCountPicture(QLabel *img, QLabel *count, TransferPicture picture, int side)
{
    // Text that is no number reads as 0.
    const bool some = count->text().toInt() > 0;
    count->setEnabled(some);
    showTransferPicture(img, picture, some, side);
}
