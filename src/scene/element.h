#pragma once

#include "core/picture.h"

#include <QFont>
#include <QString>

#include <optional>

enum class ElementKind { Image, Button, Label, Slider, Shape, Line };

// One named item of a window, in twips (15 twips are one pixel) from the top-left of
// the client area. A line runs from (left, top) to (left + width, top + height).
struct Element {
    QString name;
    ElementKind kind = ElementKind::Image;
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    Picture picture;
    bool stretch = false;
    bool visible = true;
    QString caption;
    std::optional<QFont> font;  // a label's own font; none keeps the platform's
    bool enabled = true;
    int tabIndex = -1;
    int value = 0;
    int valueWrites = 0;  // counts every write of value, so a gauge is put back even when the value is the same
    QString hint;
};

inline constexpr float TwipsPerPixel = 15;

// Puts a picture into an image; an image without stretch takes the picture's natural size.
void setPicture(Element& image, const Picture& picture);

// Moves a gauge's thumb to the value.
void setValue(Element& gauge, int value);
