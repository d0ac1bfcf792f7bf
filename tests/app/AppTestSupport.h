#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quindaraveth-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path; }
    std::string operator/(std::string_view name) const { return path + "/" + std::string(name); }

    std::string Write(std::string_view name, std::string_view bytes) const
    {
        const std::string full = *this / name;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return full;
    }

private:
    std::string path;
};

// Empty for anything but a regular file, so that a pipe a test put in place does not block it.
inline std::string ReadWholeFile(const std::string& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return {};
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes `folder` the working folder for one test and goes back afterwards.
class WorkingFolderScope {
public:
    explicit WorkingFolderScope(const std::string& folder) : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolderScope() { std::filesystem::current_path(previous); }
    WorkingFolderScope(const WorkingFolderScope&) = delete;
    WorkingFolderScope& operator=(const WorkingFolderScope&) = delete;

private:
    std::filesystem::path previous;
};

// Keeps an application object's user files and settings in a scratch folder, without a window.
class AppSandbox {
public:
    AppSandbox() : working(folder.Path())
    {
        ::setenv("SEXY_HEADLESS", "1", 1);
        ::setenv("SEXY_CONFIG_DIR", (folder / "config").c_str(), 1);
        ::setenv("SEXY_USERDATA_DIR", (folder / "user").c_str(), 1);
    }
    ~AppSandbox()
    {
        ::unsetenv("SEXY_CONFIG_DIR");
        ::unsetenv("SEXY_USERDATA_DIR");
    }
    AppSandbox(const AppSandbox&) = delete;
    AppSandbox& operator=(const AppSandbox&) = delete;

    std::string UserFile(std::string_view name) const { return folder / ("user/" + std::string(name)); }
    std::string Log() const { return ReadWholeFile(UserFile("log.txt")); }

    ScratchFolder folder;

private:
    WorkingFolderScope working;
};
