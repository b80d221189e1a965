/*
 * Turns playback errors into sentences and probes whether a sound server listens. SocketPath
 * derives a local socket path from the environment, and SoundServerRunning makes a throwaway
 * connection to it without sending anything. Where the probe cannot be made, the answer is true,
 * so only a refused or failed connection counts as no server.
 */
#include "playback/error.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>

namespace playback {

namespace {

QString SocketPath()
{
    const QByteArray server = qgetenv("PULSE_SERVER");
    if (!server.isEmpty()) {
        // A list of addresses; the first is tried first.
        const QString first = QString::fromLocal8Bit(server).split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
        // "unix:/run/pulse/native" gives "/run/pulse/native". An entry that is neither this nor an
        // absolute path, such as "tcp:host", gives an empty string, and the later variables are
        // not consulted.
        if (first.startsWith(QLatin1String("unix:")))
            return first.mid(5);
        return first.startsWith(QLatin1Char('/')) ? first : QString();
    }
    const QByteArray runtime = qgetenv("PULSE_RUNTIME_PATH");
    if (!runtime.isEmpty())
        return QString::fromLocal8Bit(runtime) + QStringLiteral("/native");
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty())
        return QString::fromLocal8Bit(xdg) + QStringLiteral("/pulse/native");
    return {};
}

}  // namespace

QString ErrorText(Error error)
{
    switch (error) {
    case Error::NoDevice:
        return QStringLiteral("no audio output device: nothing can be played");
    case Error::ServerNotRunning:
        return QStringLiteral("the sound server is not running: nothing can be played");
    case Error::ServerNotAnswering:
        return QStringLiteral("the sound server does not answer");
    case Error::ServerRestarted:
        return QStringLiteral("the sound server was restarted: start the program again to play");
    case Error::UnsupportedRate:
        return QStringLiteral("the audio output cannot play at this sample rate");
    case Error::OpenFailed:
        return QStringLiteral("the audio output could not be opened");
    case Error::OutputFailed:
        return QStringLiteral("the audio output stopped working");
    }
    // Reached only by a value outside the enum; without a default label, compilers can warn when a
    // new Error has no sentence.
    return {};
}

bool SoundServerRunning()
{
    const QByteArray path = QFile::encodeName(SocketPath());
    sockaddr_un address{};
    // A path that exactly fills sun_path is refused too, which keeps room for the terminating zero
    // left by the zeroed address.
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return true;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

}  // namespace playback
