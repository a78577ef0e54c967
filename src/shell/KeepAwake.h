#pragma once
// Keeps the display awake while the program runs, through the desktop's screensaver
// inhibition where the desktop offers it; elsewhere it only keeps the count.

// On: asks for the display to stay on and increments the request count. Off: decrements it
// and lifts the request when the count reaches 0 (the count never goes below 0).
void SetKeepAwake(bool on);

// The current request count.
int KeepAwakeCount();
