#include "command_line.h"

#include "core/locale_text.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

void print(std::FILE* stream, const QString& text)
{
    std::fputs(toLocaleEncoding(text).constData(), stream);
    std::fflush(stream);
}

int refuse(const QString& problem)
{
    print(stderr, QStringLiteral("pilemo: %1 See 'pilemo --help'.\n").arg(problem));
    return 2;
}

} // namespace

std::optional<int> commandLineEnds(int argc, char* argv[], const DisplayTarget& target)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    // Qt's own -platform is a word after one dash, not a row of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("A small virtual pet that hatches, walks, eats, sleeps and plays."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    // Qt's own switches, left to Qt: the platform to show the game on, and the session
    // whose manager restarts the game after a log-in.
    QCommandLineOption platform(QStringLiteral("platform"), QString(), QStringLiteral("name"));
    QCommandLineOption session(QStringLiteral("session"), QString(), QStringLiteral("id"));
    platform.setFlags(QCommandLineOption::HiddenFromHelp);
    session.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({help, version, platform, session});
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(help)) {
        // The usage line names the program as it was started, which only an application knows.
        const QCoreApplication named(argc, argv);
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("pilemo %1\n").arg(QStringLiteral(PILEMO_VERSION)));
        return 0;
    }
    if (target.platform.isEmpty() && target.display.isEmpty()) {
        print(stderr, QStringLiteral("pilemo: Pilemo needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n"));
        return 1;
    }
    return std::nullopt;
}
