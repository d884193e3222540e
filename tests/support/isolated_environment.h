#pragma once

#include <QTemporaryDir>

// Cuts a test process off from the session it was started in: its displays, buses,
// runtime folder, home and desktop. Whatever the tests start then meets only the servers
// and buses the tests make themselves, and writes only under this process's own folder,
// which serves as HOME and XDG_RUNTIME_DIR. Made first thing in main, before Qt reads
// the environment, and kept until the tests end.
class IsolatedEnvironment {
public:
    IsolatedEnvironment();

private:
    QTemporaryDir folder_;
};
