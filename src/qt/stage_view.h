#pragma once

#include "scene/scene.h"
#include "stage_keyboard.h"
#include "stage_paint.h"

#include <QHash>
#include <QWidget>

#include <memory>

class StageWriter;

// Shows a scene on the window's colour (see paintStage). sync() repaints only the places
// elements left and took (see changedArea; the driver paces the syncs to the frames),
// straight to its window at once where a StageWriter can, else through Qt's update, in
// one frame with the rest of the window.
// A click on a visible image acts like a button's: it is reported, with the name of the
// topmost image under the pointer, when the button is released over the image it was
// pressed on. Assistive technology is told of every change it can see (see
// announceStageChanges). The keyboard plays the images it is given (see StageKeyboard),
// and the view's focus frame shows once the keyboard is used (see KeyboardUse).
class StageView : public QWidget {
    Q_OBJECT
public:
    StageView(const Scene& scene, QColor background, QWidget* parent);
    ~StageView() override;
    const Scene& scene() const { return scene_; }
    void sync();
    // What the image is doing, for assistive technology; empty says nothing.
    void setDescription(const QString& image, const QString& text);
    QString description(const QString& image) const { return descriptions_.value(image); }
    // A frame drawn around the image, outside it, while the view holds the keyboard focus
    // and the keyboard is in use.
    void setFocusFrame(const QString& image);
    const QString& focusFrame() const { return focusFrame_; }
    // The images the keyboard visits; the view takes the focus from the keyboard (Tab, not
    // a click) only while one of them is on screen, and a framed image that goes passes the
    // frame to the next one on screen.
    void setKeyboardImages(const QStringList& images);
    // Whether the image is on screen: shown, with a picture, its middle inside the view.
    bool showsImage(const QString& image) const;

signals:
    void imageClicked(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintArea(QPainter& painter, const QRegion& region) const;
    QString imageAt(QPoint point) const;
    QRect focusFrameRect() const;
    bool showsFocusFrame() const;
    void moveFocusFrame(const QString& image);
    void followKeyboardImages();

    const Scene& scene_;
    const QColor background_;
    QString pressed_;  // the image under the pointer when the left button went down
    std::vector<Element> painted_;
    QHash<QString, QString> descriptions_;  // by element name
    QString focusFrame_;
    StageKeyboard keyboard_;
    std::unique_ptr<StageWriter> writer_;  // where the platform has one
    bool writerAsked_ = false;
};
