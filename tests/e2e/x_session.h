#pragma once

#include <QImage>
#include <QProcess>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

class TestProcess;

// A private X server (Xvfb) for one test, with the tools a person's hands and eyes
// would be: xdotool to find windows, move and click; import to take screenshots.
class XSession {
public:
    // Its one screen has the size (1024x768 unless given) and the depth given, in bits a pixel.
    explicit XSession(int depth = 24, QSize screen = QSize(1024, 768));
    ~XSession();
    bool ready() const { return !display_.isEmpty(); }
    qint64 serverPid() const { return server_.processId(); }
    QProcessEnvironment environment() const;

    // Runs a tool on this display and returns what it printed, trimmed.
    QString run(const QString& program, const QStringList& args) const;
    // What the tool printed, trimmed, or nothing when it could not run, timed out or
    // failed: a query that failed is no answer.
    std::optional<QString> query(const QString& program, const QStringList& args) const;
    // The visible windows whose names match the pattern, or nothing when the search failed.
    std::optional<QList<unsigned long>> windows(const QString& pattern) const;
    // Whether a search succeeded and found no visible window of that name.
    bool noWindow(const QString& pattern) const;
    // The first visible window whose name matches the pattern and that passes the
    // test, or 0 once the timeout passes.
    unsigned long waitForWindow(const QString& pattern, std::chrono::milliseconds timeout,
                                const std::function<bool(unsigned long)>& test = {}) const;
    // As above, for a window the program shows: 0 also once the program has ended.
    unsigned long waitForWindow(TestProcess& program, const QString& pattern, std::chrono::milliseconds timeout,
                                const std::function<bool(unsigned long)>& test = {}) const;
    // Whether the window says it is a dialog: transient for another window, or of the
    // dialog type. False when it says neither or the query failed.
    bool isDialog(unsigned long window) const;
    std::optional<QSize> windowSize(unsigned long window) const;
    std::optional<QPoint> windowPosition(unsigned long window) const;
    void moveWindow(unsigned long window, QPoint to) const;
    // The window as it shows on the screen, or a null image when the capture failed.
    QImage screenshot(unsigned long window) const;
    void click(unsigned long window, QPoint at) const;
    // Gives the window the keyboard focus and presses and releases the key (an X keysym
    // name). The key is released even when the window goes away at the press.
    void key(unsigned long window, const QString& keysym) const;
    // Answers every visible dialog of that name with Return, as a person would.
    void answerDialogs(const QString& pattern) const;

private:
    std::optional<QRect> windowGeometry(unsigned long window) const;
    void releaseKey(const QString& keysym) const;

    QProcess server_;
    QString display_;
};

// A program a test starts: killed, if it still runs, when the test is done with it.
// A test that reads its end asks through these, which see an end that no event loop
// has reported, rather than through state() and readAllStandardError().
class TestProcess : public QProcess {
public:
    ~TestProcess() override;
    // Starts the program afresh, forgetting what an earlier run wrote.
    void start(const QString& program, const QStringList& arguments);
    // Whether the program has ended; an end is then reaped, with the last it wrote.
    bool hasEnded();
    // Waits for the program to end and gives its exit status, or -1 if it still runs
    // after the timeout or died of a signal.
    int endsWithin(std::chrono::milliseconds timeout);
    // Everything the program has written on standard error so far.
    QByteArray errors();
    // For a failed wait's message: "still runs", or how the program ended by itself,
    // with everything it wrote on standard error.
    std::string fate();
    // Polls the condition as waitUntil() does, giving up once the program has ended.
    bool waitWhileRunning(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

private:
    QByteArray errors_;
};

// Polls the condition every 50 ms until it holds or the timeout passes.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
