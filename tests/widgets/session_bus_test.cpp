// A bus is kept from being launched only when the game has none to use.

#include "qt/session_bus.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Sets the two variables the decision reads for the test's lifetime, then puts them back.
class BusEnvironment : public ::testing::Test {
protected:
    BusEnvironment() : address_(qgetenv("DBUS_SESSION_BUS_ADDRESS")), runtime_(qgetenv("XDG_RUNTIME_DIR"))
    {
        // qgetenv returns an empty array for an unset variable and for an empty one, so its
        // presence is noted separately, before it is cleared below.
        hadAddress_ = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
        // A new temporary folder holds no socket named bus until a test puts one there.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    ~BusEnvironment() override
    {
        if (hadAddress_)
            qputenv("DBUS_SESSION_BUS_ADDRESS", address_);
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", runtime_);
    }

    // A listening socket where the user's bus would be.
    void listenOnTheUsersBus()
    {
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(socket_, 0);
        sockaddr_un where {};
        where.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(folder.path()) + "/bus";
        // Strictly less, because the copy brings no terminator: the last zero byte of the cleared
        // structure has to remain.
        ASSERT_LT(size_t(path.size()), sizeof(where.sun_path));
        std::copy(path.begin(), path.end(), where.sun_path);
        // Binding is what makes the socket file appear at the path.
        ASSERT_EQ(::bind(socket_, reinterpret_cast<const sockaddr*>(&where), sizeof(where)), 0);
    }

    void TearDown() override
    {
        // Still -1 in the tests that made no socket. The socket's file goes with the temporary
        // folder.
        if (socket_ >= 0)
            ::close(socket_);
    }

    QTemporaryDir folder;

private:
    QByteArray address_;
    QByteArray runtime_;
    bool hadAddress_ = false;
    int socket_ = -1;
};

TEST_F(BusEnvironment, WithoutAnyBusTheAddressConnectsNowhere)
{
    keepFromStartingASessionBus();
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
}

TEST_F(BusEnvironment, ADesktopSessionsAddressIsKept)
{
    // Nothing is created at this path: the test asks only that the variable keeps its text.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus");
    keepFromStartingASessionBus();
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/run/user/1000/bus");
}

TEST_F(BusEnvironment, TheUsersBusInTheRuntimeFolderIsLeftForTheLibraryToFind)
{
    // A fatal failure in the helper ends only the helper, so it is passed on here to stop the
    // test.
    ASSERT_NO_FATAL_FAILURE(listenOnTheUsersBus());
    keepFromStartingASessionBus();
    EXPECT_FALSE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
}

} // namespace
