#pragma once
// The three sound formats the unit plays, numbered by their byte rate in units of 22,050 bytes
// per second, and the format code that sound files and the unit's file information carry.

#include <cstdint>

namespace SoundKind {
constexpr std::int16_t None = 0;
constexpr std::int16_t MuLaw22k = 1;   // mu-law, 8 bits, mono, 22,050 Hz
constexpr std::int16_t Pcm22k = 2;     // PCM, 16 bits, mono, 22,050 Hz
constexpr std::int16_t Pcm44k = 4;     // PCM, 16 bits, mono, 44,100 Hz
constexpr std::int32_t BytesPerSecondUnit = 22050;
}

namespace SoundFormatCode {
constexpr std::uint8_t MuLaw22k = 0x12;
constexpr std::uint8_t Pcm22k = 0x02;
constexpr std::uint8_t Pcm44k = 0x04;
}

// Kind to format code; 0 for anything that is not a kind.
std::uint8_t fnbSoundKindToCode(std::int16_t kind);
// Format code to kind; SoundKind::None for an unknown code.
std::int16_t gfniSoundCodeToKind(std::uint8_t code);
