#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>

// Picture files made byte by byte: sound ones at the edges of what the game accepts,
// and the broken and hostile ones it must refuse.

QByteArray encodedPicture(const QImage& image, const char* format);
QImage filledImage(QSize size, QRgb colour);

// A 32x32 24-bit bitmap, 3126 bytes: 54 of headers, then 32 rows of 96 bytes.
QByteArray bitmapFile();
// The bitmap with its header's width and height replaced.
QByteArray bitmapClaiming(qint32 width, qint32 height);
// Only the 54 bytes of headers, claiming 0x7fffffff a side at 32 bits a pixel, so the
// bytes its pixels take do not fit in a signed 64-bit number.
QByteArray overflowingBitmapHeader();
// A 1-bit bitmap of the size given, its pixels all there.
QByteArray monochromeBitmap(QSize size);
// An 8-bit run-length-encoded bitmap, each row one colour: few bytes for many pixels.
// Runs that move by nothing can stretch its pixel data to at least the bytes given.
QByteArray rleBitmap(QSize size, qsizetype pixelBytes = 0);

// One image of an icon file: its left half in one colour, its right half in another.
struct IconImage {
    int side;
    QRgb left;
    QRgb right;
};

// An icon of 32-bit bitmaps with their masks, listed in the order given.
QByteArray iconFile(const QList<IconImage>& images);
// An icon listing each PNG at the size the list gives beside it (0 for 256), the PNGs
// laid one after the other; an entry whose PNG is empty points at the first one.
struct ListedPng {
    int listedSide;
    QByteArray png;
};
QByteArray iconOfPngs(const QList<ListedPng>& images);
// The PNG with a private chunk of the length given before its end.
QByteArray pngWithPrivateChunk(const QByteArray& png, qsizetype length);
// An icon whose entries all claim 256x256 and all point at one 4096x4096 PNG.
QByteArray iconPointingAtOneHugePng(int entries);
