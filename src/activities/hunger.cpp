#include "form1.h"

void Form1::WontsEat()
{
    // A 20-tick cycle; the count carries over from one spell of hunger to the next.
    HungerFrame = qint16(HungerFrame + 1);
    switch (HungerFrame) {
    case 1:
    case 5:
    case 17:
        loadPicture(Image1, QStringLiteral("W1.bmp"));
        break;
    case 3:
        loadPicture(Image1, QStringLiteral("W2.bmp"));
        break;
    case 15:
        loadPicture(Image1, QStringLiteral("W3.bmp"));
        break;
    case 20:
        HungerFrame = 0;
        break;
    default:
        break;
    }
}
