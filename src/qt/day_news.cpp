/*
 * Turns a scene change into a spoken phrase by comparing day views.
 */
#include "day_news.h"

#include "qt_driver.h"

#include <QWidget>

#include <utility>

DayNews::DayNews(const Game& game, QtDriver& driver, QWidget* window, FrameClock* clock, AssistiveTechnology reader)
    : QObject(window), game_(game), seen_(dayView(game)), announcer_(window, clock, std::move(reader))
{
    connect(&driver, &QtDriver::sceneChanged, this, &DayNews::sync);
}

void DayNews::sync()
{
    const DayView now = dayView(game_);
    if (now == seen_)
        return;
    // The new view is stored even when it yields no news, so the next comparison starts from it.
    const QString news = dayNews(std::exchange(seen_, now), now);
    if (!news.isEmpty())
        announcer_.announce(news);
}
