#pragma once

// Adds the switches the hidden browsers need to the Chromium command line:
// no throttling of hidden pages during hours-long runs, no background
// traffic to services the program never uses, no Chromium log lines short of
// fatal ones.
// withoutDisplay: the offscreen platform, which has no OpenGL for Chromium's
// GPU process to use.
void prepareChromiumFlags(bool withoutDisplay = false);
