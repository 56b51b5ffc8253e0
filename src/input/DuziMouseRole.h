#pragma once
// Which of a ring's three trigger pairs a button is about: its plain trigger, its global trigger,
// or its app-ring trigger.

namespace vorn {

enum class DuziMouseRole { automatic, global, frontApp };

} // namespace vorn
