// The command line, one argument per NUL-separated piece of the input.
#include "FuzzInput.h"
#include "framework/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<std::string> args;
    const std::string_view text = FuzzText(data, size);
    // The <= lets a final empty piece through: "a" followed by a NUL gives "a" and "", and empty
    // input gives one empty argument. Moving past the NUL guarantees that the loop ends.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\0', start);
        if (end == std::string_view::npos)
            end = text.size();
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    Sexy::CommandLineOptions options;
    std::string error;
    Sexy::ParseCommandLine(args, options, error);
    return 0;
}
