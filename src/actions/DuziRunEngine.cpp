/*
 * Takes one run slot from its text to a finished child process and reports the outcome through one
 * of two callbacks. The free functions judge names and windows and build the wording and
 * arguments; the class strings them together. A run is validated, confirmed unless it is harmless
 * or already approved, given its clipboard and selection, and then started by the branch for its
 * engine. Several of these steps finish later through the scheduler, so a shared request carries
 * the text, context and reporters from step to step. The context settled at the start is used for
 * the approval and for the run alike.
 */
#include "actions/DuziRunEngine.h"

#include "actions/DuziClipboardAnalysis.h"
#include "actions/DuziLoginShell.h"
#include "actions/DuziProcessJob.h"
#include "actions/DuziRunPlan.h"
#include "actions/DuziVisibleText.h"
#include "model/DuziBrand.h"
#include "model/DuziText.h"
#include "platform/DesktopAppIndex.h"
#include "platform/DesktopEntry.h"
#include "platform/FrontAppSource.h"
#include "platform/WindowActivation.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace vorn {

namespace DuziActionEngine {

// Entries must be lower case, because the lookup lower-cases the id it is given before comparing.
const std::set<std::string, std::less<>> fileManagerIDs{
    "org.gnome.nautilus", "nautilus", "org.xfce.thunar", "thunar", "nemo", "caja", "pcmanfm", "pcmanfm-qt",
    "org.kde.dolphin", "dolphin", "io.elementary.files", "spacefm", "org.gnome.nautilus.desktop"};

bool isFileManager(std::string_view bundleIdentifier)
{
    return fileManagerIDs.contains(duzi_text::lowerCased(bundleIdentifier));
}

// A desktop entry that can be read settles the question, even against the id list: a window whose
// entry lacks the FileManager category is refused though its id is listed. The id list decides
// when the window names no desktop file, when no folder holds one, or when the one found cannot be
// read.
bool isFileManagerWindow(const AppWindowInfo& window, const std::vector<std::string>& applicationFolders)
{
    if (!window.desktopFileID.empty()) {
        std::vector<std::string> folders = applicationFolders;
        if (folders.empty())
            for (const auto& folder : DesktopAppIndex::standardFolders()) folders.push_back(folder.string());
        // The first folder that holds the id wins, as in the desktop menu.
        for (const std::string& folder : folders) {
            const std::string path = folder + "/" + window.desktopFileID + ".desktop";
            std::error_code ignored;
            // With the error code passed in, a missing or unreadable folder does not throw; it
            // counts as not holding the file and the search moves on.
            if (!std::filesystem::is_regular_file(path, ignored)) continue;
            const auto entry = DesktopEntry::read(path);
            // An unreadable entry ends the search instead of trying the next folder, since it
            // still hides the copies in later folders. The id list then decides.
            if (!entry) break;
            return std::find(entry->categories.begin(), entry->categories.end(), "FileManager") != entry->categories.end();
        }
    }
    return isFileManager(window.bundleIdentifier);
}

// Works on raw UTF-8 bytes. C1 controls are two bytes long, so they need their own pass: C2 85 is
// refused, while C2 A0, a no-break space, passes. An empty name passes too; the caller turns it
// away beforehand.
bool isValidRunName(DuziRunSpec::Engine engine, std::string_view trimmed)
{
    std::size_t characters = 0;
    for (unsigned char c : trimmed) {
        // Continuation bytes have the form 10xxxxxx and are not counted, so the limit is in code
        // points: "é" is C3 A9, two bytes, and adds one. A name of 200 such letters passes at 400
        // bytes.
        if ((c & 0xC0) != 0x80) ++characters;
        if (c < 0x20 || c == 0x7F) return false;
    }
    // C1 controls (U+0080 to U+009F) are control characters too.
    for (std::size_t i = 0; i + 1 < trimmed.size(); ++i)
        if (static_cast<unsigned char>(trimmed[i]) == 0xC2 && static_cast<unsigned char>(trimmed[i + 1]) >= 0x80
            && static_cast<unsigned char>(trimmed[i + 1]) <= 0x9F)
            return false;
    if (characters > 200) return false;
    return engine != DuziRunSpec::Engine::quickAction || trimmed.find('/') == std::string_view::npos;
}

std::string emptyRunText(DuziRunSpec::Engine engine)
{
    switch (engine) {
    case DuziRunSpec::Engine::shortcut: return "This button has no shortcut chosen";
    case DuziRunSpec::Engine::quickAction: return "This button has no file manager action chosen";
    case DuziRunSpec::Engine::command: return "This button has no command";
    }
    // Reached only if the engine holds a value outside the three cases above.
    return {};
}

// Names are quoted inside the sentence, while a command goes into the separate detail, which stays
// empty for the other two engines.
DuziConfirmationText runConfirmation(DuziRunSpec::Engine engine, std::string_view trimmed)
{
    const std::string shown = visibleText(trimmed);
    std::string title;
    std::string subject;
    std::string detail;
    switch (engine) {
    case DuziRunSpec::Engine::shortcut:
        title = "Run this shortcut?";
        subject = "the shortcut \u201c" + shown + "\u201d from the Shortcuts app";
        break;
    case DuziRunSpec::Engine::quickAction:
        title = "Run this file manager action?";
        subject = "the file manager action \u201c" + shown + "\u201d on your computer";
        break;
    case DuziRunSpec::Engine::command:
        title = "Run this command?";
        subject = "a command on your computer";
        detail = shown;
        break;
    }
    return {title,
            "This button runs " + subject + ". It came from a setup file or another copy of " + DuziBrand::name
                + ", so check it first.\n\nRun it only if you know what it does.",
            detail};
}

// Each file gets its own -i, in the order given: "Resize" with /a and /b becomes run -i /a -i /b
// -- Resize. The "--" ends the options, so a name that begins with a dash is not read as one.
std::vector<std::string> shortcutArguments(std::string_view name, const std::vector<std::string>& files)
{
    std::vector<std::string> arguments{"run"};
    for (const std::string& file : files) {
        arguments.emplace_back("-i");
        arguments.push_back(file);
    }
    arguments.emplace_back("--");
    arguments.emplace_back(name);
    return arguments;
}

std::optional<std::string> finishShortcut(std::string_view name, const DuziOutcomeStatus& status)
{
    if (status.status == 0) return std::nullopt;
    if (!status.detail.empty()) return "\u201c" + std::string(name) + "\u201d: " + status.detail;
    return "The shortcut \u201c" + std::string(name) + "\u201d did not run";
}

// The status detail wins over the bare code; without a detail, status 3 reads "The command stopped
// with code 3".
std::optional<std::string> finishCommand(const DuziOutcomeStatus& status)
{
    if (status.status == 0) return std::nullopt;
    if (!status.detail.empty()) return status.detail;
    return "The command stopped with code " + std::to_string(status.status);
}

} // namespace DuziActionEngine

namespace engine = DuziActionEngine;

// The services hold references to the scheduler, the approvals and the confirmer, so those must
// outlive the engine.
DuziRunEngine::DuziRunEngine(DuziRunEngineServices services) : services_(std::move(services)) {}

// Both the clipboard check and the start of a background command ask here, so the startup files
// examined belong to the shell that will run the command.
std::string DuziRunEngine::commandShell() const
{
    return services_.shell.empty() ? engine::userCommandShell() : services_.shell;
}

// The checks run from cheapest to most intrusive, and a refusal here calls the failure reporter
// before this method returns. The person is asked only once the text has passed them.
void DuziRunEngine::run(const DuziRunSpec& spec, Success success, Failure failure)
{
    const std::string trimmed(duzi_text::trimmed(spec.text, true));
    // Refers to the parameter itself, so it may be used only until the reporter is moved into the
    // request below.
    const auto fail = [&failure](const std::string& message) {
        if (failure) failure(message);
    };
    if (trimmed.empty()) return fail(engine::emptyRunText(spec.engine));
    // Commands skip the name check, which would refuse line breaks, tabs and anything over 200
    // characters.
    if (spec.engine != DuziRunSpec::Engine::command && !engine::isValidRunName(spec.engine, trimmed))
        return fail(std::string(engine::invalidNameText));
    // Refused before asking: confirming a command that cannot run would only waste the answer.
    if (spec.engine == DuziRunSpec::Engine::command && spec.context == DuziRunSpec::Context::none
        && engine::usesFinderInput(trimmed))
        return fail(std::string(engine::finderInputOffText));

    const DuziRunSpec::Context context = engine::effectiveRunContext(spec, services_.quickActions.folders);
    const bool harmless = spec.engine == DuziRunSpec::Engine::quickAction
        && engine::isHarmlessQuickAction(trimmed, services_.quickActions);
    // Shared because the callbacks that need it can run after this method has returned, and
    // std::function needs captures it can copy.
    auto request = std::make_shared<Request>(
        Request{spec.engine, trimmed, context, spec.show, std::move(success), std::move(failure)});
    if (!harmless) {
        // Built from the same four values the request carries, so the answer given covers exactly
        // what is dispatched.
        const std::string key = engine::runApprovalKey(spec.engine, trimmed, context, spec.show);
        if (!services_.approvals.isApproved(key)) {
            // The dialog takes the keyboard; the run (a file manager's Copy above all) and the person
            // both need it back where they were, on Cancel too.
            const auto front = services_.frontApps ? services_.frontApps->frontApp() : std::nullopt;
            // On Cancel nothing is stored and neither reporter runs, so the same run asks again
            // next time.
            if (!services_.confirmer.confirm(engine::runConfirmation(spec.engine, trimmed)))
                return giveFocusBack(front, nullptr);
            // Stored before the run starts, so the approval stands even if the run then fails.
            services_.approvals.approve(key);
            return giveFocusBack(front, [this, request] { dispatch(request); });
        }
    }
    dispatch(request);
}

// An empty `then` means the run was cancelled: the window is still activated, but nobody waits for
// it. When there is no window to return to, or no means of activating or observing it, `then` is
// called at once.
void DuziRunEngine::giveFocusBack(const std::optional<AppWindowInfo>& front, std::function<void()> then)
{
    const bool ownWindow = front && front->pid && *front->pid == static_cast<std::int32_t>(::getpid());
    if (!front || front->window == 0 || ownWindow || !services_.windows || !services_.frontApps) {
        if (then) then();
        return;
    }
    services_.windows->activate(front->window);
    if (!then) return;
    waitForFront(front->window, services_.main.now() + services_.focusDeadline, std::move(then));
}

// Looks first and sleeps afterwards, so a window already in front costs no delay. With the default
// deadline of 1.0 second and steps of 0.05, that is about 20 looks. It uses the front-app source
// unchecked, which holds because its caller has already ruled out a null one.
void DuziRunEngine::waitForFront(std::uint64_t window, double deadline, std::function<void()> then)
{
    const auto now = services_.frontApps->frontApp();
    if ((now && now->window == window) || services_.main.now() >= deadline) return then();
    // Each look is a new scheduler task, so the main thread stays free between them. The lambda is
    // mutable so that `then` can be moved on to the next one.
    services_.main.postAfter(0.05, [this, window, deadline, then = std::move(then)]() mutable {
        waitForFront(window, deadline, std::move(then));
    });
}

void DuziRunEngine::dispatch(const std::shared_ptr<Request>& request)
{
    DuziRunContext context;
    if (request->engine == DuziRunSpec::Engine::command) {
        // With the file manager's context the folder is not known yet, since the selection is read
        // further down, so it is left empty here.
        const std::string workingFolder = request->context == DuziRunSpec::Context::none ? engine::currentFolder() : "";
        if (engine::commandMayUseClipboard(request->text, services_.home, workingFolder, std::nullopt,
                                           engine::loginStartupFiles(commandShell(), services_.home))) {
            context.clipboard = services_.readClipboard ? services_.readClipboard() : std::string();
            // Set even when the text is empty, which keeps an empty clipboard apart from one that
            // was not read.
            context.providesClipboard = true;
        }
    }
    if (request->context == DuziRunSpec::Context::none) return start(request, std::move(context));

    // Asked afresh rather than taken from before the confirmation: the wait for focus may have
    // ended at its deadline with another window in front, and the run is then refused.
    const auto front = services_.frontApps ? services_.frontApps->frontApp() : std::nullopt;
    const bool fileManager = front
        && (services_.isFileManager ? services_.isFileManager(*front) : engine::isFileManagerWindow(*front));
    if (!fileManager) {
        if (request->failure) request->failure(std::string(engine::finderNotInFrontText));
        return;
    }
    // The context is captured by copy and keeps the clipboard text already read; the callback
    // fills in just the files and folder.
    engine::readFinderSelection(services_.selection, services_.main,
                                [this, request, context](const engine::FinderRead& read) mutable {
                                    if (const auto refusal = engine::finderReadRefusal(read)) {
                                        if (request->failure) request->failure(*refusal);
                                        return;
                                    }
                                    context.files = read.context.files;
                                    context.folder = read.context.folder;
                                    start(request, std::move(context));
                                });
}

void DuziRunEngine::start(const std::shared_ptr<Request>& request, DuziRunContext context)
{
    // False for a Quick Action that takes no input, which then gets empty files and an empty
    // folder.
    const bool finder = request->context == DuziRunSpec::Context::finder;
    switch (request->engine) {
    case DuziRunSpec::Engine::shortcut:
        return startShortcut(request, context);
    case DuziRunSpec::Engine::quickAction:
        return engine::runQuickAction(services_.main, services_.quickActions, request->text,
                                      finder ? context.files : std::vector<std::string>{},
                                      finder ? context.folder : std::string(), finder, request->success,
                                      request->failure);
    case DuziRunSpec::Engine::command:
        // Here `show` matters for commands alone: background ones become a child process of this
        // program, the others go to a terminal.
        if (request->show == DuziRunSpec::Show::background) return startCommand(request, context);
        return engine::openInTerminal(services_.main, request->text, request->show, context, services_.terminal,
                                      request->success, request->failure);
    }
}

namespace {

// No text means success. Either reporter may be empty and is then skipped.
void report(const std::optional<std::string>& failureText, const std::function<void()>& success,
            const std::function<void(const std::string&)>& failure)
{
    if (!failureText) {
        if (success) success();
    } else if (failure) {
        failure(*failureText);
    }
}

} // namespace

void DuziRunEngine::startShortcut(const std::shared_ptr<Request>& request, const DuziRunContext& context)
{
    // The tool is searched on the PATH handed to the engine, the same environment the child gets;
    // the default search path stands in when there is no such entry.
    const auto pathIt = services_.environment.find("PATH");
    const auto tool = engine::findExecutable(
        "shortcuts", pathIt == services_.environment.end() ? engine::defaultSearchPath : std::string_view(pathIt->second));
    if (!tool) {
        // Posted rather than called directly, so the reporter runs after this method has returned.
        services_.main.post([request] {
            if (request->failure) request->failure(std::string(engine::noShortcutsToolText));
        });
        return;
    }
    DuziProcessJob::Request job;
    job.executable = *tool;
    job.arguments = engine::shortcutArguments(request->text, context.files);
    job.environment = services_.environment;
    job.timeout = services_.shortcutTimeout;
    job.grace = 2;
    // The callback holds the request, which keeps the reporters alive until the process is done.
    DuziProcessJob::launchJob(services_.main, std::move(job), [request, executable = *tool](const DuziProcessJob::Report& done) {
        const auto status = DuziOutcomeStatus::of(done.outcome, done.errorText, executable);
        report(engine::finishShortcut(request->text, status), request->success, request->failure);
    });
}

void DuziRunEngine::startCommand(const std::shared_ptr<Request>& request, const DuziRunContext& context)
{
    // Copying paths is done in this program, with no shell or child process. A missing clipboard
    // writer counts as a failed copy.
    if (DuziRunPlan::copiesPaths(request->text)) {
        const bool copied = services_.writeClipboard
            && services_.writeClipboard(DuziRunPlan::copiedPaths(context.files, context.folder));
        services_.main.post([request, copied] {
            if (copied) {
                if (request->success) request->success();
            } else if (request->failure) {
                request->failure(DuziBrand::name + " could not put the path on the clipboard");
            }
        });
        return;
    }
    const auto plan =
        engine::backgroundCommand(request->text, context, services_.environment, services_.home, commandShell());
    // The plan is either a refusal sentence or a command ready to launch; a refusal is reported at
    // once and nothing starts.
    if (const auto* refusal = std::get_if<std::string>(&plan)) {
        if (request->failure) request->failure(*refusal);
        return;
    }
    const DuziCommandPlan& command = std::get<DuziCommandPlan>(plan);
    DuziProcessJob::Request job;
    job.executable = command.executable;
    job.arguments = command.arguments;
    job.environment = command.environment;
    // Left unset when the plan names no folder, so the job keeps its own default.
    if (!command.workingDirectory.empty()) job.workingDirectory = command.workingDirectory;
    job.timeout = services_.commandTimeout;
    job.grace = 2;
    // The executable is copied into the callback because `command` refers into the local plan,
    // which is gone by the time the process ends.
    DuziProcessJob::launchJob(services_.main, std::move(job), [request, executable = command.executable](const DuziProcessJob::Report& done) {
        report(engine::finishCommand(DuziOutcomeStatus::of(done.outcome, done.errorText, executable)), request->success,
               request->failure);
    });
}

} // namespace vorn
