#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <vector>

class QWidget;

// Where a caption is drawn inside its widget: the box its text is laid out in, and how
// the text is aligned there.
struct CaptionBox {
    QRect box;
    Qt::Alignment alignment;
};

// The caption box of a push button or a label, from the widget's style and geometry.
CaptionBox captionBox(const QWidget& widget);

// Whether the whole text shows in the box at that font: the line is no wider than the
// box, and the ink of its letters, on the baseline the alignment gives it, is no taller.
bool captionFits(const QFont& font, const QString& text, const CaptionBox& where);

// A push button or label keeps its font where its caption fits; where it would not, the
// font is made smaller, half a point at a time, until the caption fits: never clipped,
// never elided. Other widgets are left alone.
void fitCaption(QWidget& widget);

// A row of push buttons and labels that show one font: the first font's, where every
// caption fits in it, else the largest smaller size of it at which every caption fits.
void fitCaptionRow(const std::vector<QWidget*>& row);
