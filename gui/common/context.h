#pragma once

#include <QString>
#include <QUrl>

struct AppState;
class Interaction;
class Clock;

// What every window is handed: the program-wide state and the seams.
struct Context
{
    AppState& state;
    Interaction& ui;
    const Clock& clock;
    QString supportMail;
    QUrl webPage;
};
