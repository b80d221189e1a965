// harmonics-lab's window, offscreen, playing the rebuild of the demo sound's
// first stretch: from a switch, an edit, a drawing step or a wave parameter to
// every view repainted into its image and the next turn of the loop handed to
// the sound output. The output here keeps the block it is handed, as the real
// player does at that point; what it plays after is the player's own affair.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include <QApplication>
#include <QEventLoop>

#include "analysis/angle_table.h"
#include "analysis/decomposition.h"
#include "lab/exploration.h"
#include "lab/main_window.h"
#include "lab/playback_controller.h"
#include "lab/session_controller.h"
#include "lab/sound_output.h"

namespace {

const char* demoSound = HARMONICS_DEMO_SOUND;

// Keeps what it is handed and counts the handings: the loop's next turn.
class KeptOutput : public lab::SoundOutput {
public:
    bool Start(const analysis::SampleBlock& block, int) override
    {
        Keep(block);
        playing_ = true;
        emit playingChanged(true);
        return true;
    }
    void SetBlock(const analysis::SampleBlock& block) override { Keep(block); }
    void Stop() override
    {
        playing_ = false;
        emit playingChanged(false);
    }
    // Loops only: no file is played here.
    bool StartFile(std::shared_ptr<playback::FrameSource>, std::int64_t, int) override { return false; }
    void SetSource(std::shared_ptr<playback::FrameSource>) override {}
    std::int64_t HeardFrame() const override { return -1; }
    void SetVolume(double) override {}
    bool IsPlaying() const override { return playing_; }

    int handed = 0;
    analysis::SampleBlock kept;

private:
    void Keep(const analysis::SampleBlock& b)
    {
        kept = b;
        ++handed;
    }
    bool playing_ = false;
};

// The demo sound open in a shown window, N = 40 by amplitude, its rebuild playing.
class Window {
public:
    Window()
    {
        auto output = std::make_unique<KeptOutput>();
        output_ = output.get();
        window_ = std::make_unique<lab::MainWindow>(std::move(output));
        window_->show();
        QEventLoop loop;
        QObject::connect(&Controller(), &lab::SessionController::idle, &loop, &QEventLoop::quit);
        window_->OpenFile(QString::fromLatin1(demoSound));
        loop.exec();
        if (!Controller().State().IsOpen())
            throw std::runtime_error("cannot open the demo sound");
        Controller().SetOrder(analysis::Order::ByAmplitude);
        Controller().SetN(40);
        window_->findChild<lab::PlaybackController*>()->PlayRebuild();
    }
    lab::MainWindow* operator->() { return window_.get(); }
    lab::SessionController& Controller() const { return window_->findChild<lab::Exploration*>()->Session(); }

    // Every handing must have been this state's rebuild.
    void Check(benchmark::State& state, int handedBefore) const
    {
        if (output_->handed - handedBefore < state.iterations() || !(output_->kept == Controller().State().Rebuild()))
            state.SkipWithError("the sound did not follow every change");
    }
    int Handed() const { return output_->handed; }

private:
    KeptOutput* output_ = nullptr;
    std::unique_ptr<lab::MainWindow> window_;
};

// Harmonic 3 muted and unmuted in turn: the tables reshaped, both orders swept.
void SwitchHarmonic(benchmark::State& state)
{
    Window window;
    const int before = window.Handed();
    for (auto _ : state)
        window.Controller().SwitchHarmonics({3}, lab::SessionController::Switch::Mute);
    window.Check(state, before);
}
BENCHMARK(SwitchHarmonic)->Unit(benchmark::kMillisecond);

// Harmonic 5's amplitude edited to one of two values in turn: reordered too.
void EditAmplitude(benchmark::State& state)
{
    Window window;
    const int before = window.Handed();
    bool loud = false;
    for (auto _ : state) {
        loud = !loud;
        window.Controller().SetEdit(5, analysis::Edit{loud ? 9000.0 : 10.0, 30.0});
    }
    window.Check(state, before);
}
BENCHMARK(EditAmplitude)->Unit(benchmark::kMillisecond);

// A stroke under way, the pointer moving over 40 positions each step: new
// samples analysed, ordered and swept.
void DrawStep(benchmark::State& state)
{
    Window window;
    window.Controller().BeginStroke({100, 0});
    const int before = window.Handed();
    int step = 0;
    for (auto _ : state) {
        ++step;
        window.Controller().ContinueStroke({100 + (step % 2) * 40, (step % 7) * 1000 - 3000});
    }
    window.Controller().EndStroke();
    window.Check(state, before);
}
BENCHMARK(DrawStep)->Unit(benchmark::kMillisecond);

// The wave's amplitude changed, as its spin box does: the wave made and decomposed.
void WaveParameter(benchmark::State& state)
{
    Window window;
    analysis::WaveParameters wave;
    window.Controller().SetWave(wave);
    const int before = window.Handed();
    for (auto _ : state) {
        wave.amplitude = wave.amplitude == 16000 ? 16001 : 16000;
        window.Controller().SetWave(wave);
    }
    window.Check(state, before);
}
BENCHMARK(WaveParameter)->Unit(benchmark::kMillisecond);

// For comparison, the core's part of a switch alone: the tables reshaped and
// both orders swept (analysis::Reshape), no window.
void ReshapeOnly(benchmark::State& state)
{
    Window window;
    const auto stretch = window.Controller().State().Snapshot();
    auto decomposition = std::make_unique<analysis::Decomposition>();
    analysis::Decompose(stretch->decomposition.source, *decomposition);
    analysis::Shaping shaping;
    for (auto _ : state) {
        shaping.switches.muted.flip(3);
        analysis::Reshape(shaping, *decomposition);
        benchmark::DoNotOptimize(decomposition->sweep.Point(analysis::Order::ByAmplitude, 40));
    }
}
BENCHMARK(ReshapeOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    analysis::SharedAngleTable();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
