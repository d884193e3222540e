#include "form1.h"

void Form1::Timer5_Timer()
{
    shared.Vigour = qint16(shared.Vigour - 1);
    if (shared.Vigour <= 0) {
        shared.Vigour = 0;
        Timer1.setInterval(500);
        shared.PetState = PetState::S;
    }
    if (shared.Vigour >= 100) {
        shared.PetState = PetState::G;
        shared.Vigour = 100;
    }
    shared.Satiety = shared.Satiety - 1;
    if (shared.Satiety <= 0)
        shared.Satiety = 0;
    // Written after the vigour rules: a hungry pet never falls asleep. Only eating is spared.
    if (shared.Satiety < 30 && shared.PetState != PetState::E)
        shared.PetState = PetState::W;
    setValue(Slider1, shared.Vigour);
    setValue(Slider2, shared.Satiety);
}
