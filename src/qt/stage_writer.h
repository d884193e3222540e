#pragma once

#include <QRegion>

#include <functional>
#include <memory>

class QPainter;
class QWidget;

// Paints the stage within the region, in the stage's coordinates, as its paint event does.
using StagePaint = std::function<void(QPainter& painter, const QRegion& region)>;

// Puts areas of a stage widget on its window straight, past Qt's backing store and repaint.
// write() puts nothing and says false where it cannot (another widget over the area,
// a window not exposed, a scale other than 1), and the stage then repaints as usual.
// What it wrote is painted again through Qt when the window is exposed, so Qt's own
// copy never shows older pixels.
class StageWriter {
public:
    virtual ~StageWriter() = default;
    virtual bool write(const QRegion& area) = 0;
};

// The writer for a stage on an X server whose window takes 32-bit little-endian
// true-colour pixels as Qt paints them; null on any other platform or server.
std::unique_ptr<StageWriter> straightStageWriter(QWidget& stage, StagePaint paint);
