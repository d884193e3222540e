/*
 * Connects the main window's logic to the scene, the scheduler and the clicks. The constructor
 * looks up each element once and registers five timers, whose callbacks lead back to this object's
 * handlers, as do the entries of the click table. Handlers pass state to one another through the
 * shared variables, the elements and the timers.
 */
#include "form1.h"

#include "scene/element_names.h"

// The timer callbacks capture this object's address, so it must stay in place for as long as the
// scheduler can run them. Timer1 and Timer5 start enabled; the other three wait for a handler to
// enable them.
Form1::Form1(Module1& shared, Scene& scene, Form2& form2, Scheduler& scheduler, const PictureStore& store,
             UniformRandom& random, Platform& platform)
    : shared(shared),
      scene(scene),
      Slider2(scene.at(MainWindowNames::Slider2)),
      Slider1(scene.at(MainWindowNames::Slider1)),
      B_med(scene.at(MainWindowNames::B_med)),
      B_food(scene.at(MainWindowNames::B_food)),
      B_robot(scene.at(MainWindowNames::B_robot)),
      B_play(scene.at(MainWindowNames::B_play)),
      B_Go(scene.at(MainWindowNames::B_Go)),
      Command1(scene.at(MainWindowNames::Command1)),
      B_Sleep(scene.at(MainWindowNames::B_Sleep)),
      B_death(scene.at(MainWindowNames::B_death)),
      I6(scene.at(MainWindowNames::I6)),
      Image5(scene.at(MainWindowNames::Image5)),
      Image4(scene.at(MainWindowNames::Image4)),
      Image6(scene.at(MainWindowNames::Image6)),
      I5(scene.at(MainWindowNames::I5)),
      Im_sun(scene.at(MainWindowNames::Im_sun)),
      Im_robot(scene.at(MainWindowNames::Im_robot)),
      I4(scene.at(MainWindowNames::I4)),
      Im_food(scene.at(MainWindowNames::Im_food)),
      Image3(scene.at(MainWindowNames::Image3)),
      Image2(scene.at(MainWindowNames::Image2)),
      Image1(scene.at(MainWindowNames::Image1)),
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

// Folder and file name are joined with no separator, so AssetDir must end in a slash and must be
// set by Form_Load before the first call.
void Form1::loadPicture(Element& image, const QString& file)
{
    setPicture(image, store_.load(shared.AssetDir + file));
}

// The entries also capture this object, so the table must not be used after the form is gone.
ClickTable Form1::clicks()
{
    return {
        {B_death, [this] { B_death_Click(); }},
        {B_Sleep, [this] { B_Sleep_Click(); }},
        {B_Go, [this] { B_Go_Click(); }},
        {B_play, [this] { B_play_Click(); }},
        {B_robot, [this] { B_robot_Click(); }},
        {B_food, [this] { B_food_Click(); }},
        {B_med, [this] { B_med_Click(); }},
        {Command1, [this] { Command1_Click(); }},
        {Image1, [this] { Image1_Click(); }},
        {Image4, [this] { Image4_Click(); }},
        {Image5, [this] { Image5_Click(); }},
        {Image6, [this] { Image6_Click(); }},
    };
}
