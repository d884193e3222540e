#pragma once

#include "announcer.h"

#include "activities/day_view.h"

#include <QObject>

class QtDriver;

// Tells a screen reader the news of the pet's day after every event the driver reports.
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
