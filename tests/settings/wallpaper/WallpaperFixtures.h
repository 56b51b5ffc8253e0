/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it with
 * everything in it when the object goes. Paths given to it must be relative, since joining an
 * absolute one would leave the folder.
 */
#pragma once
// A temporary home for wallpaper tests: files and folders made by relative path.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vorn::testing {

class TemporaryHome {
public:
    TemporaryHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-wallpaper-XXXXXX").string();
        // `mkdtemp` replaces the Xs inside the string itself, so `pattern` holds the real name
        // only after this call.
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TemporaryHome()
    {
        // The overload taking an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

    // Writes the file (making its folders) and returns its path.
    std::filesystem::path write(const std::string& relative, const std::string& text = "x") const
    {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    std::filesystem::path folder(const std::string& relative) const
    {
        std::filesystem::create_directories(path_ / relative);
        return path_ / relative;
    }

private:
    std::filesystem::path path_;
};

} // namespace vorn::testing
