#pragma once

#include "framework/ButtonListener.h"
#include "framework/Widget.h"

#include <string>

namespace Sexy {

class GameApp;
class Image;

// The map of the game's progress: a turning world under three walking heroes, a row of level
// markers and two buttons (back to the menu, on to the next level). Parked, it is only the
// turning backdrop behind the Board's main menu.
class BetweenLevelsScreen : public Widget, public ButtonListener {
public:
    static constexpr int kStopCount = 17;
    // The wheel angle, in degrees, at which the level of each index is the current one.
    static const float kStops[kStopCount];

    // kind 1 turns to the next marker, kind 2 stands; levelIndex -1 takes the Board's.
    BetweenLevelsScreen(GameApp* application, int screenKind, int givenLevelIndex);

    void Close();
    void StartSlideIn();

    void Update() override;
    void UpdateSmooth(float f) override;
    void Draw(Graphics* g) override;
    void OnMouseMove(int mx, int my) override;
    void OnMouseDown(int mx, int my, int clickCount) override;
    void OnMouseUp(int mx, int my, int clickCount) override;

    // The stop of a level index, the last one for an index past the table.
    static float StopAt(int index);
    // How many markers the row draws.
    int DrawnMarkerCount() const;
    // The marker under a point, or -1.
    int MarkerAt(int mx, int my) const;
    // The tooltip lines of marker i; the second may be empty.
    void MarkerTooltip(int marker, std::string& first, std::string& second) const;
    std::string TitleText() const;

    GameApp* app;
    int kind;
    int openedAsKind;
    float wheelAngle = 0;
    float spinAngle = 0;
    int heroFrame[3] = {};
    uint8_t heroAlpha = 0;
    int menuButtonState = 0;
    int playButtonState = 0;
    bool parked = true;
    bool slidingOut = false;
    float slideOffset = 0;
    bool slidingIn = false;
    int levelIndex = 0;
    int currentMarker = 0;
    int markerRowX = 0;
    // The shown tooltip, empty for none.
    std::string tooltipFirst;
    std::string tooltipSecond;
    int tooltipX = 0;
    int tooltipY = 0;

private:
    bool Turning() const;
    bool OverMenuButton(int mx, int my) const;
    bool OverPlayButton(int mx, int my) const;
    void UpdateTooltip(int mx, int my);
    void DrawTooltip(Graphics* g) const;
    void LeaveToNextLevel();

    bool worldPlaced = false;
    float worldX = 0;
    float worldY = 0;
};

} // namespace Sexy
