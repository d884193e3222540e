#pragma once

#include "element.h"

#include "core/module1.h"

#include <QHash>
#include <QRectF>

#include <vector>

// How assistive technology names one image of a window; a pressable one answers a
// press as it answers a click.
struct SpokenImage {
    QString element;
    QString name;
    bool pressable = false;
};

// The elements of one window, in their design order (the first is drawn on top), and
// where the window stands on the screen. Elements are never added or removed after
// construction, so references stay valid.
class Scene {
public:
    Scene(std::vector<Element> elements, QRectF outerGeometry);
    Element& at(const QString& name);
    const Element& at(const QString& name) const;
    const std::vector<Element>& elements() const { return elements_; }
    SpokenImage& spokenImage(const Element& image);

    // In twips: the window with its frame, and the usable area of the screen that shows
    // it (empty while unknown). The Qt layer keeps both current.
    QRectF outerGeometry;
    QRectF availableScreen;
    // The images a screen reader lists while they are on screen, in its order.
    std::vector<SpokenImage> spokenImages;

private:
    std::vector<Element> elements_;
    QHash<QString, std::size_t> byName_;  // each element's place in elements_
};

// The element's place in whole pixels.
QRect pixelPlace(const Element& element);

// Whether the image is on a stage of the size in pixels: shown, with a picture, and the
// middle of its place in whole pixels inside the stage.
bool onStage(const Element& image, QSize stage);

// The main window's elements with their design settings and initial pictures, and
// the window's design place.
Scene mainWindowScene();
inline constexpr QSizeF MainWindowClientSize(8205, 6825);

// What a screen reader calls the sun's place: the sun, or the moon while it is up.
QString skyName(bool moonUp);

// What the pet is doing, in the player's language, from its state and, while it eats, the
// food: a screen reader gives it as the pet's description. Empty before the game loads.
QString petActivity(std::optional<PetState> state, std::optional<FoodKind> food);

// The food menu's elements with their built-in pictures; its client area is
// FoodMenuClientSize, and it has no place until the game opens it.
Scene foodMenuScene();
inline constexpr QSizeF FoodMenuClientSize(3765, 2550);
