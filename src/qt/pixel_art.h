#pragma once

class QImage;
class QPainter;
class QRect;
class QTransform;

// How a painter's logical pixels fall on its device: a whole number of device pixels
// each, a fraction of them the same on both axes, or anything else (rotated, say).
enum class DeviceScale { Whole, Fractional, Other };
DeviceScale deviceScaleOf(const QTransform& toDevice);

// Draws a picture into a rectangle of logical pixels so that its pixels stay crisp.
// At a whole device pixel ratio the picture is scaled nearest-neighbour; at a
// fractional one it is first scaled up nearest-neighbour to the next whole multiple
// of the target's device size, then down once, smoothly, to that size, so every art
// pixel keeps the same size and only its edges blend.
void drawPixelArt(QPainter& painter, const QRect& target, const QImage& picture);
