#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

// The readers under test take paths: each input is written to one file of this process in the
// temporary folder, rewritten for every run.
inline const std::string& FuzzInputPath(const char* name)
{
    static const std::string path = [name] {
        const char* base = std::getenv("TMPDIR");
        return std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/fuzz-" + std::to_string(::getpid()) +
               "-" + name;
    }();
    return path;
}

inline const std::string& WriteFuzzInput(const char* name, const uint8_t* data, std::size_t size)
{
    const std::string& path = FuzzInputPath(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

inline std::string_view FuzzText(const uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}
