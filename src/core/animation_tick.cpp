#include "form1.h"

void Form1::Timer1_Timer()
{
    // A state written by the routine that runs now is acted on at the next tick.
    const QString state = shared.PetState;
    if (state == u"B") {
        Timer1.setInterval(1000);
        Birth();
    } else if (state == u"G") {
        Timer1.setInterval(200);
        Go();
    } else if (state == u"E") {
        Eat();
    } else if (state == u"S") {
        Sleep();
    } else if (state == u"D") {
        Death();
    } else if (state == u"P") {
        Go();  // play time keeps the pace it set: 200 ms, or 50 ms once the target is touched
    } else if (state == u"M") {
        med();
    } else if (state == u"F") {
        frends();
    } else if (state == u"W") {
        WontsEat();
    }
}
