// The built game against a hostile disk: a picture swapped with a FIFO while it starts
// and walks, rewritten in place or held by a write lease while the pet walks, and a
// folder whose name is not UTF-8 and holds spaces and a newline.

#include "game_screen.h"
#include "x_session.h"

#include "core/picture_files.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <iterator>
#include <cstdio>
#include <thread>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QPoint ExitButton = Command1.middle();

// The game's own lines on standard error (Qt may add warnings of its own).
QList<QByteArray> gameLines(const QByteArray& errors)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : errors.split('\n')) {
        if (line.startsWith("pilemo: "))
            lines << line;
    }
    return lines;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QByteArray& path, const QByteArray& bytes, mode_t mode)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

// A copy of the built game laid out like an install in <temp>/<name>/ (bin/pilemo and
// share/games/pilemo/ with the pictures), where the name is any bytes, started through
// the link <temp>/pilemo so that only its real path names it.
class ByteNamedCopy {
public:
    explicit ByteNamedCopy(const QByteArray& name) : root_(QFile::encodeName(temp_.path()) + '/' + name)
    {
        ok_ = true;
        for (const char* folder : Folders)
            ok_ = ok_ && ::mkdir((root_ + folder).constData(), 0755) == 0;
        ok_ = ok_ && writeAll(root_ + "/bin/pilemo", readAll(BuildDir + QStringLiteral("bin/pilemo")), 0755)
              && ::symlink((root_ + "/bin/pilemo").constData(), QFile::encodeName(launcher()).constData()) == 0;
        for (const QString& file : pictureFiles())
            ok_ = ok_ && writeAll(path(file), readAll(PictureDir + file), 0644);
    }
    ~ByteNamedCopy()
    {
        for (const QString& file : pictureFiles())
            ::unlink(path(file).constData());
        ::unlink((root_ + "/bin/pilemo").constData());
        for (auto folder = std::rbegin(Folders); folder != std::rend(Folders); ++folder)
            ::rmdir((root_ + *folder).constData());
    }
    bool ok() const { return ok_; }
    QString launcher() const { return temp_.path() + QStringLiteral("/pilemo"); }
    QByteArray path(const QString& file) const { return root_ + "/share/games/pilemo/" + QFile::encodeName(file); }

private:
    static constexpr const char* Folders[] = {"", "/bin", "/share", "/share/games", "/share/games/pilemo"};
    QTemporaryDir temp_;
    QByteArray root_;
    bool ok_ = false;
};

class HostileDisk : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.ready()) << "Xvfb did not start"; }

    void start(const QString& program, const QString& workingDirectory)
    {
        game.setProcessEnvironment(x.environment());
        game.setWorkingDirectory(workingDirectory);
        game.start(program, {});
        ASSERT_TRUE(game.waitForStarted(5000));
    }

    // Waits for the game to end, answering any error message box with Return as a person
    // would and looking in between, and gives its exit status, or -1 if it did not end
    // within the timeout.
    int endsWithin(std::chrono::milliseconds timeout, const std::function<void()>& look = {})
    {
        QElapsedTimer clock;
        clock.start();
        while (!game.waitForFinished(200)) {
            if (clock.elapsed() > timeout.count())
                return -1;
            x.answerDialogs(QStringLiteral("^Pilemo$"));
            if (look)
                look();
        }
        return game.exitStatus() == QProcess::NormalExit ? game.exitCode() : -1;
    }

    // What the main window last showed of the pet; kept while the window cannot be seen.
    enum class Pet { NotSeen, Walking, Dead, Otherwise };
    void lookAtThePet(Pet& seen) const
    {
        static const QList<QImage> walking = walkingPictures();
        static const QImage dead = built(QStringLiteral("d1.bmp"));
        const unsigned long window = x.waitForWindow(QStringLiteral("^Pilemo$"), 0ms, [this](unsigned long id) {
            return x.windowSize(id) == MainWindowSize;
        });
        const QImage shot = window ? x.screenshot(window) : QImage();
        if (shot.isNull())
            return;
        seen = findAnyOnRow(shot, walking) ? Pet::Walking : findOnRow(shot, dead) ? Pet::Dead : Pet::Otherwise;
    }

    XSession x;
    TestProcess game;
};

// Exchanges two names in a tight loop until stopped, so each read of either name may
// meet either file.
class SwapLoop {
public:
    SwapLoop(const QByteArray& a, const QByteArray& b)
        : thread_([this, a, b] {
              while (!stop_)
                  ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE);
          })
    {
    }
    ~SwapLoop()
    {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

TEST_F(HostileDisk, APictureSwappedWithAFifoWhileTheGameStartsAndWalksNeverHangsIt)
{
    ByteNamedCopy copy("game");
    ASSERT_TRUE(copy.ok());
    const QByteArray picture = copy.path(QStringLiteral("L1.bmp"));
    const QByteArray fifo = copy.path(QStringLiteral("L1.fifo"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    {
        const SwapLoop swapping(picture, fifo);
        for (int run = 0; run < 6; ++run) {
            SCOPED_TRACE(run);
            start(copy.launcher(), QDir::tempPath());
            // L1.bmp is checked at start-up and read every 400 ms once the pet walks at 4.2 s;
            // nothing else reads it, so only a walking pet can meet the FIFO after start-up.
            Pet pet = Pet::NotSeen;
            const int status = endsWithin(20s, [&] { lookAtThePet(pet); });
            ASSERT_NE(pet, Pet::Dead) << "the pet died, so the game stopped reading L1.bmp: this run proves nothing";
            ASSERT_EQ(status, 1) << "the game hung or ended otherwise, the pet last seen "
                                 << (pet == Pet::Walking ? "walking" : pet == Pet::NotSeen ? "nowhere" : "neither walking nor dead");
            const QList<QByteArray> lines = gameLines(game.readAllStandardError());
            ASSERT_EQ(lines.size(), 1) << lines.join('\n').constData();
            EXPECT_TRUE(lines[0].contains(picture + ": not a regular file")) << lines[0].constData();
        }
    }
    ::unlink(fifo.constData());
}

// Rewrites a file in place, truncating it and writing it again, every 50 ms until stopped.
// (Every 5 ms, on a loaded machine a rewrite can be caught broken at two reads in a row,
// which the game rightly reports as a broken picture.)
class RewriteLoop {
public:
    RewriteLoop(const QByteArray& path, const QByteArray& bytes)
        : thread_([this, path, bytes] {
              while (!stop_) {
                  writeAll(path, bytes, 0644);
                  std::this_thread::sleep_for(50ms);
              }
          })
    {
    }
    ~RewriteLoop()
    {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

TEST_F(HostileDisk, APictureRewrittenInPlaceAllTheTimeKeepsThePetWalking)
{
    ByteNamedCopy copy("game");
    ASSERT_TRUE(copy.ok());
    const QByteArray picture = copy.path(QStringLiteral("L1.bmp"));
    const RewriteLoop rewriting(picture, readAll(PictureDir + QStringLiteral("L1.bmp")));
    start(copy.launcher(), QDir::tempPath());
    const unsigned long window = x.waitForWindow(QStringLiteral("^Pilemo$"), 30s);
    ASSERT_NE(window, 0u) << qPrintable(QString::fromUtf8(game.readAllStandardError()));
    Pet pet = Pet::NotSeen;
    ASSERT_TRUE(waitUntil([&] { lookAtThePet(pet); return pet == Pet::Walking; }, 30s)) << "the pet was never seen walking";
    // Walking reads L1.bmp every 400 ms: some twenty reads, each of which may meet it half written.
    QThread::sleep(8);
    ASSERT_EQ(game.state(), QProcess::Running) << gameLines(game.readAllStandardError()).join('\n').constData();
    x.click(window, ExitButton);
    EXPECT_EQ(endsWithin(5s), 0);
}

// Writes a file anew and holds a write lease on it from then until the test ends, or, if
// told to let go, until a reader's open breaks it. Its holder is told of the break by
// SIGIO, which this test ignores. Freshly written, the file is read again at its next use.
class WriteLease {
public:
    WriteLease(const QByteArray& path, bool letGo)
        : thread_([this, path, letGo] {
              writeAll(path, readAll(QString::fromLocal8Bit(path)), 0644);
              const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
              // The game may have the file open for a moment, which forbids the lease.
              while (!stop_ && ::fcntl(fd, F_SETLEASE, F_WRLCK) != 0)
                  std::this_thread::sleep_for(1ms);
              held_ = !stop_;
              while (!stop_ && ::fcntl(fd, F_GETLEASE) == F_WRLCK)
                  std::this_thread::sleep_for(1ms);
              broken_ = !stop_;
              if (letGo)
                  ::fcntl(fd, F_SETLEASE, F_UNLCK);
              while (!stop_)
                  std::this_thread::sleep_for(1ms);
              ::close(fd);
          })
    {
    }
    ~WriteLease()
    {
        stop_ = true;
        thread_.join();
    }
    // Whether a reader has broken the lease.
    bool broken() const { return broken_; }

private:
    std::atomic<bool> stop_ = false;
    std::atomic<bool> held_ = false;
    std::atomic<bool> broken_ = false;
    std::thread thread_;
};

TEST_F(HostileDisk, AWriteLeaseLetGoAtItsBreakKeepsThePetWalkingAndOneHeldEndsTheGameClearly)
{
    ::signal(SIGIO, SIG_IGN);
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "let go" : "held");
        ByteNamedCopy copy("game");
        ASSERT_TRUE(copy.ok());
        const QByteArray picture = copy.path(QStringLiteral("L1.bmp"));
        start(copy.launcher(), QDir::tempPath());
        const unsigned long window = x.waitForWindow(QStringLiteral("^Pilemo$"), 30s);
        ASSERT_NE(window, 0u) << "the game " << (game.state() == QProcess::Running ? "runs" : "ended") << " with status "
                              << game.exitCode() << ": " << qPrintable(QString::fromUtf8(game.readAllStandardError()));
        Pet pet = Pet::NotSeen;
        ASSERT_TRUE(waitUntil([&] { lookAtThePet(pet); return pet == Pet::Walking; }, 30s)) << "the pet was never seen walking";
        const WriteLease lease(picture, letGo);
        ASSERT_TRUE(waitUntil([&] { return lease.broken(); }, 10s)) << "the walking pet never opened L1.bmp";
        if (letGo) {
            // Four more reads of L1.bmp.
            QThread::sleep(2);
            ASSERT_EQ(game.state(), QProcess::Running) << gameLines(game.readAllStandardError()).join('\n').constData();
            x.click(window, ExitButton);
            EXPECT_EQ(endsWithin(5s), 0);
            continue;
        }
        EXPECT_EQ(endsWithin(10s), 1);
        const QList<QByteArray> lines = gameLines(game.readAllStandardError());
        ASSERT_EQ(lines.size(), 1) << lines.join('\n').constData();
        EXPECT_TRUE(lines[0].contains(picture + ": Resource temporarily unavailable")) << lines[0].constData();
    }
}

// Spaces, a newline and two bytes that are not UTF-8.
const QByteArray AwkwardName("bad-\xff\xfe dir\nx");

TEST_F(HostileDisk, AGameInAFolderWhoseNameIsNotUtf8HatchesWalksAndExits)
{
    ByteNamedCopy copy(AwkwardName);
    ASSERT_TRUE(copy.ok());
    QTemporaryDir elsewhere;
    start(copy.launcher(), elsewhere.path());
    const unsigned long window = x.waitForWindow(QStringLiteral("^Pilemo$"), 30s);
    ASSERT_NE(window, 0u) << qPrintable(QString::fromUtf8(game.readAllStandardError()));
    // Walking reads L1.bmp and L2.bmp from the folder at every step; a failed read ends the game.
    QThread::sleep(6);
    ASSERT_EQ(game.state(), QProcess::Running) << qPrintable(QString::fromUtf8(game.readAllStandardError()));
    x.click(window, ExitButton);
    EXPECT_EQ(endsWithin(5s), 0);
}

TEST_F(HostileDisk, APictureMissingFromAFolderWhoseNameIsNotUtf8IsNamedExactlyOnOneLine)
{
    ByteNamedCopy copy(AwkwardName);
    ASSERT_TRUE(copy.ok());
    ::unlink(copy.path(QStringLiteral("d1.bmp")).constData());
    // The build folder holds every picture, and must not be read instead.
    start(copy.launcher(), BuildDir);
    EXPECT_EQ(endsWithin(10s), 1);
    const QList<QByteArray> lines = gameLines(game.readAllStandardError());
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').constData();
    EXPECT_TRUE(lines[0].contains("/bad-\\xff\\xfe dir\\nx/share/games/pilemo/d1.bmp: No such file or directory")) << lines[0].constData();
}

} // namespace
