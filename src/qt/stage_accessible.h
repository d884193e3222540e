#pragma once

// Gives every StageView an accessible interface whose children are its scene's spoken
// images while they are on stage; pressing one does what a click on it does.
void installStageAccessibility();

class StageView;

// Tells assistive technology what changed on the stage since it was last told.
void announceStageChanges(StageView& view);
