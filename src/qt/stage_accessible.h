#pragma once

// Makes the stage's pictures reachable by assistive technology: installs the factory
// that gives every StageView an accessible interface whose children are the images on
// screen (the pet, the spare lives, the sun or moon, the robot, the food, the falling
// objects), named in the window's language. Pressing the pet or a shown spare life
// does exactly what a click on it does. The main window itself is presented as a
// window. Installing it again changes nothing.
void installStageAccessibility();
