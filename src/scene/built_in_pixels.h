#pragma once

#include <QtGlobal>

// The built-in pictures as ready pixels, one quint32 (0xAARRGGBB, premultiplied) per
// pixel, row by row; written at build time by the picture converter.
struct BuiltInPixels {
    const char* name;
    int width;
    int height;
    bool opaque;
    const quint32* pixels;
};

extern const BuiltInPixels BuiltInPictures[];
extern const int BuiltInPictureCount;
