#pragma once

#include "scene/element.h"

#include <QColor>
#include <QRegion>

#include <vector>

class QPainter;

// An element's place on screen, in pixels, snapped to whole pixels.
QRect pixelRect(const Element& element);

// The element's place, with the focus frame round it when it is the framed one.
QRect drawnArea(const Element& element, const QString& framed);

// The places the drawn elements of shown left and took in now, in two pieces for each,
// never the span between; shown is brought up to now.
QRegion changedArea(std::vector<Element>& shown, const std::vector<Element>& now, const QString& framed);

// Paints the region with the background and every drawn element that reaches into it
// over that, the first of them on top, the images crisp at any device pixel ratio (see
// drawPixelArt); the painter's clip keeps it within the region.
void paintStage(QPainter& painter, const std::vector<Element>& elements, QColor background, const QRegion& region);

// Paints the focus frame round the element, outside it.
void paintFocusFrame(QPainter& painter, const Element& framed);
