/*
 * Ends the pet's life in state D, brings it back in state G, and quits the program.
 */
#include "form1.h"

void Form1::B_death_Click()
{
    shared.PetState = PetState::D;
}

void Form1::Death()
{
    loadPicture(Image1, QStringLiteral("d1.bmp"));
}

void Form1::Image1_Click()
{
    loadPicture(Image1, QStringLiteral("d2.bmp"));
    shared.PetState = PetState::G;
    // stopPlay leaves Timer1 disabled, so setting the interval alone would not restart the pet.
    Timer1.setEnabled(true);
    Timer1.setInterval(200);
}

void Form1::Command1_Click()
{
    platform_.quit();
}
