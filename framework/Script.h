#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Sexy {

// One line of an input script: `<update> <command> <args>`. Updates count from 1; the
// input of update N is delivered at its start, `shot` saves the frame drawn after it. `wait`
// holds update N before its input: the program writes the marker file and handles its window's
// events, without passing them on, until another program that acts on the window removes the
// marker; those events then reach the game in update N.
struct ScriptCommand {
    enum class Kind { Move, Down, Up, Click, Key, Text, Shot, Wait, Quit };

    int update = 1;
    Kind kind = Kind::Move;
    int x = 0;
    int y = 0;
    bool rightButton = false;
    int key = 0;
    // `text`: the UTF-8 string; `shot`: the file name; `wait`: the marker file's name.
    std::string argument;
    int line = 0;
};

class Script {
public:
    // Parses the whole text; on a bad line returns false with "line N: reason" in `error`.
    bool Parse(std::string_view source, std::string& error);
    // Reads and parses a file; errors read "FILE:N: reason".
    bool LoadFile(const std::string& path, std::string& error);

    // In update order; commands of the same update keep their file order.
    const std::vector<ScriptCommand>& GetCommands() const { return commands; }

private:
    std::vector<ScriptCommand> commands;
};

} // namespace Sexy
