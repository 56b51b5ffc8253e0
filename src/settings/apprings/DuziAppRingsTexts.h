#pragma once
// The sentences of the App rings page's dialogs that depend on a count or a list: the delete
// question, the fill question, the offer of an imported ring. Pure.

#include <cstddef>
#include <string>
#include <vector>

namespace vorn::duzi_app_rings_texts {

// “A”, “B” and “C”: every name in curly quotes, the last joined with " and ".
std::string quotedList(const std::vector<std::string>& names);

std::string deleteTitle(const std::string& ringName);
// Empty when no app uses the ring.
std::string deleteMessage(std::size_t apps);

std::string fillTitle(const std::string& appName, std::size_t rings);
std::string fillMessage(const std::string& appName, const std::vector<std::string>& ringNames);

// "Use this ring for A, B, C and 1 more?"
std::string offerTitle(const std::vector<std::string>& appNames);

std::string resetTitle(const std::string& appName);
std::string resetMessage(const std::string& appName);

} // namespace vorn::duzi_app_rings_texts
