#pragma once

// Makes the stage's pictures reachable by assistive technology: installs the factory
// that gives every StageView an accessible interface whose children are the images of
// its scene's spoken list that are on screen (in the main window the pet, the spare
// lives, the sun or moon, the robot, the food, the falling objects; in the food menu
// the three foods), named in the game's language. Pressing a pressable one does exactly
// what a click on it does. The main window itself is presented as a window.
// Installing it again changes nothing.
void installStageAccessibility();
