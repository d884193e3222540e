#pragma once

#include <QStringList>

#include <functional>
#include <utility>

// How the keyboard plays the images of a stage: the ones it visits, in their order, while
// they are on screen, where the focus frame goes among them, and the keys that press the
// framed one.
class StageKeyboard {
public:
    using Shows = std::function<bool(const QString& image)>;

    explicit StageKeyboard(Shows shows) : shows_(std::move(shows)) {}
    void setImages(const QStringList& images) { images_ = images; }
    bool hasImages() const { return !images_.isEmpty(); }
    QStringList shown() const;
    // Where the frame goes from a framed image that left the screen: the next image on
    // screen, wrapping round, or none.
    QString after(const QString& framed) const;
    // The image framed when the focus comes for the reason: Tab from outside frames the
    // first image on screen, Backtab the last, any other way keeps the framed one while it
    // is on screen.
    QString framedOnFocus(Qt::FocusReason reason, const QString& framed) const;
    // The image Tab (next) or Backtab moves the frame to, or none where the focus leaves.
    QString neighbour(const QString& framed, bool next) const;
    // Whether the key, Space, Return or Enter, presses the framed image on screen.
    bool presses(int key, const QString& framed) const;

private:
    Shows shows_;
    QStringList images_;
};
