/*
 * Builds the _harmonics extension module, which lets Python read stretches of sound files, make
 * waves, decompose samples and track whole files. A call checks its arguments while it holds the
 * GIL, releases it for the file work and the analysis, and takes it back before building Python
 * objects. Results leave as NumPy arrays that own their data, so they outlive the C++ objects they
 * came from. Decomposition objects pass one spare set of working memory among themselves, guarded
 * by the GIL alone. Errors from the audio and analysis code become Python exceptions in a
 * translator registered when the module loads.
 */
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <Python.h>

#include <bitset>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/constants.h"
#include "analysis/decomposition.h"
#include "analysis/wave.h"
#include "audio/sound_file.h"
#include "audio/track.h"
#include "python/records.h"
#include "report/export.h"
#include "report/number_text.h"
#include "report/track_columns.h"

namespace py = pybind11;

namespace python {

namespace {

using analysis::HarmonicCount;
using analysis::HighestHarmonic;
using analysis::SampleCount;

// Rows between two looks for Ctrl+C while a track runs without the GIL.
constexpr std::int64_t SignalCheckRows = 4096;
// The rate a Decomposition assumes when the caller names none; Read also puts it into its
// selection.
constexpr int DefaultRate = 44100;
// One spelling for both directions: ChannelOf accepts it and ChannelObject returns it.
constexpr const char* MixName = "mix";

// Values handed to NumPy without a copy: the array owns the vector.
template <typename T>
py::array_t<T> OwnedArray(std::vector<T>&& values)
{
    // The vector moves to the heap so that its buffer keeps its address for as long as the array
    // lives.
    auto owner = std::make_unique<std::vector<T>>(std::move(values));
    const auto size = static_cast<py::ssize_t>(owner->size());
    T* data = owner->data();
    // The capsule deletes the vector when the last array using it goes. The unique_ptr lets go
    // only once the capsule exists: if making it throws, the vector is still freed, and after that
    // it has just one owner.
    py::capsule base(owner.get(), [](void* p) { delete static_cast<std::vector<T>*>(p); });
    owner.release();
    // Passing base is what makes pybind11 refer to data instead of copying it.
    return py::array_t<T>(size, data, base);
}

// Copies the block, so changing the array in Python leaves the C++ side as it was.
py::array_t<std::int16_t> SamplesArray(const analysis::SampleBlock& block)
{
    return OwnedArray(std::vector<std::int16_t>(block.begin(), block.end()));
}

// Turns a NumPy array into a block without ever rounding or wrapping a sample to make it fit. It
// reads Python objects throughout, so it must run with the GIL held.
analysis::SampleBlock BlockOf(const py::array& samples)
{
    if (samples.ndim() != 1 || samples.size() != SampleCount)
        throw py::value_error("samples are 640 values in one dimension, not an array of shape " +
                              py::str(samples.attr("shape")).cast<std::string>());
    // Only signed and unsigned integers pass: floats are refused even when their values are whole,
    // and so are booleans, which have a kind of their own.
    const char kind = samples.dtype().kind();
    if (kind != 'i' && kind != 'u')
        throw py::type_error("samples are integers (16-bit), not " + py::str(samples.dtype()).cast<std::string>());
    // c_style yields one contiguous run, so a strided view such as a[::2] can be read through a
    // plain pointer. The wide type lets the range check see a value like 40000, which a 16-bit
    // conversion would have turned into -25536.
    const auto values = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>::ensure(samples);
    analysis::SampleBlock block;
    const std::int64_t* data = values.data();
    for (int j = 1; j <= SampleCount; ++j) {
        const std::int64_t value = data[j - 1];
        if (value < INT16_MIN || value > INT16_MAX)
            throw py::value_error("sample " + std::to_string(j - 1) + " is " + std::to_string(value) +
                                  ", outside the 16 bits -32768..32767");
        // The block counts from 1 and the array from 0; the error above names the sample by its
        // Python index.
        block[j] = static_cast<std::int16_t>(value);
    }
    return block;
}

// Checks only the lower bound, because how many channels there are is known only once a file is
// open.
int ChannelOf(const std::variant<int, std::string>& channel)
{
    if (const auto* name = std::get_if<std::string>(&channel)) {
        if (*name == MixName)
            return audio::MixChannel;
        throw py::value_error("channel is 1, 2, ... or \"mix\", not \"" + *name + "\"");
    }
    const int number = std::get<int>(channel);
    if (number < 1)
        throw py::value_error("channel is 1, 2, ... or \"mix\", not " + std::to_string(number));
    return number;
}

// The reverse of ChannelOf: what it returns can be passed back in as a channel.
py::object ChannelObject(int channel)
{
    if (channel == audio::MixChannel)
        return py::str(MixName);
    return py::int_(channel);
}

analysis::Order OrderOf(const std::string& key)
{
    if (const auto order = analysis::OrderOfKey(key))
        return *order;
    throw py::value_error("order is harmonic or amplitude, not \"" + key + "\"");
}

// what is the argument's name, for the error text. Order and repeats are lost in the set: [3, 3,
// 1] comes back from HarmonicList as [1, 3].
std::bitset<HarmonicCount> HarmonicsOf(const char* what, const std::vector<int>& harmonics)
{
    std::bitset<HarmonicCount> set;
    for (const int h : harmonics) {
        // Checked before the cast, which would turn a negative number into a huge index.
        if (h < 0 || h > HighestHarmonic)
            throw py::value_error(std::string(what) + " names harmonics 0..320, not " + std::to_string(h));
        set.set(static_cast<std::size_t>(h));
    }
    return set;
}

std::vector<int> HarmonicList(const std::bitset<HarmonicCount>& set)
{
    std::vector<int> list;
    for (int h = 0; h <= HighestHarmonic; ++h)
        if (set[static_cast<std::size_t>(h)])
            list.push_back(h);
    return list;
}

// 640 samples of a file and where they came from.
struct Stretch {
    analysis::SampleBlock block;
    std::filesystem::path path;
    analysis::SoundInfo info;
    std::int64_t start = 0;
    // Counted from 1, or audio::MixChannel for the mix.
    int channel = 1;
};

Stretch Read(const std::filesystem::path& path, std::int64_t start, const std::variant<int, std::string>& channel)
{
    if (start < 0)
        throw py::value_error("start is a frame counted from 0, not " + std::to_string(start));
    Stretch stretch;
    stretch.path = path;
    stretch.start = start;
    stretch.channel = ChannelOf(channel);
    // No Python object may be touched from here to the return. If the read throws, the guard's
    // destructor takes the GIL back while the stack unwinds, before the exception is translated.
    py::gil_scoped_release unlocked;
    const analysis::Selection selection{start, stretch.channel, false, DefaultRate};
    stretch.block = audio::ReadSelection(path, selection, &stretch.info);
    return stretch;
}

// Leaves a parameter optional until the shape is known, so one that was not given can be told from
// one given with its default value: cycles=4 is refused for noise although 4 is the default.
py::array_t<std::int16_t> Wave(const std::string& name, std::optional<double> cycles, std::optional<int> amplitude,
                               std::optional<double> phase, std::optional<double> duty,
                               std::optional<std::int64_t> seed)
{
    const auto shape = analysis::WaveShapeNamed(name);
    if (!shape)
        throw py::value_error("wave is one of sine, cosine, square, sawtooth, triangle, noise, not \"" + name + "\"");
    // One optional parameter: whether the caller gave it, whether this shape reads it, and the
    // words that tell the caller which waves take it. amplitude has no row, so it is never refused
    // for the shape.
    struct Use {
        const char* name;
        bool given;
        bool used;
        const char* which;
    };
    const Use uses[] = {
        {"cycles", cycles.has_value(), analysis::UsesCycles(*shape), "every wave but noise"},
        {"phase", phase.has_value(), analysis::UsesPhase(*shape), "every wave but noise"},
        {"duty", duty.has_value(), analysis::UsesDuty(*shape), "square"},
        {"seed", seed.has_value(), analysis::UsesSeed(*shape), "noise"},
    };
    // The first misfit in the order of the table is the one reported.
    for (const Use& use : uses) {
        if (use.given && !use.used)
            throw py::value_error(std::string(use.name) + " does not shape a " + name + " wave; it is for " +
                                  use.which);
    }
    analysis::WaveParameters wave;
    wave.shape = *shape;
    // A parameter left out keeps the value WaveParameters starts with, so the defaults are not
    // repeated here.
    wave.cycles = cycles.value_or(wave.cycles);
    wave.amplitude = amplitude.value_or(wave.amplitude);
    wave.phaseDeg = phase.value_or(wave.phaseDeg);
    wave.duty = duty.value_or(wave.duty);
    wave.seed = seed.value_or(wave.seed);
    return SamplesArray(analysis::MakeWave(wave));  // std::out_of_range names a parameter out of its range
}

// The parts of the last Decomposition let go, kept for the next one: Decompose
// writes all of them, and a megabyte of fresh memory costs more in page faults
// than the analysis itself. Only touched with the GIL held.
std::unique_ptr<analysis::Decomposition>& SpareParts()
{
    // Holds one set at most; null means that the next Decomposition allocates its own.
    static std::unique_ptr<analysis::Decomposition> spare;
    return spare;
}

std::unique_ptr<analysis::Decomposition> TakeParts()
{
    // Moving out leaves the slot null, so two live objects never share parts. The set still holds
    // the results of its former owner until Decompose overwrites them.
    if (SpareParts())
        return std::move(SpareParts());
    return std::make_unique<analysis::Decomposition>();
}

// One stretch taken apart in both orders under its switches.
class Decomposition {
public:
    // The parts are taken before the arguments are checked. When a check throws, the destructor
    // does not run, so the parts are freed instead of going back to the spare slot, and the next
    // construction allocates afresh.
    Decomposition(const py::array& samples, int rate, const std::vector<int>& mute, const std::vector<int>& solo)
        : rate_(rate), parts_(TakeParts())
    {
        if (rate < 1)
            throw py::value_error("rate is a number of frames a second above 0, not " + std::to_string(rate));
        const analysis::SampleBlock block = BlockOf(samples);
        analysis::Shaping shaping;
        shaping.switches.muted = HarmonicsOf("mute", mute);
        shaping.switches.soloed = HarmonicsOf("solo", solo);
        // The array and the lists have been copied into C++ values by now, so the analysis needs
        // no Python object. It writes only this object's parts, which lets several threads
        // construct at the same time.
        py::gil_scoped_release unlocked;
        analysis::Decompose(block, shaping, *parts_);
    }
    ~Decomposition()
    {
        // The first object to go fills the slot; while it is full, the parts of others are simply
        // freed.
        if (parts_ && !SpareParts())
            SpareParts() = std::move(parts_);
    }
    // The parts have a single owner, which hands them on exactly once, in the destructor.
    Decomposition(const Decomposition&) = delete;
    Decomposition& operator=(const Decomposition&) = delete;

    int Rate() const { return rate_; }
    py::array_t<std::int16_t> Source() const { return SamplesArray(parts_->source); }
    std::vector<int> Muted() const { return HarmonicList(parts_->shaping.switches.muted); }
    std::vector<int> Soloed() const { return HarmonicList(parts_->shaping.switches.soloed); }

    // The rate enters only here, when the rows are made; the analysis itself runs without it.
    // Entries 0..320 give 321 rows.
    py::array_t<TermRecord> Tables(const std::string& order) const
    {
        const analysis::SpectrumTables& tables = parts_->Tables(OrderOf(order));
        std::vector<TermRecord> rows;
        rows.reserve(HarmonicCount);
        for (int entry = 0; entry <= HighestHarmonic; ++entry)
            rows.push_back(TermRecordOf(analysis::TermOf(tables, entry, rate_)));
        return OwnedArray(std::move(rows));
    }

    py::array_t<SweepRecord> Sweep() const
    {
        std::vector<SweepRecord> rows;
        rows.reserve(HighestHarmonic);
        // Starts at 1, so row i of the array describes N = i + 1, and there are 320 rows.
        for (int n = 1; n <= HighestHarmonic; ++n)
            rows.push_back(SweepRecordOf(parts_->sweep, n));
        return OwnedArray(std::move(rows));
    }

    py::array_t<std::int16_t> Rebuild(int n, const std::string& order) const
    {
        if (n < 1 || n > HighestHarmonic)
            throw py::value_error("n is how many entries to rebuild from, 1..320, not " + std::to_string(n));
        analysis::SampleBlock rebuilt;
        parts_->sweep.Rebuilt(OrderOf(order), n, rebuilt);
        return SamplesArray(rebuilt);
    }

private:
    int rate_;
    std::unique_ptr<analysis::Decomposition> parts_;
};

// Holds the checks that need no file, shared by Plan and Track so that both refuse a request with
// the same words.
void CheckRangeRequest(std::int64_t hop, std::int64_t start, std::optional<std::int64_t> stop)
{
    if (hop < 1)
        throw py::value_error("hop is a number of frames above 0, not " + std::to_string(hop));
    if (start < 0)
        throw py::value_error("start is a frame counted from 0, not " + std::to_string(start));
    // stop is the frame after the last one, and one whole stretch must fit before it: with start
    // 100, stop 740 passes and 739 does not. Without a stop there is nothing to compare yet.
    if (stop && *stop < start + SampleCount)
        throw py::value_error(report::NoStretchText(start, *stop));
}

// The range a track of the file would go through, checked as the track checks
// it, as (rate, first frame, stretch count), without computing any stretch.
py::tuple Plan(const std::filesystem::path& path, std::int64_t hop, std::int64_t start,
               std::optional<std::int64_t> stop, const std::variant<int, std::string>& channel)
{
    CheckRangeRequest(hop, start, stop);
    const int channelNumber = ChannelOf(channel);
    int rate = 0;
    std::int64_t count = 0;
    {
        // The inner scope closes the file and takes the GIL back before the tuple is built, which
        // needs it. rate and count are declared outside to carry the results across.
        py::gil_scoped_release unlocked;
        audio::SoundFile file(path);
        const audio::StretchRange range = audio::CheckedRange(file, start, stop, hop, channelNumber);
        rate = file.Info().rate;
        count = audio::StretchReader(file, range).Count();  // a channel the file lacks fails here
    }
    return py::make_tuple(rate, start, count);
}

// The track's rows and the file's rate.
py::tuple Track(const std::filesystem::path& path, std::int64_t hop, std::int64_t start,
                std::optional<std::int64_t> stop, const std::variant<int, std::string>& channel,
                std::optional<int> threads)
{
    CheckRangeRequest(hop, start, stop);
    // The default goes through the same range check as a number from the caller.
    const int threadCount = threads.value_or(audio::DefaultThreadCount());
    if (threadCount < 1 || threadCount > audio::MaxThreadCount)
        throw py::value_error("threads is 1.." + std::to_string(audio::MaxThreadCount) + ", not " +
                              std::to_string(threadCount));
    const int channelNumber = ChannelOf(channel);

    // Declared outside the unlocked scope, because the rows become a NumPy array only after the
    // GIL is back.
    std::vector<TrackRecord> rows;
    int rate = 0;
    {
        py::gil_scoped_release unlocked;
        audio::SoundFile file(path);
        rate = file.Info().rate;
        const audio::StretchRange range = audio::CheckedRange(file, start, stop, hop, channelNumber);
        // The count follows from the range, so the rows are allocated once and not moved as they
        // grow.
        rows.reserve(static_cast<std::size_t>(audio::StretchCount(range)));
        // A row is appended without a lock and whatever its index, so this relies on TrackFile
        // calling back one call at a time and in the order of the index.
        audio::TrackFile(file, range, threadCount, [&](std::int64_t index, const analysis::StretchSummary& summary) {
            rows.push_back(TrackRecordOf({audio::StretchStart(range, index), rate, summary}));
            // The first look comes after row 4096 (index 4095); a shorter track finishes without
            // one.
            if ((index + 1) % SignalCheckRows == 0) {
                py::gil_scoped_acquire locked;
                // Needs the GIL, and so does error_already_set, which picks up the exception a
                // signal handler raised (KeyboardInterrupt for Ctrl+C). Throwing it ends the
                // track, and the rows so far are dropped.
                if (PyErr_CheckSignals() != 0)
                    throw py::error_already_set();
            }
        });
    }
    return py::make_tuple(OwnedArray(std::move(rows)), rate);
}

// c_style guarantees contiguous rows, so data[i] is row i.
std::string TrackCsv(const py::array_t<TrackRecord, py::array::c_style>& rows, int rate, bool header)
{
    if (rows.ndim() != 1)
        throw py::value_error("a track's rows are one-dimensional");
    // Pointer and count are read while the GIL is held; the argument keeps the array alive during
    // the unlocked loop.
    const TrackRecord* data = rows.data();
    const auto count = static_cast<std::size_t>(rows.size());
    py::gil_scoped_release unlocked;
    // Without the header the text holds rows alone, ready to follow text that already has one.
    std::string out = header ? report::CsvHeader(report::TrackColumns) + '\n' : std::string();
    for (std::size_t i = 0; i < count; ++i)
        report::AppendTrackCsvRow(out, TrackRowOf(data[i], rate));
    return out;
}

}  // namespace

}  // namespace python

// Runs when Python first imports the module. The name given here must match the extension's file
// name, or the import does not find its entry point.
PYBIND11_MODULE(_harmonics, m)
{
    using namespace python;
    using namespace pybind11::literals;

    // Each pair ties a C++ field to its column name in Python. The three registrations must come
    // before dtype::of below and before the first array of these records, since pybind11 throws
    // for a structure it does not know.
    PYBIND11_NUMPY_DTYPE_EX(TermRecord, entry, "entry", harmonic, "harmonic", frequencyHz, "frequency_hz", cos, "cos",
                            sin, "sin", power, "power", amplitude, "amplitude", phaseDeg, "phase_deg");
    PYBIND11_NUMPY_DTYPE_EX(SweepRecord, n, "n", harmonicOrderRms, "harmonic_order_rms", harmonicOrderMax,
                            "harmonic_order_max", amplitudeOrderRms, "amplitude_order_rms", amplitudeOrderMax,
                            "amplitude_order_max", amplitudeOrderHarmonic, "amplitude_order_harmonic");
    PYBIND11_NUMPY_DTYPE_EX(TrackRecord, start, "start", seconds, "seconds", rms, "rms", loudestHarmonic,
                            "loudest_harmonic", loudestAmplitude, "loudest_amplitude", n10PercentHarmonic,
                            "n_10pct_harmonic", n10PercentAmplitude, "n_10pct_amplitude", n1PercentHarmonic,
                            "n_1pct_harmonic", n1PercentAmplitude, "n_1pct_amplitude");

    m.doc() = "The compiled core of the harmonics package; use it through `import harmonics`.";

    // Static because the translator is a lambda without captures and must still reach it after
    // this function returns. With OSError as its base, an ordinary except OSError catches it too.
    static py::exception<audio::SoundError> soundError(m, "SoundError", PyExc_OSError);
    // An exception that matches no branch leaves the lambda, and pybind11 offers it to the next
    // translator.
    py::register_exception_translator([](std::exception_ptr raised) {
        try {
            if (raised)
                std::rethrow_exception(raised);
        } catch (const audio::SoundError& error) {
            PyErr_SetString(soundError.ptr(), error.what());
        } catch (const audio::EmptyRangeError& error) {
            // The same Python type as CheckRangeRequest raises, so a range without a stretch looks
            // alike to the caller whether it is found before or after the file is opened.
            PyErr_SetString(PyExc_ValueError, error.what());
        } catch (const std::out_of_range& error) {
            // Without this branch pybind11 would turn it into IndexError.
            PyErr_SetString(PyExc_ValueError, error.what());  // a wave parameter out of its range
        }
    });

    m.attr("SAMPLE_COUNT") = SampleCount;
    m.attr("HIGHEST_HARMONIC") = HighestHarmonic;
    m.attr("NO_COUNT") = NoCount;
    m.attr("TERM_DTYPE") = py::dtype::of<TermRecord>();
    m.attr("SWEEP_DTYPE") = py::dtype::of<SweepRecord>();
    m.attr("TRACK_DTYPE") = py::dtype::of<TrackRecord>();

    // No constructor is bound, so Python gets a Stretch only from read. samples builds a new array
    // at each access.
    py::class_<Stretch>(m, "Stretch", "640 samples of a sound file and the file's facts.")
        .def_property_readonly(
            "samples", [](const Stretch& s) { return SamplesArray(s.block); }, "The 640 samples, int16.")
        .def_property_readonly(
            "path", [](const Stretch& s) { return s.path; }, "The file read.")
        .def_property_readonly(
            "format", [](const Stretch& s) { return s.info.format; },
            "The file's format as libsndfile names it, e.g. 'WAV (Microsoft), Signed 16 bit PCM'.")
        .def_property_readonly(
            "rate", [](const Stretch& s) { return s.info.rate; }, "Frames a second.")
        .def_property_readonly(
            "channels", [](const Stretch& s) { return s.info.channels; }, "The file's channels.")
        .def_property_readonly(
            "frames", [](const Stretch& s) { return s.info.frames; }, "The file's length in frames.")
        .def_property_readonly(
            "start", [](const Stretch& s) { return s.start; }, "The first frame read, counted from 0.")
        .def_property_readonly(
            "channel", [](const Stretch& s) { return ChannelObject(s.channel); }, "The channel (1, 2, ...) or 'mix'.")
        .def("__repr__", [](const Stretch& s) {
            // The last frame is included: start 0 prints 0..639.
            return "<harmonics.Stretch of " + s.path.filename().string() + ", frames " + std::to_string(s.start) +
                   ".." + std::to_string(s.start + SampleCount - 1) + " of " +
                   (s.channel == audio::MixChannel ? std::string("the mix") : "channel " + std::to_string(s.channel)) +
                   ">";
        });

    m.def("read", &Read, "path"_a, "start"_a = 0, "channel"_a = 1,
          "Reads 640 samples of a sound file (anything libsndfile reads).\n\n"
          "path: the file.\n"
          "start: the first frame, counted from 0.\n"
          "channel: 1, 2, ... or 'mix' (the channels averaged, rounded to nearest, ties to even).\n\n"
          "Returns a Stretch: .samples (640 int16) and the file's facts (.rate, .channels, .frames,\n"
          ".format). Raises SoundError (an OSError) with harmonics-cli's message for a file that\n"
          "cannot be used.");

    // kw_only makes the caller name every option, and None stands for one not given, which Wave
    // relies on.
    m.def("wave", &Wave, "name"_a, py::kw_only(), "cycles"_a = py::none(), "amplitude"_a = py::none(),
          "phase"_a = py::none(), "duty"_a = py::none(), "seed"_a = py::none(),
          "The 640 samples of a built-in wave, exactly as `harmonics-cli --wave` makes them.\n\n"
          "name: sine, cosine, square, sawtooth, triangle or noise.\n"
          "cycles: periods over the 640 samples, in (0, 320], not only whole (default 4; not for noise).\n"
          "amplitude: 1..32767 (default 16000).\n"
          "phase: degrees, any finite number (default 0; not for noise).\n"
          "duty: the part of each period at +amplitude, in (0, 1) (default 0.5; square only).\n"
          "seed: 0..4294967295, of std::mt19937 (default 1; noise only).\n\n"
          "Returns 640 int16. Raises ValueError for a parameter out of its range or one the wave does not take.");

    py::class_<Decomposition>(m, "Decomposition",
                              "One stretch taken apart: the tables in both orders, the rebuild for any N and the\n"
                              "error of every N in both orders (the sweep), under the switches it was made with.")
        .def(py::init<const py::array&, int, const std::vector<int>&, const std::vector<int>&>(), "samples"_a,
             "rate"_a = DefaultRate, "mute"_a = std::vector<int>{}, "solo"_a = std::vector<int>{})
        .def_property_readonly("rate", &Decomposition::Rate, "The rate the frequencies are given at.")
        .def_property_readonly("source", &Decomposition::Source, "The 640 samples taken apart, int16.")
        .def_property_readonly("muted", &Decomposition::Muted, "The harmonics left out, ascending.")
        .def_property_readonly("soloed", &Decomposition::Soloed, "The harmonics soloed, ascending.")
        .def("tables", &Decomposition::Tables, "order"_a = "harmonic",
             "Entries 0..320 in the order asked for ('harmonic' or 'amplitude'), as a NumPy structured\n"
             "array with the columns of `harmonics-cli tables`: entry, harmonic, frequency_hz, cos, sin,\n"
             "power (the table's float cells), amplitude = sqrt(power), phase_deg = atan2(sin, cos) in\n"
             "degrees; each term is amplitude * cos(angle - phase). The switches do not change the tables.")
        .def_property_readonly(
            "by_harmonic", [](const Decomposition& d) { return d.Tables("harmonic"); }, "tables('harmonic').")
        .def_property_readonly(
            "by_amplitude", [](const Decomposition& d) { return d.Tables("amplitude"); }, "tables('amplitude').")
        .def_property_readonly("sweep", &Decomposition::Sweep,
                               "N = 1..320 in both orders, with the columns of `harmonics-cli sweep`: n,\n"
                               "harmonic_order_rms, harmonic_order_max, amplitude_order_rms,\n"
                               "amplitude_order_max, amplitude_order_harmonic (the harmonic step N added).")
        .def("rebuild", &Decomposition::Rebuild, "n"_a, "order"_a = "harmonic",
             "The rebuild from the mean term and entries 1..n (1..320) of the order, leaving out what the\n"
             "switches leave out (with a solo, from the soloed harmonics only): 640 int16.");

    // The underscored functions give no defaults, so the Python code calling them must pass every
    // argument; stop and threads may be None.
    m.def("_track", &Track, "path"_a, "hop"_a, "start"_a, "stop"_a, "channel"_a, "threads"_a,
          "The rows of a track and the file's rate (see harmonics.track).");
    m.def("_plan", &Plan, "path"_a, "hop"_a, "start"_a, "stop"_a, "channel"_a,
          "(rate, first frame, stretches) of the range a track would go through, checked as track checks it.");
    m.def("_track_csv", &TrackCsv, "rows"_a, "rate"_a, "header"_a,
          "The rows of a track as harmonics-cli prints them (see harmonics.Track.to_csv).");
}
