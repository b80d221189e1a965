// From a click on Button1 to the blue trace in the window's image, in an
// offscreen Qt run on the demo sound.

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

#include "analysis/angle_table.h"
#include "window/application.h"
#include "window/tspinedit.h"
#include "window/unit1.h"

namespace {

void SetUp(benchmark::State& state)
{
    Form1->SpinEdit1->SetText(QString::number(state.range(0)));
    Form1->CheckBox1->blockSignals(true);
    Form1->CheckBox1->setChecked(state.range(1) != 0);
    Form1->CheckBox1->blockSignals(false);
}

// The command runs inside the click: analysis, ordering, rebuild, restore, blue trace.
void ClickToImage(benchmark::State& state)
{
    SetUp(state);
    for (auto _ : state)
        Form1->Button1->click();
}
BENCHMARK(ClickToImage)
    ->ArgNames({"N", "ordered"})
    ->Args({1, 0})
    ->Args({320, 0})
    ->Args({320, 1})
    ->Unit(benchmark::kMicrosecond);

// The same, plus Qt painting the changed parts of the image onto the window.
void ClickToScreen(benchmark::State& state)
{
    SetUp(state);
    for (auto _ : state) {
        Form1->Button1->click();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(ClickToScreen)->ArgNames({"N", "ordered"})->Args({320, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    window::Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QDir::setCurrent(QStringLiteral(HARMONICS_DEMO_SOUND_DIR));
    analysis::SharedAngleTable();
    TForm1 form;
    form.show();
    QCoreApplication::processEvents();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
