// The font descriptors name faces the system has, and the particle files the game spawns show
// something and end as their callers expect.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "framework/FileUtil.h"
#include "framework/FontDescriptor.h"
#include "framework/ImageFont.h"
#include "services/ParticleFile.h"

namespace {

const std::string kData = QUINDARAVETH_DATA_DIR;

TEST(Fonts, EveryDescriptorLoadsAFaceWithThePrintableCharacters)
{
    for (const char* name : {"Font12", "Font12_eng", "Font12_numbers", "Font14", "Font24", "Font24_eng"}) {
        SCOPED_TRACE(name);
        const std::string path = kData + "/media/fonts/" + name + ".txt";
        // Parsed separately before the font is built, so a bad descriptor is told apart from a
        // face that fails to load.
        ASSERT_TRUE(Sexy::ReadFontDescriptor(path).has_value());
        Sexy::ImageFont font(path);
        ASSERT_TRUE(font.IsLoaded());
        EXPECT_GT(font.GetHeight(), 0);
        // These two are only asked for digits, plus, minus, slash and space; a face without
        // letters passes for them.
        const bool digitsOnly = std::string(name) == "Font12_numbers" || std::string(name) == "Font14";
        // Covers printable ASCII, 32 to 126; 127 is a control character.
        for (char32_t c = 32; c < 127; ++c) {
            if (digitsOnly && !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '/' || c == ' '))
                continue;
            // A space draws nothing, so its width is left unchecked.
            if (c != ' ') {
                EXPECT_GT(font.MeasureChar(c), 0) << "no glyph for '" << static_cast<char>(c) << "'";
            }
        }
    }
}

TEST(Particles, EveryEffectEmitsAndTheHeldOnesNeverEnd)
{
    // Callers move and delete these three themselves; the manager must never remove them.
    const std::set<std::string> held = {"road_monster", "zzz", "particle_bubbles"};
    for (const char* name : {"road_monster", "zzz", "particle_bubbles", "end_road_monster", "particle_lightning",
                             "bonus_drop", "fast_start", "power_start", "fast_end", "power_end"}) {
        SCOPED_TRACE(name);
        std::ifstream in(kData + "/media/particles/" + name + ".psi", std::ios::binary);
        // An assertion leaves the whole test, so effects later in the list go unchecked once one
        // file cannot be opened.
        ASSERT_TRUE(in);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const auto definition = Sexy::ReadParticleDefinition(bytes.str());
        const auto& p = definition.params;
        EXPECT_GT(p.emissionRate, 0);
        EXPECT_GT(p.lifeMin, 0.0f);
        EXPECT_GE(p.lifeMax, p.lifeMin);
        EXPECT_GT(p.sizeStart, 0.0f);
        EXPECT_GT(p.colorStart[3], 0.0f);
        // Colours are checked channel by channel, alpha included, at both ends of the fade.
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(p.colorStart[i] >= 0.0f && p.colorStart[i] <= 1.0f);
            EXPECT_TRUE(p.colorEnd[i] >= 0.0f && p.colorEnd[i] <= 1.0f);
        }
        // A named picture must exist, or the emitter draws nothing.
        for (const auto& image : definition.imageNames)
            EXPECT_TRUE(Sexy::CanOpenFile(kData + "/" + image + ".png")) << image;
        // Exactly -1 marks an effect without an end; the value has an exact float form, so
        // comparing with equality works.
        if (held.count(name)) {
            EXPECT_EQ(p.lifetime, -1.0f);
        } else {
            EXPECT_GT(p.lifetime, 0.05f);
            // Rate times lifetime estimates how many particles appear in all: 20 per second for
            // 0.25 s gives 5 and passes, 10 per second gives 2.5 and fails.
            EXPECT_GE(p.emissionRate * p.lifetime, 3.0f);
        }
    }
}

} // namespace
