#include "caption_fit.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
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

// One step smaller, or nothing at the smallest size. A font given in pixels steps by a pixel.
std::optional<QFont> smaller(QFont font)
{
    if (font.pointSizeF() > 0) {
        if (font.pointSizeF() - 0.5 < SmallestPoints)
            return std::nullopt;
        font.setPointSizeF(font.pointSizeF() - 0.5);
        return font;
    }
    if (font.pixelSize() - 1 < SmallestPixels)
        return std::nullopt;
    font.setPixelSize(font.pixelSize() - 1);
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
    while (!allFit(font)) {
        const std::optional<QFont> next = smaller(font);
        if (!next)
            break;
        font = *next;
    }
    for (QWidget* widget : captioned) {
        if (font != widget->font())
            widget->setFont(font);
    }
}
