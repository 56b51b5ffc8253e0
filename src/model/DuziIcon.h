#pragma once
// The icon of a slot: a symbol to draw, a file or app whose own icon is shown, a flat icon traced
// from a file or app, or a picture.
//
// JSON: one key naming the case, holding an object: {"symbol": {"_0": name}}, {"file": {"path": p}},
// {"flat": {"path": p}}, {"image": {"_0": Base64}}. Reading refuses an object with no case key or more
// than one, texts over kShortTextBytes and pictures over kPictureBytes (see DuziJsonFields.h).

#include "model/DuziHash.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn {

struct DuziIcon {
    struct Symbol {
        std::string name;
        friend bool operator==(const Symbol&, const Symbol&) = default;
    };
    struct File {
        std::string path;
        friend bool operator==(const File&, const File&) = default;
    };
    struct Flat {
        std::string path;
        friend bool operator==(const Flat&, const Flat&) = default;
    };
    struct Image {
        std::vector<std::uint8_t> data;
        friend bool operator==(const Image&, const Image&) = default;
    };

    std::variant<Symbol, File, Flat, Image> value{Symbol{"circle.dashed"}};

    static DuziIcon symbol(std::string name) { return DuziIcon{Symbol{std::move(name)}}; }
    static DuziIcon file(std::string path) { return DuziIcon{File{std::move(path)}}; }
    static DuziIcon flat(std::string path) { return DuziIcon{Flat{std::move(path)}}; }
    static DuziIcon image(std::vector<std::uint8_t> data) { return DuziIcon{Image{std::move(data)}}; }

    std::optional<std::string> symbolName() const;
    std::optional<std::string> filePath() const;
    std::optional<std::string> flatPath() const;
    // The path of a file or flat icon.
    std::optional<std::string> sourcePath() const;
    std::optional<std::vector<std::uint8_t>> imageData() const;

    friend bool operator==(const DuziIcon&, const DuziIcon&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziIcon> {
    std::size_t operator()(const vorn::DuziIcon& icon) const noexcept;
};
