#include "isolated_environment.h"
#include "x_session.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <iostream>

// The widget tests that need a real X server: one of their own, for the whole run.
int main(int argc, char* argv[])
{
    const IsolatedEnvironment isolated;
    XSession session;
    if (!session.ready()) {
        std::cerr << "no X server started\n";
        return 1;
    }
    qputenv("DISPLAY", session.environment().value(QStringLiteral("DISPLAY")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
