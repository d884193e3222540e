// Which platform Qt will start and which display it will open, as the start-up's checks
// all read them: from the command line as Qt reads it, then from the environment.

#include "app/display_target.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

#include <gtest/gtest.h>

namespace {

// Restoring goes by index, so saved_ must be filled in this same order.
constexpr const char* Variables[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

struct Case {
    const char* name;
    QStringList arguments;  // after the program's name
    QStringList environment;  // NAME=value of the variables set; the others are unset
    const char* platform;
    const char* display;
};

// A platform on the command line beats QT_QPA_PLATFORM, and the last one given wins. A forced
// wayland platform takes WAYLAND_DISPLAY, or wayland-0 when that is unset, even if DISPLAY is set.
// Otherwise DISPLAY comes first and WAYLAND_DISPLAY second.
const Case Cases[] = {
    {"NothingSet", {}, {}, "", ""},
    {"XAlone", {}, {"DISPLAY=:3"}, "", ":3"},
    {"WaylandAlone", {}, {"WAYLAND_DISPLAY=w-1"}, "", "w-1"},
    {"XBeforeWaylandUnforced", {}, {"DISPLAY=:3", "WAYLAND_DISPLAY=w-1"}, "", ":3"},
    {"WaylandForcedByTheEnvironment", {}, {"QT_QPA_PLATFORM=wayland", "DISPLAY=:3", "WAYLAND_DISPLAY=w-1"}, "wayland", "w-1"},
    {"WaylandForcedWithItsDefaultSocket", {}, {"QT_QPA_PLATFORM=wayland-egl", "DISPLAY=:3"}, "wayland-egl", "wayland-0"},
    {"WaylandForcedOnTheCommandLine", {"-platform", "wayland"}, {"DISPLAY=:3", "WAYLAND_DISPLAY=w-1"}, "wayland", "w-1"},
    {"WaylandForcedWithTwoDashes", {"--platform", "wayland"}, {"DISPLAY=:3"}, "wayland", "wayland-0"},
    {"TheCommandLineOverTheEnvironment", {"-platform", "xcb"}, {"QT_QPA_PLATFORM=wayland", "DISPLAY=:3", "WAYLAND_DISPLAY=w-1"}, "xcb", ":3"},
    {"TheLastPlatformCounts", {"-platform", "xcb", "-platform", "wayland"}, {"DISPLAY=:3"}, "wayland", "wayland-0"},
    {"AnEqualsSignIsNotQtsSpelling", {"-platform=wayland"}, {"DISPLAY=:3"}, "", ":3"},
    {"APlatformWithNoWordAfterIt", {"-platform"}, {"DISPLAY=:3"}, "", ":3"},
    {"OffscreenForcedWithNoDisplay", {"-platform", "offscreen"}, {}, "offscreen", ""},
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class DisplayTargetCase : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        // Each variable is saved and then cleared, so the settings of the machine running the
        // tests cannot leak into a case.
        for (const char* name : Variables) {
            saved_.push_back(qgetenv(name));
            qunsetenv(name);
        }
        // The split is at the first equals sign: "DISPLAY=:3" gives DISPLAY and ":3", and a later
        // equals sign would stay in the value.
        for (const QString& setting : GetParam().environment)
            qputenv(setting.section(u'=', 0, 0).toLatin1().constData(), setting.section(u'=', 1).toLocal8Bit());
    }
    void TearDown() override
    {
        for (size_t i = 0; i < saved_.size(); ++i) {
            // A null array means the variable was unset, which differs from one set to an empty
            // value. Testing for emptiness would unset both.
            if (saved_[i].isNull())
                qunsetenv(Variables[i]);
            else
                qputenv(Variables[i], saved_[i]);
        }
    }

private:
    std::vector<QByteArray> saved_;
};

TEST_P(DisplayTargetCase, NamesThePlatformAndTheDisplayQtOpens)
{
    const Case& c = GetParam();
    // The first word stands for the program's name, so the options start at index 1.
    std::vector<QByteArray> words {"pilemo"};
    for (const QString& argument : c.arguments)
        words.push_back(argument.toLocal8Bit());
    // The pointers lead into the arrays held by words, so they are taken once the list is
    // complete, and words must outlive the call.
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    // The closing null is not counted: two arguments make a count of 3 and an array of 4.
    argv.push_back(nullptr);
    const DisplayTarget target = displayTarget(int(words.size()), argv.data());
    EXPECT_EQ(target.platform, QString::fromLatin1(c.platform));
    EXPECT_EQ(target.display, QString::fromLatin1(c.display));
}

// The row's name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayTargetCase, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
