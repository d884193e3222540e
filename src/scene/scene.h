#pragma once

#include "element.h"

#include <vector>

// The elements of one window, in their design order (the first is drawn on top).
// Elements are never added or removed after construction, so references stay valid.
class Scene {
public:
    explicit Scene(std::vector<Element> elements);
    Element& at(const QString& name);
    const Element& at(const QString& name) const;
    const std::vector<Element>& elements() const { return elements_; }

private:
    std::vector<Element> elements_;
};

// The main window's elements with their design settings and initial pictures.
std::vector<Element> mainWindowElements();
