#include "window_elements.h"

#include <QImageReader>

Picture builtIn(const QString& file)
{
    const QString name = QStringLiteral(":/pictures/") + file;
    QImageReader reader(name, "xpm");
    // Named, not guessed: guessing would load every image plugin Qt has, and slow the start.
    reader.setAutoDetectImageFormat(false);
    return {name, reader.read()};
}

Element element(const QString& name, ElementKind kind, float left, float top, float width, float height)
{
    Element e;
    e.name = name;
    e.kind = kind;
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    return e;
}

Element image(const QString& name, float left, float top, float width, float height,
              bool stretch, const Picture& picture)
{
    Element e = element(name, ElementKind::Image, left, top, width, height);
    e.stretch = stretch;
    e.picture = picture;
    return e;
}
