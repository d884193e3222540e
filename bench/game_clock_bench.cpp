// How long the game's own work takes: a walking step (which reads its picture from
// disk), a vitals tick, and a whole minute and a half of play in virtual time.

#include "core/game.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

class BuiltPictures : public Platform {
public:
    QString programFolder() const override { return QStringLiteral(PILEMO_PROGRAM_DIR); }
    void quit() override {}
    void beep() override {}
};

void runUntil(Scheduler& scheduler, qint64 ms)
{
    for (auto due = scheduler.nextDue(); due && *due <= ms; due = scheduler.nextDue())
        scheduler.advanceTo(*due);
}

void WalkingStep(benchmark::State& state)
{
    BuiltPictures platform;
    Game game(platform);
    game.form1.Form_Load();
    runUntil(game.scheduler, 4200);
    for (auto _ : state) {
        game.shared.PetState = QStringLiteral("G");
        game.form1.Timer1_Timer();
        benchmark::DoNotOptimize(game.form1.Image1.left);
    }
}
BENCHMARK(WalkingStep);

void VitalsTick(benchmark::State& state)
{
    BuiltPictures platform;
    Game game(platform);
    game.form1.Form_Load();
    for (auto _ : state) {
        game.shared.Vigour = 50;
        game.form1.Timer5_Timer();
        benchmark::DoNotOptimize(game.form1.Slider1.value);
    }
}
BENCHMARK(VitalsTick);

// Hatching, then walking until the pet turns hungry: about 470 picture loads.
void SeventySecondsOfPlay(benchmark::State& state)
{
    BuiltPictures platform;
    for (auto _ : state) {
        Game game(platform);
        game.form1.Form_Load();
        runUntil(game.scheduler, 70'000);
        benchmark::DoNotOptimize(game.form1.Image1.left);
    }
}
BENCHMARK(SeventySecondsOfPlay)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
