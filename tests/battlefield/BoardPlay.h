#pragma once

#include "TowerRun.h"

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

    const std::string& Text(const std::string& id) { return app->textTable[id]; }
};
