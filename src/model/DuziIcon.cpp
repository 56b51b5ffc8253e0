#include "model/DuziIcon.h"



namespace vorn {
namespace {

template <class Case>
std::optional<std::string> textOf(const DuziIcon& icon, std::string Case::* field)
{
    if (const auto* value = std::get_if<Case>(&icon.value)) return (*value).*field;
    return std::nullopt;
}

} // namespace

std::optional<std::string> DuziIcon::symbolName() const { return textOf(*this, &Symbol::name); }
std::optional<std::string> DuziIcon::filePath() const { return textOf(*this, &File::path); }
std::optional<std::string> DuziIcon::flatPath() const { return textOf(*this, &Flat::path); }

std::optional<std::string> DuziIcon::sourcePath() const
{
    if (auto path = filePath()) return path;
    return flatPath();
}

std::optional<std::vector<std::uint8_t>> DuziIcon::imageData() const
{
    if (const auto* image = std::get_if<Image>(&value)) return image->data;
    return std::nullopt;
}



} // namespace vorn

std::size_t std::hash<vorn::DuziIcon>::operator()(const vorn::DuziIcon& icon) const noexcept
{
    std::size_t seed = icon.value.index();
    std::visit(
        [&seed](const auto& v) {
            using Case = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<Case, vorn::DuziIcon::Symbol>) vorn::duziHashAdd(seed, v.name);
            else if constexpr (std::is_same_v<Case, vorn::DuziIcon::Image>) {
                vorn::duziHashMix(seed, v.data.size());
                vorn::duziHashAdd(seed, std::string_view(reinterpret_cast<const char*>(v.data.data()), v.data.size()));
            } else vorn::duziHashAdd(seed, v.path);
        },
        icon.value);
    return seed;
}
