// How long the game's own work takes: a walking step (which reads its picture from
// disk), a vitals tick, a tick of play time's falling objects, and seventy seconds of
// play in virtual time.

#include "activities/game.h"
#include "virtual_time.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

class BuiltPictures : public Platform {
public:
    QString programFolder() const override { return QStringLiteral(PILEMO_PROGRAM_DIR); }
    void quit() override {}
    void beep() override {}
};

void WalkingStep(benchmark::State& state)
{
    BuiltPictures platform;
    Game game(platform);
    game.form1.Form_Load();
    stepTo(game.scheduler, 4200);
    for (auto _ : state) {
        game.shared.PetState = PetState::G;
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

// The busiest tick of the game: three objects fall, some restart, all are tested
// against the pet, which stands out of their way so no stop reads a picture.
void PlayTimeFall(benchmark::State& state)
{
    BuiltPictures platform;
    Game game(platform);
    game.form1.Form_Load();
    game.form1.B_play_Click();
    game.form1.Image1.left = -10'000;
    for (auto _ : state) {
        game.form1.Timer3_Timer();
        benchmark::DoNotOptimize(game.form1.I4.top);
    }
}
BENCHMARK(PlayTimeFall);

// Hatching, then walking until the pet turns hungry: about 470 picture loads.
void SeventySecondsOfPlay(benchmark::State& state)
{
    BuiltPictures platform;
    for (auto _ : state) {
        Game game(platform);
        game.form1.Form_Load();
        stepTo(game.scheduler, 70'000);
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
