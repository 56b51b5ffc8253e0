#include "actions/DuziQuickActions.h"

#include "actions/DuziFileManagerActions.h"
#include "actions/DuziOpenConcern.h"
#include "actions/DuziOutcomeStatus.h"
#include "actions/DuziProcessJob.h"
#include "actions/DuziPropertyList.h"
#include "actions/DuziTextLines.h"
#include "model/DuziText.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <memory>

namespace vorn {

DuziQuickActionSettings DuziQuickActionSettings::current()
{
    DuziQuickActionSettings settings;
    settings.environment = DuziActionEngine::currentEnvironment();
    settings.folders = DuziActionEngine::quickActionFolders(DuziActionEngine::homeFolder(settings.environment));
    return settings;
}

namespace DuziActionEngine {

const std::set<std::string, std::less<>> harmlessAutomatorActions{
    "Get Selected Finder Items", "Get Specified Finder Items", "Get Folder Contents", "Filter Finder Items",
    "Reveal Finder Items",       "Copy to Clipboard",          "Get Contents of Clipboard"};

namespace {

constexpr std::string_view kWorkflowEnding = ".workflow";
constexpr std::size_t kMostEntriesPerFolder = 10000;

bool exists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

bool lessIgnoringCase(const std::string& a, const std::string& b)
{
    const std::string la = duzi_text::lowerCased(a);
    const std::string lb = duzi_text::lowerCased(b);
    return la != lb ? la < lb : a < b;
}

std::string searchPathOf(const DuziEnvironment& environment)
{
    const auto it = environment.find("PATH");
    return it == environment.end() || it->second.empty() ? std::string(defaultSearchPath) : it->second;
}

std::string lastComponent(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

std::vector<std::string> quickActionFolders(std::string_view home)
{
    return fileManagerActionFolders(home);
}

std::optional<std::string> quickActionPath(std::string_view name, const std::vector<std::string>& folders)
{
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") return std::nullopt;
    for (const std::string& folder : folders) {
        const std::string candidate = folder + "/" + std::string(name) + std::string(kWorkflowEnding);
        if (exists(candidate)) return candidate;
    }
    return std::nullopt;
}

std::vector<std::string> quickActionNames(const std::vector<std::string>& folders)
{
    std::set<std::string> names;
    for (const std::string& folder : folders) {
        DIR* directory = opendir(folder.c_str());
        if (!directory) continue;
        std::size_t seen = 0;
        while (const dirent* entry = readdir(directory)) {
            if (++seen > kMostEntriesPerFolder) break;
            const std::string_view file = entry->d_name;
            if (file.size() > kWorkflowEnding.size() && file.ends_with(kWorkflowEnding))
                names.emplace(file.substr(0, file.size() - kWorkflowEnding.size()));
        }
        closedir(directory);
    }
    for (const auto& action : fileManagerActions(folders)) names.insert(action.name);
    std::vector<std::string> sorted(names.begin(), names.end());
    std::stable_sort(sorted.begin(), sorted.end(), lessIgnoringCase);
    return sorted;
}

QuickActionInfo quickActionInfo(std::string_view name, const std::vector<std::string>& folders)
{
    QuickActionInfo info{std::string(name), std::string(name), {}};
    if (const auto action = fileManagerAction(name, folders)) {
        if (action->takesItems) info.accepts = "Folders and files";
        return info;
    }
    const auto path = quickActionPath(name, folders);
    if (!path) return info;
    const auto plist = DuziPropertyList::read(*path + "/Contents/Info.plist");
    if (!plist || !plist->isDictionary()) return info;
    const DuziPropertyList* services = plist->value("NSServices");
    if (!services || !services->isArray() || services->items.empty() || !services->items.front().isDictionary())
        return info;
    const DuziPropertyList& service = services->items.front();
    if (const DuziPropertyList* menuItem = service.value("NSMenuItem"))
        if (const DuziPropertyList* title = menuItem->value("default"); title && title->isString() && !title->text.empty())
            info.title = title->text;

    bool folders_ = false;
    bool files = false;
    if (const DuziPropertyList* types = service.value("NSSendFileTypes"); types && types->isArray()) {
        for (const DuziPropertyList& type : types->items) {
            if (!type.isString()) continue;
            const std::string& t = type.text;
            if (t == "public.folder") folders_ = true;
            else if (t == "public.item" || t == "public.data" || t == "public.content" || t == "public.file-url"
                     || t.starts_with("public."))
                files = true;
        }
    }
    info.accepts = folders_ && files ? "Folders and files" : files ? "Files" : folders_ ? "Folders" : "";
    return info;
}

std::vector<QuickActionInfo> quickActions(const std::vector<std::string>& folders)
{
    std::vector<QuickActionInfo> list;
    for (const std::string& name : quickActionNames(folders)) list.push_back(quickActionInfo(name, folders));
    std::stable_sort(list.begin(), list.end(),
                     [](const QuickActionInfo& a, const QuickActionInfo& b) {
                         return duzi_text::lowerCased(a.title) < duzi_text::lowerCased(b.title);
                     });
    return list;
}

bool isHarmlessWorkflow(const std::string& path, std::string_view builtInActionFolder)
{
    const std::string bundle = resolvedPath(path);
    const auto document = DuziPropertyList::read(bundle + "/Contents/document.wflow");
    if (!document || !document->isDictionary()) return false;
    const DuziPropertyList* actions = document->value("actions");
    if (!actions || !actions->isArray() || actions->items.empty()) return false;
    const std::string builtIn = resolvedPath(builtInActionFolder);
    return std::all_of(actions->items.begin(), actions->items.end(), [&](const DuziPropertyList& entry) {
        const DuziPropertyList* action = entry.value("action");
        const DuziPropertyList* bundlePath = action ? action->value("ActionBundlePath") : nullptr;
        if (!bundlePath || !bundlePath->isString()) return false;
        const std::string resolved = resolvedPath(bundlePath->text);
        const std::string file = lastComponent(resolved);
        if (!file.ends_with(".action")) return false;
        const std::string actionName = file.substr(0, file.size() - 7);
        const std::size_t slash = resolved.rfind('/');
        const std::string container = slash == 0 ? "/" : resolved.substr(0, slash);
        return harmlessAutomatorActions.contains(actionName) && container == builtIn;
    });
}

bool isHarmlessQuickAction(std::string_view name, const DuziQuickActionSettings& settings)
{
    const auto path = quickActionPath(name, settings.folders);
    return path && isHarmlessWorkflow(*path, settings.builtInActionFolder);
}

namespace {

struct QuickActionRun {
    Scheduler& main;
    DuziQuickActionSettings settings;
    std::string name;
    std::string bundle;
    std::optional<std::string> automator;
    std::deque<std::optional<std::string>> inputs; // none: a run without input
    std::function<void()> success;
    std::function<void(const std::string&)> failure;
};

void continueQuickAction(std::shared_ptr<QuickActionRun> run)
{
    if (run->inputs.empty()) {
        if (run->success) run->success();
        return;
    }
    const std::optional<std::string> input = run->inputs.front();
    run->inputs.pop_front();
    const auto report = [run](const DuziOutcomeStatus& status) {
        if (status.status != 0) {
            const std::string quoted = "\u201c" + run->name + "\u201d";
            if (run->failure)
                run->failure(status.detail.empty() ? quoted + " did not finish" : quoted + ": " + status.detail);
            return;
        }
        continueQuickAction(run);
    };
    if (!run->automator) {
        run->main.post([report] { report(DuziOutcomeStatus::of(DuziProcessJob::Outcome::failedToStart(), {}, "automator")); });
        return;
    }
    DuziProcessJob::Request request;
    request.executable = *run->automator;
    if (input) request.arguments = {"-i", *input};
    request.arguments.push_back(run->bundle);
    request.environment = run->settings.environment;
    request.timeout = run->settings.runTimeout;
    request.grace = 2;
    DuziProcessJob::launchJob(run->main, std::move(request), [report, executable = *run->automator](const DuziProcessJob::Report& done) {
        report(DuziOutcomeStatus::of(done.outcome, done.errorText, executable));
    });
}

} // namespace

namespace {

struct FileManagerActionRun {
    Scheduler& main;
    DuziQuickActionSettings settings;
    DuziFileManagerAction action;
    std::string folder;
    std::deque<std::optional<std::string>> inputs;
    std::function<void()> success;
    std::function<void(const std::string&)> failure;
};

// One input at a time, as the file manager would start the action for each; the first failure stops.
void continueFileManagerAction(std::shared_ptr<FileManagerActionRun> run)
{
    if (run->inputs.empty()) {
        if (run->success) run->success();
        return;
    }
    const std::optional<std::string> input = run->inputs.front();
    run->inputs.pop_front();
    const std::string quoted = "\u201c" + run->action.name + "\u201d";
    const auto plan = fileManagerRun(run->action, input, run->folder);
    if (!plan) {
        if (run->failure) run->failure(quoted + " has a command line that cannot be read");
        return;
    }
    // A bare program name is looked up on the PATH, as the file manager's own start would.
    const auto executable = plan->executable.find('/') == std::string::npos
        ? findExecutable(plan->executable, searchPathOf(run->settings.environment))
        : std::optional<std::string>(plan->executable);
    if (!executable) {
        if (run->failure) run->failure(quoted + ": Could not start " + plan->executable);
        return;
    }
    DuziProcessJob::Request request;
    request.executable = *executable;
    request.arguments = plan->arguments;
    request.environment = run->settings.environment;
    for (const auto& [name, value] : plan->variables) request.environment[name] = value;
    if (!plan->workingDirectory.empty()) request.workingDirectory = plan->workingDirectory;
    request.timeout = run->settings.runTimeout;
    request.grace = 2;
    DuziProcessJob::launchJob(run->main, std::move(request), [run, quoted, executable = *executable](const DuziProcessJob::Report& done) {
        const auto status = DuziOutcomeStatus::of(done.outcome, done.errorText, executable);
        if (status.status != 0) {
            if (run->failure)
                run->failure(status.detail.empty() ? quoted + " did not finish" : quoted + ": " + status.detail);
            return;
        }
        continueFileManagerAction(run);
    });
}

} // namespace

void runQuickAction(Scheduler& main, const DuziQuickActionSettings& settings, std::string_view name,
                    std::vector<std::string> files, std::string folder, bool usesFinderInput,
                    std::function<void()> success, std::function<void(const std::string&)> failure)
{
    if (auto action = fileManagerAction(name, settings.folders)) {
        auto run = std::make_shared<FileManagerActionRun>(FileManagerActionRun{
            main, settings, std::move(*action), folder, {}, std::move(success), std::move(failure)});
        if (!usesFinderInput || !run->action.takesItems) run->inputs.emplace_back(std::nullopt);
        else if (!files.empty()) for (std::string& file : files) run->inputs.emplace_back(std::move(file));
        else run->inputs.emplace_back(std::move(folder));
        continueFileManagerAction(run);
        return;
    }
    const auto bundle = quickActionPath(name, settings.folders);
    if (!bundle) {
        if (failure) failure("The file manager action \u201c" + std::string(name) + "\u201d is no longer there");
        return;
    }
    auto run = std::make_shared<QuickActionRun>(QuickActionRun{main, settings, std::string(name), *bundle,
                                                               findExecutable("automator", searchPathOf(settings.environment)),
                                                               {}, std::move(success), std::move(failure)});
    if (!usesFinderInput) run->inputs.emplace_back(std::nullopt);
    else if (!files.empty()) for (std::string& file : files) run->inputs.emplace_back(std::move(file));
    else run->inputs.emplace_back(std::move(folder));
    continueQuickAction(run);
}

DuziRunSpec::Context effectiveRunContext(const DuziRunSpec& run, const std::vector<std::string>& folders)
{
    if (run.engine != DuziRunSpec::Engine::quickAction || run.context != DuziRunSpec::Context::finder) return run.context;
    const std::string_view name = duzi_text::trimmed(run.text, true);
    if (name.empty()) return run.context;
    return quickActionInfo(name, folders).accepts.empty() ? DuziRunSpec::Context::none : run.context;
}

std::vector<std::string> shortcutNames(std::string_view output)
{
    const std::string text = repairedUtf8(output);
    const std::vector<std::string_view> lines = splitLines(text);
    std::vector<std::string> names;
    for (std::string_view line : lines) {
        const std::string_view name = trimmedBlanks(line);
        if (!name.empty()) names.emplace_back(name);
    }
    std::stable_sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

void listShortcuts(Scheduler& main, const DuziQuickActionSettings& settings,
                   std::function<void(std::vector<std::string>)> completion)
{
    const auto tool = findExecutable("shortcuts", searchPathOf(settings.environment));
    if (!tool) {
        main.post([completion] {
            if (completion) completion({});
        });
        return;
    }
    DuziProcessJob::Request request;
    request.executable = *tool;
    request.arguments = {"list"};
    request.environment = settings.environment;
    request.timeout = settings.listTimeout;
    request.grace = 1;
    request.captureOutput = true;
    request.wholeOutputLimit = settings.listOutputLimit;
    DuziProcessJob::launchJob(main, std::move(request), [completion, limit = settings.listOutputLimit,
                                                         log = settings.log](const DuziProcessJob::Report& done) {
        if (done.outputOverflowed) {
            if (log)
                log("The shortcut list was not read: the shortcuts tool wrote more than " + std::to_string(limit)
                    + " bytes");
            if (completion) completion({});
            return;
        }
        // A list cut short by the time-out is still what the tool managed to say.
        if (completion) completion(shortcutNames(done.outputText));
    });
}

} // namespace DuziActionEngine
} // namespace vorn
