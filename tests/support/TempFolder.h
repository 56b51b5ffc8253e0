// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vorn::test {

// Not copyable, as two owners would each remove the same folder.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp writes the made name over the X's in `pattern` itself, so the string is the real
        // path once the call succeeds. On failure the path stays empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-app-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
    }
    ~TempFolder()
    {
        // The overload with an error code reports a failed removal without throwing from the
        // destructor.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string readWhole(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void writeWhole(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

} // namespace vorn::test
