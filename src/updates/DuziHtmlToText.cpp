#include "updates/DuziHtmlToText.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <vector>

namespace vorn {

namespace {

// One compiled pattern with its replacement template ("$1" names a group). PCRE2 matches without
// recursion on the machine stack, so long notes cannot overflow it.
class Replacement {
public:
    Replacement(const char* pattern, const char* replacement, std::uint32_t options) : replacement_(replacement)
    {
        int code = 0;
        PCRE2_SIZE offset = 0;
        compiled_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                                  options | PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &code, &offset, nullptr);
        if (compiled_) pcre2_jit_compile(compiled_, PCRE2_JIT_COMPLETE);
    }
    ~Replacement() { pcre2_code_free(compiled_); }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    std::string apply(const std::string& subject) const
    {
        if (!compiled_) return subject;
        std::vector<char> output(subject.size() * 2 + 64);
        for (int attempt = 0; attempt < 8; ++attempt) {
            PCRE2_SIZE length = output.size();
            pcre2_match_data* match = pcre2_match_data_create_from_pattern(compiled_, nullptr);
            const int rc = pcre2_substitute(compiled_, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
                                            PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, match, nullptr,
                                            reinterpret_cast<PCRE2_SPTR>(replacement_), PCRE2_ZERO_TERMINATED,
                                            reinterpret_cast<PCRE2_UCHAR*>(output.data()), &length);
            pcre2_match_data_free(match);
            if (rc >= 0) return std::string(output.data(), length);
            if (rc != PCRE2_ERROR_NOMEMORY) return subject; // a match limit was hit: leave this step out
            output.resize(length + 1);
        }
        return subject;
    }

private:
    pcre2_code* compiled_ = nullptr;
    const char* replacement_;
};

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(from, start)) != std::string::npos; start = at + from.size()) {
        result.append(text, start, at - start);
        result.append(to);
    }
    result.append(text, start);
    text = std::move(result);
}

} // namespace

std::string htmlToText(std::string_view html)
{
    constexpr std::uint32_t I = PCRE2_CASELESS;
    // Spans are bounded (a tag within 1 KiB, an element's text within 8 KiB, a script within 64 KiB):
    // notes come from the network, and unbounded lazy spans over text without closing tags take
    // time that grows with the square of its length.
    static const Replacement steps[] = {
        {"<(script|style)[^>]{0,1024}>.{0,65535}?</\\1>", "", I | PCRE2_DOTALL},
        {"<h[1-6][^>]{0,1024}>", "\n## ", I},
        {"</h[1-6]>", "\n", I},
        {"<li[^>]{0,1024}>", "\n- ", I},
        {"</li>", "\n", I},
        {"<a [^>]{0,1024}?href=\"([^\"]{1,1024})\"[^>]{0,1024}>(.{0,8192}?)</a>", "[$2]($1)", I},
        {"<(strong|b)>(.{0,8192}?)</\\1>", "**$2**", I},
        {"<(em|i)>(.{0,8192}?)</\\1>", "*$2*", I},
        {"<br\\s*/?>", "\n", I},
        {"</p>", "\n\n", I},
        {"<p[^>]{0,1024}>", "\n", I},
        {"<[^>]{1,1024}>", "", 0},
    };
    // Past the last ">" no tag can close, so that tail skips the tag steps.
    const std::size_t lastClose = html.rfind('>');
    std::string text(html.substr(0, lastClose == std::string_view::npos ? 0 : lastClose + 1));
    const std::string tail(html.substr(text.size()));
    for (const Replacement& step : steps) text = step.apply(text);
    text += tail;
    // "&amp;" last, so an escaped entity ("&amp;lt;") stays the entity's text ("&lt;").
    replaceAll(text, "&lt;", "<");
    replaceAll(text, "&gt;", ">");
    replaceAll(text, "&quot;", "\"");
    replaceAll(text, "&#39;", "'");
    replaceAll(text, "&nbsp;", " ");
    replaceAll(text, "&amp;", "&");
    return text;
}

} // namespace vorn
