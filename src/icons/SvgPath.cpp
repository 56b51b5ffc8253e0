#include "icons/SvgPath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace vorn::svg {

namespace {

// Whole-text decimal conversion as the C library does it in the "C" locale: the whole text must be a
// number, with no leading blank. std::from_chars ignores the locale Qt sets and takes no '+', so one
// leading '+' is stepped over here.
std::optional<double> decimal(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    std::string_view digits = text;
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        if (digits.empty() || digits.front() == '-' || digits.front() == '+') return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == ','; }

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    void skipSeparators()
    {
        while (index_ < text_.size() && isSeparator(text_[index_])) ++index_;
    }
    bool atEnd() const { return index_ >= text_.size(); }
    char peek() const { return text_[index_]; }
    void advance() { ++index_; }

    std::optional<double> number()
    {
        skipSeparators();
        const std::size_t start = index_;
        std::size_t i = index_;
        if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
        bool digit = false;
        bool point = false;
        while (i < text_.size()) {
            const char c = text_[i];
            if (c >= '0' && c <= '9') {
                digit = true;
                ++i;
            } else if (c == '.') {
                if (point) break;
                point = true;
                ++i;
            } else if (c == 'e' || c == 'E') {
                if (!digit) {
                    index_ = start;
                    return std::nullopt;
                }
                ++i;
                if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
            } else {
                break;
            }
        }
        if (!digit) {
            index_ = start;
            return std::nullopt;
        }
        const auto value = decimal(text_.substr(start, i - start));
        if (!value) {
            index_ = start;
            return std::nullopt;
        }
        index_ = i;
        return value;
    }

    std::optional<bool> flag()
    {
        skipSeparators();
        if (atEnd()) return std::nullopt;
        const char c = text_[index_];
        if (c != '0' && c != '1') return std::nullopt;
        ++index_;
        return c == '1';
    }

private:
    std::string_view text_;
    std::size_t index_ = 0;
};

bool isCommand(char c)
{
    return std::string_view("MmLlHhVvCcSsQqTtAaZz").find(c) != std::string_view::npos;
}

double vectorAngle(Vec2 a, Vec2 b)
{
    const double lengths = std::hypot(a.x, a.y) * std::hypot(b.x, b.y);
    if (!(lengths > 0)) return 0;
    const double cosine = std::clamp((a.x * b.x + a.y * b.y) / lengths, -1.0, 1.0);
    const double angle = std::acos(cosine);
    return a.x * b.y < a.y * b.x ? -angle : angle;
}

void addArc(Path& path, Vec2 from, double rx, double ry, double rotation, bool largeArc, bool sweep, Vec2 to)
{
    if (from == to) return;
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = rotation * std::numbers::pi / 180;
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    const double dx = (from.x - to.x) / 2;
    const double dy = (from.y - to.y) / 2;
    const double xp = c * dx + s * dy;
    const double yp = c * dy - s * dx;
    const double lambda = xp * xp / (rx * rx) + yp * yp / (ry * ry);
    const double k = lambda > 1 ? std::sqrt(lambda) : 1;
    rx = std::abs(rx) * k;
    ry = std::abs(ry) * k;
    const double a = rx * rx * yp * yp + ry * ry * xp * xp;
    double f = a != 0 ? std::sqrt(std::max((rx * rx * ry * ry - a) / a, 0.0)) : 0;
    if (largeArc == sweep) f = -f;
    const double cxp = f * rx * yp / ry;
    const double cyp = -f * ry * xp / rx;
    const double cx = c * cxp - s * cyp + (from.x + to.x) / 2;
    const double cy = s * cxp + c * cyp + (from.y + to.y) / 2;
    const Vec2 u{(xp - cxp) / rx, (yp - cyp) / ry};
    const Vec2 v{(-xp - cxp) / rx, (-yp - cyp) / ry};
    double theta = vectorAngle({1, 0}, u);
    double delta = vectorAngle(u, v);
    if (sweep && delta < 0) delta += 2 * std::numbers::pi;
    if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(delta) / (std::numbers::pi / 2) - 0.001)));
    const double step = delta / n;
    const double alpha = 4.0 / 3.0 * std::tan(step / 4);
    const auto place = [&](double px, double py) { return Vec2{cx + c * px - s * py, cy + s * px + c * py}; };
    for (int i = 0; i < n; ++i) {
        const double c1 = std::cos(theta), s1 = std::sin(theta);
        const double c2 = std::cos(theta + step), s2 = std::sin(theta + step);
        path.cubicTo(place(rx * (c1 - alpha * s1), ry * (s1 + alpha * c1)),
                     place(rx * (c2 + alpha * s2), ry * (s2 - alpha * c2)), place(rx * c2, ry * s2));
        theta += step;
    }
}

std::vector<double> pointList(std::string_view text)
{
    std::vector<double> numbers;
    std::size_t i = 0;
    while (i <= text.size()) {
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != ',') ++j;
        if (j > i)
            if (const auto value = decimal(text.substr(i, j - i))) numbers.push_back(*value);
        i = j + 1;
    }
    return numbers;
}

std::string_view textAttribute(std::string_view name, const DuziIconNode& node)
{
    const auto it = node.attributes.find(name);
    if (it == node.attributes.end()) return {};
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    return {};
}

} // namespace

double number(std::string_view name, const DuziIconNode& node)
{
    const auto it = node.attributes.find(name);
    if (it == node.attributes.end()) return 0;
    if (const auto* value = std::get_if<double>(&it->second)) return std::isfinite(*value) ? *value : 0;
    return decimal(std::get<std::string>(it->second)).value_or(0);
}

Path pathFromData(std::string_view data)
{
    Path path;
    Scanner scan(data);
    char command = 'M';
    Vec2 current{}, subpathStart{};
    std::optional<Vec2> cubicControl, quadControl;
    bool hasCurrent = false; // nothing is drawn from a point that no move has set
    bool closed = false;

    while (true) {
        scan.skipSeparators();
        if (scan.atEnd()) return path;
        if (isCommand(scan.peek())) {
            command = scan.peek();
            scan.advance();
        } else if (command == 'Z' || command == 'z') {
            return path;
        } else if (command == 'M') {
            command = 'L';
        } else if (command == 'm') {
            command = 'l';
        }
        const bool relative = command >= 'a' && command <= 'z';
        const Vec2 origin = relative ? current : Vec2{0, 0};
        const auto point = [&]() -> std::optional<Vec2> {
            const auto x = scan.number();
            if (!x) return std::nullopt;
            const auto y = scan.number();
            if (!y) return std::nullopt;
            return Vec2{origin.x + *x, origin.y + *y};
        };
        std::optional<Vec2> nextCubic, nextQuad;
        const char upper = static_cast<char>(relative ? command - 'a' + 'A' : command);
        // Drawing needs a point that a move set; after a close the next segment starts a new
        // sub-path at the closed one's start.
        if (upper != 'M' && upper != 'Z') {
            if (!hasCurrent) return path;
            if (closed) path.moveTo(current);
        }
        closed = upper == 'Z';
        switch (upper) {
        case 'M': {
            const auto p = point();
            if (!p) return path;
            path.moveTo(*p);
            current = subpathStart = *p;
            hasCurrent = true;
            break;
        }
        case 'L': {
            const auto p = point();
            if (!p) return path;
            path.lineTo(*p);
            current = *p;
            break;
        }
        case 'H': {
            const auto x = scan.number();
            if (!x) return path;
            current.x = origin.x + *x;
            path.lineTo(current);
            break;
        }
        case 'V': {
            const auto y = scan.number();
            if (!y) return path;
            current.y = origin.y + *y;
            path.lineTo(current);
            break;
        }
        case 'C': {
            const auto c1 = point();
            if (!c1) return path;
            const auto c2 = point();
            if (!c2) return path;
            const auto p = point();
            if (!p) return path;
            path.cubicTo(*c1, *c2, *p);
            current = *p;
            nextCubic = *c2;
            break;
        }
        case 'S': {
            const auto c2 = point();
            if (!c2) return path;
            const auto p = point();
            if (!p) return path;
            const Vec2 c1 = cubicControl ? Vec2{2 * current.x - cubicControl->x, 2 * current.y - cubicControl->y} : current;
            path.cubicTo(c1, *c2, *p);
            current = *p;
            nextCubic = *c2;
            break;
        }
        case 'Q': {
            const auto c = point();
            if (!c) return path;
            const auto p = point();
            if (!p) return path;
            path.quadTo(*c, *p);
            current = *p;
            nextQuad = *c;
            break;
        }
        case 'T': {
            const auto p = point();
            if (!p) return path;
            const Vec2 c = quadControl ? Vec2{2 * current.x - quadControl->x, 2 * current.y - quadControl->y} : current;
            path.quadTo(c, *p);
            current = *p;
            nextQuad = c;
            break;
        }
        case 'A': {
            const auto rx = scan.number();
            if (!rx) return path;
            const auto ry = scan.number();
            if (!ry) return path;
            const auto rotation = scan.number();
            if (!rotation) return path;
            const auto large = scan.flag();
            if (!large) return path;
            const auto sweep = scan.flag();
            if (!sweep) return path;
            const auto p = point();
            if (!p) return path;
            addArc(path, current, *rx, *ry, *rotation, *large, *sweep, *p);
            current = *p;
            break;
        }
        case 'Z':
            path.close();
            current = subpathStart;
            break;
        default: return path;
        }
        cubicControl = nextCubic;
        quadControl = nextQuad;
    }
}

Path elementPath(const DuziIconNode& node)
{
    const auto n = [&](std::string_view name) { return number(name, node); };
    Path path;
    if (node.kind == "path") return pathFromData(textAttribute("d", node));
    if (node.kind == "circle") {
        const double r = n("r");
        return path.addEllipse({n("cx") - r, n("cy") - r, 2 * r, 2 * r});
    }
    if (node.kind == "ellipse") {
        const double rx = n("rx"), ry = n("ry");
        return path.addEllipse({n("cx") - rx, n("cy") - ry, 2 * rx, 2 * ry});
    }
    if (node.kind == "rect") {
        const Box box{n("x"), n("y"), n("width"), n("height")};
        const double rx = n("rx");
        return rx > 0 ? path.addRoundedRect(box, rx) : path.addRect(box);
    }
    if (node.kind == "line") return path.moveTo({n("x1"), n("y1")}).lineTo({n("x2"), n("y2")});
    if (node.kind == "polyline" || node.kind == "polygon") {
        const std::vector<double> numbers = pointList(textAttribute("points", node));
        if (numbers.size() < 2) return path;
        path.moveTo({numbers[0], numbers[1]});
        for (std::size_t i = 2; i + 1 < numbers.size(); i += 2) path.lineTo({numbers[i], numbers[i + 1]});
        if (node.kind == "polygon") path.close();
        return path;
    }
    return path;
}

} // namespace vorn::svg
