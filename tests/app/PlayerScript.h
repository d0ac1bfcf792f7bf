#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// A player's script, written in update order by the steps of the run.
class PlayerScript {
public:
    void At(int update, const std::string& command) { lines.emplace_back(update, command); }

    // The pointer comes to rest over a button before it is pressed, as a hand brings it there.
    void Press(int update, int x, int y)
    {
        At(update - 4, Point("move", x, y));
        At(update, Point("click", x, y));
    }

    // The battlefield reads a press and its release in updates of their own.
    void PressOnBoard(int update, int x, int y)
    {
        At(update - 4, Point("move", x, y));
        At(update - 2, Point("down", x, y));
        At(update, Point("up", x, y));
    }

    void Shot(int update, const std::string& file) { At(update, "shot " + file); }

    std::string Text() const
    {
        std::vector<std::pair<int, std::string>> sorted = lines;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string text;
        for (const auto& [update, command] : sorted)
            text += std::to_string(update) + " " + command + "\n";
        return text;
    }

private:
    static std::string Point(const char* command, int x, int y)
    {
        return std::string(command) + " " + std::to_string(x) + " " + std::to_string(y);
    }

    std::vector<std::pair<int, std::string>> lines;
};

// The story's next button.
constexpr int kStoryNextX = 750;
constexpr int kStoryNextY = 550;
// The main menu's Options, and the options dialog's full-screen and tooltip check boxes and
// its accept button.
constexpr int kOptionsX = 650;
constexpr int kOptionsY = 165;
constexpr int kFullScreenBoxX = 485;
constexpr int kFullScreenBoxY = 276;
constexpr int kTooltipsBoxX = 485;
constexpr int kTooltipsBoxY = 334;
constexpr int kAcceptX = 400;
constexpr int kAcceptY = 474;

// Past the title screen and a first start's name entry: the main menu shows from update 800.
// With `shots`, the name entry's frame goes to `shots` + "01_name_entry.png".
inline void EnterFirstName(PlayerScript& script, const std::string& name, const std::string& shots = "")
{
    script.At(610, "key Enter");
    for (int update = 700; update < 712; ++update)
        script.At(update, "key Backspace");
    script.At(715, "text " + name);
    if (!shots.empty())
        script.Shot(716, shots + "01_name_entry.png");
    script.At(720, "key Enter");
}

// From the main menu, Play pressed at `start`: the story, the tutorial skipped, its how-to-play
// page, the level's title ended and the first help tip's box set to show no more tips. With
// `shots`, frames of the way go to files named from `shots`. Returns the update from which the
// first level runs.
inline int PlayIntoFirstLevel(PlayerScript& script, int start, const std::string& shots = "")
{
    const auto shot = [&](int update, const char* name) {
        if (!shots.empty())
            script.Shot(start + update, shots + name);
    };
    script.Press(start, 600, 100); // Play
    shot(290, "03_story_text.png");
    shot(840, "04_story_picture.png");
    script.Press(start + 895, kStoryNextX, kStoryNextY);
    script.Press(start + 1595, kStoryNextX, kStoryNextY);
    shot(2370, "05_tutorial_welcome.png");
    script.At(start + 2390, "key Space");
    script.At(start + 2410, "key Escape");
    shot(2430, "06_skip_tutorial.png");
    script.Press(start + 2450, 327, 349); // yes, skip it
    shot(2690, "07_how_to_play.png");
    script.Press(start + 2790, kStoryNextX, kStoryNextY);
    script.At(start + 2890, "key Shift"); // ends the level's title
    script.Press(start + 3040, 184, 433); // the first help tip's show-help box: no more tips
    script.Press(start + 3060, 516, 440); // and its Continue
    return start + 3090;
}
