/*
 * Runs pulseaudio and parec as child processes for sound tests and reads back what was recorded.
 * The server's constructor makes a temporary folder for its script, home, runtime folder, socket
 * and logs, then start() launches the daemon and polls it with pactl until it answers. stop()
 * kills the daemon but keeps the folder, so a later start() serves the same address; the folder
 * goes with the object. A recording is a parec child that writes raw floats to a file: the file's
 * size shows the progress, and its samples are read once the child has ended.
 */
#include "PrivatePulseServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vorn::test {

namespace {

using namespace std::chrono_literals;

// Forks and runs a program found through PATH, with stdout in `output`, stderr in `output` plus
// ".err" and `environment` added to the inherited variables. Returns the child's pid, or -1 when
// fork fails; a failed exec shows only later, as exit code 127.
pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::filesystem::path& output)
{
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal will come; the changed parent
    // pid shows it.
    if (::getppid() != parent) ::_exit(1);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) ::dup2(null, STDIN_FILENO);
    if (out >= 0) ::dup2(out, STDOUT_FILENO);
    const int err = ::open((output.string() + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) ::dup2(err, STDERR_FILENO);
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // putenv keeps the pointer, which holds because the strings live until exec replaces the
    // process.
    for (const auto& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

int runAndWait(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const std::filesystem::path& output)
{
    const pid_t pid = spawn(arguments, environment, output);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

PrivatePulseServer::PrivatePulseServer()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vorn-pulse-XXXXXX").string();
    // mkdtemp fills in the X's in place. On failure folder_ stays empty, which the destructor
    // checks before removing anything.
    if (!::mkdtemp(pattern.data())) {
        failure_ = "no temporary folder";
        return;
    }
    folder_ = pattern;
    std::filesystem::create_directories(folder_ / "home");
    std::filesystem::create_directories(folder_ / "runtime");
    ::chmod((folder_ / "runtime").c_str(), 0700);
    // The unnamed stream is flushed and closed at the end of this statement, so the script is
    // complete before start().
    std::ofstream(folder_ / "server.pa") << "load-module module-null-sink sink_name=vorn_test format=float32le "
                                            "channels=1 rate=44100\n"
                                            "set-default-sink vorn_test\n"
                                            "load-module module-native-protocol-unix socket="
                                         << (folder_ / "native").string() << " auth-anonymous=1\n";
    start();
}

bool PrivatePulseServer::start()
{
    failure_.clear();
    pid_ = spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                  "--disallow-exit", "--log-target=stderr", "-F", (folder_ / "server.pa").string()},
                 {"HOME=" + (folder_ / "home").string(), "XDG_RUNTIME_DIR=" + (folder_ / "runtime").string(),
                  "DBUS_SESSION_BUS_ADDRESS=disabled:"},
                 folder_ / "server.log");
    if (pid_ < 0) {
        failure_ = "cannot start pulseaudio";
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (runAndWait({"pactl", "info"}, {"PULSE_SERVER=" + address()}, folder_ / "pactl.out") == 0) return true;
        int status = 0;
        // Getting the pid back means the daemon has ended and been reaped; pid_ is dropped so that
        // stop() cannot signal a reused pid.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            failure_ = "pulseaudio ended at once; see " + (folder_ / "server.log.err").string();
            return false;
        }
        std::this_thread::sleep_for(100ms);
    }
    // pid_ is kept here: running() is false through failure_, yet stop() can still end the daemon.
    failure_ = "pulseaudio did not answer within 15 s";
    return false;
}

void PrivatePulseServer::stop()
{
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    std::error_code ignored;
    // SIGKILL leaves the daemon no time to remove its socket, so the file goes here before another
    // start() uses the path.
    std::filesystem::remove(folder_ / "native", ignored);
}

PrivatePulseServer::~PrivatePulseServer()
{
    stop();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

MonitorRecording::MonitorRecording(const PrivatePulseServer& server, std::filesystem::path rawFile)
    : file_(std::move(rawFile))
{
    pid_ = spawn({"parec", "--device=vorn_test.monitor", "--format=float32le", "--channels=1", "--rate=44100",
                  "--latency-msec=10", "--raw"},
                 {"PULSE_SERVER=" + server.address()}, file_);
}

bool MonitorRecording::waitUntilRecording() const
{
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    std::error_code ignored;
    while (std::chrono::steady_clock::now() < deadline) {
        // 4410 samples are 0.1 s. A failed file_size returns the largest value, which would pass
        // the comparison, hence the check of the error code.
        if (std::filesystem::file_size(file_, ignored) >= 4410 * sizeof(float) && !ignored) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

void MonitorRecording::waitForMore(double seconds) const
{
    std::error_code ignored;
    // For 0.5 s the target is 22050 samples, or 88200 bytes, beyond the present size.
    const auto target = std::filesystem::file_size(file_, ignored) + static_cast<std::uintmax_t>(seconds * 44100) * sizeof(float);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000) + 10000);
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::filesystem::file_size(file_, ignored) >= target && !ignored) return;
        std::this_thread::sleep_for(20ms);
    }
}

MonitorRecording::~MonitorRecording()
{
    stop();
}

std::vector<float> MonitorRecording::stop()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGINT);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    std::ifstream in(file_, std::ios::binary);
    std::vector<float> samples;
    float sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
    return samples;
}

} // namespace vorn::test
