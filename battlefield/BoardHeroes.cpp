// Builder heroes: their homes, the job queue, walking the grid to a site or a bonus, and
// the construction and upgrade work.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/Graphics.h"
#include "framework/MemoryImage.h"
#include "services/MapCodes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Sexy {

namespace {

// Runs the builders from order to finished work. An order either becomes currentJob at once or
// waits in heroJobs; UpdateHeroJob then gives the free heroes their paths, UpdateHeroes walks
// them, and HeroArrives starts work, picks up or delivers. UpdateConstruction ends the work and
// DispatchHeroJobs takes the next order or sends the heroes home. actionMode ties these steps
// together: it has to return to 0 before a queued order can be dispatched.
constexpr int kUnreachable = std::numeric_limits<int>::max();
constexpr int kNoHeroOut = 1000;
// walkFrame wraps at this count and is added to a block of kCelsPerDirection cels, so it must not
// exceed that number or a walk would run into the cels of the next direction.
constexpr int kWalkFrames = 19;
constexpr int kCelsPerDirection = 19;

bool IsFree(const Hero& hero) { return hero.temporary == 0; }

// A negative currentCell means that the hero is inside its home, neither walking nor drawn.
bool IsOut(const Hero& hero) { return IsFree(hero) && hero.currentCell >= 0; }

} // namespace

// The kind doubles as the mode: 1 fetches a bonus, 2 builds or upgrades, 3 walks home, and 0 is
// idle. actionMode is also reset on its own later, so currentJob can still hold an order that is
// already done.
void Board::SetCurrentJob(const HeroJob& job)
{
    currentJob = job;
    actionMode = job.kind;
}

bool Board::AnyHeroEmptyHanded() const
{
    return std::any_of(heroes.begin(), heroes.end(),
                       [](const Hero& hero) { return IsFree(hero) && hero.carriedBonus == -1; });
}

int Board::HeroPathLength(int heroIndex, int targetCell)
{
    Hero& hero = heroes[static_cast<size_t>(heroIndex)];
    // FindPath writes its result into hero.path, so the path being walked is saved and put back;
    // measuring a distance must not redirect the hero.
    const std::vector<int32_t> saved = hero.path;
    const bool found = FindPath(heroIndex, targetCell, hero.currentCell, true) ||
                       FindPath(heroIndex, targetCell, hero.currentCell, false);
    const int length = found ? static_cast<int>(hero.path.size()) : kUnreachable;
    hero.path = saved;
    return length;
}

int Board::TargetNearness(int targetCell)
{
    int nearest = kNoHeroOut;
    bool anyOut = false;
    for (size_t j = 0; j < heroes.size(); ++j) {
        if (heroes[j].currentCell < 0)
            continue;
        const int length = HeroPathLength(static_cast<int>(j), targetCell);
        // The first hero's length replaces the default of 1000 outright. Taking the minimum from
        // the start would make an unreachable target look 1000 steps away.
        nearest = anyOut ? std::min(nearest, length) : length;
        anyOut = true;
    }
    return nearest;
}

void Board::IssueHeroJob(int targetCell, int kind, int a, int b)
{
    const HeroJob job{targetCell, kind, a, b};
    // Puts the interrupted order at the front of the queue, so that it is the first candidate once
    // the new one is done, and sends the heroes off at once.
    const auto takeOver = [&] {
        HeroJob previous = currentJob;
        previous.kind = actionMode;
        heroJobs.insert(heroJobs.begin(), previous);
        SetCurrentJob(job);
        UpdateHeroJob(targetCell);
    };
    // A bonus may interrupt a build while the builder is still on its way, provided some free hero
    // can carry it.
    if (kind == 1 && actionMode == 2 && AnyHeroEmptyHanded() && !AnyTowerWorkedOn()) {
        takeOver();
        return;
    }
    // Of two bonuses the nearer goes first: a new one 4 steps away displaces a current one 9 steps
    // away.
    if (kind == 1 && actionMode == 1 && TargetNearness(targetCell) < TargetNearness(currentJob.target)) {
        takeOver();
        return;
    }
    // A walk home is dropped without being queued, because DispatchHeroJobs creates a new one when
    // needed. With all hands full a bonus order does not stop it, since the load has to be
    // delivered first.
    if (actionMode == 3 && (kind != 1 || AnyHeroEmptyHanded())) {
        SetCurrentJob(job);
        UpdateHeroJob(targetCell);
        return;
    }

    // Only the same order for the same cell is one job: a bonus lying on a site's corner is not
    // that site's build.
    const bool queued = std::any_of(heroJobs.begin(), heroJobs.end(), [&](const HeroJob& other) {
        return other.target == targetCell && other.kind == kind;
    });
    if (!queued) {
        auto place = heroJobs.end();
        // A bonus goes before the first queued bonus that is farther away, else before the first
        // build, else to the end. With bonuses at 3 and 8 steps followed by a build, one at 5
        // lands between them and one at 9 just before the build. Other orders go to the end.
        if (kind == 1) {
            const int nearness = TargetNearness(targetCell);
            place = std::find_if(heroJobs.begin(), heroJobs.end(), [&](const HeroJob& other) {
                return other.kind == 1 && TargetNearness(other.target) > nearness;
            });
            if (place == heroJobs.end())
                place = std::find_if(heroJobs.begin(), heroJobs.end(),
                                     [](const HeroJob& other) { return other.kind == 2; });
        }
        heroJobs.insert(place, job);
    }
    DispatchHeroJobs();
}

void Board::DispatchHeroJobs()
{
    // Building is not interrupted from here. UpdateConstruction therefore resets the mode before
    // it calls this method.
    if (actionMode == 2 || actionMode == 5)
        return;
    // Without a builder the orders wait in the queue.
    const auto firstFree = std::find_if(heroes.begin(), heroes.end(), IsFree);
    if (firstFree == heroes.end())
        return;
    const int home = firstFree->homeCell;
    if (!heroJobs.empty()) {
        if (actionMode != 0)
            return;
        auto next = heroJobs.begin();
        // When every free hero already carries something, a build can still be done. If none is
        // queued, the heroes go home to unload while the bonus order stays in the queue and the
        // mode stays 0, so their arrival dispatches again.
        if (next->kind == 1 && !AnyHeroEmptyHanded()) {
            next = std::find_if(heroJobs.begin(), heroJobs.end(), [](const HeroJob& job) { return job.kind == 2; });
            if (next == heroJobs.end()) {
                UpdateHeroJob(home);
                return;
            }
        }
        // The order is copied first because erasing it invalidates the iterator.
        const HeroJob job = *next;
        heroJobs.erase(next);
        SetCurrentJob(job);
        UpdateHeroJob(job.target);
        return;
    }
    if (std::none_of(heroes.begin(), heroes.end(), IsOut))
        return;
    SetCurrentJob(HeroJob{home, 3, 0, 0});
    UpdateHeroJob(home);
}

// Gives each free hero a new path. If the target is the home of any of them, all go to their own
// homes; otherwise the hero with the shortest path goes to the target and the others to cells
// beside it.
void Board::UpdateHeroJob(int targetCell)
{
    const int cellCount = static_cast<int>(app->levelMap.cellTypes.size());
    bool goingHome = false;
    for (Hero& hero : heroes) {
        if (!IsFree(hero))
            continue;
        hero.path.clear();
        if (hero.homeCell == targetCell)
            goingHome = true;
        // A hero inside its home steps out onto the home cell first, since the path search needs a
        // start cell and IsOut would otherwise pass it over.
        if (hero.currentCell < 0) {
            hero.currentCell = hero.homeCell;
            if (hero.homeCell >= 0 && hero.homeCell < static_cast<int>(heroLayer.size()))
                heroLayer[static_cast<size_t>(hero.homeCell)] = LAYER_HERO;
        }
    }

    // A hero that cannot reach the target is never the one to do the work.
    selectedHero = -1;
    int best = kUnreachable;
    for (size_t j = 0; j < heroes.size(); ++j) {
        if (!IsOut(heroes[j]))
            continue;
        const int length = HeroPathLength(static_cast<int>(j), targetCell);
        // An unreachable length equals the starting value of best and so cannot win. On a tie the
        // earlier hero keeps the job.
        if (length < best) {
            best = length;
            selectedHero = static_cast<int>(j);
        }
    }

    std::vector<int> taken;
    for (size_t j = 0; j < heroes.size(); ++j) {
        Hero& hero = heroes[j];
        if (!IsOut(hero))
            continue;
        int destination = targetCell;
        if (goingHome) {
            destination = hero.homeCell;
        } else if (static_cast<int>(j) != selectedHero) {
            // Helpers try right, below, above, below right and left: for target 50 on a map of 20
            // columns these are 51, 70, 30, 71 and 49. Cells already given out are passed over; if
            // none is left, the helper heads for the target itself.
            for (const int cell : {targetCell + 1, targetCell + mapColumns, targetCell - mapColumns,
                                   targetCell + mapColumns + 1, targetCell - 1}) {
                const int type = CellType(cell);
                if (cell >= 0 && cell < cellCount && type != CELL_OBSTACLE && type != CELL_OBJECT &&
                    std::find(taken.begin(), taken.end(), cell) == taken.end()) {
                    destination = cell;
                    break;
                }
            }
        }
        taken.push_back(destination);
        hero.segment = 0;
        // A distance of 1 on a length of 0 counts as a finished segment, so the next UpdateHeroes
        // moves on to path point 1 straight away.
        hero.walk.straightDistance = 1.0f;
        hero.walk.straightLength = 0;
        const int index = static_cast<int>(j);
        if (!FindPath(index, destination, hero.currentCell, true))
            FindPath(index, destination, hero.currentCell, false);
    }
}

void Board::UpdateHeroes()
{
    // The layer is rebuilt on each update, so every branch below that leaves a hero standing must
    // mark its cell before it continues.
    std::fill(heroLayer.begin(), heroLayer.end(), 0);
    const auto mark = [this](int cell) {
        if (cell >= 0 && cell < static_cast<int>(heroLayer.size()))
            heroLayer[static_cast<size_t>(cell)] = LAYER_HERO;
    };
    const float speedUp = timedBonuses[TIMED_SPEED_UP_HERO].value;
    // The index is advanced inside the loop because HeroArrives may erase the hero at j.
    for (size_t j = 0; j < heroes.size();) {
        Hero& hero = heroes[j];
        if (hero.currentCell < 0) {
            ++j;
            continue;
        }
        // After the last queued work is finished the heroes wait a while. The hold stops only
        // those that have not begun a path; a hero under way keeps walking.
        if (heroHoldTick != 0) {
            if (TimerRunOut(nowTick, heroHoldTick, static_cast<uint32_t>(app->heroHoldTime)))
                heroHoldTick = 0;
            else if (hero.segment == 0) {
                mark(hero.currentCell);
                ++j;
                continue;
            }
        }
        // A hero with nowhere to go still stands where it is.
        if (hero.path.size() < 2) {
            mark(hero.currentCell);
            ++j;
            continue;
        }
        if (hero.walk.straightLength <= hero.walk.straightDistance) {
            hero.segment += 1;
            if (hero.segment >= static_cast<int>(hero.path.size())) {
                const size_t before = heroes.size();
                HeroArrives(j);
                // If a hero was erased, the next one has moved into slot j and must not be
                // skipped. The hero reference is no longer valid at this point.
                if (heroes.size() == before)
                    ++j;
                continue;
            }
            const int cell = hero.path[static_cast<size_t>(hero.segment)];
            // A position of 0, 0 means the hero has not walked yet and starts at the centre of its
            // cell. Any other hero starts from where it stands, so a new order in mid-step causes
            // no jump.
            if (hero.segment == 1 && hero.walk.posX == 0 && hero.walk.posY == 0) {
                hero.walk.p0x = static_cast<float>(CellCenterX(hero.path[0]));
                hero.walk.p0y = static_cast<float>(CellCenterY(hero.path[0]));
            } else {
                hero.walk.p0x = hero.walk.posX;
                hero.walk.p0y = hero.walk.posY;
            }
            // A hero walking onto a site stops at its outer corner.
            int offsetX = halfCell;
            int offsetY = halfCell;
            switch (CellType(cell)) {
            case CELL_SITE_TOP_RIGHT:
                offsetX = cellSize - 1;
                offsetY = 1;
                break;
            case CELL_SITE_BOTTOM_LEFT:
                offsetX = 1;
                offsetY = cellSize - 1;
                break;
            case CELL_SITE_BOTTOM_RIGHT:
                offsetX = cellSize - 1;
                offsetY = cellSize - 1;
                break;
            default:
                break;
            }
            hero.walk.p1x = static_cast<float>((cell % mapColumns) * cellSize + offsetX);
            hero.walk.p1y = static_cast<float>((cell / mapColumns) * cellSize + offsetY);
            hero.walk.straightX = hero.walk.p1x - hero.walk.p0x;
            hero.walk.straightY = hero.walk.p1y - hero.walk.p0y;
            hero.walk.straightLength =
                std::sqrt(hero.walk.straightX * hero.walk.straightX + hero.walk.straightY * hero.walk.straightY);
            hero.walk.straightDistance = 0;
            // Already there: the next update takes the next point.
            if (hero.walk.p0x == hero.walk.p1x && hero.walk.p0y == hero.walk.p1y) {
                mark(hero.currentCell);
                ++j;
                continue;
            }
        }
        // The newest point is in front and five are kept; DrawHero uses them for the trail of a
        // sped-up hero.
        hero.trail.insert(hero.trail.begin(), HeroTrailPoint{hero.walk.posX, hero.walk.posY});
        if (hero.trail.size() > 5)
            hero.trail.pop_back();
        // The share of the segment covered so far: 12 of 30 gives 0.4. The position is set before
        // the distance grows, so a hero ends a segment just short of its point and begins the next
        // one from there.
        const float along = hero.walk.straightLength > 0 ? hero.walk.straightDistance / hero.walk.straightLength : 1.0f;
        hero.walk.posX = hero.walk.p0x + along * hero.walk.straightX;
        hero.walk.posY = hero.walk.p0y + along * hero.walk.straightY;
        hero.currentCell = CellAt(hero.walk.posX, hero.walk.posY);
        mark(hero.currentCell);
        hero.walk.straightDistance += app->gameSpeed * app->heroMoveSpeed;
        // The bonus scales the whole distance covered on this segment, not just the latest step.
        // With steps of 2 and a bonus of 0.5 the distance goes 3, 7.5, 14.25 instead of 2, 4, 6.
        hero.walk.straightDistance += hero.walk.straightDistance * speedUp;
        ++j;
    }
}

void Board::HeroArrives(size_t heroIndex)
{
    Hero& hero = heroes[heroIndex];
    // The cell is taken from the path, because the walked position stops short of the last point
    // and may still lie in the cell before.
    hero.currentCell = hero.path.back();
    if (hero.currentCell >= 0 && hero.currentCell < static_cast<int>(heroLayer.size()))
        heroLayer[static_cast<size_t>(hero.currentCell)] = LAYER_HERO;
    hero.segment = 0;
    hero.walk.straightDistance = 1.0f;
    hero.walk.straightLength = 0;
    // An empty path is what marks a hero as arrived in the check for all heroes below.
    hero.path.clear();

    // Only the builder of the current order starts work, and only at that order's site.
    if (static_cast<int>(heroIndex) == selectedHero && actionMode == 2 && currentJob.target == hero.currentCell) {
        const auto site = std::find_if(towers.begin(), towers.end(), [&](const Tower& tower) {
            return tower.cell == hero.currentCell && !tower.workStarted;
        });
        if (site != towers.end()) {
            site->workStarted = 1;
            if (site->upgradeOrdered) {
                // The boosts are taken back while the tower still has its old level. The level
                // rises when work starts, but the stats are refreshed only in UpdateConstruction.
                if (site->kind == TOWER_AURA)
                    RemoveAuraBoosts(static_cast<int>(site - towers.begin()));
                site->level += 1;
            } else {
                site->underConstruction = 1;
            }
            site->workStartTick = static_cast<int32_t>(nowTick);
            site->workElapsed = 0;
            // The mode stays 2, which keeps the queue waiting until the work is finished.
            return;
        }
    }

    // Worked out before the hero can be erased below. Temporary heroes are not waited for.
    const bool allArrived =
        std::all_of(heroes.begin(), heroes.end(), [](const Hero& h) { return !IsFree(h) || h.path.empty(); });
    if (actionMode == 1)
        PickUpBonus(static_cast<int>(heroIndex));
    if (hero.currentCell == hero.homeCell) {
        DeliverCarriedBonus(static_cast<int>(heroIndex));
        // With no orders waiting the hero goes inside and leaves the layer; otherwise it stays
        // out, ready for the next order.
        if (heroJobs.empty()) {
            heroLayer[static_cast<size_t>(hero.currentCell)] = 0;
            hero.currentCell = -1;
        }
        if (hero.temporary) {
            heroes.erase(heroes.begin() + static_cast<std::ptrdiff_t>(heroIndex));
            return;
        }
    }
    // A building order is ended by UpdateConstruction instead. With an empty queue, dispatching
    // after a bonus sends the heroes home, while after a walk home there is nothing left to do.
    if (allArrived && actionMode != 2 && actionMode != 4) {
        const int finished = actionMode;
        actionMode = 0;
        if (!(heroJobs.empty() && finished == 3))
            DispatchHeroJobs();
    }
}

void Board::UpdateConstruction()
{
    AnimateTowers();
    const float speedUp = timedBonuses[TIMED_SPEED_UP_HERO].value;
    for (size_t i = 0; i < towers.size(); ++i) {
        Tower& tower = towers[i];
        // An ordered upgrade does not count time until its builder has arrived and set
        // workStarted.
        if (!tower.underConstruction && !(tower.upgradeOrdered && tower.workStarted))
            continue;
        // Elapsed time is computed afresh from the start tick, so the bonus applies to the whole
        // time: 400 ticks at 0.5 count as 600, even if the bonus came halfway.
        tower.workElapsed = static_cast<int32_t>(nowTick - static_cast<uint32_t>(tower.workStartTick));
        if (speedUp > 0)
            tower.workElapsed += static_cast<int32_t>(static_cast<float>(tower.workElapsed) * speedUp);
        const int duration = tower.upgradeOrdered ? app->upgradeDuration : app->buildDuration;
        // Game speed shortens the work: a duration of 3000 at speed 2 ends after 1500 ticks.
        const auto limit = static_cast<uint32_t>(static_cast<float>(duration) / app->gameSpeed);
        if (static_cast<uint32_t>(tower.workElapsed) <= limit)
            continue;
        tower.workStartTick = 0;
        tower.underConstruction = 0;
        // This test and the duration above read upgradeOrdered, so the flag is cleared only
        // afterwards.
        if (tutorialMode && tutorialStep == 20 && tower.upgradeOrdered)
            TutorialUpgradeFinished();
        tower.upgradeOrdered = 0;
        tower.active = 1;
        RefreshTowerStats(tower);
        sounds.Play(BoardSound::BUILD_END);
        if (heroJobs.empty())
            heroHoldTick = nowTick;
        actionMode = 0;
        DispatchHeroJobs();
    }
}

void Board::AnimateHeroes()
{
    for (Hero& hero : heroes) {
        if (!(hero.walk.posX > 0 || hero.walk.posY > 0))
            continue;
        bool mirrored = false;
        // Starting from walkFrame each time keeps the direction offset from piling up: frame 7 in
        // block 5 gives 7 + 95 = 102. The facing comes from the ends of the segment, so it holds
        // steady along it.
        hero.drawFrame = hero.walkFrame;
        GetDirectionFrameOffset16(mirrored, hero.drawFrame, kCelsPerDirection, hero.walk.p0x, hero.walk.p0y,
                                  hero.walk.p1x, hero.walk.p1y);
        hero.mirrored = mirrored ? 1 : 0;
    }
}

void Board::AdvanceHeroWalkFrames()
{
    float speed = app->gameSpeed * app->heroMoveSpeed;
    const float speedUp = timedBonuses[TIMED_SPEED_UP_HERO].value;
    if (speedUp > 0)
        speed *= 1 + speedUp;
    // The test for speed comes first to avoid dividing by zero. An interval of 40 at speed 2 means
    // a new frame after more than 20 ticks.
    if (speed <= 0 || static_cast<float>(nowTick - heroFrameTick) <= static_cast<float>(app->unitFrameInterval) / speed)
        return;
    heroFrameTick = nowTick;
    for (Hero& hero : heroes)
        if (hero.walk.straightLength > 0)
            hero.walkFrame = (hero.walkFrame + 1) % kWalkFrames;
}

// Draws the heroes whose current cell is the given one, so the caller decides the order by the
// order of its cells.
void Board::DrawHero(Graphics* g, int cell)
{
    const MemoryImage* image = app->heroImage.get();
    if (image == nullptr || mapColumns <= 0)
        return;
    const int celWidth = image->GetFrameWidth();
    const int celHeight = image->GetFrameHeight();
    const int cellX = (cell % mapColumns) * cellSize;
    const int cellY = (cell / mapColumns) * cellSize;
    const float speedUp = timedBonuses[TIMED_SPEED_UP_HERO].value;
    for (const Hero& hero : heroes) {
        if (hero.currentCell != cell)
            continue;
        const bool neverWalked = hero.walk.posX == 0 && hero.walk.posY == 0;
        const int anchorX = static_cast<int>(hero.walk.posX) - celWidth / 2;
        // The cel's lower edge sits half a cell below the position: posY 200, a half cell of 10
        // and a height of 60 give a top of 150.
        const int anchorY = static_cast<int>(hero.walk.posY) + halfCell - celHeight;
        const float shadowX = neverWalked ? static_cast<float>(cellX + halfCell) : hero.walk.posX;
        const float shadowY = neverWalked ? static_cast<float>(cellY + halfCell) : hero.walk.posY;
        if (const TrimmedPicture* shadow = shadowCache.Get(IMAGE_SHADE, static_cast<float>(celWidth),
                                                           static_cast<float>(celHeight), app->Is3DEnabled())) {
            const float x = shadowX - static_cast<float>(halfCell) + static_cast<float>(celWidth) / 2;
            const float y = shadowY + static_cast<float>(halfCell) - static_cast<float>(celHeight) / 2;
            shadow->Draw(*g, static_cast<int>(std::lround(x - static_cast<float>(shadow->GetWidth()) / 2)),
                         static_cast<int>(std::lround(y - static_cast<float>(shadow->GetHeight()) / 2)));
        }
        if (speedUp > 0 && hero.segment > 0) {
            g->SetTintImages(true);
            g->SetColor(Color(140, 240, 255, 55));
            for (const HeroTrailPoint& point : hero.trail)
                DrawStripCel(g, image, hero.drawFrame, static_cast<int>(point.x) - celWidth / 2,
                             static_cast<int>(point.y) + halfCell - celHeight, hero.mirrored != 0);
            // Tint and colour are put back so that the hero itself and later images are drawn
            // normally.
            g->SetTintImages(false);
            g->SetColor(gColorWhite);
        }
        // Segment 0 means standing, which uses the shared idle frame without mirroring.
        if (hero.segment < 1) {
            if (neverWalked)
                DrawStripCel(g, image, heroIdleFrame, cellX + celWidth / 2 - halfCell, cellY + halfCell - celHeight);
            else
                DrawStripCel(g, image, heroIdleFrame, anchorX, anchorY);
        } else {
            DrawStripCel(g, image, hero.drawFrame, anchorX, anchorY, hero.mirrored != 0);
        }
    }
}

void Board::DrawHeroCarriedBonus(Graphics* g, int cell)
{
    if (IMAGE_BONUS == nullptr)
        return;
    for (const Hero& hero : heroes)
        if (hero.currentCell == cell && hero.carriedBonus >= 0)
            g->DrawImageFrame(IMAGE_BONUS, static_cast<int>(hero.walk.posX) - IMAGE_BONUS->GetFrameWidth() / 2,
                              static_cast<int>(hero.walk.posY) - 50, hero.carriedBonus);
}

} // namespace Sexy
