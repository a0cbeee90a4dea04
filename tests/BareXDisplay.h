#pragma once

/** JUCE looks a window manager's atoms up without creating them, and on a bare X server (xvfb-run starts
    no window manager) gets None, which the server refuses the first time a window is placed. This creates
    them, standing in for the window manager a user's desktop has. Does nothing without a display; call it
    before the first window opens. */
void prepareBareXDisplay();
