#include "form1.h"

Form1::Form1(Module1& shared, Scene& scene, Scheduler& scheduler, const PictureStore& store, Platform& platform)
    : shared(shared),
      Slider2(scene.at(QStringLiteral("Slider2"))),
      Slider1(scene.at(QStringLiteral("Slider1"))),
      I6(scene.at(QStringLiteral("I6"))),
      Image5(scene.at(QStringLiteral("Image5"))),
      Image4(scene.at(QStringLiteral("Image4"))),
      Image6(scene.at(QStringLiteral("Image6"))),
      I5(scene.at(QStringLiteral("I5"))),
      I4(scene.at(QStringLiteral("I4"))),
      Image3(scene.at(QStringLiteral("Image3"))),
      Image2(scene.at(QStringLiteral("Image2"))),
      Image1(scene.at(QStringLiteral("Image1"))),
      Timer1(scheduler.addTimer(200, true, [this] { Timer1_Timer(); })),
      Timer5(scheduler.addTimer(1000, true, [this] { Timer5_Timer(); })),
      store_(store),
      platform_(platform)
{
}

void Form1::loadPicture(Element& image, const QString& file)
{
    setPicture(image, store_.load(shared.AssetDir + file));
}
