#pragma once

// Makes the stage's pictures reachable by assistive technology: installs the factory
// that gives every StageView an accessible interface whose children are the images of
// its scene's spoken list that are on screen (in the main window the pet, the spare
// lives, the sun or moon, the robot, the food, the falling objects; in the food menu
// the three foods), named in the game's language. Pressing a pressable one does exactly
// what a click on it does. The main window itself is presented as a window.
// Installing it again changes nothing. An image is on screen while its window shows
// and the middle of it lies inside the view.
void installStageAccessibility();

class StageView;

// Tells assistive technology what changed on the stage since it was last told, with the
// events a screen reader speaks: an image came on screen or left it, an image has a new
// name or description, the keyboard focus moved to another image. Does nothing while no
// assistive technology listens.
void announceStageChanges(StageView& view);
