/*
 * Ties the main window's logic to its scene, timers and shared services. Construction looks up
 * each scene element by name and keeps a reference, then registers timers whose callbacks run this
 * object's handlers. Pictures reach an element through the store.
 */
#include "form1.h"

namespace {

QString Name(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

// Members are set in the order the class declares them, so the timers are registered before
// form2_, store_, random_ and platform_ are bound: no callback may run until construction ends.
// Callbacks hold this, so the object must stay at its address while they can fire.
Form1::Form1(Module1& shared, Scene& scene, Form2& form2, Scheduler& scheduler, const PictureStore& store,
             UniformRandom& random, Platform& platform)
    : shared(shared),
      scene(scene),
      Slider2(scene.at(Name("Slider2"))),
      Slider1(scene.at(Name("Slider1"))),
      B_med(scene.at(Name("B_med"))),
      B_food(scene.at(Name("B_food"))),
      B_robot(scene.at(Name("B_robot"))),
      B_play(scene.at(Name("B_play"))),
      B_Go(scene.at(Name("B_Go"))),
      Command1(scene.at(Name("Command1"))),
      B_Sleep(scene.at(Name("B_Sleep"))),
      B_death(scene.at(Name("B_death"))),
      I6(scene.at(Name("I6"))),
      Image5(scene.at(Name("Image5"))),
      Image4(scene.at(Name("Image4"))),
      Image6(scene.at(Name("Image6"))),
      I5(scene.at(Name("I5"))),
      Im_sun(scene.at(Name("Im_sun"))),
      Im_robot(scene.at(Name("Im_robot"))),
      I4(scene.at(Name("I4"))),
      Im_food(scene.at(Name("Im_food"))),
      Image3(scene.at(Name("Image3"))),
      Image2(scene.at(Name("Image2"))),
      Image1(scene.at(Name("Image1"))),
      Timer1(scheduler.addTimer(200, true, [this] { Timer1_Timer(); })),
      Timer5(scheduler.addTimer(1000, true, [this] { Timer5_Timer(); })),
      Timer2(scheduler.addTimer(150, false, [this] { Timer2_Timer(); })),
      Timer3(scheduler.addTimer(10, false, [this] { Timer3_Timer(); })),
      Timer4(scheduler.addTimer(20000, false, [this] { Timer4_Timer(); })),
      form2_(form2),
      store_(store),
      random_(random),
      platform_(platform)
{
}

void Form1::loadPicture(Element& image, const QString& file)
{
    // The parts are simply joined, "pics/" and "b1.bmp" giving "pics/b1.bmp", so AssetDir must be
    // set, with its final '/', before the first call.
    setPicture(image, store_.load(shared.AssetDir + file));
}
