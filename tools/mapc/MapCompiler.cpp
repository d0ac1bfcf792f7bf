/*
 * Checks a parsed map source against the rules of its kind and fills a CompiledMap on the way.
 * CompileMap runs one Compiler, which first turns the grid characters into two parallel lists,
 * codes and roles, indexed by cell number; the other checks run only if that succeeds. They trace
 * the road, flood the ground to learn what can be reached, and append spots, objects, markers and
 * the dragon to the output. Complaints are collected rather than ending the run at the first one,
 * so the output may be partly filled when compiling fails.
 */
#include "tools/mapc/MapCompiler.h"

#include "services/MapCodes.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

namespace mapc {
namespace {

// Fixed places the feature code aims at, for maps of 32 columns.
constexpr int kGunShotCell = 246;
constexpr int kSunRayX = 115, kSunRayY = 93;
constexpr int kMaxGunMuzzleDistance = 25;
constexpr int kMaxRoadEndToVillage = 100;

std::string Where(int column, int row) { return "column " + std::to_string(column) + ", row " + std::to_string(row); }

class Compiler {
public:
    Compiler(const MapSource& source, CompiledMap& out, Diagnostics& errors) : src_(source), out_(out), errors_(errors)
    {
    }

    // Only records the complaint; a caller that cannot go on must return or continue by itself.
    void Fail(int line, const std::string& message) { errors_.push_back({src_.file, line, message}); }

    void Run()
    {
        if (!ReadGrid())
            return;
        out_.width = columns_ * kCellSize;
        out_.height = rows_ * kCellSize;
        out_.background = src_.name;
        out_.cells = codes_;
        if (src_.kind == MapKind::Level) {
            CheckLevel();
        } else {
            CheckMiniGame();
        }
    }

private:
    // Cells are numbered row by row from the top left: with 32 columns, column 22 of row 7 is 7 *
    // 32 + 22 = 246. ColumnOf and RowOf undo this.
    int Index(int column, int row) const { return row * columns_ + column; }
    int ColumnOf(int cell) const { return cell % columns_; }
    int RowOf(int cell) const { return cell / columns_; }
    int GridLine(int cell) const { return src_.gridLine + RowOf(cell); }
    std::string WhereCell(int cell) const { return Where(ColumnOf(cell), RowOf(cell)); }
    bool Inside(int column, int row) const { return column >= 0 && row >= 0 && column < columns_ && row < rows_; }
    // Gives the cell under a map pixel, or -1 outside the map. Negative pixels are refused before
    // dividing, because integer division rounds toward zero and would put a pixel just left of the
    // map into column 0.
    int CellAt(int px, int py) const
    {
        if (px < 0 || py < 0 || px >= columns_ * kCellSize || py >= rows_ * kCellSize)
            return -1;
        return Index(px / kCellSize, py / kCellSize);
    }

    // Fills codes_ and roles_ with one entry per cell, in cell number order. Size and row length
    // problems are gathered first, then unknown characters, so one run shows as many faults as
    // possible.
    bool ReadGrid()
    {
        const auto& grid = src_.grid;
        if (grid.empty()) {
            Fail(src_.gridLine, "the grid is empty");
            return false;
        }
        rows_ = static_cast<int>(grid.size());
        // The first row sets the width that the other rows are measured against.
        columns_ = static_cast<int>(grid[0].size());
        if (columns_ == 0) {
            Fail(src_.gridLine, "the grid's rows are empty");
            return false;
        }
        bool ok = true;
        if (columns_ > kMaxColumns || rows_ > kMaxRows) {
            Fail(src_.gridLine, "the grid is " + std::to_string(columns_) + " x " + std::to_string(rows_) +
                                    " cells; at most " + std::to_string(kMaxColumns) + " x " +
                                    std::to_string(kMaxRows) + " fit the path finder");
            ok = false;
        }
        for (int r = 0; r < rows_; ++r) {
            if (static_cast<int>(grid[r].size()) != columns_) {
                Fail(src_.gridLine + r, "grid row has " + std::to_string(grid[r].size()) + " cells, the first row " +
                                            std::to_string(columns_));
                ok = false;
            }
        }
        // The scan below reads columns_ characters from each row, so it must not start on a grid
        // with a shorter row.
        if (!ok)
            return false;
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < columns_; ++c) {
                const char ch = grid[r][c];
                auto meaning = LookUpCell(ch, src_.kind);
                if (!meaning) {
                    Fail(src_.gridLine + r, std::string("'") + ch + "' at " + Where(c, r) +
                                                " is not in the legend of " +
                                                (src_.kind == MapKind::Level ? "level" : "mini-game") + " maps");
                    ok = false;
                    // Keeps both lists at one entry per cell while the scan goes on to find
                    // further unknown characters.
                    codes_.push_back(Sexy::CELL_OBSTACLE);
                    roles_.push_back(CellRole::Obstacle);
                    continue;
                }
                codes_.push_back(meaning->code);
                roles_.push_back(meaning->role);
            }
        }
        return ok;
    }

    // Returns cells in ascending order, so the first entry is the topmost and, within its row, the
    // leftmost.
    std::vector<int> CellsWithRole(CellRole role) const
    {
        std::vector<int> out;
        for (size_t i = 0; i < roles_.size(); ++i)
            if (roles_[i] == role)
                out.push_back(static_cast<int>(i));
        return out;
    }

    // Returns the cells above, left, right and below, leaving out those beyond the edge; a corner
    // cell has two on a grid of at least 2 x 2.
    std::vector<int> Neighbours4(int cell) const
    {
        std::vector<int> out;
        const int c = ColumnOf(cell), r = RowOf(cell);
        const int dc[] = {0, -1, 1, 0}, dr[] = {-1, 0, 0, 1};
        for (int k = 0; k < 4; ++k)
            if (Inside(c + dc[k], r + dr[k]))
                out.push_back(Index(c + dc[k], r + dr[k]));
        return out;
    }

    // Cells reachable from `starts` through cells the predicate lets pass (orthogonal steps, which
    // the grid search can always take as well).
    template <typename Passable> std::vector<bool> Flood(const std::vector<int>& starts, Passable passable) const
    {
        std::vector<bool> seen(codes_.size(), false);
        std::deque<int> queue;
        // Starts count as reached without asking the predicate, so a caller may begin on a cell
        // that the predicate would refuse.
        for (int s : starts) {
            seen[s] = true;
            queue.push_back(s);
        }
        while (!queue.empty()) {
            const int cell = queue.front();
            queue.pop_front();
            for (int n : Neighbours4(cell)) {
                if (seen[n] || !passable(n))
                    continue;
                // Marking a cell when it is queued, not when it is taken out, keeps it from being
                // queued twice by two neighbours.
                seen[n] = true;
                queue.push_back(n);
            }
        }
        return seen;
    }

    // Walks from the start to the end one neighbour at a time and stores the cells in walking
    // order. Without exactly one start and one end the road stays empty; if the walk breaks off or
    // branches, the part walked so far stays in it.
    void TraceRoad()
    {
        const auto starts = CellsWithRole(CellRole::RoadStart);
        const auto ends = CellsWithRole(CellRole::RoadEnd);
        if (starts.size() != 1) {
            Fail(src_.gridLine, "a level map needs exactly one road start 'S', found " + std::to_string(starts.size()));
            return;
        }
        if (ends.size() != 1) {
            Fail(src_.gridLine, "a level map needs exactly one road end 'E', found " + std::to_string(ends.size()));
            return;
        }
        const int start = starts[0];
        const int sc = ColumnOf(start), sr = RowOf(start);
        if (sc != 0 && sr != 0 && sc != columns_ - 1 && sr != rows_ - 1)
            Fail(GridLine(start), "the road start at " + WhereCell(start) + " is not at the map's edge");

        std::vector<bool> onRoad(codes_.size(), false);
        int cell = start;
        onRoad[cell] = true;
        out_.road.push_back(cell);
        while (roles_[cell] != CellRole::RoadEnd) {
            std::vector<int> next;
            // Any unvisited road neighbour counts as a way on. Two stretches of road lying side by
            // side are therefore reported as a branch, and bends need a non-road cell between
            // them.
            for (int n : Neighbours4(cell))
                if (IsRoadRole(roles_[n]) && !onRoad[n])
                    next.push_back(n);
            if (next.empty()) {
                Fail(GridLine(cell), "the road breaks off at " + WhereCell(cell) + " and never reaches its end 'E'");
                return;
            }
            if (next.size() > 1) {
                Fail(GridLine(cell), "the road branches at " + WhereCell(cell) + "; it must be one line of cells");
                return;
            }
            cell = next[0];
            onRoad[cell] = true;
            out_.road.push_back(cell);
        }
        // The walk has reached the end, so a road cell it did not visit is a stray piece that
        // touches nothing on the way or lies beyond the end.
        for (size_t i = 0; i < roles_.size(); ++i) {
            if (IsRoadRole(roles_[i]) && !onRoad[i])
                Fail(GridLine(static_cast<int>(i)),
                     "road cell at " + WhereCell(static_cast<int>(i)) + " is not on the road from 'S' to 'E'");
        }
        for (size_t i = 0; i < out_.road.size(); ++i) {
            const int c = out_.road[i];
            if (roles_[c] != CellRole::RoadGap)
                continue;
            // A gap needs two road cells before and after it: on a road of 6 cells only indexes 2
            // and 3 qualify. This also guarantees that index i + 1 below exists.
            if (i < 2 || i + 2 >= out_.road.size())
                Fail(GridLine(c), "road gap at " + WhereCell(c) + " next to the road's start or end");
            else if (roles_[out_.road[i + 1]] == CellRole::RoadGap)
                Fail(GridLine(c), "two road gaps in a row at " + WhereCell(c));
        }
    }

    // Feet of a village person (drawn with its top-left corner at the spot).
    static int PersonFootX(const SourceSpot& s) { return s.x + 10; }
    static int PersonFootY(const SourceSpot& s) { return s.y + 30; }

    // Stores each spot with the cell under the person's feet, not the one under the given corner.
    // Only spots outside the map are left out; the other complaints still let the spot through to
    // the output.
    void AddSpots(bool miniGame)
    {
        for (const auto& s : src_.spots) {
            // The foot offset depends on the map kind: a spot at (100, 50) has its feet at (110,
            // 80) on a level map and at (112, 70) on a mini-game map.
            const int fx = miniGame ? s.x + 12 : PersonFootX(s);
            const int fy = miniGame ? s.y + 20 : PersonFootY(s);
            const int cell = CellAt(fx, fy);
            if (cell < 0) {
                Fail(s.line, "spot (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ") lies outside the map");
                continue;
            }
            const int code = codes_[cell];
            // Level spots refuse buildable grass as well, since a tower could be placed there;
            // mini-game spots refuse only what stops the chain.
            const bool refused = miniGame ? BlocksChain(code) : (code == Sexy::CELL_FREE || Sexy::BlocksHeroes(code));
            if (refused)
                Fail(s.line, "spot stands on " + WhereCell(cell) + " (code " + std::to_string(code) +
                                 "); a spot needs open ground, not buildable grass or an obstacle");
            if (s.facing != 0 && s.facing != 1)
                Fail(s.line, "spot facing must be 0 (mirrored) or 1");
            out_.spots.push_back({s.x, s.y, s.facing, cell});
        }
    }

    // Makes sure the road leads to the people, measuring from the middle of its last cell to the
    // nearest person's feet. It needs the road from TraceRoad and does nothing when that is empty.
    void CheckVillage()
    {
        if (src_.spots.empty()) {
            Fail(0, "a level map needs spots for its village people");
            return;
        }
        if (out_.road.empty())
            return;
        const int end = out_.road.back();
        const int ex = ColumnOf(end) * kCellSize + kCellSize / 2, ey = RowOf(end) * kCellSize + kCellSize / 2;
        double nearest = 1e9;
        for (const auto& s : src_.spots)
            nearest = std::min(nearest, std::hypot(PersonFootX(s) - ex, PersonFootY(s) - ey));
        // A distance of exactly 100 px still passes.
        if (nearest > kMaxRoadEndToVillage)
            Fail(GridLine(end), "the road ends at " + WhereCell(end) + ", " +
                                    std::to_string(static_cast<int>(nearest)) +
                                    " px from the nearest village spot; it must lead into the village");
    }

    // Coordinates outside the grid are allowed and give false, because Inside is tested before
    // codes_ is indexed. Cell 0 never counts, whatever its code.
    bool IsBuildable(int column, int row) const
    {
        return Inside(column, row) && codes_[Index(column, row)] == Sexy::CELL_FREE && Index(column, row) > 0;
    }

    // Tries the four 2 x 2 squares that contain the cell. For column 5, row 3 their top-left cells
    // are (4, 2), (4, 3), (5, 2) and (5, 3).
    bool InSomeSite(int cell) const
    {
        const int c = ColumnOf(cell), r = RowOf(cell);
        for (int dc = -1; dc <= 0; ++dc)
            for (int dr = -1; dr <= 0; ++dr)
                if (IsBuildable(c + dc, r + dr) && IsBuildable(c + dc + 1, r + dr) && IsBuildable(c + dc, r + dr + 1) &&
                    IsBuildable(c + dc + 1, r + dr + 1))
                    return true;
        return false;
    }

    void CheckSitesAndHomes()
    {
        if (codes_[0] == Sexy::CELL_FREE)
            Fail(src_.gridLine, "cell 0 (the top-left corner) is never buildable; use another cell");
        const auto homes = CellsWithRole(CellRole::HeroHome);
        if (homes.empty()) {
            Fail(src_.gridLine, "a level map needs at least one hero home 'h'; without heroes no tower is built");
            return;
        }
        // Kept as a member because CheckRequirements asks it later; it stays empty when the map
        // has no hero home.
        heroReach_ = Flood(homes, [&](int c) { return !Sexy::BlocksHeroes(codes_[c]); });
        std::vector<bool> reported(codes_.size(), false);
        bool anySite = false;
        // Starts at 1 because cell 0 has had its own message above.
        for (size_t i = 1; i < codes_.size(); ++i) {
            const int cell = static_cast<int>(i);
            if (codes_[cell] != Sexy::CELL_FREE || reported[cell])
                continue;
            const bool inSite = InSomeSite(cell);
            anySite = anySite || inSite;
            if (!inSite) {
                Fail(GridLine(cell), "buildable cell at " + WhereCell(cell) +
                                         " belongs to no 2 x 2 site; make it ':' or "
                                         "widen the grass");
                reported[cell] = true;
            } else if (!heroReach_[cell]) {
                // One message per unreachable patch.
                auto patch = Flood({cell}, [&](int c) { return codes_[c] == Sexy::CELL_FREE; });
                // Marks the whole patch as reported so that its other cells are skipped by the
                // loop.
                for (size_t k = 0; k < patch.size(); ++k)
                    if (patch[k])
                        reported[k] = true;
                Fail(GridLine(cell), "the grass around " + WhereCell(cell) + " cannot be reached from any hero home");
            }
        }
        if (!anySite)
            Fail(src_.gridLine, "the map has no 2 x 2 site of buildable grass");
    }

    // Checks each object's numbers, its place and the cell under it, then copies it to the output.
    // Afterwards it looks the other way, for cells that expect an object and have none, and
    // matches the lair with the dragon.
    void CheckObjects()
    {
        int count[23] = {};
        std::set<int> cellsWithObject;
        for (const auto& o : src_.objects) {
            if (!Inside(o.column, o.row)) {
                Fail(o.line, "object '" + o.name + "' stands on " + Where(o.column, o.row) + ", outside the grid");
                continue;
            }
            const int cell = Index(o.column, o.row);
            const int code = codes_[cell];
            // Recorded before the checks, so an object with a fault still fills its cell and
            // causes no second message about an empty one.
            cellsWithObject.insert(cell);
            if (o.frameCount < 1)
                Fail(o.line, "object '" + o.name + "' needs at least one frame");
            if (o.frameInterval < 1)
                Fail(o.line, "object '" + o.name + "' needs a frame interval above 0");
            if (o.width < 1 || o.height < 1)
                Fail(o.line, "object '" + o.name + "' needs a size");
            const int cx = o.column * kCellSize, cy = o.row * kCellSize;
            // The comparisons are strict: a picture that merely touches the cell's edge does not
            // overlap it.
            const bool overlaps =
                cx < o.x + o.width && o.x < cx + kCellSize && cy < o.y + o.height && o.y < cy + kCellSize;
            if (!overlaps)
                Fail(o.line, "object '" + o.name + "' is drawn away from its cell " + Where(o.column, o.row));
            if (o.x < 0 || o.y < 0 || o.x + o.width > out_.width || o.y + o.height > out_.height)
                Fail(o.line, "object '" + o.name + "' reaches outside the map");
            ++count[o.type];
            switch (o.type) {
            case Sexy::OBJECT_BUGABOO:
            case Sexy::OBJECT_GUN:
            case Sexy::OBJECT_SUN:
                // Bugaboo, gun and sun need an obstacle underneath, whereas the lair and
                // decorations need a cell code that draws objects.
                if (code != Sexy::CELL_OBSTACLE)
                    Fail(o.line, "feature object '" + o.name + "' must stand on an obstacle cell, not code " +
                                     std::to_string(code));
                break;
            case Sexy::OBJECT_DRAGON_LAIR:
                if (code != Sexy::CELL_OBJECT)
                    Fail(o.line, "the dragon lair must stand on an object cell 'o'");
                break;
            default:
                if (code != Sexy::CELL_OBJECT && code != Sexy::CELL_RAISED && code != Sexy::CELL_ROAD_AIMED &&
                    code != Sexy::CELL_ROAD_GAP)
                    Fail(o.line, "decoration '" + o.name + "' stands on a cell that does not draw it (code " +
                                     std::to_string(code) + "); use 'o', 'r', 'J' or '~'");
                break;
            }
            if (o.type == Sexy::OBJECT_GUN) {
                const int muzzleX = o.x + 3, muzzleY = o.y + 9;
                // Turns the fixed cell into the pixel at its centre; with 32 columns, cell 246 is
                // column 22, row 7. On another width the same number would mean another place,
                // hence the column test below.
                const int shotX = (kGunShotCell % kMaxColumns) * kCellSize + kCellSize / 2;
                const int shotY = (kGunShotCell / kMaxColumns) * kCellSize + kCellSize / 2;
                if (columns_ != kMaxColumns || std::hypot(muzzleX - shotX, muzzleY - shotY) > kMaxGunMuzzleDistance)
                    Fail(o.line, "the gun's muzzle (x + 3, y + 9) must sit at the fixed shot point (" +
                                     std::to_string(shotX) + ", " + std::to_string(shotY) + ") on a 32-column map");
            }
            // The right and bottom edges are exclusive: a sun at x = 100 with width 15 ends at 114
            // and misses 115, while width 16 covers it.
            if (o.type == Sexy::OBJECT_SUN &&
                !(o.x <= kSunRayX && kSunRayX < o.x + o.width && o.y <= kSunRayY && kSunRayY < o.y + o.height))
                Fail(o.line, "the sun must cover the fixed ray start (115, 93)");
            out_.objects.push_back(
                {o.name, o.x, o.y, cell, o.frameCount, o.idlePauseMax, o.frameInterval, o.repeatMax, o.type});
        }
        const char* featureNames[] = {"bugaboo", "gun", "sun", "dragon lair"};
        // Relies on the four feature types having consecutive values in the order of featureNames.
        for (int t = Sexy::OBJECT_BUGABOO; t <= Sexy::OBJECT_DRAGON_LAIR; ++t)
            if (count[t] > 1)
                Fail(0, std::string("a map has at most one ") + featureNames[t - Sexy::OBJECT_BUGABOO]);
        for (size_t i = 0; i < roles_.size(); ++i) {
            const int cell = static_cast<int>(i);
            if ((roles_[i] == CellRole::ObjectCell || roles_[i] == CellRole::Raised) && !cellsWithObject.count(cell))
                Fail(GridLine(cell), "object cell at " + WhereCell(cell) + " has no object standing on it");
        }
        // Dragon and lair are only valid as a pair, so both directions are checked.
        if (src_.dragon && count[Sexy::OBJECT_DRAGON_LAIR] == 0)
            Fail(src_.dragon->line, "a dragon needs its lair object (type lair)");
        if (!src_.dragon && count[Sexy::OBJECT_DRAGON_LAIR] > 0)
            Fail(0, "the dragon lair has no 'dragon x y' line");
    }

    void AddDragon()
    {
        if (!src_.dragon)
            return;
        const auto& d = *src_.dragon;
        // The dragon rests centred on (x + 35, y + 35) and stands on the cell under (x + 35, y + 65).
        const int cell = CellAt(d.x + 35, d.y + 65);
        // The whole 70 x 70 px box must fit, not only the foot point. Returning here also keeps a
        // cell of -1 from indexing roles_ below.
        if (cell < 0 || d.x < 0 || d.y < 0 || d.x + 70 > out_.width || d.y + 70 > out_.height) {
            Fail(d.line, "the dragon must rest inside the map");
            return;
        }
        if (IsRoadRole(roles_[cell]))
            Fail(d.line, "the dragon rests on the road at " + WhereCell(cell));
        out_.dragon = CompiledMap::Dragon{cell, d.x, d.y};
    }

    // Checks the demands a level source makes on its own layout. It reads out_.road and
    // heroReach_, so it must run after TraceRoad and CheckSitesAndHomes.
    void CheckRequirements()
    {
        for (const auto& r : src_.requirements) {
            if (r.kind == Requirement::Kind::RoadCell) {
                // For a road cell, a and b are a column and a row; for a site they are the pixels
                // of a click.
                const int cell = Inside(r.a, r.b) ? Index(r.a, r.b) : -1;
                if (cell < 0 || std::find(out_.road.begin(), out_.road.end(), cell) == out_.road.end())
                    Fail(r.line, "the road must pass " + Where(r.a, r.b));
                else if (!heroReach_.empty() && !heroReach_[cell])
                    Fail(r.line, "heroes must be able to walk to the road cell " + Where(r.a, r.b));
                continue;
            }
            // The site a click at (x, y) places a tower on, as the placement preview computes it.
            const int c0 = (r.a - kCellSize) / kCellSize, r0 = (r.b - kCellSize) / kCellSize;
            bool free = true;
            for (int dc = 0; dc < 2; ++dc)
                for (int dr = 0; dr < 2; ++dr)
                    free = free && IsBuildable(c0 + dc, r0 + dr);
            // Skipping the rest matters because c0 and r0 may lie outside the grid, and the reach
            // test below indexes with them.
            if (!free) {
                Fail(r.line, "a click at (" + std::to_string(r.a) + ", " + std::to_string(r.b) +
                                 ") needs free grass on " + Where(c0, r0) + " and the three cells right and below");
                continue;
            }
            if (!heroReach_.empty() && !heroReach_[Index(c0, r0)])
                Fail(r.line, "heroes cannot reach the site at " + Where(c0, r0));
            // The corner shared by the four cells is the middle of the site, and distances to the
            // road are taken from there to cell centres.
            const double sx = (c0 + 1) * kCellSize, sy = (r0 + 1) * kCellSize;
            double nearest = 1e9;
            for (int cell : out_.road) {
                nearest = std::min(nearest, std::hypot(ColumnOf(cell) * kCellSize + kCellSize / 2 - sx,
                                                       RowOf(cell) * kCellSize + kCellSize / 2 - sy));
            }
            if (nearest > r.range)
                Fail(r.line, "the road passes " + std::to_string(static_cast<int>(nearest)) + " px from the site at " +
                                 Where(c0, r0) + ", farther than " + std::to_string(r.range));
        }
    }

    // The order matters: the road is traced before the village is measured against it, and the
    // requirements come last because they use both road and hero reach.
    void CheckLevel()
    {
        TraceRoad();
        if (out_.road.size() < 2 && !out_.road.empty())
            Fail(src_.gridLine, "the road needs at least two cells");
        CheckSitesAndHomes();
        AddSpots(false);
        CheckVillage();
        const auto stops = CellsWithRole(CellRole::GirlStop);
        // No stops at all is allowed; only a single one is refused.
        if (stops.size() == 1)
            Fail(GridLine(stops[0]), "girls' stops 'g' come in twos or more (one alone makes them wait for ever)");
        const auto knights = CellsWithRole(CellRole::Knight);
        if (knights.size() > 1)
            Fail(GridLine(knights[1]), "a map has at most one knight monument 'K'");
        if (!src_.markers.empty())
            Fail(src_.markers[0].line, "bonus markers belong on mini-game maps");
        CheckObjects();
        AddDragon();
        CheckRequirements();
    }

    // First refuses what belongs to level maps, then checks that the chain can get from its starts
    // to the monsters, homes, spots and markers.
    void CheckMiniGame()
    {
        if (!src_.objects.empty())
            Fail(src_.objects[0].line, "mini-game maps carry no objects");
        if (src_.dragon)
            Fail(src_.dragon->line, "mini-game maps have no dragon");
        if (!src_.requirements.empty())
            Fail(src_.requirements[0].line, "'require' is for level maps");
        const auto area = CellsWithRole(CellRole::MonsterArea);
        const auto starts = CellsWithRole(CellRole::ChainStart);
        const auto homes = CellsWithRole(CellRole::Home);
        if (area.empty())
            Fail(src_.gridLine, "a mini-game map needs a monster area 'm'");
        if (starts.empty())
            Fail(src_.gridLine, "a mini-game map needs at least one chain start 's'");
        if (homes.empty())
            Fail(src_.gridLine, "a mini-game map needs at least one home cell 'k'");
        // The checks below use area[0] and flood from the starts, so they need at least one cell
        // of each role.
        if (area.empty() || starts.empty() || homes.empty())
            return;

        // Floods from one area cell through area cells only; an area cell left unreached proves
        // the area is in pieces. One message is enough, so the loop stops at the first.
        const auto areaReach = Flood({area[0]}, [&](int c) { return roles_[c] == CellRole::MonsterArea; });
        for (int cell : area)
            if (!areaReach[cell]) {
                Fail(GridLine(cell), "the monster area is split; " + WhereCell(cell) + " is cut off from the rest");
                break;
            }
        bool besideHome = false;
        for (int s : starts)
            for (int h : homes)
                besideHome =
                    besideHome || (std::abs(ColumnOf(s) - ColumnOf(h)) <= 1 && std::abs(RowOf(s) - RowOf(h)) <= 1);
        if (!besideHome)
            Fail(src_.gridLine, "no chain start stands beside a home cell");

        // All starts flood together, so a cell counts as reachable if any one of them leads there.
        const auto chainReach = Flood(starts, [&](int c) { return !BlocksChain(codes_[c]); });
        if (!chainReach[area[0]])
            Fail(GridLine(area[0]), "the chain cannot reach the monster area");
        for (int h : homes)
            if (!chainReach[h])
                Fail(GridLine(h), "the chain cannot reach the home cell at " + WhereCell(h));

        AddSpots(true);
        // Spots outside the map were never stored, so each cell here is a valid index.
        for (const auto& s : out_.spots)
            if (!chainReach[s.cell])
                Fail(0, "the chain cannot reach the spot on " + WhereCell(s.cell));
        for (const auto& m : src_.markers) {
            if (!Inside(m.column, m.row)) {
                Fail(m.line, "marker on " + Where(m.column, m.row) + " lies outside the grid");
                continue;
            }
            const int cell = Index(m.column, m.row);
            if (m.kind < 0 || m.kind > 5)
                Fail(m.line, "marker kinds are 0 to 5 (6 and 7 cannot be spent)");
            if (BlocksChain(codes_[cell]) || !chainReach[cell])
                Fail(m.line, "the chain cannot reach the marker on " + WhereCell(cell));
            // The marker's pixel position is the top-left corner of its cell.
            out_.markers.push_back({cell, m.column * kCellSize, m.row * kCellSize, m.kind});
        }
    }

    // These refer to the caller's objects, which must outlive the Compiler.
    const MapSource& src_;
    CompiledMap& out_;
    Diagnostics& errors_;
    int columns_ = 0, rows_ = 0;
    // codes_ and roles_ share the cell number as index and must stay equally long.
    std::vector<int> codes_;
    std::vector<CellRole> roles_;
    std::vector<bool> heroReach_;
};

} // namespace

// Discards whatever out held before. The result depends only on errors added by this call, so the
// same list can gather complaints from several maps: with 3 entries before and 3 after, the map is
// good.
bool CompileMap(const MapSource& source, CompiledMap& out, Diagnostics& errors)
{
    const size_t before = errors.size();
    out = CompiledMap{};
    Compiler(source, out, errors).Run();
    return errors.size() == before;
}

} // namespace mapc
