#pragma once

#include "fake_frame_clock.h"
#include "picture_folder.h"
#include "qt/food_menu_window.h"
#include "qt/main_window.h"
#include "qt/qt_driver.h"
#include "qt/stage_view.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

// The food menu's window while it exists.
inline FoodMenuWindow* foodMenuWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<FoodMenuWindow*>(top))
            return found;
    }
    return nullptr;
}

// Whether the window becomes the one that takes the keyboard. (QTest's own wait counts a
// window active while its transient menu is, and the menu while its owner is.)
inline bool waitUntilActive(QWidget* window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// The real main window, shown offscreen, on a started game in a generated picture folder.
class MainWindowTest : public GameTest {
protected:
    MainWindowTest() : driver(game.scheduler), window(game, driver)
    {
        window.show();
        driver.start();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    template <typename W>
    W* widget(const char* name) const
    {
        W* found = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QPoint centreOf(const Element& e) const { return pixelRect(e).center(); }
    StageView* stage() const { return window.findChild<StageView*>(); }

    QtDriver driver;
    MainWindow window;
};

// The real main window, shown, on a started driver whose fake clock the test moves, so
// every run shows the same frames.
class PacedMainWindowTest : public GameTest {
protected:
    PacedMainWindowTest() : driver(game.scheduler, &clock), window(game, driver)
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        driver.start();
        QCoreApplication::processEvents();
    }

    // The window as its screen shows it, and as Qt draws it afresh.
    QImage shown() const
    {
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage drawnAfresh() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    static constexpr qint64 Start = 1000;  // the clock's time at game time 0
    FakeFrameClock clock{Start};
    QtDriver driver;
    MainWindow window;
};
