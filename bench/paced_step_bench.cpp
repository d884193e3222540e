// What a player's machine pays for a walking step and for one picture read: the steps
// run at their real pace (200 ms apart, so the processor's caches have gone cold) or
// with the picture files dropped from the file cache before each step. The CPU column
// is the thread's own CPU time; the pauses between steps are not counted.

#include "activities/game.h"
#include "virtual_time.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

namespace {

const QString PictureDir = QStringLiteral(PILEMO_PICTURE_DIR);
constexpr auto StepPeriod = std::chrono::milliseconds(200);

class BuiltPictures : public Platform {
public:
    QString programFolder() const override { return QStringLiteral(PILEMO_PROGRAM_DIR); }
    void quit() override {}
    void beep() override {}
};

void dropFromFileCache(const QString& file)
{
    const int fd = ::open(QFile::encodeName(PictureDir + file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

enum class Between { Nothing, RealPace, DroppedFileCache };

// Waits or drops the walking pictures from the file cache, with the clock stopped.
void betweenSteps(benchmark::State& state, Between between)
{
    if (between == Between::Nothing)
        return;
    state.PauseTiming();
    if (between == Between::RealPace) {
        std::this_thread::sleep_for(StepPeriod);
    } else {
        for (const char* file : {"L1.bmp", "L2.bmp", "R1.bmp", "R2.bmp"})
            dropFromFileCache(QString::fromLatin1(file));
    }
    state.ResumeTiming();
}

void walkingStep(benchmark::State& state, Between between)
{
    BuiltPictures platform;
    Game game(platform);
    game.form1.Form_Load();
    stepTo(game.scheduler, 4200);
    for (auto _ : state) {
        betweenSteps(state, between);
        game.shared.PetState = PetState::G;
        game.form1.Timer1_Timer();
        benchmark::DoNotOptimize(game.form1.Image1.left);
    }
}

// The read the game uses: one non-blocking open, one read, a decoder chosen by the name.
Picture storeRead(const QString& path)
{
    static const PictureStore store;
    return store.load(path);
}

// The earlier read, for comparison: a QFileInfo probe, then Qt opens the file by name
// and picks the decoder from the content.
Picture probedRead(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw PictureError(path, QStringLiteral("no such file"));
    QImageReader reader(path);
    return {QFileInfo(path).fileName(), reader.read()};
}

template <Picture (*read)(const QString&)>
void pictureRead(benchmark::State& state, Between between)
{
    const QString path = PictureDir + QStringLiteral("L1.bmp");
    for (auto _ : state) {
        betweenSteps(state, between);
        benchmark::DoNotOptimize(read(path).image.constBits());
    }
}

// Each benchmark hot, at the real pace, and with the file cache dropped before each step.
void registerPaced(const std::string& name, void (*run)(benchmark::State&, Between))
{
    benchmark::RegisterBenchmark((name + "/hot").c_str(), run, Between::Nothing)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((name + "/realPace").c_str(), run, Between::RealPace)
        ->Unit(benchmark::kMicrosecond)->Iterations(25);
    benchmark::RegisterBenchmark((name + "/droppedFileCache").c_str(), run, Between::DroppedFileCache)
        ->Unit(benchmark::kMicrosecond)->Iterations(500);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    registerPaced("WalkingStep", walkingStep);
    registerPaced("PictureRead/store", pictureRead<storeRead>);
    registerPaced("PictureRead/probed", pictureRead<probedRead>);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
