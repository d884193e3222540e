#pragma once

#include "element.h"

#include <functional>
#include <vector>

// The game's handler for a click on one element.
struct Click {
    const Element& element;
    std::function<void()> handler;
};
using ClickTable = std::vector<Click>;

// The handler for a click on the named element; null where a click does nothing.
const std::function<void()>* clickHandler(const ClickTable& table, const QString& name);
