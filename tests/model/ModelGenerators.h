#pragma once
// Random slot values for round-trip tests: slots of every kind with every optional part, keystrokes,
// icons, run specs, menu commands, ledgers and snapshots. Everything they make is a value a stored
// document gives back unchanged: run slots carry a run spec and an empty target, lock-screen slots no
// target or keystroke, and no slot has a form that reading rewrites (a clean-keyboard slot with the
// old keyboard symbol, a keystroke slot that is the lock-screen marker, a link that is a carrier).

#include "model/DuziAction.h"
#include "model/DuziHIDSignature.h"
#include "model/DuziIcon.h"
#include "model/DuziKeystroke.h"
#include "model/DuziMenuCommandDescriptor.h"
#include "model/DuziMenuSnapshot.h"
#include "model/DuziRunSpec.h"
#include "model/DuziSmartCommand.h"
#include "model/DuziSmartLedger.h"

#include <random>
#include <string>

namespace vorn::testing {

// Texts mixing ASCII, quotes and backslashes, control characters, combining marks, emoji sequences
// and line and paragraph separators.
std::string randomText(std::mt19937_64& rng);

DuziKeystroke randomKeystroke(std::mt19937_64& rng);
DuziHIDSignature randomHIDSignature(std::mt19937_64& rng);
DuziIcon randomIcon(std::mt19937_64& rng);
DuziRunSpec randomRunSpec(std::mt19937_64& rng);
DuziMenuCommandDescriptor randomMenuCommandDescriptor(std::mt19937_64& rng);
DuziSmartCommand randomSmartCommand(std::mt19937_64& rng);
DuziSmartLedger randomSmartLedger(std::mt19937_64& rng);
DuziMenuSnapshot randomMenuSnapshot(std::mt19937_64& rng);

// A slot of a random kind with random optional parts and a fresh random identity.
DuziAction randomAction(std::mt19937_64& rng);
// A slot of the given kind.
DuziAction randomAction(std::mt19937_64& rng, DuziActionKind kind);
// The same from a 32-bit engine.
DuziAction randomAction(std::mt19937& rng);

} // namespace vorn::testing
