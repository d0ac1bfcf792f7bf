// The chain the player leads: the leader heads for the pointer, every other figure for the one
// before it; the leader picks up bonus markers and waiting villagers, and walls stop or deflect.

#include "minigame/MiniGame1.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "battlefield/Bonus.h"
#include "battlefield/BoardGeometry.h"

#include <cmath>

namespace Sexy {

namespace {

// Doubles as the index into firstTimeHints and the number handed to ShowHelpTip, so both must keep
// using the same value.
constexpr int kMonsterKillerHint = 4;

float Distance(const Hero& a, const Hero& b)
{
    return std::hypot(a.walk.posX - b.walk.posX, a.walk.posY - b.walk.posY);
}

} // namespace

// Sets only the target and state 2; MoveChain turns that into a straight line on its next pass. In
// segment, 2 means a new target, 1 walking and 0 standing. The chain must not be empty, and
// StrikeChain can empty it.
void MiniGame1::MoveLeaderToMouse()
{
    lastLeaderMoveTick = nowTick;
    Hero& leader = chain.front();
    leader.walk.p1x = static_cast<float>(mouseX);
    leader.walk.p1y = static_cast<float>(mouseY);
    leader.segment = 2;
}

// Tells whether a figure must still close up to one that has stopped. The allowed gap is the
// spacing of the pair in front: with figures at x 100, 70 and 30, the third is 40 away against a
// gap of 30, so it lags. The second figure has no such pair and uses the villager picture's height
// instead.
bool MiniGame1::IsSegmentLagging(size_t index) const
{
    if (index == 0 || chain[index - 1].segment != 0)
        return false;
    const float gap = index == 1 ? (app->girlImage ? static_cast<float>(app->girlImage->GetHeight()) : 0.0f)
                                 : Distance(chain[index - 2], chain[index - 1]);
    return Distance(chain[index - 1], chain[index]) > gap;
}

// Works from the leader backwards, because each figure that takes a new target hands one to the
// figure behind it, which is handled later in the same pass.
void MiniGame1::MoveChain()
{
    std::fill(chainCells.begin(), chainCells.end(), 0);
    for (size_t i = 0; i < chain.size(); ++i) {
        {
            Hero& figure = chain[i];
            if (figure.segment == 2) {
                figure.walk.p0x = figure.walk.posX;
                figure.walk.p0y = figure.walk.posY;
                figure.walk.straightX = figure.walk.p1x - figure.walk.p0x;
                figure.walk.straightY = figure.walk.p1y - figure.walk.p0y;
                figure.walk.straightLength = std::hypot(figure.walk.straightX, figure.walk.straightY);
                // The length is a divisor below; a target exactly on the figure would otherwise
                // divide by zero.
                if (figure.walk.straightLength == 0)
                    figure.walk.straightLength = 0.1f;
                figure.walk.straightDistance = 0;
                figure.segment = 1;
                figure.freezeX = figure.freezeY = 0;
                // The follower aims at the spot this figure is leaving, not at the pointer, so the
                // chain bends along the leader's track. State 2 passes down the whole chain in one
                // pass.
                if (i + 1 < chain.size()) {
                    chain[i + 1].walk.p1x = figure.walk.posX;
                    chain[i + 1].walk.p1y = figure.walk.posY;
                    chain[i + 1].segment = 2;
                }
            }
            if (figure.segment == 1) {
                // A frozen axis keeps its old coordinate for this pass only. The distance along
                // the line goes on growing, so the axis catches up in one step once the freeze is
                // not renewed.
                if (!figure.freezeX)
                    figure.walk.posX = figure.walk.p0x + figure.walk.straightX * figure.walk.straightDistance /
                                                             figure.walk.straightLength;
                if (!figure.freezeY)
                    figure.walk.posY = figure.walk.p0y + figure.walk.straightY * figure.walk.straightDistance /
                                                             figure.walk.straightLength;
                figure.freezeX = figure.freezeY = 0;
            }
        }
        if (i == 0)
            PickUpAtLeader(); // may append villagers: take the figure again below

        Hero& figure = chain[i];
        if (figure.segment == 1) {
            const int cell = CellAt(figure.walk.posX, figure.walk.posY);
            // The distance is advanced after the position was set, so the tests below look at the
            // point the figure will take on the next pass.
            figure.walk.straightDistance += app->heroMoveSpeed * app->gameSpeed;
            // Cell 0 is refused along with negative cells. A figure stopped here keeps its last
            // good currentCell, which is still marked below.
            if (cell < 1 || !OnMap(cell) || IsChainBlocked(cell)) {
                figure.segment = 0;
            } else {
                figure.currentCell = cell;
                const bool lagging = IsSegmentLagging(i);
                // A follower stops short of its target once the figure before it stands and the
                // gap is closed, which keeps the figures from piling up on one spot.
                if (i > 0 && chain[i - 1].segment == 0 && !lagging) {
                    figure.segment = 0;
                } else if (figure.walk.straightLength <= figure.walk.straightDistance) {
                    // At the end of its line a follower takes a new one while the figure before it
                    // moves or is too far off. Lagging is false for index 0, so the leader never
                    // reads chain[i - 1] and simply stands.
                    if (lagging || (i > 0 && chain[i - 1].segment != 0)) {
                        figure.walk.p1x = chain[i - 1].walk.posX;
                        figure.walk.p1y = chain[i - 1].walk.posY;
                        figure.segment = 2;
                    } else {
                        figure.segment = 0;
                    }
                } else {
                    const float aheadX = figure.walk.p0x + figure.walk.straightX * figure.walk.straightDistance /
                                                               figure.walk.straightLength;
                    const float aheadY = figure.walk.p0y + figure.walk.straightY * figure.walk.straightDistance /
                                                               figure.walk.straightLength;
                    const int ahead = CellAt(aheadX, aheadY);
                    if (!OnMap(ahead)) {
                        figure.segment = 0;
                    } else if (IsChainBlocked(ahead)) {
                        // Slides along the wall by trying each axis alone, vertical first. Walking
                        // down and right into a wall on the right, the cell below is free, so x is
                        // frozen and the figure moves straight down. With both ways shut it stops.
                        const int yOnly = CellAt(figure.walk.posX, aheadY);
                        const int xOnly = CellAt(aheadX, figure.walk.posY);
                        if (!OnMap(yOnly))
                            figure.segment = 0;
                        else if (!IsChainBlocked(yOnly))
                            figure.freezeX = 1;
                        else if (!OnMap(xOnly) || IsChainBlocked(xOnly))
                            figure.segment = 0;
                        else
                            figure.freezeY = 1;
                    }
                }
            }
        }
        if (figure.currentCell >= 0 && figure.currentCell < static_cast<int>(chainCells.size()))
            chainCells[static_cast<size_t>(figure.currentCell)] = 5;
    }
}

// Runs once the leader has its new position. Markers and spots store their top left corner, and
// the edges of the box count as a hit.
void MiniGame1::PickUpAtLeader()
{
    const float leaderX = chain.front().walk.posX;
    const float leaderY = chain.front().walk.posY;
    std::vector<MapMarker>& markers = app->miniGameMap.markers;
    const float bonusW = IMAGE_BONUS != nullptr ? static_cast<float>(IMAGE_BONUS->GetFrameWidth()) : 0.0f;
    const float bonusH = IMAGE_BONUS != nullptr ? static_cast<float>(IMAGE_BONUS->GetHeight()) : 0.0f;
    for (size_t m = 0; m < markers.size();) {
        // A copy, since the kind is still needed after the marker has been erased.
        const MapMarker marker = markers[m];
        const bool reached =
            static_cast<float>(marker.x) <= leaderX && leaderX <= static_cast<float>(marker.x) + bonusW &&
            static_cast<float>(marker.y) <= leaderY && leaderY <= static_cast<float>(marker.y) + bonusH;
        // The search starts at the tail, so the last figure with free hands carries the bonus; a
        // negative carriedBonus means free. When everyone is loaded, the marker stays on the map.
        const auto carrier =
            std::find_if(chain.rbegin(), chain.rend(), [](const Hero& f) { return f.carriedBonus < 0; });
        if (!reached || carrier == chain.rend()) {
            ++m;
            continue;
        }
        app->PlaySound(SOUND_TAKE);
        carrier->carriedBonus = marker.kind;
        markers.erase(markers.begin() + static_cast<std::ptrdiff_t>(m));
        // The flag is cleared only if the tip was really shown; otherwise the next such pickup
        // tries again.
        if (marker.kind == BONUS_MONSTER_KILLER && app->firstTimeHints[kMonsterKillerHint] &&
            app->ShowHelpTip(kMonsterKillerHint, "HELP_FIRST_TAKE_BONUS_HERO_KILLER", true))
            app->firstTimeHints[kMonsterKillerHint] = 0;
    }

    if (!app->girlImage)
        return;
    const float girlW = static_cast<float>(app->girlImage->GetFrameWidth());
    const float girlH = static_cast<float>(app->girlImage->GetHeight());
    std::vector<MapSpot>& spots = app->miniGameMap.spots;
    for (size_t s = 0; s < spots.size(); ++s) {
        const MapSpot& spot = spots[s];
        if (static_cast<float>(spot.x) <= leaderX && leaderX <= static_cast<float>(spot.x) + girlW &&
            static_cast<float>(spot.y) <= leaderY && leaderY <= static_cast<float>(spot.y) + girlH) {
            // The villager joins at the tail but starts on the leader's spot. Being temporary, it
            // leaves the chain and is counted when DeliverHome finds it at home.
            Hero villager;
            ResetSegment(villager);
            villager.temporary = 1;
            villager.currentCell = chain.front().currentCell;
            villager.walk.posX = leaderX;
            villager.walk.posY = leaderY;
            chain.push_back(std::move(villager));
            spots.erase(spots.begin() + static_cast<std::ptrdiff_t>(s));
            app->PlaySound(SOUND_TAKE);
            // One villager joins per call, and the return also leaves the loop whose spot
            // reference the erase has made invalid.
            return;
        }
    }
}

// The direction comes from the ends of the current line, not from the position, so a figure
// sliding along a wall keeps facing its target.
void MiniGame1::TurnChain()
{
    for (Hero& figure : chain) {
        if (!(figure.walk.posX > 0 || figure.walk.posY > 0))
            continue;
        bool mirrored = false;
        // The direction is worked into a copy, so walkFrame goes on counting 0 to 18 for
        // StepChainFrames.
        int frame = figure.walkFrame;
        GetDirectionFrameOffset16(mirrored, frame, kChainFramesPerDirection, figure.walk.p0x, figure.walk.p0y,
                                  figure.walk.p1x, figure.walk.p1y);
        figure.mirrored = mirrored;
        figure.drawFrame = frame;
    }
}

void MiniGame1::StepChainFrames()
{
    // Faster walking shortens the interval, so the legs keep pace: a unitFrameInterval of 60 with
    // a speed product of 2 gives 30 ms per frame.
    const float interval = static_cast<float>(app->unitFrameInterval) / (app->gameSpeed * app->heroMoveSpeed);
    if (static_cast<float>(nowTick - chainFrameTick) <= interval)
        return;
    chainFrameTick = nowTick;
    for (Hero& figure : chain)
        if (figure.walk.straightLength > 0 && ++figure.walkFrame >= kChainFramesPerDirection)
            figure.walkFrame = 0;
}

} // namespace Sexy
