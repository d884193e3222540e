#include "form1.h"

void Form1::B_med_Click()
{
    Timer1.setInterval(700);
    shared.PetState = PetState::M;
}

void Form1::med()
{
    MedFrame = MedFrame + 1;
    if (MedFrame <= 5) {
        loadPicture(Image1, QStringLiteral("m%1.bmp").arg(MedFrame));
        return;
    }
    // The sixth tick ends the treatment with the last picture still showing.
    shared.PetState = PetState::G;
    MedFrame = 0;
    Timer1.setInterval(200);
}
