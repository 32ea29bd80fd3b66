#pragma once

class Windows;

// Connects what the dialogs report to what the main window does about it.
void linkWindows(Windows& windows);
