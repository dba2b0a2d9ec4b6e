/*
 * Translates between kind numbers and format codes with two switches that mirror each other, so a
 * new format needs a case in both.
 */
#include "devicedata/SoundKind.h"

std::uint8_t fnbSoundKindToCode(std::int16_t kind)
{
    switch (kind) {
    case SoundKind::MuLaw22k:
        return SoundFormatCode::MuLaw22k;
    case SoundKind::Pcm22k:
        return SoundFormatCode::Pcm22k;
    case SoundKind::Pcm44k:
        return SoundFormatCode::Pcm44k;
    default:
        return 0;
    }
}

std::int16_t gfniSoundCodeToKind(std::uint8_t code)
{
    switch (code) {
    case SoundFormatCode::MuLaw22k:
        return SoundKind::MuLaw22k;
    case SoundFormatCode::Pcm22k:
        return SoundKind::Pcm22k;
    case SoundFormatCode::Pcm44k:
        return SoundKind::Pcm44k;
    // Code 0, which stands for no kind, also lands here.
    default:
        return SoundKind::None;
    }
}
