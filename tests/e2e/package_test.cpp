// The Debian package as dpkg-buildpackage makes it from a copy of the source: built twice,
// in unlike surroundings, to the same bytes, the first time with its build-time tests and
// no network; its files, flags and metadata; its source package; lintian at every level on
// both, both desktop validators; the game unpacked from it, started; and its autopkgtests,
// run by autopkgtest in a throwaway Debian 12.

#include "tool_run.h"
#include "x_session.h"

#include "core/picture_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

const QString SourceDir = QString::fromUtf8(PILEMO_SOURCE_DIR);
const QString Id = QStringLiteral("io.github.pilemo.pilemo");
const QPoint ExitButton(508, 412);

ToolResult run(const QString& program, const QStringList& args,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    return runToEnd(program, args, env, 10min);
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

// The surroundings of one package build: where its copy of the source lies, the umask,
// time zone, locale and options it is built with, and the command it runs there.
struct Surroundings {
    QString folder;
    QString umask;
    QString timeZone;
    QString locale;
    QStringList command;
    QString options;     // DEB_BUILD_OPTIONS
    QString profiles;    // DEB_BUILD_PROFILES
    QString locales;     // LOCPATH, for a locale the machine has not made, or empty
};

const QStringList BinaryBuild = {QStringLiteral("dpkg-buildpackage"), QStringLiteral("-us"), QStringLiteral("-uc"), QStringLiteral("-b")};

// The release tarball made from the copy, without debian/, as the README's command makes
// it from a checkout, then the source package.
const QStringList SourceBuild = {QStringLiteral("sh"), QStringLiteral("-euc"), QStringLiteral(R"sh(
version=$(dpkg-parsechangelog --show-field Version)
upstream=${version%-*}
tar --create --xz --file "../pilemo_$upstream.orig.tar.xz" --sort=name --owner=0 --group=0 \
    --mtime=@"$(dpkg-parsechangelog --show-field Timestamp)" --exclude=./debian --transform "s,^\.,pilemo-$upstream," .
exec dpkg-buildpackage -S -us -uc
)sh")};

// Copies the source's files known to git (as they are in the working tree) into the
// folder under the build's umask, as a clone would be, then runs the build's command
// there. What it makes is written beside the copy.
const char* const BuildScript = R"(set -eu
umask "$1"
mkdir -p "$2"
cd "$SOURCE"
git ls-files -z --cached --others --exclude-standard \
    | tar --null --files-from=- --ignore-failed-read --create --file=- \
    | tar --extract --no-same-permissions --no-same-owner --touch --directory="$2" --file=-
cd "$2"
shift 2
exec "$@"
)";

QProcessEnvironment buildEnvironment(const Surroundings& place)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Nothing of the caller's packaging set-up: the build's defaults are under test.
    for (const QString& name : env.keys()) {
        if (name.startsWith(QStringLiteral("DEB_")) || name.startsWith(QStringLiteral("MAKE"))
            || name == QStringLiteral("SOURCE_DATE_EPOCH") || name == QStringLiteral("MFLAGS"))
            env.remove(name);
    }
    env.insert(QStringLiteral("SOURCE"), SourceDir);
    env.insert(QStringLiteral("TZ"), place.timeZone);
    env.insert(QStringLiteral("LANG"), place.locale);
    env.insert(QStringLiteral("LC_ALL"), place.locale);
    if (!place.locales.isEmpty())
        env.insert(QStringLiteral("LOCPATH"), place.locales);
    env.insert(QStringLiteral("DEB_BUILD_OPTIONS"), place.options);
    if (!place.profiles.isEmpty())
        env.insert(QStringLiteral("DEB_BUILD_PROFILES"), place.profiles);
    return env;
}

// Starts the build; its output goes to the log file beside the copy.
void startBuild(QProcess& build, const Surroundings& place)
{
    const QStringList args = QStringList{QStringLiteral("-c"), QString::fromUtf8(BuildScript), QStringLiteral("sh"), place.umask, place.folder}
                             + place.command;
    build.setProcessEnvironment(buildEnvironment(place));
    build.setProcessChannelMode(QProcess::MergedChannels);
    build.setStandardOutputFile(place.folder + QStringLiteral(".log"));
    build.start(QStringLiteral("sh"), args);
}

// The build's end, with the end of its log when it failed.
::testing::AssertionResult finished(QProcess& build, const Surroundings& place)
{
    const bool ended = build.waitForFinished(static_cast<int>(std::chrono::milliseconds(35min).count()));
    if (ended && build.exitStatus() == QProcess::NormalExit && build.exitCode() == 0)
        return ::testing::AssertionSuccess();
    if (!ended)
        build.kill();
    return ::testing::AssertionFailure() << "the build in " << qPrintable(place.folder) << " failed:\n"
                                         << qPrintable(readFile(place.folder + QStringLiteral(".log")).right(20000));
}

// Makes ru_RU.UTF-8 in the folder, for LOCPATH, so that the machine's locales stay as they are.
::testing::AssertionResult makeRussianLocale(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return ::testing::AssertionFailure() << "cannot make " << qPrintable(folder);
    const ToolResult made = runToEnd(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("ru_RU"), QStringLiteral("-f"),
                                                                  QStringLiteral("UTF-8"), folder + QStringLiteral("/ru_RU.UTF-8")});
    if (made.status != 0)
        return ::testing::AssertionFailure() << qPrintable(made.output);
    return ::testing::AssertionSuccess();
}

// Runs the builds side by side, each to its end.
::testing::AssertionResult buildAll(const QList<Surroundings>& places)
{
    std::vector<std::unique_ptr<QProcess>> builds;
    for (const Surroundings& place : places) {
        if (!QDir().mkpath(QFileInfo(place.folder).path()))
            return ::testing::AssertionFailure() << "cannot make " << qPrintable(QFileInfo(place.folder).path());
        builds.push_back(std::make_unique<QProcess>());
        startBuild(*builds.back(), place);
    }
    ::testing::AssertionResult all = ::testing::AssertionSuccess();
    for (size_t i = 0; i < builds.size(); ++i) {
        const ::testing::AssertionResult done = finished(*builds[i], places[int(i)]);
        if (all && !done)
            all = done;
    }
    return all;
}

// The .deb files written beside the copy, by name.
QStringList packagesBeside(const QString& folder)
{
    return QFileInfo(folder).dir().entryList({QStringLiteral("*.deb")}, QDir::Files, QDir::Name);
}

// The path of the named binary package among those beside the copy, or nothing.
QString packageBeside(const QString& folder, const QStringList& debs, const QString& name)
{
    const QStringList found = debs.filter(QRegularExpression(QStringLiteral("^%1_").arg(QRegularExpression::escape(name))));
    return found.size() == 1 ? QFileInfo(folder).dir().filePath(found.first()) : QString();
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The packages whose bytes differ between the two builds, or that one of them lacks.
QStringList differing(const QStringList& debs, const Surroundings& one, const Surroundings& other)
{
    QStringList names;
    for (const QString& deb : debs) {
        const QByteArray bytes = bytesOf(QFileInfo(one.folder).dir().filePath(deb));
        if (bytes.isEmpty() || bytes != bytesOf(QFileInfo(other.folder).dir().filePath(deb)))
            names << deb;
    }
    return names;
}

// The two package builds run side by side, each with half the cores this test may use.
const QString BuildJobs = QStringLiteral("parallel=%1").arg(std::max(1, QThread::idealThreadCount() / 2));

// The package built twice and unpacked into a temporary root, and the source package
// built beside them, once for all tests of both fixtures. The first build runs the
// build-time tests with no network (loopback down too); the second, with nocheck, differs
// from it in folder, umask, time zone, locale and date, and must give the same bytes. The
// autopkgtests start once the builds are done and run while the other tests check.
class DebianPackage : public ::testing::Test {
public:
    static void build()
    {
        output_ = new QTemporaryDir;
        const QString locales = output_->filePath(QStringLiteral("locales"));
        ASSERT_TRUE(makeRussianLocale(locales));
        first_ = {output_->filePath(QStringLiteral("first/pilemo")), QStringLiteral("022"), QStringLiteral("UTC"), QStringLiteral("C.UTF-8"),
                  QStringList{QStringLiteral("unshare"), QStringLiteral("--map-root-user"), QStringLiteral("--net")} + BinaryBuild,
                  BuildJobs, {}, {}};
        const Surroundings second = {output_->filePath(QStringLiteral("second/elsewhere/copy")), QStringLiteral("077"),
                                     QStringLiteral("Asia/Vladivostok"), QStringLiteral("ru_RU.UTF-8"),
                                     QStringList{QStringLiteral("faketime"), QStringLiteral("-f"), QStringLiteral("+1d")} + BinaryBuild,
                                     QStringLiteral("nocheck ") + BuildJobs, QStringLiteral("nocheck"), locales};
        source_ = {output_->filePath(QStringLiteral("source/pilemo")), QStringLiteral("022"), QStringLiteral("UTC"), QStringLiteral("C.UTF-8"),
                   SourceBuild, {}, {}, {}};
        const ToolResult speaksRussian = run(QStringLiteral("locale"), {}, buildEnvironment(second));
        ASSERT_TRUE(speaksRussian.status == 0 && !speaksRussian.output.contains(QStringLiteral("Cannot")))
            << qPrintable(speaksRussian.output);
        ASSERT_TRUE(buildAll({first_, second, source_}));

        const QStringList debs = packagesBeside(first_.folder);
        ASSERT_EQ(debs.size(), 2) << qPrintable(debs.join(u' '));
        EXPECT_EQ(packagesBeside(second.folder), debs);
        unreproduced_ = differing(debs, first_, second);
        deb_ = packageBeside(first_.folder, debs, QStringLiteral("pilemo"));
        dbgsym_ = packageBeside(first_.folder, debs, QStringLiteral("pilemo-dbgsym"));
        ASSERT_FALSE(deb_.isEmpty() || dbgsym_.isEmpty()) << qPrintable(debs.join(u' '));
        const ToolResult unpacked = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb_, root()});
        ASSERT_EQ(unpacked.status, 0) << qPrintable(unpacked.output);
        startAutopkgtests();
    }
    static void clean()
    {
        delete autopkgtests_;
        delete output_;
    }

protected:
    static QString root() { return output_->filePath(QStringLiteral("root")); }
    static QString inRoot(const QString& path) { return root() + path; }
    static QString changes()
    {
        const QStringList found = QFileInfo(first_.folder).dir().entryList({QStringLiteral("*.changes")});
        return found.size() == 1 ? QFileInfo(first_.folder).dir().filePath(found.first()) : QString();
    }

    // Debian's runner on the built package and the source tree, its output in the log file.
    static void startAutopkgtests()
    {
        autopkgtests_ = new QProcess;
        autopkgtests_->setProcessChannelMode(QProcess::MergedChannels);
        autopkgtests_->setStandardOutputFile(autopkgtestLog());
        autopkgtests_->start(SourceDir + QStringLiteral("packaging/run-autopkgtests.sh"),
                             {output_->filePath(QStringLiteral("autopkgtest")), source_.folder, deb_});
    }
    static QString autopkgtestLog() { return output_->filePath(QStringLiteral("autopkgtest.log")); }
    static QString dsc()
    {
        const QStringList found = QFileInfo(source_.folder).dir().entryList({QStringLiteral("*.dsc")});
        return found.size() == 1 ? QFileInfo(source_.folder).dir().filePath(found.first()) : QString();
    }

    static QTemporaryDir* output_;
    static QProcess* autopkgtests_;
    static Surroundings first_;
    static Surroundings source_;
    static QString deb_;
    static QString dbgsym_;
    static QStringList unreproduced_;
};

QTemporaryDir* DebianPackage::output_ = nullptr;
QProcess* DebianPackage::autopkgtests_ = nullptr;
Surroundings DebianPackage::first_;
Surroundings DebianPackage::source_;
QString DebianPackage::deb_;
QString DebianPackage::dbgsym_;
QStringList DebianPackage::unreproduced_;

class PackageBuilds : public ::testing::Environment {
public:
    void SetUp() override { DebianPackage::build(); }
    void TearDown() override { DebianPackage::clean(); }
};

const ::testing::Environment* const Builds = ::testing::AddGlobalTestEnvironment(new PackageBuilds);

TEST_F(DebianPackage, TwoBuildsInUnlikeSurroundingsGiveTheSameBytes)
{
    EXPECT_EQ(unreproduced_, QStringList());
}

// Debian's games: the program in /usr/games, its data in /usr/share/games/<package>,
// nothing in /usr/lib and no link.
TEST_F(DebianPackage, HoldsExactlyTheFilesOfDebiansGamesLayout)
{
    QStringList expected = {
        QStringLiteral("usr/games/pilemo"),
        QStringLiteral("usr/share/applications/%1.desktop").arg(Id),
        QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(Id),
        QStringLiteral("usr/share/doc/pilemo/copyright"),
        QStringLiteral("usr/share/doc/pilemo/changelog.Debian.gz"),
        QStringLiteral("usr/share/doc/pilemo/NEWS.gz"),
        QStringLiteral("usr/share/lintian/overrides/pilemo"),
        QStringLiteral("usr/share/man/man6/pilemo.6.gz"),
    };
    for (const QString& picture : pictureFiles())
        expected << QStringLiteral("usr/share/games/pilemo/") + picture;
    for (const int size : {32, 48, 64, 128, 256})
        expected << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(Id);
    expected.sort();
    const ToolResult contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb_});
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
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=/usr/games/pilemo\n"))) << qPrintable(entry);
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
    EXPECT_TRUE(control.contains(QRegularExpression(QStringLiteral("\nDepends:.*libcanberra0"))));
    // The Wayland platform, and the bell's sound server backend and sound there.
    EXPECT_TRUE(control.contains(QStringLiteral("\nRecommends: libcanberra-pulse, qt6-wayland, sound-theme-freedesktop\n")))
        << qPrintable(control);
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
    const ToolResult hardening = run(QStringLiteral("hardening-check"), {QStringLiteral("--nocfprotection"), program});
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
    const ToolResult members = run(QStringLiteral("ar"), {QStringLiteral("t"), deb_});
    ASSERT_EQ(members.status, 0) << qPrintable(members.output);
    EXPECT_EQ(members.output.split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("debian-binary"), QStringLiteral("control.tar.xz"), QStringLiteral("data.tar.xz")}))
        << qPrintable(members.output);
}

// The package's version is the upstream version with a Debian revision; the changelog,
// NEWS, the metainfo and the man page all name the upstream one.
TEST_F(DebianPackage, TheChangelogNewsMetainfoAndManPageNameThePackagesVersion)
{
    const QString version = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb_, QStringLiteral("Version")}).output.trimmed();
    const QString upstream = version.section(u'-', 0, 0);
    ASSERT_FALSE(upstream.isEmpty());
    ASSERT_NE(upstream, version) << "no Debian revision";
    const QString changelog = run(QStringLiteral("zcat"), {inRoot(QStringLiteral("/usr/share/doc/pilemo/changelog.Debian.gz"))}).output;
    EXPECT_TRUE(changelog.startsWith(QStringLiteral("pilemo (%1) ").arg(version))) << qPrintable(changelog);
    const QString news = run(QStringLiteral("zcat"), {inRoot(QStringLiteral("/usr/share/doc/pilemo/NEWS.gz"))}).output;
    EXPECT_TRUE(news.startsWith(QStringLiteral("Pilemo %1, ").arg(upstream))) << qPrintable(news);
    const QString metainfo = readFile(inRoot(QStringLiteral("/usr/share/metainfo/%1.metainfo.xml").arg(Id)));
    const QRegularExpressionMatch newest = QRegularExpression(QStringLiteral("<release version=\"([^\"]+)\"")).match(metainfo);
    EXPECT_EQ(newest.captured(1), upstream);
    const QString manPage = run(QStringLiteral("zcat"), {inRoot(QStringLiteral("/usr/share/man/man6/pilemo.6.gz"))}).output;
    EXPECT_TRUE(manPage.contains(QStringLiteral(" \"Pilemo %1\" ").arg(upstream))) << qPrintable(manPage.left(200));
}

// The build id the program carries, as `readelf --notes` prints it.
QString buildId(const QString& file)
{
    const QString notes = run(QStringLiteral("readelf"), {QStringLiteral("--notes"), file}).output;
    return QRegularExpression(QStringLiteral("Build ID: ([0-9a-f]+)")).match(notes).captured(1);
}

// The stripped symbols are kept in the -dbgsym package, under the program's build id.
TEST_F(DebianPackage, TheDebugSymbolsPackageHoldsTheProgramsSymbols)
{
    const QString id = buildId(inRoot(QStringLiteral("/usr/games/pilemo")));
    ASSERT_GT(id.size(), 2);
    const ToolResult contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), dbgsym_});
    ASSERT_EQ(contents.status, 0) << qPrintable(contents.output);
    EXPECT_EQ(listing(contents.output).files,
              QStringList{QStringLiteral("usr/lib/debug/.build-id/%1/%2.debug").arg(id.left(2), id.mid(2))})
        << qPrintable(contents.output);
    QTemporaryDir unpacked;
    ASSERT_EQ(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), dbgsym_, unpacked.path()}).status, 0);
    const QString symbols = unpacked.filePath(QStringLiteral("usr/lib/debug/.build-id/%1/%2.debug").arg(id.left(2), id.mid(2)));
    EXPECT_TRUE(sectionNames(symbols).contains(QStringLiteral(".debug_info")));
    const QString control = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), dbgsym_}).output;
    EXPECT_TRUE(control.contains(QStringLiteral("\nBuild-Ids: ") + id)) << qPrintable(control);
}

TEST_F(DebianPackage, LintianAtEveryLevelOnTheBinaryAndSourcePackagesAndBothValidatorsFindNothingToReport)
{
    ASSERT_FALSE(changes().isEmpty());
    ASSERT_FALSE(dsc().isEmpty());
    const ToolResult lintian = run(QStringLiteral("lintian"), {QStringLiteral("--pedantic"), QStringLiteral("--display-info"),
                                                           QStringLiteral("--display-experimental"), QStringLiteral("--fail-on"),
                                                           QStringLiteral("error,warning,info,pedantic,experimental"), changes(), dsc()});
    EXPECT_EQ(lintian.status, 0) << qPrintable(lintian.output);
    EXPECT_FALSE(lintian.output.contains(QRegularExpression(QStringLiteral("^[EWIPXCO]: "), QRegularExpression::MultilineOption)))
        << qPrintable(lintian.output);
    const ToolResult desktop = run(QStringLiteral("desktop-file-validate"), {inRoot(QStringLiteral("/usr/share/applications/%1.desktop").arg(Id))});
    EXPECT_EQ(desktop.status, 0);
    EXPECT_EQ(desktop.output, QString()) << qPrintable(desktop.output);
    const ToolResult appstream = run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--pedantic"), QStringLiteral("--no-net"),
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
    const ToolResult composed = run(QStringLiteral("appstreamcli"), {QStringLiteral("compose"), QStringLiteral("--no-net"), QStringLiteral("--no-color"),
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
        const unsigned long window = x.waitForWindow(QStringLiteral("^Pilemo$"), 30s);
        ASSERT_NE(window, 0u) << qPrintable(program) << qPrintable(QString::fromUtf8(game.readAllStandardError()));
        EXPECT_EQ(x.windowSize(window), QSize(547, 455));
        EXPECT_EQ(windowClass(x, window), startupClass) << qPrintable(program);
        x.click(window, ExitButton);
        ASSERT_TRUE(game.waitForFinished(5000));
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.exitCode(), 0);
    }
}

// Each autopkgtest of debian/tests/control passes, run by autopkgtest on the built
// package in a throwaway Debian 12.
TEST_F(DebianPackage, TheAutopkgtestsPassInAThrowawayDebian12)
{
    const bool ended = autopkgtests_->waitForFinished(static_cast<int>(std::chrono::milliseconds(15min).count()));
    const QString log = readFile(autopkgtestLog());
    ASSERT_TRUE(ended) << "autopkgtest still runs after 15 minutes:\n" << qPrintable(log.right(20000));
    EXPECT_EQ(autopkgtests_->exitCode(), 0) << qPrintable(log.right(20000));
    const QString summary = readFile(output_->filePath(QStringLiteral("autopkgtest/output/summary")));
    for (const char* test : {"command-line", "game-window", "wayland-window"})
        EXPECT_TRUE(summary.contains(QRegularExpression(QStringLiteral("^%1 +PASS").arg(QString::fromLatin1(test)), QRegularExpression::MultilineOption)))
            << test << "\n" << qPrintable(summary) << qPrintable(log.right(20000));
}

} // namespace
