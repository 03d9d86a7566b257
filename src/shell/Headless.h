#pragma once

// A run of the program without its window (a batch run, the site check):
// the offscreen platform, so that no display is needed nor used, the
// browsers' flags for it, and the toolkit's start-up quiet. Called before the
// application object is made.
void useNoDisplay();
// The same, once the platform is chosen.
void prepareHeadlessStart();
