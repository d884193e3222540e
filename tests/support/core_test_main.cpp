/*
 * Runs the linked tests without a GUI, in an environment isolated before Qt starts.
 */
#include "isolated_environment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    const IsolatedEnvironment isolated;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
