#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <chrono>
#include <optional>

class TestProcess;
class XSession;

// What a player sees of the game: where things stand in the main window's client area
// (in pixels) and how to recognise the game's pictures in a screenshot.

inline const QString BuildDir = QString::fromUtf8(PILEMO_BUILD_DIR);
inline const QString PictureDir = QString::fromUtf8(PILEMO_PICTURE_DIR);
inline const QString ArtDir = QString::fromUtf8(PILEMO_ART_DIR);

inline constexpr QSize MainWindowSize(547, 455);
inline constexpr QPoint PetPlace(256, 344);  // Image1 at 3840, 5160 twips
inline constexpr QPoint SunPlace(288, 40);   // Im_sun at 4320, 600 twips
inline constexpr int PetRow = PetPlace.y();  // the pet, its food and the robot all stand here

// The game's main window: named Pilemo and of the main window's size, unlike its message
// box; 0 once the game has ended or the timeout has passed.
unsigned long waitForMainWindow(const XSession& x, TestProcess& game, std::chrono::milliseconds timeout);

struct Button {
    const char* name;
    int left;
    QRect rect() const { return {left, 400, 57, 25}; }
    QPoint middle() const { return rect().center(); }
};

inline constexpr Button B_death{"B_death", 8};
inline constexpr Button B_Sleep{"B_Sleep", 72};
inline constexpr Button B_Go{"B_Go", 136};
inline constexpr Button B_play{"B_play", 200};
inline constexpr Button B_robot{"B_robot", 264};
inline constexpr Button B_food{"B_food", 328};
inline constexpr Button B_med{"B_med", 392};
inline constexpr Button Command1{"Command1", 480};
inline constexpr Button AllButtons[] = {B_death, B_Sleep, B_Go, B_play, B_robot, B_food, B_med, Command1};

// A built bitmap as the window shows it: opaque.
QImage built(const QString& file);
// A built robot bitmap as the window shows it: see-through where it is silver.
QImage builtRobot(const QString& file);
// A built icon's 32x32 image drawn on the window's teal, as Im_sun shows it.
QImage builtIcon(const QString& file);
// A picture compiled into the game, from its source in the art folder.
QImage stored(const QString& file);

// Whether the picture appears in the screenshot with its top-left corner at the place:
// every opaque pixel inside the screenshot matches, and at least a quarter of them
// lie inside it, so a picture can stand partly beyond the window's edge.
bool showsAt(const QImage& shot, const QImage& picture, QPoint place);
// The left edge of the first place on the row where the picture is shown, or nullopt.
// The picture may stand partly beyond the window's left edge.
std::optional<int> findOnRow(const QImage& shot, const QImage& picture, int top = PetRow);

// A picture found on the pet's row: which of the candidates, and where.
struct Sighting {
    int index;
    int left;
};
std::optional<Sighting> findAnyOnRow(const QImage& shot, const QList<QImage>& pictures, int top = PetRow);

// The pet's four walking pictures: left, left, right, right.
QList<QImage> walkingPictures();

// Whether the button's caption is drawn in the dark text of an enabled button.
bool looksEnabled(const QImage& shot, const Button& button);

// Saves the screenshot for a person to look at and returns where it went.
QString keep(const QImage& shot, const QString& name);
