/*
 * Keeps a window's elements and answers questions about them by name or by place. The constructor
 * indexes names to positions once, and both at() overloads rely on that index staying true, so the
 * vector must not be reordered or resized. Sizes are stored in twips and turned into pixels only
 * when asked for.
 */
#include "scene.h"
#include "click_table.h"

#include <algorithm>
#include <stdexcept>

void setPicture(Element& image, const Picture& picture)
{
    image.picture = picture;
    // A stretched image keeps its design size; any other takes the picture's, so a null picture
    // shrinks it to 0 by 0.
    if (!image.stretch) {
        image.width = float(picture.image.width()) * TwipsPerPixel;
        image.height = float(picture.image.height()) * TwipsPerPixel;
    }
}

void setValue(Element& gauge, int value)
{
    gauge.value = value;
    // Counts every write, even one that repeats the current value.
    ++gauge.valueWrites;
}

Scene::Scene(std::vector<Element> elements, QRectF outerGeometry)
    : outerGeometry(outerGeometry), elements_(std::move(elements))
{
    for (std::size_t i = 0; i < elements_.size(); ++i)
        byName_.insert(elements_[i].name, i);
}

Element& Scene::at(const QString& name)
{
    return const_cast<Element&>(std::as_const(*this).at(name));
}

const Element& Scene::at(const QString& name) const
{
    const auto found = byName_.constFind(name);
    if (found == byName_.constEnd())
        throw std::logic_error("no element " + name.toStdString());
    return elements_[*found];
}

// The pointer leads into the table, so it is valid only while that table lives unchanged.
const std::function<void()>* clickHandler(const ClickTable& table, const QString& name)
{
    for (const Click& click : table) {
        if (click.element.name == name)
            return &click.handler;
    }
    return nullptr;
}

SpokenImage& Scene::spokenImage(const Element& image)
{
    const auto found = std::find_if(spokenImages.begin(), spokenImages.end(),
                                    [&image](const SpokenImage& spoken) { return spoken.element == image.name; });
    if (found == spokenImages.end())
        throw std::logic_error("no spoken image " + image.name.toStdString());
    return *found;
}

QRect pixelPlace(const Element& element)
{
    return {qRound(element.left / TwipsPerPixel), qRound(element.top / TwipsPerPixel),
            qRound(element.width / TwipsPerPixel), qRound(element.height / TwipsPerPixel)};
}

bool onStage(const Element& image, QSize stage)
{
    // An image partly outside still counts while its middle is inside.
    return image.visible && !image.picture.image.isNull() && QRect(QPoint(), stage).contains(pixelPlace(image).center());
}
