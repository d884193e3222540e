/*
 * Turns the state of a running game into short spoken news. dayView reduces the game to a small
 * snapshot, and dayNews compares two snapshots and words what changed between them. Neither keeps
 * anything from call to call, so the caller holds the earlier snapshot and passes it first. Two
 * equal snapshots give an empty text.
 */
#include "day_view.h"

#include <QCoreApplication>
#include <QStringList>

DayView dayView(const Game& game)
{
    const Form1& form = game.form1;
    DayView view;
    view.petState = game.shared.PetState;
    // Food counts only during a meal, so a kind left over from an earlier one cannot pass for a
    // new activity in dayNews.
    view.food = view.petState == PetState::E ? game.shared.FoodKind : std::nullopt;
    view.moon = form.moonUp();
    // The robot hides while it plays with the pet, whose pictures then show them both.
    const QSize stage = (MainWindowClientSize / TwipsPerPixel).toSize();
    view.robotHere = onStage(form.Im_robot, stage) || view.petState == PetState::F;
    // A robot that is here but not moving right is not coming, so its way back is not announced as
    // an arrival.
    view.robotComing = view.robotHere && form.RobotDx > 0;
    view.playTime = form.playTime();
    view.falling = form.falling();
    for (const Element* life : {&form.Image4, &form.Image5, &form.Image6})
        view.spareLives += life->visible ? 1 : 0;
    return view;
}

QString dayNews(const DayView& before, const DayView& now)
{
    QStringList news;
    if (now.spareLives < before.spareLives)
        //: a screen reader says it as a spare life is spent; %n is the number of spare lives left
        news << QCoreApplication::translate("DayNews", "Запасная жизнь потрачена, осталось запасных жизней: %n", nullptr,
                                           now.spareLives);
    if (before.playTime && !now.playTime)
        news << QCoreApplication::translate("DayNews", "Время игры вышло");
    // The clock or the padlock stops the falling before the time is up.
    if (before.falling && !now.falling && now.playTime)
        news << QCoreApplication::translate("DayNews", "Питомца задело");
    if (!before.falling && now.falling)
        news << QCoreApplication::translate("DayNews", "Время игры началось");
    // A change of food within one meal state counts too, and petActivity is then said again.
    const bool newActivity = now.petState != before.petState || now.food != before.food;
    if (newActivity && before.petState == PetState::S && now.petState != PetState::D)
        news << QCoreApplication::translate("DayNews", "Проснулся");
    if (newActivity && before.petState == PetState::B && now.petState == PetState::G)
        news << QCoreApplication::translate("DayNews", "Питомец вылупился");
    if (newActivity)
        news << petActivity(now.petState, now.food);
    if (now.moon != before.moon)
        news << (now.moon ? QCoreApplication::translate("DayNews", "Взошла луна")
                          : QCoreApplication::translate("DayNews", "Взошло солнце"));
    if (now.robotComing && !before.robotComing)
        news << QCoreApplication::translate("DayNews", "Идёт робот");
    if (before.robotHere && !now.robotHere)
        news << QCoreApplication::translate("DayNews", "Робот ушёл");
    // An empty item would leave a doubled ". " in the joined text.
    news.removeAll(QString());
    return news.join(QStringLiteral(". "));
}
