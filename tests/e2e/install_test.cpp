// A plain `cmake --install` of this build: the layout under any prefix, the desktop entry
// naming the program there, and the game starting from where it was installed, with no
// display server.

#include "tool_run.h"
#include "x_session.h"

#include "core/picture_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString BuildDir = QString::fromUtf8(PILEMO_BUILD_DIR);
// The program's folder this build installs to: bin, or games for Debian's games.
const QString BinDir = QStringLiteral(PILEMO_INSTALL_BINDIR);
const QString Id = QStringLiteral("io.github.pilemo.pilemo");
// The line Qt's painting log writes once the game's whole 547x455 window is drawn.
const QByteArray WholeWindowDrawn = "Flushing QRegion(0,0 547x455) of MainWindow(";

// Every file under the folder, by its path from there, sorted, one a line.
QString filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (walk.hasNext())
        files << QDir(folder).relativeFilePath(walk.next());
    files.sort();
    return files.join(u'\n');
}

// What a plain install lays out under its prefix, one path a line: the program in its
// folder, the pictures in share/games/pilemo/, the man page and the desktop files
// under share/.
QString plainInstall()
{
    QStringList files = {
        BinDir + QStringLiteral("/pilemo"),
        QStringLiteral("share/applications/%1.desktop").arg(Id),
        QStringLiteral("share/metainfo/%1.metainfo.xml").arg(Id),
        QStringLiteral("share/man/man6/pilemo.6"),
    };
    for (const QString& picture : pictureFiles())
        files << QStringLiteral("share/games/pilemo/") + picture;
    for (const int size : {32, 48, 64, 128, 256})
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(Id);
    files.sort();
    return files.join(u'\n');
}

ToolResult install(const QString& prefix, const QString& destination = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!destination.isEmpty())
        env.insert(QStringLiteral("DESTDIR"), destination);
    return runToEnd(QStringLiteral(PILEMO_CMAKE), {QStringLiteral("--install"), BuildDir, QStringLiteral("--prefix"), prefix}, env);
}

// A plain install, with the prefix given only when installing; a prefix with a space
// in it is quoted in the entry's Exec, as desktop entries require.
TEST(Install, LaysTheGameOutUnderThePrefixAndTheDesktopEntryNamesTheProgramThere)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("games and pets"));
    const ToolResult installed = install(prefix);
    ASSERT_EQ(installed.status, 0) << qPrintable(installed.output);
    EXPECT_EQ(filesUnder(prefix), plainInstall());
    const QString entryPath = prefix + QStringLiteral("/share/applications/%1.desktop").arg(Id);
    const QString entry = readFile(entryPath);
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"%1/%2/pilemo\"\n").arg(prefix, BinDir))) << qPrintable(entry);
    EXPECT_TRUE(QFileInfo(prefix + u'/' + BinDir + QStringLiteral("/pilemo")).isExecutable());
    const ToolResult valid = runToEnd(QStringLiteral("desktop-file-validate"), {entryPath});
    EXPECT_EQ(valid.status, 0) << qPrintable(valid.output);
    EXPECT_EQ(valid.output, QString()) << qPrintable(valid.output);
    const QString manPage = readFile(prefix + QStringLiteral("/share/man/man6/pilemo.6"));
    EXPECT_TRUE(manPage.startsWith(QStringLiteral(".TH PILEMO 6 "))) << qPrintable(manPage.left(200));
}

// The shared prefixes get the same layout as any other, and the game installed there
// (under DESTDIR, which the relative rule does not mind) finds its pictures and draws its
// whole window. A path without a reserved character stands bare in the entry's Exec.
TEST(Install, TheSharedPrefixesGetTheSameLayoutAndTheGameStartsFromThere)
{
    for (const char* shared : {"/usr", "/usr/local/"}) {
        SCOPED_TRACE(shared);
        QTemporaryDir destination;
        const ToolResult installed = install(QString::fromLatin1(shared), destination.path());
        ASSERT_EQ(installed.status, 0) << qPrintable(installed.output);
        const QString prefix = QDir::cleanPath(destination.path() + u'/' + QString::fromLatin1(shared));
        EXPECT_EQ(filesUnder(prefix), plainInstall());
        EXPECT_EQ(filesUnder(destination.path()).count(u'\n'), plainInstall().count(u'\n')) << "files outside the prefix";
        const QString entry = readFile(prefix + QStringLiteral("/share/applications/%1.desktop").arg(Id));
        EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=%1/%2/pilemo\n").arg(QDir::cleanPath(QString::fromLatin1(shared)), BinDir)))
            << qPrintable(entry);

        // Qt's offscreen platform, so that no display is needed; its painting log says when
        // the whole window has been drawn, which the game does only once it found its pictures.
        QTemporaryDir runtime;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.widgets.painting=true"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        TestProcess game;
        game.setProcessEnvironment(env);
        game.setWorkingDirectory(destination.path());
        game.start(prefix + u'/' + BinDir + QStringLiteral("/pilemo"), {});
        ASSERT_TRUE(game.waitForStarted(5000));
        EXPECT_TRUE(game.waitWhileRunning([&game] { return game.errors().contains(WholeWindowDrawn); }, 30s)) << game.fate();
    }
}

} // namespace
