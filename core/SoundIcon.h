#pragma once
// The icons of the sound kinds of a sound file, for the sound grids and their legends:
// 1 u-law 8-bit 22.05 kHz, 2 16-bit PCM 22.05 kHz, 4 16-bit PCM 44.1 kHz (3 is not used).
// The control itself always keeps a 28 x 28 pixel size.

#include <QPixmap>
#include <QWidget>
#include <array>

class SoundIcon : public QWidget {
    Q_OBJECT
public:
    explicit SoundIcon(QWidget *parent = nullptr);

    // The 16 x 16 icon of entry 1-4; a null pixmap for any other index.
    QPixmap GetIcon(int ImageIndex) const;

private:
    std::array<QPixmap, 4> ilsIcon;
};
