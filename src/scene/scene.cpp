#include "scene.h"

#include <algorithm>
#include <stdexcept>

void setPicture(Element& image, const Picture& picture)
{
    image.picture = picture;
    if (!image.stretch) {
        image.width = float(picture.image.width()) * TwipsPerPixel;
        image.height = float(picture.image.height()) * TwipsPerPixel;
    }
}

void setValue(Element& gauge, int value)
{
    gauge.value = value;
    ++gauge.valueWrites;
}

Scene::Scene(std::vector<Element> elements, QRectF outerGeometry)
    : outerGeometry(outerGeometry), elements_(std::move(elements))
{
}

Element& Scene::at(const QString& name)
{
    return const_cast<Element&>(std::as_const(*this).at(name));
}

const Element& Scene::at(const QString& name) const
{
    auto found = std::find_if(elements_.begin(), elements_.end(),
                              [&](const Element& e) { return e.name == name; });
    if (found == elements_.end())
        throw std::logic_error("no element " + name.toStdString());
    return *found;
}
