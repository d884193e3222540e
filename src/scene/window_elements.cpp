/*
 * Finds compiled-in pictures by name and fills in elements for the windows' tables; fields not
 * passed in keep Element's defaults.
 */
#include "window_elements.h"

#include "built_in_pixels.h"

#include <span>

// The image is laid over the compiled-in pixels, so nothing is decoded or copied.
Picture builtIn(const QString& file)
{
    // The name is given even when nothing matches, so a miss is a named picture with a null image.
    const QString name = QStringLiteral(":/pictures/") + file;
    for (const BuiltInPixels& p : std::span(BuiltInPictures, BuiltInPictureCount)) {
        if (file == QLatin1StringView(p.name)) {
            // Rows are packed, four bytes a pixel, so 32 pixels make 128 bytes. QImage does not
            // own this memory, which must outlive every image laid over it.
            return {name, QImage(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height, p.width * 4,
                                 p.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied)};
        }
    }
    return {name, {}};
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
