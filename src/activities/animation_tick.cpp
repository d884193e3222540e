#include "form1.h"

void Form1::Timer1_Timer()
{
    // A state written by the routine that runs now is acted on at the next tick.
    if (!shared.PetState)
        return;
    switch (*shared.PetState) {
    case PetState::B:
        Timer1.setInterval(1000);
        Birth();
        break;
    case PetState::G:
        Timer1.setInterval(200);
        Go();
        break;
    case PetState::E:
        Eat();
        break;
    case PetState::S:
        Sleep();
        break;
    case PetState::D:
        Death();
        break;
    case PetState::P:
        Go();  // play time keeps the pace it set: 200 ms, or 50 ms once the target is touched
        break;
    case PetState::M:
        med();
        break;
    case PetState::F:
        frends();
        break;
    case PetState::W:
        WontsEat();
        break;
    }
}
