#include "form1.h"

#include <array>

void Form1::Birth()
{
    static const std::array<const char*, 4> frames = {"b1.bmp", "b2.bmp", "b3.bmp", "L1.bmp"};
    FrameNo = FrameNo + 1;
    // A count left above 4 by a cut-short meal ends the hatching like the fifth step,
    // so the pet never stays an egg.
    if (FrameNo >= 5) {
        shared.PetState = PetState::G;
        FrameNo = 0;
        Timer1.setInterval(200);
        return;
    }
    loadPicture(Image1, QString::fromLatin1(frames[FrameNo - 1]));
}

void Form1::Image4_Click() { useSpareLife(Image4); }
void Form1::Image5_Click() { useSpareLife(Image5); }
void Form1::Image6_Click() { useSpareLife(Image6); }

void Form1::useSpareLife(Element& life)
{
    if (Lives <= 0)
        return;
    Lives = Lives - 1;
    life.visible = false;
    parkFallingObjects();
    shared.PetState = PetState::B;
    Timer1.setEnabled(true);
    Timer1.setInterval(1000);
}
