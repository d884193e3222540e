#pragma once

#include <QStringList>

// Every picture file the game reads from its picture folder while it runs.
QStringList pictureFiles();
