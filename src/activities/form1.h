#pragma once

#include "form2.h"

#include "core/module1.h"
#include "core/picture_store.h"
#include "core/platform.h"
#include "core/scheduler.h"
#include "core/uniform_random.h"
#include "scene/click_table.h"
#include "scene/scene.h"

// The main window's logic: its variables, timers and event handlers. It reads and
// writes the scene model only; the Qt layer shows the scene after every event.
class Form1 {
public:
    Form1(Module1& shared, Scene& scene, Form2& form2, Scheduler& scheduler, const PictureStore& store,
          UniformRandom& random, Platform& platform);

    void Form_Load();
    void Form_KeyDown(qint16 KeyCode, qint16 Shift);
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer4_Timer();
    void Timer5_Timer();
    void B_death_Click();
    void B_Sleep_Click();
    void B_Go_Click();
    void B_play_Click();
    void B_robot_Click();
    void B_food_Click();
    void B_med_Click();
    void Command1_Click();
    void Image1_Click();
    void Image4_Click();
    void Image5_Click();
    void Image6_Click();
    // The handlers above by the element whose click runs them.
    ClickTable clicks();

    // The moon shows where the sun was.
    bool moonUp() const;
    // The twenty seconds of play time are running.
    bool playTime() const;
    // The clock, the padlock and the target fall.
    bool falling() const;

    Module1& shared;  // the program-wide variables

    int WalkDx = 0;       // twips per walking step; negative walks left
    int WalkSpeed = 0;
    int FrameNo = 0;      // shared by hatching, sleeping and eating
    int WalkFrame = 0;
    int RobotFrame = 0;
    int MedFrame = 0;
    int FriendsFrame = 0;
    int RobotSpeed = 0;
    int RobotDx = 0;      // twips per robot step; negative walks left
    int Lives = 0;
    qint16 HungerFrame = 0;
    Picture RobotPicL1, RobotPicL2, RobotPicR1, RobotPicR2;

    Scene& scene;
    Element& Slider2;
    Element& Slider1;
    Element& B_med;
    Element& B_food;
    Element& B_robot;
    Element& B_play;
    Element& B_Go;
    Element& Command1;
    Element& B_Sleep;
    Element& B_death;
    Element& I6;
    Element& Image5;
    Element& Image4;
    Element& Image6;
    Element& I5;
    Element& Im_sun;
    Element& Im_robot;
    Element& I4;
    Element& Im_food;
    Element& Image3;
    Element& Image2;
    Element& Image1;

    Timer& Timer1;
    Timer& Timer5;
    Timer& Timer2;
    Timer& Timer3;
    Timer& Timer4;

private:
    void Birth();
    void Go();
    void Eat();
    void Sleep();
    void Death();
    void med();
    void frends();
    void WontsEat();
    void useSpareLife(Element& life);
    void parkFallingObjects();
    void eatingFrame(std::optional<FoodKind> food);
    void endMeal();
    void fall(Element& object);
    bool touchesPet(const Element& object) const;
    void stopPlay();
    void enableButtons(bool on);
    void showSky(const QString& file);
    void loadPicture(Element& image, const QString& file);
    Picture loadRobotPicture(const QString& file) const;

    Form2& form2_;
    const PictureStore& store_;
    UniformRandom& random_;
    Platform& platform_;
};
