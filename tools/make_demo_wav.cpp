// Writes the demo sound: one second of a sung "ah" (a glottal-like source of
// 40 harmonics shaped by three vowel formants, with a gentle vibrato), as a
// 16-bit stereo 44100 Hz RIFF/WAVE file.
//
//   make_demo_wav OUTPUT.wav

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int SampleRate = 44100;
constexpr int Channels = 2;
constexpr int Frames = SampleRate;  // one second
// The highest partial lies near 40 * 196 = 7840 Hz, well below half the sample rate, so none folds
// back.
constexpr int HarmonicsUsed = 40;
constexpr double Fundamental = 196.0;  // G3
constexpr double VibratoRate = 5.5;
// A fraction of the fundamental: 196 * 0.006 moves it about 1.2 Hz either way.
constexpr double VibratoDepth = 0.006;
constexpr double AttackSeconds = 0.012;
constexpr double ReleaseSeconds = 0.15;
constexpr double Peak = 16000.0;  // the loader's 1.25 gain keeps it well inside 16 bits
constexpr double RightGain = 0.8;

struct Formant {
    double frequency;
    double bandwidth;
    double gain;
};
constexpr Formant Vowel[] = {{730.0, 90.0, 1.0}, {1090.0, 110.0, 0.5}, {2440.0, 170.0, 0.25}};

// Resonance curve of the vocal tract at frequency f.
double FormantEnvelope(double f)
{
    double sum = 0.0;
    for (const Formant& formant : Vowel) {
        // Distance from the centre in half bandwidths. At 730 + 45 Hz, d is 1 and the first
        // formant contributes half its gain.
        const double d = (f - formant.frequency) / (formant.bandwidth / 2.0);
        sum += formant.gain / (1.0 + d * d);
    }
    return sum;
}

std::vector<double> Voice()
{
    std::vector<double> out(Frames);
    double phase = 0.0;  // of the fundamental, in cycles
    for (int n = 0; n < Frames; ++n) {
        const double t = static_cast<double>(n) / SampleRate;
        const double f0 = Fundamental * (1.0 + VibratoDepth * std::sin(2.0 * std::numbers::pi * VibratoRate * t));
        // The phase is summed sample by sample because f0 keeps changing; computing it as f0 * t
        // would make the pitch swing grow with time.
        phase += f0 / SampleRate;
        double v = 0.0;
        for (int k = 1; k <= HarmonicsUsed; ++k) {
            const double tilt = 1.0 / k;  // glottal source falls off with frequency
            // The 0.15 keeps harmonics between formants from vanishing, and 0.3 * k starts each at
            // a different phase.
            v += tilt * (0.15 + FormantEnvelope(k * f0)) * std::sin(2.0 * std::numbers::pi * k * phase + 0.3 * k);
        }
        const double attack = std::min(1.0, t / AttackSeconds);
        // Fades over the last 0.15 s, from t = 0.85. The 1.0 is the length in seconds, so it must
        // follow Frames if that changes.
        const double release = std::min(1.0, (1.0 - t) / ReleaseSeconds);
        out[n] = v * attack * release;
    }
    return out;
}

void PutLittleEndian(std::string& bytes, std::uint32_t value, int size)
{
    // Lowest byte first: 44100 is 0xAC44 and goes out in four bytes as 44 AC 00 00.
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string WaveFile(const std::vector<double>& voice)
{
    // The loudest sample scales the whole voice to Peak, so voice needs at least one non-zero
    // value.
    double peak = 0.0;
    for (double v : voice)
        peak = std::max(peak, std::abs(v));

    const std::uint32_t dataSize = Frames * Channels * 2;
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 for the rest of the headers plus 176400
    // of data.
    PutLittleEndian(bytes, 36 + dataSize, 4);
    bytes += "WAVEfmt ";
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, 1, 2);  // PCM
    PutLittleEndian(bytes, Channels, 2);
    PutLittleEndian(bytes, SampleRate, 4);
    PutLittleEndian(bytes, SampleRate * Channels * 2, 4);
    PutLittleEndian(bytes, Channels * 2, 2);
    PutLittleEndian(bytes, 16, 2);
    bytes += "data";
    PutLittleEndian(bytes, dataSize, 4);
    for (double v : voice) {
        const double left = std::round(v / peak * Peak);
        const double right = std::round(v / peak * Peak * RightGain);
        // The signed cast comes first because converting a negative double straight to an unsigned
        // type is undefined.
        PutLittleEndian(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(left)), 2);
        PutLittleEndian(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(right)), 2);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_demo_wav OUTPUT.wav\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    const std::string bytes = WaveFile(Voice());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing pushes buffered bytes out, so a failed open, write or flush shows up in this one
    // check.
    if (!out.flush()) {
        std::cerr << "make_demo_wav: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
