/*
 * Runs a fixed list of lock attempts one after another until one is accepted. The progress lives
 * in a shared run object: each attempt's reply either finishes the run or notes its reason and
 * starts the next attempt. The reply holds the run, so it stays alive between asynchronous
 * answers. The bus caller at the end blocks and replies before it returns, while a command starter
 * may reply later.
 */
#include "platform/linux/LinuxScreenLock.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <memory>

namespace vorn {

namespace {

ScreenLockAttempt command(std::string program, std::vector<std::string> arguments)
{
    ScreenLockAttempt attempt;
    attempt.program = std::move(program);
    attempt.arguments = std::move(arguments);
    return attempt;
}

// The interface has the same name as the service, and it is copied before service is moved from.
ScreenLockAttempt bus(std::string service, std::string path)
{
    ScreenLockAttempt attempt;
    attempt.kind = ScreenLockAttempt::Kind::bus;
    attempt.interface = service;
    attempt.service = std::move(service);
    attempt.path = std::move(path);
    return attempt;
}

// One lock request in progress: the callbacks it uses, the index of the next attempt and the
// joined reasons of those that failed.
struct LockRun {
    LinuxScreenLock::CommandStarter start;
    LinuxScreenLock::BusCaller call;
    LinuxScreenLock::Reply done;
    std::size_t next = 0;
    std::string reasons;
};

void tryNext(const std::shared_ptr<LockRun>& run)
{
    const auto& list = LinuxScreenLock::attempts();
    // The list is used up, so the caller gets every reason gathered on the way.
    if (run->next >= list.size()) {
        if (run->done) run->done({false, run->reasons});
        return;
    }
    // The index moves on before the attempt runs, because its reply may come synchronously and
    // call tryNext again from inside this call. The reference stays valid for late replies, since
    // the list is static and constant.
    const ScreenLockAttempt& attempt = list[run->next++];
    auto reply = [run, described = attempt.described()](const LinuxScreenLock::Answer& answer) {
        if (answer.locked) {
            if (run->done) run->done(answer);
            return;
        }
        // Two failures read like "loginctl lock-session: Could not start loginctl;
        // org.gnome.ScreenSaver Lock: not running".
        if (!run->reasons.empty()) run->reasons += "; ";
        run->reasons += described + ": " + (answer.detail.empty() ? std::string("no answer") : answer.detail);
        tryNext(run);
    };
    if (attempt.kind == ScreenLockAttempt::Kind::bus) {
        if (run->call) return run->call(attempt, std::move(reply));
        // A missing callback counts as a failed attempt, so attempts of the other kind still get
        // their turn.
        return reply({false, "no session bus"});
    }
    if (run->start) return run->start(attempt.program, attempt.arguments, std::move(reply));
    reply({false, "cannot start programs"});
}

} // namespace

std::string ScreenLockAttempt::described() const
{
    if (kind == Kind::bus) return service + " Lock";
    std::string text = program;
    for (const auto& argument : arguments) text += " " + argument;
    return text;
}

const std::vector<ScreenLockAttempt>& LinuxScreenLock::attempts()
{
    // The order is the priority: the first attempt that reports success ends the run, so later
    // entries are only fallbacks.
    static const std::vector<ScreenLockAttempt> list{
        command("loginctl", {"lock-session"}),
        bus("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"),
        bus("org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"),
        bus("org.cinnamon.ScreenSaver", "/org/cinnamon/ScreenSaver"),
        bus("org.mate.ScreenSaver", "/org/mate/ScreenSaver"),
        command("xdg-screensaver", {"lock"}),
        command("xflock4", {}),
        command("light-locker-command", {"-l"}),
        command("dm-tool", {"lock"}),
    };
    return list;
}

void LinuxScreenLock::lock(Reply done) const
{
    // The run gets copies of both callbacks, so this LinuxScreenLock may be destroyed while an
    // answer is still pending.
    tryNext(std::make_shared<LockRun>(LockRun{start_, call_, std::move(done), 0, {}}));
}

LinuxScreenLock::BusCaller sessionBusLockCaller()
{
    return [](const ScreenLockAttempt& attempt, const LinuxScreenLock::Reply& reply) {
        QDBusConnection connection = QDBusConnection::sessionBus();
        if (!connection.isConnected()) return reply({false, "no session bus"});
        const QString service = QString::fromStdString(attempt.service);
        // Asking the bus daemon who owns a name is quick; a call to a name nobody owns would wait
        // for an activation that never comes.
        const QDBusConnectionInterface* names = connection.interface();
        // If the daemon's answer is an error, value() is a default false, so the service counts as
        // not running.
        if (!names || !names->isServiceRegistered(service).value()) return reply({false, "not running"});
        const QDBusMessage call = QDBusMessage::createMethodCall(service, QString::fromStdString(attempt.path),
                                                                 QString::fromStdString(attempt.interface),
                                                                 QStringLiteral("Lock"));
        // This blocks the calling thread for up to a second; a time-out comes back as an error
        // message and the next attempt follows.
        const QDBusMessage answer = connection.call(call, QDBus::Block, 1000);
        if (answer.type() == QDBusMessage::ReplyMessage) return reply({true, {}});
        reply({false, answer.errorMessage().toStdString()});
    };
}

} // namespace vorn
