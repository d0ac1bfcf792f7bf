// The mini-game's picture: map, objects, markers, the chain and monsters cell by cell (with the
// hand-over at home, which happens as the figures are drawn), death effects, waiting villagers,
// the clock and the pause and dialog dimming.

#include "minigame/MiniGame1.h"

#include "app/AppTables.h"
#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "battlefield/Bonus.h"
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "framework/MemoryImage.h"

#include <algorithm>

namespace Sexy {

// Paints from back to front. It is not free of side effects: through DrawObjects it hands over
// bonuses and removes villagers at home, so skipping a draw also delays the hand-over.
void MiniGame1::Draw(Graphics* g)
{
    g->SetColor(gColorBlack);
    g->FillRect(0, 0, width, height);
    g->SetColor(gColorWhite);
    if (const MemoryImage* background = app->miniGameMap.background.get()) {
        if (app->Is3DEnabled())
            g->DrawImageAtFloat(background, 0, 0);
        else
            g->DrawImage(background, 0, 0);
    }
    DrawObjects(g);
    // Death effects are painted after the whole cell pass, so they cover figures and monsters
    // wherever these stand.
    if (IMAGE_DEATH != nullptr)
        for (const MiniGameDeathEffect& effect : deathEffects)
            g->DrawImageFrame(IMAGE_DEATH, effect.x, effect.y, effect.frame);
    DrawSpots(g);
    DrawClock(g);
    if (paused)
        DrawPauseOverlay(g);
    // Independent of the pause overlay, so both can apply at once. One layer leaves about 61
    // percent of the brightness, two leave about 37 percent.
    if (app->miniGamePausedByDialog) {
        g->SetColor(Color(0, 0, 0, 100));
        g->FillRect(0, 0, width, height);
        g->SetColor(gColorWhite);
    }
}

// Objects and markers come first and so lie under every figure. The last loop runs in cell order,
// row by row, so figures lower on the screen overlap those above; within one cell, monsters cover
// the chain.
void MiniGame1::DrawObjects(Graphics* g)
{
    const std::vector<int32_t>& types = app->miniGameMap.cellTypes;
    for (int cell = 0; cell < static_cast<int>(types.size()); ++cell)
        if (types[static_cast<size_t>(cell)] == 6)
            DrawMapObject(g, cell);
    DrawMarkers(g);
    for (int cell = 0; cell < static_cast<int>(types.size()); ++cell) {
        if (cell < static_cast<int>(chainCells.size()) && chainCells[static_cast<size_t>(cell)] == 5) {
            // Must come before the loop over the chain, because it can erase figures, which would
            // invalidate that loop's iterators.
            DeliverHome(cell);
            for (const Hero& figure : chain)
                if (figure.currentCell == cell)
                    DrawChainSegment(g, figure);
        }
        if (cell < static_cast<int>(monsterCells.size()) && monsterCells[static_cast<size_t>(cell)] == 8)
            DrawMonstersInCell(g, cell);
    }
}

// Nothing animates a mini-game object, so it shows its first frame, cut by its own frame count.
void MiniGame1::DrawMapObject(Graphics* g, int cell)
{
    const auto& objects = app->miniGameMap.objects;
    const auto object =
        std::find_if(objects.begin(), objects.end(), [&](const MapObjectRecord& o) { return o.cell == cell; });
    // A cell of type 6 without a matching record draws nothing; with several records for one cell,
    // the first is used.
    if (object == objects.end())
        return;
    const MemoryImage* image = app->FindMiscImage(object->name);
    if (image == nullptr)
        return;
    // The lower bound of 1 prevents a division by zero. A picture 240 wide with 4 frames is cut to
    // its first 60 pixels.
    const int frameWidth = image->GetWidth() / std::max(1, object->frameCount);
    g->DrawImage(image, object->x, object->y, Rect(0, 0, frameWidth, image->GetHeight()));
}

void MiniGame1::DrawMarkers(Graphics* g)
{
    if (IMAGE_BONUS == nullptr)
        return;
    for (const MapMarker& marker : app->miniGameMap.markers) {
        // Blinking affects the picture only: PickUpAtLeader does not look at bonusVisible, so a
        // points marker can be collected while hidden.
        if (marker.kind == BONUS_POINTS && !bonusVisible)
            continue;
        if (IMAGE_BONUS_SHADOW != nullptr)
            g->DrawImage(IMAGE_BONUS_SHADOW, marker.x, marker.y + IMAGE_BONUS->GetHeight() / 3);
        // The bonus kind is used directly as the frame number, so the order of the frames must
        // match the kinds.
        g->DrawImageFrame(IMAGE_BONUS, marker.x, marker.y, marker.kind);
    }
}

// Acts only on cells of type 18. Figures there hand over what they carry; temporary ones then
// leave the chain as saved people, while the others stay and can carry again.
void MiniGame1::DeliverHome(int cell)
{
    const std::vector<int32_t>& types = app->miniGameMap.cellTypes;
    if (types[static_cast<size_t>(cell)] != 18)
        return;
    std::erase_if(chain, [&](Hero& figure) {
        if (figure.currentCell != cell)
            return false;
        if (figure.carriedBonus >= 0) {
            app->PlaySound(SOUND_BONUS_DROP_IN_INVENTORY);
            bonusesTaken.push_back(figure.carriedBonus);
            // Without this reset the same bonus would be handed over on every draw while the
            // figure stays at home. It also frees the figure for PickUpAtLeader.
            figure.carriedBonus = -1;
        }
        if (!figure.temporary)
            return false;
        ++peopleSaved;
        return true;
    });
}

// Takes the centre of the shade and turns it into the top left corner: centre 100 with width 40
// starts at 80. The stretched picture comes from shadeCache rather than being scaled here.
void MiniGame1::DrawShade(Graphics* g, float centreX, float centreY, float w, float h)
{
    if (IMAGE_SHADE == nullptr || w <= 0 || h <= 0)
        return;
    if (const TrimmedPicture* shade =
            shadeCache.GetStretched(IMAGE_SHADE, static_cast<int>(w), static_cast<int>(h), g->Is3DEnabled()))
        shade->Draw(*g, static_cast<int>(centreX - w / 2), static_cast<int>(centreY - h / 2));
}

void MiniGame1::DrawChainSegment(Graphics* g, const Hero& figure)
{
    const MemoryImage* image = figure.temporary ? app->girlImage.get() : app->heroImage.get();
    if (image == nullptr)
        return;
    const float frameWidth = static_cast<float>(image->GetFrameWidth());
    const float frameHeight = static_cast<float>(image->GetHeight());
    // Drawn before the figure, so the figure covers the bonus where the two overlap.
    if (figure.carriedBonus >= 0 && IMAGE_BONUS != nullptr)
        g->DrawImageFrame(IMAGE_BONUS, static_cast<int>(figure.walk.posX) - IMAGE_BONUS->GetFrameWidth() / 2,
                          static_cast<int>(figure.walk.posY) - 50, figure.carriedBonus);
    DrawShade(g, figure.walk.posX - static_cast<float>(halfCell) + frameWidth / 2,
              figure.walk.posY + static_cast<float>(halfCell) - frameHeight / 2, frameWidth, frameHeight);
    const int left = static_cast<int>(figure.walk.posX - frameWidth / 2);
    // The feet stand half a cell below the position: with posY 200, a height of 60 and halfCell
    // 12, the picture runs from 152 to 212.
    const int top = static_cast<int>(figure.walk.posY - frameHeight + static_cast<float>(halfCell));
    // A standing figure ignores drawFrame and mirroring and faces the same way whatever its last
    // direction was.
    if (figure.segment == 0)
        g->DrawImageFrame(image, left, top, kStandingFrame);
    else
        g->DrawImageFrameMirror(image, left, top, figure.drawFrame, figure.mirrored != 0);
}

void MiniGame1::DrawMonstersInCell(Graphics* g, int cell)
{
    // Only the contact step removes monsters, so entry i still belongs to monster i.
    for (size_t i = 0; i < monsterDrawList.size() && i < monsters.size(); ++i) {
        const MonsterDrawEntry& entry = monsterDrawList[i];
        if (entry.cell != cell)
            continue;
        const Monster* monster = &monsters[i];
        const MonsterType& type = *monster->monsterType;
        const Image* image = MonsterImage(*monster);
        if (image == nullptr)
            continue;
        // A walk picture holds 45 frames and an idle picture 9; AnimateMonsters divides by the
        // same numbers. Comparing the pointers also covers a type without an idle picture, for
        // which MonsterImage returns the walk picture.
        const int frames = image == type.walkImage.get() ? 45 : 9;
        const float frameWidth = static_cast<float>(image->GetWidth() / frames);
        const float imageHeight = static_cast<float>(image->GetHeight());
        const float minimum = static_cast<float>(app->minMonsterDrawSize);
        // Damage shrinks the monster from full size towards the minimum. With a frame width of 60,
        // a minimum of 20 and half its life lost, it is drawn 40 wide. Dividing as integers would
        // give 0 for any partial damage.
        const float share = static_cast<float>(monster->damage) / static_cast<float>(type.life);
        const float drawnWidth = frameWidth - (frameWidth - minimum) * share;
        const float drawnHeight = imageHeight - (imageHeight - minimum) * share;
        if (IMAGE_SHADE != nullptr)
            DrawShade(g, entry.x, entry.y + static_cast<float>(halfCell), 0.7f * drawnWidth, 0.7f * drawnHeight);
        // The frame was fixed in the update and may exceed a 9-frame idle picture; clamping keeps
        // the source rectangle inside the image.
        const int frame = std::clamp(entry.frame, 0, frames - 1);
        const Rect src(frame * static_cast<int>(frameWidth), 0, static_cast<int>(frameWidth),
                       static_cast<int>(imageHeight));
        // Flying monsters are raised by 30 pixels while their shade stays on the ground, which
        // makes them appear to hover.
        const Rect dest(static_cast<int>(entry.x - drawnWidth / 2),
                        static_cast<int>(entry.y - drawnHeight / 2) - (type.flying ? 30 : 0),
                        static_cast<int>(drawnWidth), static_cast<int>(drawnHeight));
        g->DrawImageMirror(image, dest, src, entry.mirrored != 0);
    }
}

// Places waiting villagers by the same sums as DrawChainSegment, so one standing at a given
// position looks the same before and after joining. They are painted over the chain and the
// monsters.
void MiniGame1::DrawSpots(Graphics* g)
{
    const MemoryImage* girl = app->girlImage.get();
    if (girl == nullptr)
        return;
    const float frameWidth = static_cast<float>(girl->GetFrameWidth());
    const float girlHeight = static_cast<float>(girl->GetHeight());
    for (const MapSpot& spot : app->miniGameMap.spots) {
        const float sx = static_cast<float>(spot.x);
        const float sy = static_cast<float>(spot.y);
        DrawShade(g, sx + frameWidth / 2 - static_cast<float>(halfCell),
                  sy + static_cast<float>(halfCell) - girlHeight / 2, frameWidth, girlHeight);
        g->DrawImageFrame(girl, static_cast<int>(sx - frameWidth / 2),
                          static_cast<int>(sy + static_cast<float>(halfCell) - girlHeight), kStandingFrame);
    }
}

void MiniGame1::DrawClock(Graphics* g)
{
    if (IMAGE_CLOCK != nullptr)
        g->DrawImage(IMAGE_CLOCK, 361, -2);
    // The hand shares the clock's corner, so moving one means moving the other.
    if (IMAGE_ARROW != nullptr)
        g->DrawRotatedImage(IMAGE_ARROW, 361, -2, clockHandAngle);
}

void MiniGame1::DrawPauseOverlay(Graphics* g)
{
    g->SetColor(Color(0, 0, 0, 100));
    g->FillRect(0, 0, width, height);
    if (ImageFont* font = app->font24.get()) {
        g->SetFont(font);
        g->SetColor(Color(255, 0, 0));
        const std::string& title = app->textTable["STR_MINIGAME1"];
        const std::string& pause = app->textTable["STR_PAUSE"];
        // Title and pause text sit on either side of the middle: with a height of 600 and a font
        // height of 30, they are drawn at y 270 and 315.
        g->DrawString(title, (width - font->MeasureString(title)) / 2, height / 2 - font->GetHeight());
        g->DrawString(pause, (width - font->MeasureString(pause)) / 2, height / 2 + font->GetHeight() / 2);
    }
    // Undoes the red text colour, so later drawing starts from white again.
    g->SetColor(gColorWhite);
}

} // namespace Sexy
