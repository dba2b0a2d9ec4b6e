// Writes the monitor's alarm sound "Alarm.wav": a short two-tone chime (8 kHz, 16-bit mono PCM)
// that the monitor plays in a loop.
//   qvr_alarmbuild <output.wav>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void put16(std::vector<unsigned char> &out, std::uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void put32(std::vector<unsigned char> &out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

void tag(std::vector<unsigned char> &out, const char *text)
{
    out.insert(out.end(), text, text + 4);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvr_alarmbuild <output.wav>\n");
        return 2;
    }
    constexpr int rate = 8000;
    constexpr double pi = 3.14159265358979323846;
    std::vector<std::int16_t> samples;
    // 880 Hz and 660 Hz, 0.2 s each, then 0.2 s of silence.
    for (const double tone : {880.0, 660.0, 0.0}) {
        for (int i = 0; i < rate / 5; ++i) {
            const double fade = std::min(1.0, std::min(i, rate / 5 - i) / 80.0);
            samples.push_back(static_cast<std::int16_t>(tone == 0.0 ? 0 : 12000 * fade * std::sin(2 * pi * tone * i / rate)));
        }
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out;
    tag(out, "RIFF");
    put32(out, 36 + dataBytes);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);        // PCM
    put16(out, 1);        // mono
    put32(out, rate);
    put32(out, rate * 2); // bytes per second
    put16(out, 2);        // block align
    put16(out, 16);       // bits per sample
    tag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : samples)
        put16(out, static_cast<std::uint16_t>(s));
    std::FILE *file = std::fopen(argv[1], "wb");
    if (!file)
        return 1;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}
