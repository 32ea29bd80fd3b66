#pragma once

class Windows;

// Connects what the dialogs report to what the main window does about it, and hands the dialogs the
// other windows they show.
void linkWindows(Windows& windows);
