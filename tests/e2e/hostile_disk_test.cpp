// The built game against a hostile disk: a picture swapped with a FIFO while it starts
// and walks, rewritten in place or held by a write lease while the pet walks, and a
// folder whose name is not UTF-8 and holds spaces and a newline.

#include "game_screen.h"
#include "x_session.h"

#include "core/picture_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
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

// Writes the bytes over the file from its start and only then cuts it to their size, so
// a reader meets the old bytes or the new ones, never an emptied file.
bool rewriteInPlace(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) == bytes.size()
                         && ::ftruncate(fd, bytes.size()) == 0;
    return ::close(fd) == 0 && written;
}

// Counts the reads of files, as inotify reports them: each handle opened on one of them
// without writing that has been closed since the count began.
class FileReads {
public:
    explicit FileReads(const QList<QByteArray>& paths) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        watching_ = fd_ >= 0;
        for (const QByteArray& path : paths)
            watching_ = watching_ && ::inotify_add_watch(fd_, path.constData(), IN_CLOSE_NOWRITE) >= 0;
    }
    ~FileReads() { ::close(fd_); }
    FileReads(const FileReads&) = delete;
    FileReads& operator=(const FileReads&) = delete;
    bool watching() const { return watching_; }
    int count()
    {
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = ::read(fd_, events, sizeof events)) > 0;) {
            for (const char* at = events; at < events + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                count_ += (event->mask & IN_CLOSE_NOWRITE) != 0;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count_;
    }

private:
    int fd_;
    bool watching_ = false;
    int count_ = 0;
};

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

// A game started on an X server of its own, and what a player sees of it there.
class DisplayedGame {
public:
    void start(const QString& program, const QString& workingDirectory)
    {
        game.setProcessEnvironment(x.environment());
        game.setWorkingDirectory(workingDirectory);
        game.start(program, {});
        ASSERT_TRUE(game.waitForStarted(5000)) << qPrintable(game.errorString());
    }

    // The game's main window, which its size tells from the error message box of the same
    // name, or 0 if none opened or the game ended first.
    unsigned long mainWindow()
    {
        return waitForMainWindow(x, game, 30s);
    }

    // Waits for the game to end, answering any error message box with Return as a person
    // would and looking in between, and gives its exit status, or -1 if it did not end
    // within the timeout.
    int endsWithin(std::chrono::milliseconds timeout, const std::function<void()>& look = {})
    {
        game.waitWhileRunning([&] {
            x.answerDialogs(QStringLiteral("^Pilemo$"));
            if (look)
                look();
            return false;
        }, timeout);
        return game.endsWithin(0ms);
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

    // Whether the main window shows the pet walking before the game ends or 30 s pass.
    bool petSeenWalking()
    {
        Pet pet = Pet::NotSeen;
        return game.waitWhileRunning([&] { lookAtThePet(pet); return pet == Pet::Walking; }, 30s);
    }

    XSession x;
    TestProcess game;
};

class HostileDisk : public ::testing::Test, protected DisplayedGame {
protected:
    void SetUp() override { ASSERT_TRUE(x.ready()) << "Xvfb did not start"; }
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
        // Six games side by side, each on a display of its own.
        std::array<DisplayedGame, 6> runs;
        std::array<Pet, 6> pets{};
        for (DisplayedGame& run : runs) {
            ASSERT_TRUE(run.x.ready()) << "Xvfb did not start";
            run.start(copy.launcher(), QDir::tempPath());
        }
        // L1.bmp is checked at start-up and read at every other step, 400 ms apart, once
        // the pet walks left at 4.2 s; nothing else reads it, so only a walking pet can
        // meet the FIFO after start-up.
        waitUntil([&] {
            bool allEnded = true;
            for (size_t i = 0; i < runs.size(); ++i) {
                if (runs[i].game.hasEnded())
                    continue;
                allEnded = false;
                runs[i].x.answerDialogs(QStringLiteral("^Pilemo$"));
                runs[i].lookAtThePet(pets[i]);
            }
            return allEnded;
        }, 25s);
        for (size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NE(pets[i], Pet::Dead) << "the pet died, so the game stopped reading L1.bmp: this run proves nothing";
            EXPECT_EQ(runs[i].game.endsWithin(0ms), 1)
                << "the game hung or ended otherwise, the pet last seen "
                << (pets[i] == Pet::Walking ? "walking" : pets[i] == Pet::NotSeen ? "nowhere" : "neither walking nor dead")
                << "; " << runs[i].game.fate();
            const QList<QByteArray> lines = gameLines(runs[i].game.errors());
            ASSERT_EQ(lines.size(), 1) << lines.join('\n').constData();
            EXPECT_TRUE(lines[0].contains(picture + ": not a regular file")) << lines[0].constData();
        }
    }
    ::unlink(fifo.constData());
}

// Rewrites files in place, each with its own bytes, every 50 ms until stopped, so none
// stands unchanged for long. (A rewrite that empties a file first leaves it empty for up to
// some 50 ms on a busy disk, and a file caught broken at two reads in a row the game
// rightly reports.)
class RewriteLoop {
public:
    explicit RewriteLoop(const QList<QByteArray>& paths)
        : paths_(paths),
          contents_(contentsOf(paths)),
          thread_([this] {
              while (!stop_) {
                  for (qsizetype i = 0; i < paths_.size(); ++i)
                      rewriteInPlace(paths_[i], contents_[i]);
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
    static QList<QByteArray> contentsOf(const QList<QByteArray>& paths)
    {
        QList<QByteArray> contents;
        for (const QByteArray& path : paths)
            contents << readAll(QString::fromLocal8Bit(path));
        return contents;
    }

    const QList<QByteArray> paths_;
    const QList<QByteArray> contents_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

TEST_F(HostileDisk, TheWalkingPicturesRewrittenInPlaceAllTheTimeKeepThePetWalking)
{
    ByteNamedCopy copy("game");
    ASSERT_TRUE(copy.ok());
    QList<QByteArray> walking;
    for (const char* file : {"L1.bmp", "L2.bmp", "R1.bmp", "R2.bmp"})
        walking << copy.path(QString::fromLatin1(file));
    start(copy.launcher(), QDir::tempPath());
    const unsigned long window = mainWindow();
    ASSERT_NE(window, 0u) << "no main window: " << game.fate();
    ASSERT_TRUE(petSeenWalking()) << "the pet was never seen walking: " << game.fate();
    {
        const RewriteLoop rewriting(walking);
        FileReads reads(walking);
        ASSERT_TRUE(reads.watching());
        // Each step, 200 ms apart, shows one of them, read again since it never settles.
        ASSERT_TRUE(game.waitWhileRunning([&] { return reads.count() >= 40; }, 20s))
            << reads.count() << " reads of the walking pictures while they were rewritten; " << game.fate();
    }
    ASSERT_TRUE(petSeenWalking()) << game.fate();
    x.click(window, ExitButton);
    EXPECT_EQ(endsWithin(5s), 0) << game.fate();
}

// Rewrites a file in place and holds a write lease on it from then until the test ends,
// or, if told to let go, until a reader's open breaks it. Its holder is told of the break
// by SIGIO, which this test ignores. Freshly written, the file is read again at its next use.
class WriteLease {
public:
    WriteLease(const QByteArray& path, bool letGo)
        : thread_([this, path, letGo] {
              rewriteInPlace(path, readAll(QString::fromLocal8Bit(path)));
              FileReads reads({path});
              const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
              // The game may have the file open for a moment, which forbids the lease.
              while (!stop_ && ::fcntl(fd, F_SETLEASE, F_WRLCK) != 0)
                  std::this_thread::sleep_for(1ms);
              while (!stop_ && ::fcntl(fd, F_GETLEASE) == F_WRLCK)
                  std::this_thread::sleep_for(1ms);
              const int readsBefore = reads.count();
              broken_ = !stop_;
              if (letGo)
                  ::fcntl(fd, F_SETLEASE, F_UNLCK);
              while (!stop_) {
                  readsSince_ = reads.count() - readsBefore;
                  std::this_thread::sleep_for(1ms);
              }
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
    // The reads of the file since the break: each one a reader opened and closed again.
    int readsSinceTheBreak() const { return readsSince_; }

private:
    std::atomic<bool> stop_ = false;
    std::atomic<bool> broken_ = false;
    std::atomic<int> readsSince_ = 0;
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
        const unsigned long window = mainWindow();
        ASSERT_NE(window, 0u) << "no main window: " << game.fate();
        ASSERT_TRUE(petSeenWalking()) << "the pet was never seen walking: " << game.fate();
        const WriteLease lease(picture, letGo);
        ASSERT_TRUE(game.waitWhileRunning([&] { return lease.broken(); }, 10s)) << "the walking pet never opened L1.bmp: " << game.fate();
        if (letGo) {
            // The read after the break takes the file its holder let go, and walking goes on.
            ASSERT_TRUE(game.waitWhileRunning([&] { return lease.readsSinceTheBreak() > 0; }, 10s))
                << "L1.bmp was not read again: " << game.fate();
            ASSERT_TRUE(petSeenWalking()) << game.fate();
            x.click(window, ExitButton);
            EXPECT_EQ(endsWithin(5s), 0) << game.fate();
            continue;
        }
        EXPECT_EQ(endsWithin(10s), 1) << game.fate();
        const QList<QByteArray> lines = gameLines(game.errors());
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
    const unsigned long window = mainWindow();
    ASSERT_NE(window, 0u) << "no main window: " << game.fate();
    // The walking pictures come from the folder, where the pet's first step reads them.
    ASSERT_TRUE(petSeenWalking()) << "the pet was never seen walking: " << game.fate();
    x.click(window, ExitButton);
    EXPECT_EQ(endsWithin(5s), 0) << game.fate();
}

TEST_F(HostileDisk, APictureMissingFromAFolderWhoseNameIsNotUtf8IsNamedExactlyOnOneLine)
{
    ByteNamedCopy copy(AwkwardName);
    ASSERT_TRUE(copy.ok());
    ::unlink(copy.path(QStringLiteral("d1.bmp")).constData());
    // The build folder holds every picture, and must not be read instead.
    start(copy.launcher(), BuildDir);
    EXPECT_EQ(endsWithin(10s), 1) << game.fate();
    const QList<QByteArray> lines = gameLines(game.errors());
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').constData();
    EXPECT_TRUE(lines[0].contains("/bad-\\xff\\xfe dir\\nx/share/games/pilemo/d1.bmp: No such file or directory")) << lines[0].constData();
}

} // namespace
