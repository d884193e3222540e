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
    } else if (state == u"D") {
        Death();
    }
}
