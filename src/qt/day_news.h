#pragma once

#include "announcer.h"

#include "activities/day_view.h"

#include <QObject>

class QtDriver;

// Tells a screen reader the pet's day: after every event of the game that the driver
// reports, the news since the last one, through an announcer of the window (see Announcer
// for the clock and the reader).
class DayNews : public QObject {
    Q_OBJECT
public:
    DayNews(const Game& game, QtDriver& driver, QWidget* window, FrameClock* clock = nullptr,
            AssistiveTechnology reader = {});

private:
    void sync();

    const Game& game_;
    DayView seen_;
    Announcer announcer_;
};
