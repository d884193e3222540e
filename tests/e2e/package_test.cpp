#include "x_session.h"

#include "core/picture_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString BuildDir = QString::fromUtf8(PILEMO_BUILD_DIR);
const QString DebianBuildDir = QString::fromUtf8(PILEMO_DEBIAN_BUILD_DIR);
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

// The sorted paths of the regular files in a `dpkg-deb --contents` listing, and every
// other entry but a folder (a link, say) as its whole line.
struct Listing {
    QStringList files;
    QStringList others;
};

Listing listing(const QString& contents)
{
    Listing entries;
    for (const QString& line : contents.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'd'))
            continue;
        if (line.startsWith(u'-'))
            entries.files << line.section(QStringLiteral(" ./"), 1);
        else
            entries.others << line;
    }
    entries.files.sort();
    return entries;
}

// The package built from the build of the "Debian" type and unpacked into a temporary root, once for all tests.
class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        output_ = new QTemporaryDir;
        const Result packed = run(QStringLiteral(PILEMO_CPACK), {QStringLiteral("--config"), DebianBuildDir + QStringLiteral("CPackConfig.cmake"),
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

// Debian's games: the program in /usr/games, its data in /usr/share/games/<package>,
// nothing in /usr/lib and no link.
TEST_F(DebianPackage, HoldsExactlyTheFilesOfDebiansGamesLayout)
{
    QStringList expected = {
        QStringLiteral("usr/games/pilemo"),
        QStringLiteral("usr/share/applications/%1.desktop").arg(Id),
        QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(Id),
        QStringLiteral("usr/share/doc/pilemo/copyright"),
        QStringLiteral("usr/share/doc/pilemo/changelog.gz"),
        QStringLiteral("usr/share/man/man6/pilemo.6.gz"),
    };
    for (const QString& picture : pictureFiles())
        expected << QStringLiteral("usr/share/games/pilemo/") + picture;
    for (const int size : {32, 48, 64, 128, 256})
        expected << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(Id);
    expected.sort();
    const Result contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb_});
    ASSERT_EQ(contents.status, 0) << qPrintable(contents.output);
    const Listing entries = listing(contents.output);
    EXPECT_EQ(entries.files, expected) << qPrintable(contents.output);
    EXPECT_EQ(entries.others, QStringList()) << qPrintable(contents.output);
    EXPECT_TRUE(contents.output.contains(QRegularExpression(QStringLiteral("^-rwxr-xr-x root/root .* \\./usr/games/pilemo$"),
                                                           QRegularExpression::MultilineOption)))
        << qPrintable(contents.output);
    const QFileInfo program(inRoot(QStringLiteral("/usr/games/pilemo")));
    EXPECT_FALSE(program.isSymLink());
    EXPECT_TRUE(program.isFile() && program.isExecutable());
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
}

// The section names of an ELF file, as objdump lists them.
QStringList sectionNames(const QString& file)
{
    QStringList names;
    const QString table = run(QStringLiteral("objdump"), {QStringLiteral("--section-headers"), file}).output;
    for (const QString& line : table.split(u'\n')) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() > 1 && fields[1].startsWith(u'.'))
            names << fields[1];
    }
    return names;
}

TEST_F(DebianPackage, TheProgramIsHardenedAndStrippedAsDebiansAre)
{
    const QString program = inRoot(QStringLiteral("/usr/games/pilemo"));
    // Debian 12's C start-up files carry no control-flow protection mark, so no program
    // linked against them can: that one check is left out.
    const Result hardening = run(QStringLiteral("hardening-check"), {QStringLiteral("--nocfprotection"), program});
    EXPECT_EQ(hardening.status, 0) << qPrintable(hardening.output);
    for (const char* feature : {"Position Independent Executable: yes", "Stack protected: yes",
                                "Fortify Source functions: yes", "Read-only relocations: yes", "Immediate binding: yes"})
        EXPECT_TRUE(hardening.output.contains(QString::fromUtf8(feature))) << feature << "\n" << qPrintable(hardening.output);

    const QStringList sections = sectionNames(program);
    EXPECT_TRUE(sections.contains(QStringLiteral(".text"))) << qPrintable(sections.join(u' '));
    for (const char* unneeded : {".symtab", ".strtab", ".debug_info", ".comment", ".note"})
        EXPECT_FALSE(sections.contains(QString::fromUtf8(unneeded))) << unneeded << " in " << qPrintable(sections.join(u' '));
}

TEST_F(DebianPackage, IsCompressedWithXz)
{
    const Result members = run(QStringLiteral("ar"), {QStringLiteral("t"), deb_});
    ASSERT_EQ(members.status, 0) << qPrintable(members.output);
    EXPECT_EQ(members.output.split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("debian-binary"), QStringLiteral("control.tar.xz"), QStringLiteral("data.tar.xz")}))
        << qPrintable(members.output);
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

TEST_F(DebianPackage, LintianAtEveryLevelAndBothValidatorsFindNothingToReport)
{
    const Result lintian = run(QStringLiteral("lintian"), {QStringLiteral("--pedantic"), QStringLiteral("--display-info"),
                                                           QStringLiteral("--display-experimental"), QStringLiteral("--fail-on"),
                                                           QStringLiteral("error,warning,info,pedantic,experimental"), deb_});
    EXPECT_EQ(lintian.status, 0) << qPrintable(lintian.output);
    EXPECT_FALSE(lintian.output.contains(QRegularExpression(QStringLiteral("^[EWIPXCO]: "), QRegularExpression::MultilineOption)))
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

// What the content rating tells a parent: every attribute it names, with its value.
QStringList contentRating(const QString& metainfo)
{
    QStringList attributes;
    QXmlStreamReader xml(metainfo);
    bool inRating = false;
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == u"content_rating") {
            inRating = xml.attributes().value(QStringLiteral("type")) == u"oars-1.1";
        } else if (xml.isEndElement() && xml.name() == u"content_rating") {
            inRating = false;
        } else if (inRating && xml.isStartElement() && xml.name() == u"content_attribute") {
            const QString id = xml.attributes().value(QStringLiteral("id")).toString();
            attributes << id + u'=' + xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    return attributes;
}

// The drink in the food menu is a bottle labelled "40" beside a cocktail glass; the
// rating leaves every other attribute at none.
TEST_F(DebianPackage, TheContentRatingNamesTheDrinkAndNothingElse)
{
    const QString metainfo = readFile(inRoot(QStringLiteral("/usr/share/metainfo/%1.metainfo.xml").arg(Id)));
    ASSERT_FALSE(metainfo.isEmpty());
    EXPECT_EQ(contentRating(metainfo), QStringList{QStringLiteral("drugs-alcohol=mild")});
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

TEST_F(UnpackedGame, StartsDirectlyAndThroughALinkKeepsItsWindowClassAndEndsWithStatusZero)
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

// Every file under the folder, by its path from there, sorted.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (walk.hasNext())
        files << QDir(folder).relativeFilePath(walk.next());
    files.sort();
    return files;
}

// What a plain install lays out under its prefix: the program in bin/, the pictures in
// share/games/pilemo/ and the desktop files under share/.
QStringList plainInstall()
{
    QStringList files = {
        QStringLiteral("bin/pilemo"),
        QStringLiteral("share/applications/%1.desktop").arg(Id),
        QStringLiteral("share/metainfo/%1.metainfo.xml").arg(Id),
    };
    for (const QString& picture : pictureFiles())
        files << QStringLiteral("share/games/pilemo/") + picture;
    for (const int size : {32, 48, 64, 128, 256})
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(Id);
    files.sort();
    return files;
}

Result install(const QString& prefix, const QString& destination = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!destination.isEmpty())
        env.insert(QStringLiteral("DESTDIR"), destination);
    return run(QStringLiteral(PILEMO_CMAKE), {QStringLiteral("--install"), BuildDir, QStringLiteral("--prefix"), prefix}, env);
}

// A plain install, with the prefix given only when installing.
TEST(Install, LaysTheGameOutUnderThePrefixAndTheDesktopEntryNamesTheProgramThere)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("games and pets"));
    const Result installed = install(prefix);
    ASSERT_EQ(installed.status, 0) << qPrintable(installed.output);
    EXPECT_EQ(filesUnder(prefix), plainInstall());
    const QString entryPath = prefix + QStringLiteral("/share/applications/%1.desktop").arg(Id);
    const QString entry = readFile(entryPath);
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"%1/bin/pilemo\"\n").arg(prefix))) << qPrintable(entry);
    EXPECT_TRUE(QFileInfo(prefix + QStringLiteral("/bin/pilemo")).isExecutable());
    const Result valid = run(QStringLiteral("desktop-file-validate"), {entryPath});
    EXPECT_EQ(valid.status, 0) << qPrintable(valid.output);
    EXPECT_EQ(valid.output, QString()) << qPrintable(valid.output);
}

// The shared prefixes get the same layout as any other, and the game installed there
// (under DESTDIR, which the relative rule does not mind) finds its pictures.
TEST(Install, TheSharedPrefixesGetTheSameLayoutAndTheGameStartsFromThere)
{
    for (const char* shared : {"/usr", "/usr/local/"}) {
        SCOPED_TRACE(shared);
        QTemporaryDir destination;
        const Result installed = install(QString::fromLatin1(shared), destination.path());
        ASSERT_EQ(installed.status, 0) << qPrintable(installed.output);
        const QString prefix = QDir::cleanPath(destination.path() + u'/' + QString::fromLatin1(shared));
        EXPECT_EQ(filesUnder(prefix), plainInstall());
        EXPECT_EQ(filesUnder(destination.path()).size(), plainInstall().size()) << "files outside the prefix";

        XSession x;
        ASSERT_TRUE(x.ready()) << "Xvfb did not start";
        TestProcess game;
        game.setProcessEnvironment(x.environment());
        game.setWorkingDirectory(destination.path());
        game.start(prefix + QStringLiteral("/bin/pilemo"), {});
        ASSERT_TRUE(game.waitForStarted(5000));
        const unsigned long window = x.waitForWindow(QStringLiteral("^Pilemo$"), 10s);
        ASSERT_NE(window, 0u) << qPrintable(QString::fromUtf8(game.readAllStandardError()));
        x.click(window, ExitButton);
        ASSERT_TRUE(game.waitForFinished(5000));
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.exitCode(), 0);
    }
}

} // namespace
