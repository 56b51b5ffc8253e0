/*
 * Carries a chosen slot through to its effect and reports how it went. runAction picks a path by
 * kind: files, apps and links pass confirmedToOpen before the workspace opens them, while keys,
 * menu presses, runs and the screen lock pass through deferred, which holds them back while the
 * program's own panels are showing. Results come back as return values or callbacks and lead to
 * reportSuccess or reportFailure. Work that may fire after the runner is gone carries a weak
 * pointer to alive_ and tests it before touching a member, so nothing has to be cancelled on
 * destruction.
 */
#include "actions/DuziActionRunner.h"

#include "actions/DuziKeystrokeSending.h"
#include "actions/DuziOpenConcern.h"
#include "model/DuziBrand.h"

#include <sys/stat.h>

namespace vorn {

namespace {

// Trailing slashes go first, so "/opt/tools/" gives "tools" and not an empty name. A lone "/" is
// kept by the size test and gives an empty string.
std::string lastComponent(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// stat follows symbolic links, so a link whose target is gone counts as missing, as does a path
// that cannot be reached.
bool exists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

std::string accessibilityText() { return DuziBrand::name + " needs Accessibility to send shortcuts"; }

} // namespace

DuziActionRunner::DuziActionRunner(DuziRunnerHost host) : host_(std::move(host)) {}

// Destroying alive_ drops its owning reference; from then on lock() in a waiting callback gives
// null and the callback returns without using `this`.
DuziActionRunner::~DuziActionRunner() = default;

void DuziActionRunner::runAction(const DuziAction& action)
{
    // These kinds leave before the log line, so choosing them makes no sound and no log entry.
    // They appear again in the switch only to cover the enum.
    if (action.kind == DuziActionKind::empty || action.kind == DuziActionKind::group) return;
    // Keys are sent with XTest, which needs no permission: the program can always send them.
    host_.log.info("ACTION run kind=" + std::string(duziCaseName(action.kind))
                   + " targetSet=" + (action.target.empty() ? "false" : "true") + " accessibility=true");

    switch (action.kind) {
    case DuziActionKind::app:
    case DuziActionKind::file:
        return openFileTarget(action);
    case DuziActionKind::link:
        return openLink(action);
    case DuziActionKind::keystroke:
        return runKeystroke(action);
    case DuziActionKind::run:
        if (!action.run) return reportFailure("This Action button has nothing to run", "This Action button has nothing to run");
        // The spec is copied into the closure because the work runs later, when the caller's
        // action may no longer exist.
        return deferred(firstDelay, [this, spec = *action.run] { startRun(spec); });
    case DuziActionKind::text:
        reportSuccess();
        if (host_.showSlotInSettings) host_.showSlotInSettings(action);
        return;
    case DuziActionKind::cleanKeyboard:
        // A successful toggle gives no tap here. A host without the handler ends in the same
        // failure as a toggle that returned false.
        if (host_.toggleKeyboardLock && host_.toggleKeyboardLock()) return;
        return reportFailure(DuziBrand::name + " could not lock the keyboard",
                             DuziBrand::name + " could not lock the keyboard");
    case DuziActionKind::lockScreen:
        // A delay of 0 still goes through the panel wait in attempt.
        return deferred(0, [this] { lockScreen(); });
    case DuziActionKind::empty:
    case DuziActionKind::group:
        return;
    }
}

void DuziActionRunner::openFileTarget(const DuziAction& action)
{
    // The trimmed form serves for the empty check and for the names shown to the user; the
    // resolved form is what gets checked on disk, compared and opened.
    const DuziOpenTarget target = DuziActionEngine::openTarget(action);
    if (target.trimmed.empty()) {
        const std::string text = std::string(title(action.kind)) + " slot has no target";
        return reportFailure(text, text);
    }
    if (!exists(target.resolved))
        return reportFailure("A file or folder is no longer there", lastComponent(target.trimmed) + " is no longer there");

    if (action.kind == DuziActionKind::app) {
        const std::string name = lastComponent(target.resolved);
        // With an ownDesktopID of "abc", a target ending in "/abc.desktop" is the program itself.
        // Choosing it opens the settings instead of launching the program again, and skips the
        // confirmation.
        const bool ownEntry = name == host_.ownDesktopID + ".desktop";
        // Both sides are compared in resolved form, so an executable path written differently can
        // still match the target. An empty path is ruled out first.
        const bool ownProgram = !host_.ownExecutable.empty()
            && DuziActionEngine::resolvedPath(host_.ownExecutable) == target.resolved;
        if (ownEntry || ownProgram) {
            if (host_.openSettings) host_.openSettings();
            return reportSuccess();
        }
    }
    // False means the user declined, which is a choice and not an error, so nothing is reported.
    if (!confirmedToOpen(target)) return;

    const std::string shownName = lastComponent(target.trimmed);
    // Captures the name by value, since the completion may run after this method and its target
    // are gone. The alive test must stay first: every later line uses the runner.
    auto done = [this, alive = std::weak_ptr<int>(alive_), shownName](const WorkspaceResult& result) {
        if (!alive.lock()) return;
        if (result.opened) return reportSuccess();
        if (!result.detail.empty()) host_.log.error("open: " + result.detail);
        reportFailure(DuziBrand::name + " refused to open a file", DuziBrand::name + " refused to open " + shownName);
    };
    if (action.kind == DuziActionKind::app) host_.workspace.launchApp(target.resolved, std::move(done));
    else host_.workspace.openFile(target.resolved, std::move(done));
}

void DuziActionRunner::openLink(const DuziAction& action)
{
    const DuziOpenTarget target = DuziActionEngine::openTarget(action);
    // An empty resolved form is how openTarget's result shows here that the text gave no usable
    // link.
    if (target.resolved.empty()) return reportFailure("That link is not a URL", "That link is not a URL");
    if (!confirmedToOpen(target)) return;
    host_.workspace.openURL(target.resolved, [this, alive = std::weak_ptr<int>(alive_)](const WorkspaceResult& result) {
        if (!alive.lock()) return;
        if (result.opened) return reportSuccess();
        if (!result.detail.empty()) host_.log.error("open: " + result.detail);
        const std::string text = DuziBrand::name + " refused to open that link";
        reportFailure(text, text);
    });
}

// Asks only when there is a concern and no stored approval for this target's key. A yes is stored
// before returning, so the same key passes without a question next time; a no stores nothing, so
// the question comes again.
bool DuziActionRunner::confirmedToOpen(const DuziOpenTarget& target)
{
    const auto concern = DuziActionEngine::openConcern(target, host_.trustedAppFolders, host_.fileTypes);
    if (!concern) return true;
    const std::string key = DuziActionEngine::openApprovalKey(target);
    if (host_.approvals.isApproved(key)) return true;
    if (!host_.confirmer.confirm(DuziActionEngine::openConfirmation(*concern))) return false;
    host_.approvals.approve(key);
    return true;
}

void DuziActionRunner::runKeystroke(const DuziAction& action)
{
    // A menu command wins over a plain keystroke; the slot's keystroke then serves only as a
    // fallback in deliverMenuCommand.
    if (action.smart) return pressMenuCommand(action, *action.smart);
    if (!action.keystroke) return reportFailure("Shortcut slot has no combination", "Shortcut slot has no combination");
    std::string front;
    if (host_.frontApps)
        if (const auto app = host_.frontApps->frontApp()) front = app->bundleIdentifier;
    // The front app may call for a different chord. When browserKeystroke has none to offer, the
    // slot's own keys are sent unchanged. Without a front app the identifier passed is empty.
    const KeyChord chord = DuziActionEngine::browserKeystroke(action.keystroke->keyCode, action.keystroke->modifiers, front)
                               .value_or(KeyChord{action.keystroke->keyCode, action.keystroke->modifiers});
    sendKeystroke(chord.keyCode, chord.modifiers, firstDelay);
    reportSuccess();
}

void DuziActionRunner::sendKeystroke(std::uint16_t keyCode, std::uint64_t modifiers, double delay)
{
    // The chord is worked out before the wait, so the closure holds a finished value and the keys
    // do not depend on what changes meanwhile.
    const KeyChord chord = DuziActionEngine::maskedKeystroke(keyCode, modifiers);
    deferred(delay, [this, chord] {
        // A host without a key sender is treated like a missing display, so the user still gets a
        // message.
        const KeySendResult result = host_.keys ? host_.keys->send(chord) : KeySendResult::noConnection;
        // The success tap came when the slot was chosen; keys that could not go out must not pass
        // for sent.
        if (result == KeySendResult::unknownKey)
            reportFailure("Keystroke not sent: no such key on this keyboard", "This keyboard has no key for that shortcut");
        else if (result == KeySendResult::noConnection)
            reportFailure("Keystroke not sent: no display", DuziBrand::name + " cannot send keys without a display");
    });
}

void DuziActionRunner::pressMenuCommand(const DuziAction& action, const DuziSmartCommand& command)
{
    if (!host_.menuCommands.accessibilityAvailable()) return requireAccessibility();
    const std::string& bundleID = command.descriptor.bundleID;
    const auto running = host_.menuCommands.runningAppName(bundleID);
    // The name is for messages only. If the app is not running or has no name, its bundle
    // identifier stands in.
    const std::string appName = running && !running->empty() ? *running : bundleID;
    // Action and command are both copied: the command passed in lives inside the action, and
    // neither reference need last until the delay is over.
    deferred(firstDelay, [this, action, command, appName] { deliverMenuCommand(action, command, appName); });
}

void DuziActionRunner::deliverMenuCommand(const DuziAction& action, const DuziSmartCommand& command,
                                          const std::string& app)
{
    const DuziMenuCommandDescriptor& descriptor = command.descriptor;
    const std::string item = descriptor.path.empty() ? std::string() : descriptor.path.back();
    const std::string quoted = "\u201c" + item + "\u201d";
    // The front app is read here, after the wait, because it may have changed since the slot was
    // chosen. A press is made only if it is the command's own app.
    const auto front = host_.frontApps ? host_.frontApps->frontApp() : std::nullopt;
    if (!front || front->bundleIdentifier.empty() || front->bundleIdentifier != descriptor.bundleID)
        return reportFailure("Menu command refused: its app is not in front",
                             quoted + " is a " + app + " command. Switch to " + app + " and try again.");

    switch (host_.menuCommands.pressMenuItem(descriptor, menuPressBudget)) {
    case DuziMenuPressOutcome::pressed:
        host_.log.info("MENU command pressed (request accepted)");
        return reportSuccess();
    case DuziMenuPressOutcome::disabled:
        return reportFailure("Menu command refused: not available right now",
                             quoted + " is not available in " + app + " right now.");
    case DuziMenuPressOutcome::noMenu:
        return reportFailure("Menu command refused: the app's menu bar could not be read",
                             DuziBrand::name + " could not read " + app + "'s menu bar.");
    // Only this outcome falls back to keys. The slot's own keystroke comes first, then the menu
    // item's; an item with a key code but no modifiers is sent with Command. With neither, the
    // press is refused.
    case DuziMenuPressOutcome::failed: {
        std::optional<KeyChord> fallback;
        if (action.keystroke) fallback = KeyChord{action.keystroke->keyCode, action.keystroke->modifiers};
        else if (descriptor.keyCode)
            fallback = KeyChord{*descriptor.keyCode, descriptor.keyModifiers.value_or(MacModifier::command)};
        if (!fallback)
            return reportFailure("Menu command refused: the app will not let " + DuziBrand::name + " press it",
                                 app + " will not let " + DuziBrand::name + " press " + quoted + ".");
        host_.log.info("MENU command could not be pressed, sent its shortcut instead");
        // The first delay was already spent before the press, so 0 is enough. A send that fails
        // later still reports its own failure after the success below.
        sendKeystroke(fallback->keyCode, fallback->modifiers, 0);
        return reportSuccess();
    }
    case DuziMenuPressOutcome::noAccessibility:
        return requireAccessibility();
    case DuziMenuPressOutcome::notRunning:
        return reportFailure("Menu command refused: its app is not running", app + " is not running.");
    case DuziMenuPressOutcome::missing:
        return reportFailure("Menu command refused: no longer in that place",
                             app + " no longer has " + quoted + " in that place. Refresh this ring's buttons in Settings.");
    }
}

void DuziActionRunner::requireAccessibility()
{
    // Other apps' menus are reached over the accessibility bus; there is no permission to ask for, so
    // the user is told what is missing.
    if (host_.menuCommands.accessibilityAvailable()) return;
    reportFailure(accessibilityText(), accessibilityText());
}

void DuziActionRunner::lockScreen()
{
    host_.workspace.lockScreen([this, alive = std::weak_ptr<int>(alive_)](const WorkspaceResult& result) {
        // `opened` means the lock worked. That case ends here without a tap, so only a failure is
        // reported.
        if (!alive.lock() || result.opened) return;
        if (!result.detail.empty()) host_.log.error("lock screen: " + result.detail);
        const std::string text = DuziBrand::name + " could not lock the screen";
        reportFailure(text, text);
    });
}

// The engine answers through one of two callbacks, possibly much later, so each tests alive before
// reporting. The engine's message goes unchanged to both the log and the user.
void DuziActionRunner::startRun(const DuziRunSpec& spec)
{
    const std::weak_ptr<int> alive = alive_;
    host_.engine.run(
        spec,
        [this, alive] {
            if (alive.lock()) reportSuccess();
        },
        [this, alive](const std::string& message) {
            if (alive.lock()) reportFailure(message, message);
        });
}

void DuziActionRunner::deferred(double delay, std::function<void()> work)
{
    // The deadline counts from this call and so includes the delay. Called at 10.00 with a delay
    // of 0.04, the first check comes at 10.04, then about every 0.02 while a panel shows, until
    // 10.60.
    const double deadline = host_.main.now() + panelWaitLimit;
    // Shared ownership lets every re-check pass on the same function instead of copying it and its
    // captures.
    auto shared = std::make_shared<std::function<void()>>(std::move(work));
    host_.main.postAfter(delay, [this, alive = std::weak_ptr<int>(alive_), deadline, shared] {
        if (alive.lock()) attempt(deadline, shared);
    });
}

void DuziActionRunner::attempt(double deadline, std::shared_ptr<std::function<void()>> work)
{
    // Once the deadline has passed the work runs even with a panel still showing, so a stuck panel
    // delays an action but cannot swallow it. Each check posts at most one successor.
    if (host_.feedback.anyOwnPanelVisible() && host_.main.now() < deadline) {
        host_.main.postAfter(pollInterval, [this, alive = std::weak_ptr<int>(alive_), deadline, work] {
            if (alive.lock()) attempt(deadline, work);
        });
        return;
    }
    (*work)();
}

// Two texts are taken because the message may name a file or menu item where the log line stays
// general. The beep depends on the feedback setting; the error sound is requested either way.
void DuziActionRunner::reportFailure(std::string_view logText, std::string_view message)
{
    if (host_.feedback.playsFeedback()) host_.feedback.beep();
    host_.feedback.playErrorSound();
    host_.log.error(logText);
    host_.feedback.showFailure(std::string(message), messageTime);
}

void DuziActionRunner::reportSuccess()
{
    if (host_.feedback.playsFeedback()) host_.feedback.haptic();
}

} // namespace vorn
