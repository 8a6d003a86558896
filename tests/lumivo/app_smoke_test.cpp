// Starts the real kiosk binary offscreen on an empty user profile.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace {

// Sets up an empty profile in a temporary home, starts the binary, waits for the login marker and
// stops it with SIGTERM. It expects the progress marker before the login marker, and a normal exit
// with code 0.
TEST(LumivoApp, FirstStartReachesTheLoginScreenAndExitsCleanly) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The runtime directory gets owner-only permissions, as the XDG runtime directory convention
    // requires.
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Every per-user location points inside the temporary home, so the run sees no existing
    // profile. Dropping the D-Bus address keeps the child off the session bus.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // The test reads the "view N" markers from the router category's info lines, so that category
    // must be enabled.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("morvane.router.info=true"));

    QProcess app;
    app.setProcessEnvironment(env);
    // Log lines may go to stderr; merging the channels puts them in the buffer that readAll
    // drains.
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QStringLiteral(LUMIVO_BINARY), {});
    ASSERT_TRUE(app.waitForStarted(10000));

    QByteArray output;
    const QByteArray progress = "view 0", login = "view 3";
    QElapsedTimer clock;
    clock.start();
    // The loop stops at the login marker, after 20 s, or when the child exits early.
    while (!output.contains(login) && clock.elapsed() < 20000 && app.state() == QProcess::Running) {
        app.waitForReadyRead(200);
        output += app.readAll();
    }
    ASSERT_TRUE(output.contains(login)) << output.constData();
    // The indicator came first.
    EXPECT_LT(output.indexOf(progress), output.indexOf(login));

    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    ASSERT_TRUE(app.waitForFinished(10000));
    output += app.readAll();
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << output.constData();
    EXPECT_EQ(app.exitCode(), 0) << output.constData();
}

}  // namespace
