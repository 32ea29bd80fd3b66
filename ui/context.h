#pragma once

#include <QString>
#include <QUrl>

struct AppState;
class Interaction;
class Clock;
class Windows;

// What every window is handed: the program-wide state, the seams and the other windows.
struct Context
{
    AppState& state;
    Interaction& ui;
    const Clock& clock;
    QString supportMail;
    QUrl webPage;
    Windows* windows = nullptr;
};
