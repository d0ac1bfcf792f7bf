// psic: compiles a particle description (text) into the game's binary ".psi" file, or prints
// the text form of an existing ".psi" file (--dump).
#include "framework/RegularFile.h"
#include "services/ParticleFile.h"
#include "tools/psic/ParticleText.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// A folder, a device or an unreadable file is refused like a missing one, with its reason.
bool ReadInput(const std::string& path, std::string& out)
{
    const Sexy::RegularFileResult read = Sexy::ReadRegularFile(path, out);
    if (read == Sexy::RegularFileResult::Ok)
        return true;
    std::cerr << "psic: cannot read " << path << ": " << Sexy::DescribeRegularFileResult(read) << '\n';
    return false;
}

// Written under a temporary name and renamed, so that a failed run never leaves half a file.
bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

int Usage()
{
    std::cerr << "usage: psic INPUT.txt OUTPUT.psi\n"
                 "       psic --dump FILE.psi\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    const std::string first = argv[1];
    std::string input;
    if (first == "--dump") {
        if (!ReadInput(argv[2], input))
            return 1;
        try {
            std::cout << psic::FormatParticleText(Sexy::ReadParticleDefinition(input));
        } catch (const psic::ParticleTextError& e) {
            std::cerr << argv[2] << ": " << e.what() << '\n';
            return 1;
        }
        return 0;
    }
    if (!first.empty() && first[0] == '-')
        return Usage();
    if (!ReadInput(first, input))
        return 1;
    try {
        const Sexy::ParticleDefinition definition = psic::ParseParticleText(input);
        if (!WriteWholeFile(argv[2], Sexy::WriteParticleDefinition(definition))) {
            std::cerr << "psic: cannot write " << argv[2] << '\n';
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << first << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}
