#include "x_session.h"

#include "core/picture_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString BuildDir = QString::fromUtf8(PILEMO_BUILD_DIR);
const QString Id = QStringLiteral("io.github.pilemo.pilemo");
const QPoint ExitButton(508, 412);

struct Result {
    int status = -1;
    QString output;
};

// Runs a tool to its end and returns its status with what it printed on both streams.
Result run(const QString& program, const QStringList& args,
           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.setProcessEnvironment(env);
    tool.start(program, args);
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit)
        return {-1, QString::fromUtf8(tool.readAll())};
    return {tool.exitCode(), QString::fromUtf8(tool.readAll())};
}

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The Debian package built from this build tree and unpacked into a temporary root, once for all tests.
class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        output_ = new QTemporaryDir;
        const Result packed = run(QStringLiteral(PILEMO_CPACK), {QStringLiteral("--config"), BuildDir + QStringLiteral("CPackConfig.cmake"),
                                                                 QStringLiteral("-B"), output_->path()});
        ASSERT_EQ(packed.status, 0) << qPrintable(packed.output);
        const QStringList debs = QDir(output_->path()).entryList({QStringLiteral("pilemo_*.deb")});
        ASSERT_EQ(debs.size(), 1) << qPrintable(packed.output);
        deb_ = output_->filePath(debs.first());
        const Result unpacked = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb_, root()});
        ASSERT_EQ(unpacked.status, 0) << qPrintable(unpacked.output);
    }
    static void TearDownTestSuite() { delete output_; }

    static QString root() { return output_->filePath(QStringLiteral("root")); }
    static QString inRoot(const QString& path) { return root() + path; }

    static QTemporaryDir* output_;
    static QString deb_;
};

QTemporaryDir* DebianPackage::output_ = nullptr;
QString DebianPackage::deb_;

TEST_F(DebianPackage, LaysTheGameOutUnderUsr)
{
    const QFileInfo link(inRoot(QStringLiteral("/usr/games/pilemo")));
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), inRoot(QStringLiteral("/usr/lib/games/pilemo/bin/pilemo")));
    EXPECT_EQ(QFile::symLinkTarget(link.filePath()), link.symLinkTarget());
    EXPECT_EQ(run(QStringLiteral("readlink"), {link.filePath()}).output.trimmed(), QStringLiteral("../lib/games/pilemo/bin/pilemo"))
        << "the link is not relative";
    for (const QString& picture : pictureFiles())
        EXPECT_TRUE(QFile::exists(inRoot(QStringLiteral("/usr/lib/games/pilemo/") + picture))) << qPrintable(picture);
    const QStringList files = {
        QStringLiteral("/usr/share/applications/%1.desktop").arg(Id),
        QStringLiteral("/usr/share/metainfo/%1.metainfo.xml").arg(Id),
        QStringLiteral("/usr/share/doc/pilemo/copyright"),
        QStringLiteral("/usr/share/doc/pilemo/changelog.gz"),
        QStringLiteral("/usr/share/man/man6/pilemo.6.gz"),
    };
    for (const QString& file : files)
        EXPECT_TRUE(QFile::exists(inRoot(file))) << qPrintable(file);
    const QString entry = readFile(inRoot(QStringLiteral("/usr/share/applications/%1.desktop").arg(Id)));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=pilemo\n")));
    for (const char* russian : {"\nName[ru]=", "\nComment[ru]="})
        EXPECT_TRUE(entry.contains(QString::fromLatin1(russian))) << russian;
}

TEST_F(DebianPackage, TheIconAtEverySizeIsTheWindowIconScaledUpNearestNeighbour)
{
    const QImage small = QImage(QStringLiteral(PILEMO_ART_DIR "stored/window_icon.xpm"));
    ASSERT_EQ(small.size(), QSize(32, 32));
    for (const int size : {32, 48, 64, 128, 256}) {
        const QImage icon(inRoot(QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(Id)));
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32),
                  small.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_ARGB32))
            << size;
    }
}

TEST_F(DebianPackage, DeclaresItsDependenciesAndIsStripped)
{
    const QString control = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb_}).output;
    EXPECT_TRUE(control.contains(QRegularExpression(QStringLiteral("\nDepends:.*qt6-qpa-plugins"))));
    EXPECT_TRUE(control.contains(QRegularExpression(QStringLiteral("\nDepends:.*fonts-dejavu-core"))));
    EXPECT_TRUE(control.contains(QRegularExpression(QStringLiteral("\nDepends:.*libqt6widgets6"))));
    EXPECT_TRUE(control.contains(QRegularExpression(QStringLiteral("\nDepends:.*fonts-liberation2"))));
    EXPECT_TRUE(control.contains(QStringLiteral("\nRecommends: qt6-wayland\n"))) << qPrintable(control);
    EXPECT_TRUE(control.contains(QStringLiteral("\nSection: games\n")));
    const QString sections = run(QStringLiteral("objdump"), {QStringLiteral("-h"), inRoot(QStringLiteral("/usr/lib/games/pilemo/bin/pilemo"))}).output;
    EXPECT_TRUE(sections.contains(QStringLiteral(".text")));
    EXPECT_FALSE(sections.contains(QStringLiteral(".symtab")) || sections.contains(QStringLiteral(".debug_info")))
        << "the program is not stripped";
}

TEST_F(DebianPackage, TheChangelogAndTheMetainfoNameThePackagesVersion)
{
    const QString version = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb_, QStringLiteral("Version")}).output.trimmed();
    ASSERT_FALSE(version.isEmpty());
    const QString changelog = run(QStringLiteral("zcat"), {inRoot(QStringLiteral("/usr/share/doc/pilemo/changelog.gz"))}).output;
    EXPECT_TRUE(changelog.startsWith(QStringLiteral("pilemo (%1) ").arg(version))) << qPrintable(changelog);
    const QString metainfo = readFile(inRoot(QStringLiteral("/usr/share/metainfo/%1.metainfo.xml").arg(Id)));
    const QRegularExpressionMatch newest = QRegularExpression(QStringLiteral("<release version=\"([^\"]+)\"")).match(metainfo);
    EXPECT_EQ(newest.captured(1), version);
}

TEST_F(DebianPackage, LintianAndBothValidatorsFindNothingToReport)
{
    const Result lintian = run(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), deb_});
    EXPECT_EQ(lintian.status, 0) << qPrintable(lintian.output);
    EXPECT_FALSE(lintian.output.contains(QRegularExpression(QStringLiteral("^[EW]: "), QRegularExpression::MultilineOption)))
        << qPrintable(lintian.output);
    const Result desktop = run(QStringLiteral("desktop-file-validate"), {inRoot(QStringLiteral("/usr/share/applications/%1.desktop").arg(Id))});
    EXPECT_EQ(desktop.status, 0);
    EXPECT_EQ(desktop.output, QString()) << qPrintable(desktop.output);
    const Result appstream = run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--pedantic"), QStringLiteral("--no-net"),
                                                                  QStringLiteral("--no-color"),
                                                                  inRoot(QStringLiteral("/usr/share/metainfo/%1.metainfo.xml").arg(Id))});
    EXPECT_EQ(appstream.status, 0);
    EXPECT_EQ(appstream.output.trimmed(), QStringLiteral("✔ Validation was successful.")) << qPrintable(appstream.output);
}

TEST_F(DebianPackage, AppStreamComposeListsTheGameWithItsIcon)
{
    QTemporaryDir out;
    const Result composed = run(QStringLiteral("appstreamcli"), {QStringLiteral("compose"), QStringLiteral("--no-net"), QStringLiteral("--no-color"),
                                                                 QStringLiteral("--origin=pilemo"), QStringLiteral("--result-root=") + out.path(), root()});
    ASSERT_EQ(composed.status, 0) << qPrintable(composed.output);
    const QString catalog = run(QStringLiteral("zcat"), {out.filePath(QStringLiteral("usr/share/swcatalog/xml/pilemo.xml.gz"))}).output;
    EXPECT_TRUE(catalog.contains(QStringLiteral("<id>%1</id>").arg(Id))) << qPrintable(composed.output);
    EXPECT_TRUE(catalog.contains(QStringLiteral("<icon type=\"cached\" width=\"64\" height=\"64\">%1.png</icon>").arg(Id)))
        << qPrintable(catalog);
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("usr/share/swcatalog/icons/pilemo/64x64/%1.png").arg(Id))));
    // A Russian desktop's software centre shows the game in Russian.
    EXPECT_TRUE(catalog.contains(QStringLiteral("<summary xml:lang=\"ru\">Маленький виртуальный питомец"))) << qPrintable(catalog);
    EXPECT_TRUE(catalog.contains(QRegularExpression(QStringLiteral("<description xml:lang=\"ru\">\\s*<p>Жёлтый зверёк"))))
        << qPrintable(catalog);
}

class UnpackedGame : public DebianPackage {
protected:
    void SetUp() override { ASSERT_TRUE(x.ready()) << "Xvfb did not start"; }

    XSession x;
    TestProcess game;
};

// The window's class, as the desktop entry's StartupWMClass names it.
QString windowClass(const XSession& x, unsigned long window)
{
    return x.run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_CLASS")})
        .section(u',', 1).trimmed().remove(u'"');
}

TEST_F(UnpackedGame, StartsThroughItsLinkKeepsItsWindowClassAndEndsWithStatusZero)
{
    QTemporaryDir elsewhere;
    const QString otherLink = elsewhere.filePath(QStringLiteral("my-pet"));
    ASSERT_TRUE(QFile::link(inRoot(QStringLiteral("/usr/games/pilemo")), otherLink));
    const QString entry = readFile(inRoot(QStringLiteral("/usr/share/applications/%1.desktop").arg(Id)));
    const QString startupClass = entry.section(QStringLiteral("\nStartupWMClass="), 1).section(u'\n', 0, 0);
    ASSERT_FALSE(startupClass.isEmpty());
    for (const QString& program : {inRoot(QStringLiteral("/usr/games/pilemo")), otherLink}) {
        game.setProcessEnvironment(x.environment());
        game.setWorkingDirectory(elsewhere.path());
        game.start(program, {});
        ASSERT_TRUE(game.waitForStarted(5000));
        const unsigned long window = x.waitForWindow(QStringLiteral("^Pilemo$"), 10s);
        ASSERT_NE(window, 0u) << qPrintable(program) << qPrintable(QString::fromUtf8(game.readAllStandardError()));
        EXPECT_EQ(x.windowSize(window), QSize(547, 455));
        EXPECT_EQ(windowClass(x, window), startupClass) << qPrintable(program);
        x.click(window, ExitButton);
        ASSERT_TRUE(game.waitForFinished(5000));
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.exitCode(), 0);
    }
}

// A plain install, with the prefix given only when installing.
TEST(Install, TheDesktopEntryNamesTheProgramUnderThePrefixInstalledTo)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("games and pets"));
    const Result installed = run(QStringLiteral(PILEMO_CMAKE), {QStringLiteral("--install"), BuildDir, QStringLiteral("--prefix"), prefix});
    ASSERT_EQ(installed.status, 0) << qPrintable(installed.output);
    const QString entryPath = prefix + QStringLiteral("/share/applications/%1.desktop").arg(Id);
    const QString entry = readFile(entryPath);
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"%1/bin/pilemo\"\n").arg(prefix))) << qPrintable(entry);
    EXPECT_TRUE(QFileInfo(prefix + QStringLiteral("/bin/pilemo")).isExecutable());
    EXPECT_TRUE(QFile::exists(prefix + QStringLiteral("/sun.ico")));
    EXPECT_FALSE(QFile::exists(prefix + QStringLiteral("/games/pilemo"))) << "the Debian layout leaked into a plain install";
    EXPECT_TRUE(QFile::exists(prefix + QStringLiteral("/share/metainfo/%1.metainfo.xml").arg(Id)));
    EXPECT_TRUE(QFile::exists(prefix + QStringLiteral("/share/icons/hicolor/256x256/apps/%1.png").arg(Id)));
    const Result valid = run(QStringLiteral("desktop-file-validate"), {entryPath});
    EXPECT_EQ(valid.status, 0) << qPrintable(valid.output);
    EXPECT_EQ(valid.output, QString()) << qPrintable(valid.output);
}

TEST(Install, RefusesASharedPrefixBeforeCopyingAnything)
{
    for (const char* prefix : {"/usr", "/usr/local/", "/"}) {
        QTemporaryDir destination;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), destination.path());
        const Result installed = run(QStringLiteral(PILEMO_CMAKE),
                                     {QStringLiteral("--install"), BuildDir, QStringLiteral("--prefix"), QString::fromLatin1(prefix)}, env);
        EXPECT_NE(installed.status, 0) << prefix;
        EXPECT_TRUE(installed.output.contains(QStringLiteral("folder of its own"))) << qPrintable(installed.output);
        EXPECT_TRUE(QDir(destination.path()).isEmpty()) << prefix << " got files";
    }
}

} // namespace
