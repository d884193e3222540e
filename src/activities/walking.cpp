#include "form1.h"

void Form1::Go()
{
    // Both tree tests use the positions from before this step's move; the right tree wins.
    if (Image3.left + Image3.width >= Image1.left)
        WalkDx = WalkSpeed;
    if (Image1.left + Image1.width >= Image2.left)
        WalkDx = -WalkSpeed;
    WalkFrame = WalkFrame + 1;
    if (WalkFrame >= 3)
        WalkFrame = 1;
    Image1.left = Image1.left + float(WalkDx);
    if (WalkDx < 0)
        loadPicture(Image1, WalkFrame == 1 ? QStringLiteral("L1.bmp") : QStringLiteral("L2.bmp"));
    else
        loadPicture(Image1, WalkFrame == 1 ? QStringLiteral("R1.bmp") : QStringLiteral("R2.bmp"));
}

void Form1::Form_KeyDown(qint16 KeyCode, qint16 /*Shift*/)
{
    if (KeyCode == 37)
        WalkDx = -WalkSpeed;
    else if (KeyCode == 39)
        WalkDx = WalkSpeed;
}
