#include "played_game.h"

#include "sound_session.h"

using namespace std::chrono_literals;

namespace {

const QString BuildDir = QString::fromUtf8(PILEMO_BUILD_DIR);
// The egg's place, and with it the pet's until it hatches: 3840 twips from the window's left.
const int EggLeft = 256;
// Once hatched the pet walks left, a step of 100 twips every 200 ms, and turns at the left
// tree's foot, 1440 twips, the one place where the target's first fall (at 1000 twips)
// meets it. Sent off from 3040 or 2940 twips, play time brings the pet there 3.0 to
// 3.4 s later, as the target comes down over the pet's row: the pixels these fall in.
const int PlayFromLeast = 195;
const int PlayFromMost = 204;

} // namespace

void PlayedGame::start(QProcessEnvironment env)
{
    atSpi.addTo(env);
    game.setProcessEnvironment(env);
    game.start(BuildDir + QStringLiteral("bin/pilemo"), {});
    ASSERT_TRUE(game.waitForStarted(5000));
}

std::optional<AtSpiSession::Node> PlayedGame::node(const AtSpiSession::Node& app, const char* role, const char* name)
{
    std::optional<AtSpiSession::Node> found;
    game.waitWhileRunning([&] { return (found = atSpi.find(app, QString::fromUtf8(role), QString::fromUtf8(name))).has_value(); }, 15s);
    return found;
}

std::optional<Hit> PlayedGame::playUntilTheTargetHitsThePet(const std::function<bool()>& heard)
{
    std::optional<AtSpiSession::Node> app;
    game.waitWhileRunning([&] { return (app = atSpi.application(QStringLiteral("Pilemo"))).has_value(); }, 30s);
    if (!app)
        return std::nullopt;
    pet = node(*app, "push button", "Питомец");
    const auto play = node(*app, "push button", "Играть");
    const std::optional<QRect> egg = pet ? atSpi.extents(*pet) : std::nullopt;
    if (!play || !egg)
        return std::nullopt;
    origin = egg->left() - EggLeft;
    bool failed = false;
    int last = EggLeft;
    int before = EggLeft;  // where the pet stood before its last step
    // Walking left, which it does from the egg; a busy machine that misses the place
    // waits for the next round, the pet's walk to the right tree and back.
    const bool placed = game.waitWhileRunning([&] {
        const std::optional<int> left = petLeft();
        failed = !left;
        if (failed)
            return true;
        if (*left != last) {
            before = last;
            last = *left;
        }
        return before > last && last >= PlayFromLeast && last <= PlayFromMost;
    }, 40s);
    if (!placed || failed || !atSpi.act(*play, QStringLiteral("Press")))
        return std::nullopt;
    Hit hit{clock.elapsed(), 0, false};
    const bool seen = game.waitWhileRunning([&] {
        const qint64 now = clock.elapsed();
        const bool sounded = heard();
        // The target joins the window's tree once it falls into sight.
        if (!target)
            target = atSpi.find(*app, QStringLiteral("graphic"), QStringLiteral("Мишень"));
        const std::optional<QRect> onPet = atSpi.extents(*pet);
        const std::optional<QRect> falling = target ? atSpi.extents(*target) : QRect();
        failed = !onPet || !falling;
        if (failed || onPet->intersects(*falling))
            return true;
        hit.lastClear = now;
        hit.heardEarly = hit.heardEarly || sounded;
        return false;
    }, 6s);
    if (!seen || failed)
        return std::nullopt;
    hit.petLeft = petLeft().value_or(-1);
    return hit;
}

std::optional<int> PlayedGame::petLeft()
{
    const std::optional<QRect> place = atSpi.extents(*pet);
    return place ? std::optional<int>(place->left() - origin) : std::nullopt;
}

bool PlayedGame::targetCameRound()
{
    const std::optional<QRect> falling = atSpi.extents(*target);
    const std::optional<QRect> onPet = atSpi.extents(*pet);
    return falling && onPet && falling->bottom() < onPet->top() - 100;
}

QList<QMap<QString, QString>> PlayedGame::bellsOfTheHit(const SoundSession& sound)
{
    const qint64 pid = game.processId();
    const std::optional<Hit> hit = playUntilTheTargetHitsThePet([&] { return !sound.streamsOf(pid).isEmpty(); });
    if (!hit) {
        ADD_FAILURE() << "the target never came down on the pet";
        return {};
    }
    if (hit->heardEarly) {
        ADD_FAILURE() << "the bell rang before the target reached the pet";
        return {};
    }
    QList<QMap<QString, QString>> streams;
    if (!game.waitWhileRunning([&] { return !(streams = sound.streamsOf(pid)).isEmpty(); }, std::chrono::seconds(3))) {
        ADD_FAILURE() << "no sound stream from the game";
        return {};
    }
    if (clock.elapsed() - hit->lastClear > 1000) {
        ADD_FAILURE() << "the bell came late: " << clock.elapsed() - hit->lastClear << " ms after the target was last seen clear of the pet";
        return {};
    }
    return streams;
}
