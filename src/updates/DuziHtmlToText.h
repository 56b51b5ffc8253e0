// Release notes written as HTML, turned into the plain lines with light Markdown that the notes
// parser reads: headings, list items, links, bold and italic survive, every other tag goes.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

std::string htmlToText(std::string_view html);

} // namespace vorn
