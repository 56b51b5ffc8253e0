// The program's entry point; VornProgram puts it together and runs it.
#include "program/VornProgram.h"

#include <chrono>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
#ifdef VORN_CHECKS_LEAKS_AT_EXIT
    // The leak check runs at exit, after the handlers registered later than it. Qt's statics stop
    // their threads at exit (the D-Bus connection thread among them), and such a thread lets go of
    // its thread data only in its own last steps, after the static that waited for it has gone on. On
    // a busy machine the check could run first and report that data as lost. Registered before
    // anything made those statics, this runs after them and gives the ending threads time to finish.
    std::atexit([] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
#endif
    return vorn::VornProgram::run(argc, argv);
}
