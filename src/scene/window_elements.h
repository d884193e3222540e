#pragma once

#include "element.h"

// Builders shared by the windows' element tables. Positions and sizes in twips.
// A built-in picture, by its name among the compiled-in pictures; null if there is none.
Picture builtIn(const QString& file);
Element element(const QString& name, ElementKind kind, float left, float top, float width, float height);
Element image(const QString& name, float left, float top, float width, float height,
              bool stretch, const Picture& picture = {});
