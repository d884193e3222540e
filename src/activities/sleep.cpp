/*
 * Runs the sleep animation and switches between night and day, where the sky picture itself
 * records which of the two it is.
 */
#include "form1.h"

namespace {

const QString MoonPicture = QStringLiteral("moon02.ico");

} // namespace

void Form1::Sleep()
{
    // No upper limit here: Timer5_Timer caps vigour at 100 and sets state G.
    shared.Vigour = qint16(shared.Vigour + 5);
    FrameNo = FrameNo + 1;
    if (FrameNo == 1) {
        loadPicture(Image1, QStringLiteral("ss1.bmp"));
    } else if (FrameNo == 2) {
        loadPicture(Image1, QStringLiteral("ss2.bmp"));
        FrameNo = 0;
    } else {
        // A count left over by hatching or a meal: this tick only starts the sleep afresh.
        FrameNo = 0;
    }
}

void Form1::B_Sleep_Click()
{
    showSky(MoonPicture);
    Timer1.setInterval(1000);
    shared.PetState = PetState::S;
}

void Form1::B_Go_Click()
{
    showSky(QStringLiteral("sun.ico"));
    Timer1.setEnabled(true);
    Timer2.setEnabled(false);
    Timer3.setEnabled(false);
    Timer1.setInterval(200);
    parkFallingObjects();
    shared.PetState = PetState::G;
}

void Form1::parkFallingObjects()
{
    // The staggered heights spread the arrivals: at 20 per fall step, I4 reaches top 0 after 40
    // steps, I5 after 100, I6 after 150.
    I4.top = -800;
    I5.top = -2000;
    I6.top = -3000;
}

void Form1::showSky(const QString& file)
{
    loadPicture(Im_sun, file);
    // moonUp reads the picture just loaded, so the load has to come first.
    scene.spokenImage(Im_sun).name = skyName(moonUp());
}

bool Form1::moonUp() const
{
    return Im_sun.picture.name.endsWith(MoonPicture);
}
