#include "caption_fit.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

namespace {

// The smallest size a caption is shrunk to, so a box that fits nothing still ends the search.
constexpr qreal SmallestPoints = 1;
constexpr int SmallestPixels = 1;

QString captionOf(const QWidget& widget)
{
    if (const auto* button = qobject_cast<const QPushButton*>(&widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    return {};
}

// At most this many steps from any size down to the smallest, so the search ends soon
// whatever size the desktop gives.
constexpr int MostSteps = 64;

// One step smaller, or nothing at the smallest size: half a point, or a pixel for a font
// given in pixels, or larger steps from a size so large that those would pass MostSteps.
std::optional<QFont> smaller(QFont font, qreal from)
{
    if (font.pointSizeF() > 0) {
        const qreal step = std::max(0.5, (from - SmallestPoints) / MostSteps);
        if (font.pointSizeF() - step < SmallestPoints)
            return std::nullopt;
        font.setPointSizeF(font.pointSizeF() - step);
        return font;
    }
    const int step = std::max(1, int(std::ceil((from - SmallestPixels) / MostSteps)));
    if (font.pixelSize() - step < SmallestPixels)
        return std::nullopt;
    font.setPixelSize(font.pixelSize() - step);
    return font;
}

} // namespace

CaptionBox captionBox(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return {label->contentsRect(), label->alignment()};
    QStyleOptionButton option;
    option.initFrom(&widget);
    option.text = captionOf(widget);
    return {widget.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &widget), Qt::AlignCenter};
}

bool captionFits(const QFont& font, const QString& text, const CaptionBox& where)
{
    const QFontMetricsF metrics(font);
    const QRectF box(where.box);
    // The line as the style's text drawing lays it out in the box, and its letters' ink on its baseline.
    const QRectF line = metrics.boundingRect(box, int(where.alignment), text);
    const QRectF ink = metrics.tightBoundingRect(text).translated(0, line.top() + metrics.ascent());
    return line.width() <= box.width() && ink.top() >= box.top() && ink.bottom() <= box.bottom();
}

void fitCaption(QWidget& widget)
{
    fitCaptionRow({&widget});
}

void fitCaptionRow(const std::vector<QWidget*>& row)
{
    std::vector<QWidget*> captioned;
    std::copy_if(row.begin(), row.end(), std::back_inserter(captioned), [](QWidget* widget) {
        return qobject_cast<QPushButton*>(widget) || qobject_cast<QLabel*>(widget);
    });
    if (captioned.empty())
        return;
    std::vector<std::pair<QString, CaptionBox>> captions;
    for (QWidget* widget : captioned)
        captions.emplace_back(captionOf(*widget), captionBox(*widget));
    const auto allFit = [&captions](const QFont& font) {
        return std::all_of(captions.begin(), captions.end(),
                           [&font](const auto& caption) { return captionFits(font, caption.first, caption.second); });
    };
    QFont font = captioned.front()->font();
    const qreal from = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
    while (!allFit(font)) {
        const std::optional<QFont> next = smaller(font, from);
        if (!next)
            break;
        font = *next;
    }
    for (QWidget* widget : captioned) {
        if (font != widget->font())
            widget->setFont(font);
    }
}
