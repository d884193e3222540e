#pragma once

#include "core/module1.h"
#include "scene/click_table.h"
#include "scene/scene.h"

// Whether the food menu window exists, and if so whether it shows.
enum class MenuWindow { NotCreated, Shown, Hidden };

// The food menu's logic: its placement and the three food pictures. It reads the main
// window's place from that window's scene and writes its own scene and state only.
class Form2 {
public:
    Form2(Module1& shared, Scene& scene, const Scene& mainWindow);

    void Form_Load();
    void Image1_Click();
    void Image2_Click();
    void Image3_Click();
    // The window was closed with its own close box: it no longer exists.
    void closedByCloseBox();
    // The click handlers by the element whose click runs them.
    ClickTable clicks();

    MenuWindow window = MenuWindow::NotCreated;
    Scene& scene;
    Element& Label1;
    Element& Image1;
    Element& Image2;
    Element& Image3;

private:
    void choose(int satietyGain, FoodKind food);

    Module1& shared_;
    const Scene& mainWindow_;
};
