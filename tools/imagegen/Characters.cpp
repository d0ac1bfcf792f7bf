// Builders, villagers, girls and the knight.
#include "tools/imagegen/Figure.h"
#include "tools/imagegen/FitInside.h"
#include "tools/imagegen/Subjects.h"

namespace imagegen {

// Fields not set here keep the defaults of Outfit; the same holds for the other two outfits.
Outfit BuilderOutfit()
{
    Outfit o;
    o.shirt = Hex(0xE2702A);
    o.legs = Hex(0x2F5DA8);
    o.hat = Hex(0xF7C21A);
    o.head = Headgear::HardHat;
    o.tool = Tool::Hammer;
    o.belt = true;
    return o;
}

Outfit GirlOutfit()
{
    Outfit o;
    o.hair = Hex(0xC8862E);
    o.shirt = Hex(0xD8406A);
    o.shoes = Hex(0x6A2030);
    o.head = Headgear::LongHair;
    o.dress = true;
    o.girth = 0.9;
    return o;
}

Outfit KnightOutfit()
{
    Outfit o;
    o.shirt = Hex(0xA8B4C0);
    o.legs = Hex(0x8894A2);
    o.shoes = Hex(0x59626E);
    o.hat = Hex(0xC4CED8);
    o.head = Headgear::Helmet;
    o.tool = Tool::Sword;
    o.shield = true;
    o.cape = true;
    o.girth = 1.1;
    return o;
}

namespace {

// A 16-direction strip: block k faces k x 22.5 degrees from up through left to down.
void DirectionalFigure(Catalog& c, const std::string& path, int w, int h, int perBlock, const Outfit& outfit, Pose pose,
                       double scale, double footY, int neutralFrame)
{
    // Nine blocks cover 0 to 180 degrees, so a strip with 19 cels per block has 171. FitInside
    // gets the same size, cel count and foot point as the drawing below; change them together.
    c.Fixed(path, w, h, 9 * perBlock, FitInside(w, h, 9 * perBlock, w / 2.0, footY, [=](cairo_t* cr, int f) {
                const int block = f / perBlock;
                const int step = f % perBlock;
                // Moving the origin to the feet before scaling keeps the feet at footY whatever
                // the scale.
                cairo_translate(cr, w / 2.0, footY);
                cairo_scale(cr, scale, scale);
                // The phase is zero at the neutral step. For the hero, cel 161 is block 8, step 9,
                // which gives facing 180 and phase 0; steps 0 and 18 give -9/19 and 9/19.
                DrawFigure(cr, outfit, block * 22.5, double(step - neutralFrame) / perBlock, pose);
            }));
}

} // namespace

void AddCharacters(Catalog& c)
{
    // Frame 9 of each block is the neutral stride, so the standing cel 161 looks at rest.
    DirectionalFigure(c, "media/images/hero", 24, 40, 19, BuilderOutfit(), Pose::Walk, 1.0, 38.5, 9);
    DirectionalFigure(c, "media/images/girl", 24, 40, 19, GirlOutfit(), Pose::Walk, 0.95, 38.5, 9);
    // The knight strips use neutral step 0, so a block begins at phase 0 and its last cel stops
    // one step short of a full cycle.
    DirectionalFigure(c, "media/images/knight_run", 40, 48, 11, KnightOutfit(), Pose::Run, 1.12, 44, 0);
    DirectionalFigure(c, "media/images/knight_fight", 40, 48, 12, KnightOutfit(), Pose::Fight, 1.12, 44, 0);

    // Dividing by the cel count leaves phase 1 out, so a looping strip does not show its first
    // pose twice.
    c.Resource("Game", "IMAGE_GIRL_JUMP", 24, 40, 19, FitInside(24, 40, 19, 12, 38.5, [](cairo_t* cr, int f) {
                   cairo_translate(cr, 12, 38.5);
                   cairo_scale(cr, 0.95, 0.95);
                   DrawFigure(cr, GirlOutfit(), 150, f / 19.0, Pose::Cheer);
               }));
    c.Resource("Game", "IMAGE_GIRL_TALK1", 24, 40, 19, FitInside(24, 40, 19, 12, 38.5, [](cairo_t* cr, int f) {
                   cairo_translate(cr, 12, 38.5);
                   cairo_scale(cr, 0.95, 0.95);
                   DrawFigure(cr, GirlOutfit(), 120, f / 19.0, Pose::Talk);
               }));
    c.Resource("Game", "IMAGE_GIRL_TALK2", 24, 40, 19, FitInside(24, 40, 19, 12, 38.5, [](cairo_t* cr, int f) {
                   // Starts from the shared girl outfit and changes the shirt and hair, so other
                   // edits to that outfit reach this picture too.
                   Outfit o = GirlOutfit();
                   o.shirt = Hex(0x7A48C8);
                   o.hair = Hex(0x4A2A14);
                   cairo_translate(cr, 12, 38.5);
                   cairo_scale(cr, 0.95, 0.95);
                   // The half-cycle offset puts this girl out of step with the one in
                   // IMAGE_GIRL_TALK1 when both show the same cel.
                   DrawFigure(cr, o, 120, f / 19.0 + 0.5, Pose::Talk);
               }));
    c.Resource("Game", "IMAGE_PEOPLE", 20, 32, 1, FitInside(20, 32, 1, 10, 31, [](cairo_t* cr, int) {
                   Outfit o;
                   o.shirt = Hex(0x4C8A3A);
                   o.legs = Hex(0x6A4A2A);
                   o.hair = Hex(0x3A2A1A);
                   o.belt = true;
                   cairo_translate(cr, 10, 31);
                   cairo_scale(cr, 0.85, 0.85);
                   DrawFigure(cr, o, 115, 0, Pose::Stand);
               }));
    // Facing 270 lies past down, which is 180, and so points right. The division is by 8 for nine
    // cels, so here the last cel does reach phase 1.
    c.Resource("BetweenLevelsScreen", "IMAGE_HERO", 40, 60, 9, FitInside(40, 60, 9, 20, 58, [](cairo_t* cr, int f) {
                   cairo_translate(cr, 20, 58);
                   cairo_scale(cr, 1.55, 1.55);
                   DrawFigure(cr, BuilderOutfit(), 270, f / 8.0, Pose::Walk);
               }));
}

} // namespace imagegen
