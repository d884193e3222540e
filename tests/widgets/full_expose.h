#pragma once

class QWidget;

// Has the whole window shown again as after a full expose: on an X server by xrefresh
// and the expose it brings, elsewhere by having every widget paint all of itself over.
void fullExpose(QWidget& window);
