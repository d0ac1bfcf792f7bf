// The HUD: money, score, health, the wave bar, barometer and clock, the menu button and the
// frame around them. Each piece is drawn and hit-tested in the same call.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/FormatString.h"
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "services/ImageSizes.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace Sexy {

namespace {

// Draws the HUD pieces in layers and, in the same pass, tests the mouse against them, so tooltips,
// the cursor and a waiting click are settled while drawing. DrawWaveBarometer has to run before
// DrawClock: it raises the boss and fast flags and the tip flag that the clock then reads. The
// clock and the menu button take a click by clearing clickPending, so one click does one thing.
// Money and score roll toward their real values a step per draw and stand still under the pause.
// HandleClickOutsideHud deals with clicks around the tower panel.
struct Place {
    int x;
    int y;
};

// Slot i is the top-left corner of app->borderImages[i]. DrawHudFrame loops over the images and
// not over this table, so there must never be more than 16 of them.
constexpr Place kFramePlaces[16] = {{0, 42},   {320, 0},   {435, 0},   {761, 42},  {0, 0}, {794, 0},
                                    {792, 77}, {762, 562}, {374, 592}, {342, 538}, {2, 0}, {474, 0},
                                    {60, 5},   {212, 5},   {686, 5},   {0, 79}};

// The segments run from left to right along an arc that dips from y 25 to 52 and climbs back. The
// index matters: segments below waveMixShown get the first colour.
constexpr Place kBarometerPlaces[10] = {{348, 25}, {351, 33}, {358, 41}, {368, 47}, {381, 52},
                                        {396, 52}, {405, 47}, {413, 41}, {419, 33}, {422, 25}};

// Top-left corner of the clock. The captions and tips centred under it use this x as well, so
// moving the clock moves them along.
constexpr int kClockX = 361;
constexpr int kClockY = -2;

// The image at (x, y) holds the point, left and top edges included.
bool Over(const Image* image, int x, int y, int px, int py)
{
    // The right and bottom edges are left out: an image 10 wide at x = 0 holds 0 to 9, so images
    // placed side by side never both claim a point.
    return px >= x && px < x + WidthOf(image) && py >= y && py < y + HeightOf(image);
}

// Strictly inside the image at (x, y).
bool StrictlyOver(const Image* image, int x, int y, int px, int py)
{
    return px > x && px < x + WidthOf(image) && py > y && py < y + HeightOf(image);
}

// The step by which a shown number rolls toward its value: larger while far from it.
int RollStep(int distance)
{
    // Integer division sets the real limits: steps of 1000 start at a distance of 101000, steps of
    // 100 at 1100 and steps of 10 at 110. A distance of 1099 still rolls by 10, and 109 by 1.
    if (distance / 1000 > 100)
        return 1000;
    if (distance / 100 > 10)
        return 100;
    if (distance / 10 > 10)
        return 10;
    return 1;
}

// One roll of `shown` toward `value`, never past it.
void RollToward(int32_t& shown, int32_t value)
{
    const int distance = std::abs(value - shown);
    // RollStep gives at least 1, even for a distance of 0. Taking the smaller of the two keeps a
    // number that has arrived where it is; otherwise the subtracting branch would pull it down by
    // 1.
    const int step = std::min(distance, RollStep(distance));
    shown += value > shown ? step : -step;
}

// Visits nothing when there is no current pack, so callers must set their defaults before the
// call.
void ForEachCurrentWaveMonster(const Board& board,
                               const std::function<void(const PackEntry&, const MonsterType&)>& visit)
{
    if (const MonsterPack* pack = board.GetCurrentPack())
        board.ForEachPackEntry(*pack, visit);
}

// Where the one-line box with `text` stands centred under the clock.
Place UnderClock(const TooltipBox& box, const std::string& text)
{
    // Half the clock's width less half the box's: with a clock 100 wide and a box 60 wide, x is
    // 361 + 50 - 30 = 381.
    return {kClockX + WidthOf(IMAGE_CLOCK) / 2 - box.WidthFor(text, "") / 2,
            HeightOf(IMAGE_CLOCK) + box.HeightFor("") / 2 - 2};
}

void DrawCentred(Graphics* g, const Font* font, const std::string& text, int left, int width, int y)
{
    // Text wider than the space gives a negative offset and sticks out about equally on both
    // sides.
    g->DrawString(text, left + (width - font->MeasureString(text)) / 2, y);
}

} // namespace

void Board::DrawHud(Graphics* g)
{
    // The bricks and frame come first because everything after them is painted on top.
    DrawHudBricks(g);
    DrawWaveBarometer(g);
    DrawClock(g);
    DrawBuildBar(g);
    DrawMoney(g);
    DrawScore(g);
    DrawFloatingTexts(g);
    UpdateBonusBar(g);
    DrawMenuButton(g);
    DrawHealth(g);
    DrawWaveProgress(g);
    DrawTowerPanel(g);
    g->SetColor(gColorWhite);
}

void Board::DrawHudBricks(Graphics* g)
{
    g->DrawImage(IMAGE_BRICKS1, 0, 395);
    g->DrawImage(IMAGE_BRICKS2, 0, 530);
    g->DrawImage(IMAGE_BRICKS3, 64, 532);
    DrawHudFrame(g);
}

void Board::DrawHudFrame(Graphics* g)
{
    for (size_t slot = 0; slot < app->borderImages.size(); ++slot)
        g->DrawImage(app->borderImages[slot], kFramePlaces[slot].x, kFramePlaces[slot].y);
}

void Board::DrawWaveProgress(Graphics* g)
{
    const Image* back = IMAGE_BACK_FOR_WAVE_MONSTERS;
    const int h = HeightOf(back);
    g->DrawImage(back, 65, 0);
    if (levelMonsterCount > 0) {
        // Multiplying before dividing keeps the integer result exact enough: 15 of 60 monsters on
        // a bar 200 wide gives 50. The cap stops the bar at full width if more monsters are
        // released than were counted, and the check above avoids dividing by zero.
        const int barWidth =
            WidthOf(IMAGE_LEVEL_BAR) * std::min(releasedMonsterCount, levelMonsterCount) / levelMonsterCount;
        // The source rectangle crops the bar, so it is uncovered from the left and not stretched.
        g->DrawImage(IMAGE_LEVEL_BAR, 78, 29, Rect(0, 0, barWidth, HeightOf(IMAGE_LEVEL_BAR)));
    }
    if (StrictlyOver(back, 65, 0, mouseX, mouseY))
        ShowTooltipFor(waveBarTipShown, app->textTable["TOOLTIP_LEVEL_UI"], "", 65, h + 10);
    else
        HideTooltipFor(waveBarTipShown);

    Font* font = app->font14.get();
    // Only the wave count needs the font; the bar and its tip are already done by this point.
    if (font == nullptr)
        return;
    const int waves = GetWaveCount();
    // The index counts from 0 and passes the last wave when the waves are over. With 10 waves,
    // index 9 and index 10 both show "10 / 10".
    const std::string text = FormatString("%d / %d", std::min(currentWaveIndex + 1, waves), waves);
    g->SetFont(font);
    g->SetColor(Color(255, 255, 0));
    g->DrawString(text, 65 + waveTextX - font->MeasureString(text) / 2,
                  font->GetAscender() / 2 + (h - font->GetHeight()) / 2 + 2);
    g->SetColor(gColorWhite);
}

void Board::DrawWaveBarometer(Graphics* g)
{
    // Tinting colours each segment with the current colour. It must be switched off after the
    // loop, or the images drawn next would be tinted too.
    g->SetTintImages(true);
    for (size_t i = 0; i < app->barometerImages.size(); ++i) {
        g->SetColor(static_cast<int>(i) < waveMixShown ? Color(104, 210, 0) : Color(0, 106, 255));
        g->DrawImage(app->barometerImages[i].get(), kBarometerPlaces[i].x, kBarometerPlaces[i].y);
    }
    g->SetTintImages(false);
    g->SetColor(gColorWhite);

    const bool wavesRemain = currentWaveIndex < GetWaveCount();
    bool overSegment = false;
    for (size_t i = 0; i < app->barometerImages.size(); ++i)
        overSegment = overSegment ||
                      Over(app->barometerImages[i].get(), kBarometerPlaces[i].x, kBarometerPlaces[i].y, mouseX, mouseY);
    if (overSegment && !paused && !TimeStands()) {
        // The text is chosen once, when the tip appears, and stays until the mouse leaves the
        // segments or time stops. A mix of exactly 5 without a boss has no tip, so the flag stays
        // clear and the clock may show its own.
        if (!barometerTipShown && wavesRemain) {
            bool boss = false;
            ForEachCurrentWaveMonster(*this, [&](const PackEntry& entry, const MonsterType&) {
                boss = boss || entry.monsterType.find("boss") != std::string::npos;
            });
            // A boss in the pack outranks the mix, whatever the balance is.
            const char* id = boss               ? "TOOLTIP_BAROMETER_BOSS_UI"
                             : waveMixShown < 5 ? "TOOLTIP_BAROMETER_AIR_UI"
                             : waveMixShown > 5 ? "TOOLTIP_BAROMETER_GROUND_UI"
                                                : nullptr;
            if (id != nullptr) {
                const std::string& text = app->textTable[id];
                const Place place = UnderClock(tooltip, text);
                SetCursorOutsideTutorial(1);
                ShowTooltipFor(barometerTipShown, text, "", place.x, place.y);
            }
        }
    } else if (barometerTipShown) {
        SetCursorOutsideTutorial(0);
        HideTooltipFor(barometerTipShown);
    }

    g->DrawImage(IMAGE_ICON_BAROMETER_AIR, 425, 0);
    g->DrawImage(IMAGE_ICON_BAROMETER_GROUND, 336, 0);

    Font* font = app->font24.get();
    // Returning here also skips the pack scan below, so the boss and fast flags are not raised in
    // these states.
    if (tutorialMode || font == nullptr || (villagerCheckTick == 0 && villagerArrivalTick == 0 && levelIntro))
        return;
    const int clockWidth = WidthOf(IMAGE_CLOCK);
    const int y = HeightOf(IMAGE_CLOCK) + 2 * font->GetHeight() - 2;
    g->SetFont(font);
    g->SetColor(Color(0, 255, 232));
    // After the last wave the count stays on it, as the wave bar's does.
    const int wave = std::min(currentWaveIndex + 1, std::max(1, GetWaveCount()));
    DrawCentred(g, font, FormatString("%s %d", app->textTable["STR_WAVE"].c_str(), wave), kClockX, clockWidth, y);
    if (wavesRemain) {
        const char* secondLine = nullptr;
        // Both flags can be raised by one pack, but the last matching entry decides the second
        // line. A type name holding both words counts as a boss. Nothing here lowers the flags
        // again.
        ForEachCurrentWaveMonster(*this, [&](const PackEntry& entry, const MonsterType&) {
            if (entry.monsterType.find("boss") != std::string::npos) {
                waveHasBoss = 1;
                secondLine = "TOOLTIP_BAROMETER_BOSS_UI";
            } else if (entry.monsterType.find("fast") != std::string::npos) {
                waveHasFast = 1;
                secondLine = "STR_WAVE_FAST_MONSTERS";
            }
        });
        if (secondLine != nullptr)
            DrawCentred(g, font, app->textTable[secondLine], kClockX, clockWidth, y + font->GetHeight());
    }
    g->SetColor(gColorWhite);
}

void Board::DrawClock(Graphics* g)
{
    const bool publisher = app->publisherEdition == EDITION_PUBLISHER;
    g->DrawImage(IMAGE_CLOCK, kClockX, kClockY);
    if (waveHasBoss) {
        if (publisher)
            g->DrawImage(IMAGE_BAROMETER_INFO_BOSS_ENG, 370, 31);
        else
            g->DrawImage(IMAGE_BAROMETER_INFO_BOSS, 369, 31);
    }
    if (waveHasFast)
        g->DrawImage(publisher ? IMAGE_BAROMETER_INFO_FAST_ENG : IMAGE_BAROMETER_INFO_FAST, 362, 25);
    if (IMAGE_ARROW != nullptr)
        g->DrawRotatedImage(IMAGE_ARROW, static_cast<float>(kClockX), static_cast<float>(kClockY), clockHandAngle);

    const int w = WidthOf(IMAGE_CLOCK);
    const int h = HeightOf(IMAGE_CLOCK);
    // The clock's top is at -2, so these bounds are its strict inside, like StrictlyOver: the
    // first row and column do not count.
    const bool overClock = mouseX > kClockX && mouseX < kClockX + w && mouseY >= -1 && mouseY < h - 2;
    // The barometer lies over the clock and its tip comes first. With the hand at angle 0 there is
    // neither a tip nor an early start.
    if (!paused && !TimeStands() && clockHandAngle != 0 && !barometerTipShown && overClock) {
        const std::string& text = app->textTable["TOOLTIP_CLOCK_UI"];
        const Place place = UnderClock(tooltip, text);
        SetCursorOutsideTutorial(1);
        ShowTooltipFor(clockTipShown, text, "", place.x, place.y);
        if (clickPending) {
            // The click is cleared before the wave starts, so the menu button and later readers do
            // not see it again.
            clickPending = 0;
            StartWaveEarly();
        }
    } else if (clockTipShown) {
        // If the barometer has taken over the tooltip during this same draw, only the clock's flag
        // is dropped. Hiding the tip or resetting the cursor here would undo what the barometer
        // has just set.
        if (barometerTipShown) {
            clockTipShown = 0;
        } else {
            SetCursorOutsideTutorial(0);
            HideTooltipFor(clockTipShown);
        }
    }
}

void Board::DrawMoney(Graphics* g)
{
    if (!paused)
        RollToward(displayedMoney, money);
    const Image* back = IMAGE_BRICKS2;
    const int w = WidthOf(back);
    const int h = HeightOf(back);
    // The font follows the rolling number and not the real sum, so it changes at the moment the
    // shown figure crosses 1000.
    Font* font = displayedMoney < 1000 ? app->font14.get() : app->font12Numbers.get();
    if (font != nullptr) {
        g->SetFont(font);
        g->SetColor(Color(255, 255, 0));
        DrawCentred(g, font, FormatString("%d", displayedMoney), 0, w,
                    font->GetAscender() + (h - font->GetHeight()) / 2 + 532);
        g->SetColor(gColorWhite);
    }
    if (Over(back, 0, 530, mouseX, mouseY))
        ShowTooltipFor(moneyTipShown, app->textTable["TOOLTIP_MONEY_UI"], "", w / 2, 520 - tooltip.HeightFor("") / 2);
    else
        HideTooltipFor(moneyTipShown);
}

void Board::DrawScore(Graphics* g)
{
    const Image* back = IMAGE_BACK_FOR_SCORE;
    const int w = WidthOf(back);
    const int h = HeightOf(back);
    g->DrawImage(back, 217, 0);
    if (!paused) {
        // The score climbs in RollToward's growing steps but falls by just 1 per draw.
        if (displayedScore < score)
            RollToward(displayedScore, score);
        else if (displayedScore > score)
            --displayedScore;
    }
    Font* font = app->font14.get();
    if (font != nullptr) {
        g->SetFont(font);
        g->SetColor(Color(61, 255, 26));
        const std::string digits = FormatString("%d", displayedScore);
        // Every digit gets a cell as wide as "0", so the number does not jitter while it rolls.
        const int cell = font->MeasureString("0");
        const int n = static_cast<int>(digits.size());
        const int y = (h - font->GetHeight()) / 2 + font->GetAscender();
        // Each digit centred in its cell, the last cell 5 pixels inside the back's right edge.
        for (int i = 0; i < n; ++i) {
            const std::string digit(1, digits[static_cast<size_t>(i)]);
            // With a back 100 wide and cells of 10, "250" has its cells at 282, 292 and 302. The
            // last ends at 312, 5 pixels before the right edge at 317.
            const int x = 217 + w - cell * (n - i) - 5 + (cell - font->MeasureString(digit)) / 2;
            g->DrawString(digit, x, y);
        }
        g->SetColor(gColorWhite);
    }
    if (Over(back, 217, 0, mouseX, mouseY))
        ShowTooltipFor(scoreTipShown, app->textTable["TOOLTIP_SCORE_UI"], "", 217, h + 10);
    else
        HideTooltipFor(scoreTipShown);
}

void Board::DrawMenuButton(Graphics* g)
{
    const bool publisher = app->publisherEdition == EDITION_PUBLISHER;
    const Image* button = publisher ? IMAGE_MENU : IMAGE_MENU_RUS;
    const int h = HeightOf(button);
    g->DrawImage(button, 689, 0);
    // In the tutorial mouseX and mouseY are not the real mouse; OnMouseMove keeps the real
    // position in these two fields for this button.
    const int px = tutorialMode ? tutorialMenuPointX : mouseX;
    const int py = tutorialMode ? tutorialMenuPointY : mouseY;
    if (app->CountOpenDialogs() == 0 && StrictlyOver(button, 689, 0, px, py)) {
        SetCursorOutsideTutorial(1);
        ShowTooltipFor(menuHover, app->textTable["TOOLTIP_MENU"], "", 689, h + 10);
        // A pending transition (a tip or a new monster's description) keeps the menu shut, as Esc does.
        uint8_t& press = tutorialMode ? tutorialClick : clickPending;
        if (press && !stopped) {
            press = 0;
            app->PlaySound(SOUND_CLICK1);
            // Pressing only marks the button. OnMouseUp sees the mark and opens the menu, or calls
            // OnTutorialEscape in the tutorial.
            menuPressed = 1;
        }
    } else if (menuHover) {
        SetCursorOutsideTutorial(0);
        HideTooltipFor(menuHover);
    }
    if (menuPressed)
        g->DrawImage(publisher ? IMAGE_MENU_PRESSED : IMAGE_MENU_PRESSED_RUS, 699, 9);
    else if (menuHover)
        g->DrawImage(publisher ? IMAGE_MENU_OVER : IMAGE_MENU_OVER_RUS, 698, 8);
}

void Board::DrawHealth(Graphics* g)
{
    const Image* back = IMAGE_BACK_FOR_PEOPLE;
    const int w = WidthOf(back);
    const int h = HeightOf(back);
    g->DrawImage(back, 1, 0);
    Font* font = app->font14.get();
    if (font != nullptr) {
        // Health is shown as it stands, without the rolling that money and score have.
        const std::string text = FormatString("%d", health);
        g->SetFont(font);
        g->SetColor(Color(0, 255, 232));
        g->DrawString(text, (w - font->MeasureString(text)) / 2 + 11,
                      font->GetAscender() + (h - font->GetHeight()) / 2 - 1);
        g->SetColor(gColorWhite);
    }
    if (Over(back, 1, 0, mouseX, mouseY))
        ShowTooltipFor(healthTipShown, app->textTable["TOOLTIP_HEALTH_UI"], "", 21, h + 10);
    else
        HideTooltipFor(healthTipShown);
}

void Board::HandleClickOutsideHud()
{
    // A click on the money or build-bar bricks is used up here and leaves the tower panel open.
    if (Over(IMAGE_BRICKS3, 64, 532, mouseX, mouseY) || Over(IMAGE_BRICKS2, 0, 530, mouseX, mouseY)) {
        clickPending = 0;
        return;
    }
    if (!towerSelected)
        return;
    if (Over(IMAGE_UPGRADE_SELL_ON, 2, 403, mouseX, mouseY)) {
        clickPending = 0;
        return;
    }
    // The panel closes but clickPending stays set, so the same click can still act on what lies
    // under the mouse.
    ResetTowerPanel();
}

} // namespace Sexy
