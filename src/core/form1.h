#pragma once

#include "module1.h"
#include "picture_store.h"
#include "platform.h"
#include "scheduler.h"
#include "scene/scene.h"

// The main window's logic: its variables, timers and event handlers. It reads and
// writes the scene model only; the Qt layer shows the scene after every event.
class Form1 {
public:
    Form1(Module1& shared, Scene& scene, Scheduler& scheduler, const PictureStore& store, Platform& platform);

    void Form_Load();
    void Form_KeyDown(qint16 KeyCode, qint16 Shift);
    void Timer1_Timer();
    void Timer5_Timer();
    void B_death_Click();
    void Command1_Click();
    void Image1_Click();
    void Image4_Click();
    void Image5_Click();
    void Image6_Click();

    Module1& shared;  // the program-wide variables

    int WalkDx = 0;       // twips per walking step; negative walks left
    int WalkSpeed = 0;
    int FrameNo = 0;      // shared by hatching, sleeping and eating
    int WalkFrame = 0;
    int RobotFrame = 0;
    int MedFrame = 0;
    int FriendsFrame = 0;
    int RobotSpeed = 0;
    int RobotDx = 0;
    int Lives = 0;
    qint16 HungerFrame = 0;
    Picture RobotPicL1, RobotPicL2, RobotPicR1, RobotPicR2;

    Element& Slider2;
    Element& Slider1;
    Element& I6;
    Element& Image5;
    Element& Image4;
    Element& Image6;
    Element& I5;
    Element& I4;
    Element& Image3;
    Element& Image2;
    Element& Image1;

    Timer& Timer1;
    Timer& Timer5;

private:
    void Birth();
    void Go();
    void Death();
    void useSpareLife(Element& life);
    void loadPicture(Element& image, const QString& file);
    Picture loadRobotPicture(const QString& file) const;

    const PictureStore& store_;
    Platform& platform_;
};
