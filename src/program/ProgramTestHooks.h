#pragma once
// The test build's triggers, for the end-to-end cases that must see the program misbehave or do
// what a settings page does: read only in a build made with VORN_TEST_HOOKS (never one for users),
// and only from the environment the test starts the program with.
//
//   VORN_TEST_HANG_MAIN_SECONDS=s   the main thread sleeps s seconds, once, soon after a ring first
//                                   takes the keyboard
//   VORN_TEST_READ_MENUS_ON_OPEN=1  each ring that takes the keyboard also reads the front app's
//                                   menus as "Refresh suggestions…" does, and logs what came back

#include "diagnostics/DuziLogFile.h"
#include "program/ProgramPlatform.h"
#include "program/ProgramServices.h"

#include <functional>

namespace vorn {

// What to run when the keyboard grab is taken or let go; empty when no trigger was asked for.
std::function<void(bool held)> programTestHooks(ProgramPlatform& platform, ProgramServices& services, DuziLogFile& logFile);

} // namespace vorn
