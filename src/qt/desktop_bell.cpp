#include "desktop_bell.h"

#include <canberra.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

using namespace std::chrono_literals;

// What the game's thread and the bell's thread share.
struct BellLine {
    explicit BellLine(QByteArray text) : description(std::move(text)) {}

    const QByteArray description;
    std::mutex mutex;
    std::condition_variable changed;
    bool rung = false;
    bool closing = false;
    bool closed = false;
};

namespace {

// Every bell is the same sound of the context's, so a bell still sounding can be told.
constexpr uint32_t BellSound = 1;
// How long quitting waits for the bell's thread: long enough to close a connection, short
// enough that a sound server that never answers goes unnoticed.
constexpr auto ClosingTime = 500ms;

struct ContextEnd {
    void operator()(ca_context* context) const { ca_context_destroy(context); }
};
using Context = std::unique_ptr<ca_context, ContextEnd>;

Context openContext()
{
    ca_context* made = nullptr;
    if (ca_context_create(&made) != CA_SUCCESS)
        return {};
    Context context(made);
    // The session's sound server only: the other backend would take the sound card for itself, past the server.
    if (ca_context_set_driver(made, "pulse") != CA_SUCCESS)
        return {};
    ca_context_change_props(made, CA_PROP_APPLICATION_NAME, "Pilemo", CA_PROP_APPLICATION_ID, "io.github.pilemo.pilemo",
                            CA_PROP_APPLICATION_ICON_NAME, "io.github.pilemo.pilemo", nullptr);
    // A server that cannot be reached now is tried again at every bell.
    ca_context_open(made);
    return context;
}

void play(ca_context* context, const QByteArray& description)
{
    int sounding = 0;
    if (ca_context_playing(context, BellSound, &sounding) == CA_SUCCESS && sounding)
        return;
    ca_proplist* sound = nullptr;
    if (ca_proplist_create(&sound) != CA_SUCCESS)
        return;
    ca_proplist_sets(sound, CA_PROP_EVENT_ID, "bell-window-system");
    ca_proplist_sets(sound, CA_PROP_EVENT_DESCRIPTION, description.constData());
    ca_proplist_sets(sound, CA_PROP_MEDIA_ROLE, "event");
    // Played from the game's own connection each time: the server need keep nothing for it.
    ca_proplist_sets(sound, CA_PROP_CANBERRA_CACHE_CONTROL, "volatile");
    ca_context_play_full(context, BellSound, sound, nullptr, nullptr);
    ca_proplist_destroy(sound);
}

// Waits for a ring, and returns false once the bell is closing instead.
bool awaitRing(BellLine& line)
{
    std::unique_lock lock(line.mutex);
    line.changed.wait(lock, [&] { return line.rung || line.closing; });
    line.rung = false;
    return !line.closing;
}

void ringBells(const std::shared_ptr<BellLine>& line)
{
    if (!awaitRing(*line))
        return;
    const Context context = openContext();
    do {
        if (context)
            play(context.get(), line->description);
    } while (awaitRing(*line));
}

void runBell(const std::shared_ptr<BellLine>& line)
{
    ringBells(line);
    {
        const std::lock_guard lock(line->mutex);
        line->closed = true;
    }
    line->changed.notify_all();
}

} // namespace

DesktopBell::DesktopBell(const QString& description)
    : line_(std::make_shared<BellLine>(description.toUtf8()))
{
    try {
        std::thread(runBell, line_).detach();
    } catch (const std::system_error&) {
        // No thread to ring with: the game plays on without its bell.
        line_.reset();
    }
}

DesktopBell::~DesktopBell()
{
    if (!line_)
        return;
    std::unique_lock lock(line_->mutex);
    line_->closing = true;
    line_->changed.notify_all();
    line_->changed.wait_for(lock, ClosingTime, [this] { return line_->closed; });
}

void DesktopBell::ring()
{
    if (!line_)
        return;
    {
        const std::lock_guard lock(line_->mutex);
        line_->rung = true;
    }
    line_->changed.notify_all();
}
