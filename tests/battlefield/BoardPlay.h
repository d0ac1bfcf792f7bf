#pragma once

#include "TowerRun.h"

#include "app/ResourceIds.h"
#include "services/ImageSizes.h"

#include <functional>

// The game on a running level, played only through the mouse and keys.
class BoardPlay : public TowerRun {
protected:
    // Starts the level as the menu does and ends its intro with a key, as a player may.
    void PlayLevel(int index)
    {
        StartLevel(index);
        driver->Step(1);
        Key(Sexy::KEYCODE_SHIFT);
        driver->Step(1);
    }

    void Key(int key)
    {
        driver->KeyDown(key);
        driver->KeyUp(key);
    }

    // The mouse moves there and a frame is drawn, so the HUD has seen it.
    void Hover(int x, int y, int frames = 2)
    {
        driver->MouseMove(x, y);
        driver->Step(frames);
    }

    // A left (or right) press and release at (x, y), each followed by a drawn frame.
    void Click(int x, int y, bool right = false)
    {
        Hover(x, y, 1);
        driver->MouseDown(x, y, right ? -1 : 1);
        driver->Step(1);
        driver->MouseUp(x, y, right ? -1 : 1);
        driver->Step(1);
    }

    // A bonus of `kind` lying alone on the map at (300, 300), as if it had just landed.
    Sexy::BonusDrop LayBonus(int kind)
    {
        Sexy::BonusDrop drop;
        drop.x = 300;
        drop.y = 300;
        drop.cell = (drop.y / 25) * board->mapColumns + drop.x / 25;
        drop.kind = kind;
        drop.startTick = board->nowTick;
        board->bonusDrops = {drop};
        return drop;
    }

    bool CursorVisible() const { return driver->GetCursor().visible; }

    // The centre of kind k's icon in the build bar.
    static int IconX(int kind) { return 99 + 54 * (kind - 1); }
    static constexpr int kIconY = 573;

    // The centre of bonus kind k's slot in the bonus bar.
    static int SlotX(int kind) { return 479 + 33 * kind + Sexy::FrameWidthOf(Sexy::IMAGE_BONUS_ACTIVE) / 2; }
    static int SlotY() { return 10 + Sexy::HeightOf(Sexy::IMAGE_BONUS_ACTIVE) / 2; }

    // A point on the map, away from every HUD element.
    static constexpr int kMapX = 400;
    static constexpr int kMapY = 300;

    // Points on the selected tower's upgrade and sell buttons.
    static constexpr int kUpgradeX = 32;
    static constexpr int kUpgradeY = 430;
    static constexpr int kSellX = 32;
    static constexpr int kSellY = 484;

    // Picks `kind` up from the build bar and puts it down with the site's top-left cell on
    // `topLeft`.
    void PlaceTower(int kind, int topLeft)
    {
        Click(IconX(kind), kIconY);
        Click(SiteMouseX(topLeft), SiteMouseY(topLeft));
    }

    // A click on a working tower selects it for the panel.
    void SelectTower(int topLeft) { Click(SiteMouseX(topLeft), SiteMouseY(topLeft)); }

    // Plays on until `done` holds, buying a tower of `kind` on the next of `sites` whenever the
    // money allows, as a player holding the road does; false when `done` did not hold within
    // `limit` updates. `placed` counts the sites taken, across calls.
    bool PlayHoldingTheRoad(const std::function<bool()>& done, int kind, const std::vector<int>& sites, size_t& placed,
                            int limit)
    {
        for (int update = 0; update < limit; update += 10) {
            if (done())
                return true;
            if (placed < sites.size() && board->levelLostTick == 0 && board->money >= board->GetTowerPrice(kind, 0)) {
                PlaceTower(kind, sites[placed]);
                ++placed;
            }
            if (RunUntil(done, 10))
                return true;
        }
        return done();
    }

    const std::string& Text(const std::string& id) { return app->textTable[id]; }
};
