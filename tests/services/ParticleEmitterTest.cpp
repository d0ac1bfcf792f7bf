/*
 * Checks the particle emitter together with the random generator and the vector and colour helpers
 * it rests on. Most emitter tests start an emitter from a steady definition, advance it in steps
 * of 0.05 and then inspect its particle array; others place particles in the array by hand to
 * control motion and drawing exactly. The random generator is shared and keeps its state from one
 * test to the next, so tests of scattered particles use tolerances, and the one that needs exact
 * values resets it first.
 */
#include "services/ParticleEmitter.h"
#include "services/ParticleMath.h"

#include "ParticleTestFiles.h"

#include "framework/Graphics.h"
#include "framework/ImageLib.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Sexy;

namespace {

// Makes an emitter and starts it at (x, y). Callers often pass a temporary definition, which is
// gone once the call is over, so the emitter must not depend on def after it is built.
std::unique_ptr<ParticleEmitter> Running(const ParticleDefinition& def, Image* image = nullptr, float x = 0,
                                         float y = 0)
{
    auto emitter = std::make_unique<ParticleEmitter>(def, image);
    emitter->Start(x, y);
    return emitter;
}

// One motionless particle of the given colour and size at (x, y).
Particle Still(float x, float y, float size = 1.0f)
{
    Particle p;
    p.x = x;
    p.y = y;
    p.size = size;
    p.red = p.green = p.blue = p.alpha = 1.0f;
    // Long enough that no test step of 0.05 ends the particle; a test that wants it dead lowers
    // this.
    p.life = 100.0f;
    return p;
}

MemoryImage Solid(int w, int h, const Color& color)
{
    MemoryImage image(w, h);
    image.Clear(color);
    return image;
}

} // namespace

TEST(ParticleRandom, FirstValuesFollowTheRunTimeConstants)
{
    ParticleRandom random;
    // After one draw the state is 2531011. Shifted right by 16 bits that is 38, which is then
    // scaled by 1 / 65535. The second state, 505908858, gives 7719 in the same way.
    EXPECT_EQ(random.Next(0.0f, 1.0f), static_cast<float>(38.0 / 65535.0));
    EXPECT_EQ(random.State(), 2531011u);
    EXPECT_EQ(random.Next(0.0f, 65535.0f), 7719.0f);
    // Equal bounds return that bound but still use up a draw, as the state after it shows.
    // Skipping the draw would shift all later values of the sequence.
    EXPECT_EQ(random.Next(10.0f, 10.0f), 10.0f);
    EXPECT_EQ(random.State(), 3539360597u);
    EXPECT_EQ(random.Next(-2.0f, 2.0f), static_cast<float>(-2.0 + 4.0 * 2437.0 / 65535.0));
}

TEST(ParticleMath, NormalisesWithTheFastInverseRoot)
{
    float x = 3.0f;
    float y = 4.0f;
    // The vector (3, 4) has length 5, so the exact answer is (0.6, 0.8). The tolerance leaves room
    // for the error of the fast root, which is an approximation.
    NormalizeVector(x, y);
    EXPECT_NEAR(x, 0.6f, 2e-3f);
    EXPECT_NEAR(y, 0.8f, 2e-3f);
    float zx = 0.0f;
    float zy = 0.0f;
    // A vector of length zero has no direction and must stay zero instead of turning into NaN.
    NormalizeVector(zx, zy);
    EXPECT_EQ(zx, 0.0f);
    EXPECT_EQ(zy, 0.0f);
    EXPECT_NEAR(ComputeFastInverseSqrt(4.0f), 0.5f, 1e-3f);
}

TEST(ParticleMath, ColourChannelsAreClampedBeforePacking)
{
    // Red, green, blue and alpha go in, and alpha ends up in the top byte. Fractions are cut off:
    // 0.5 * 255 = 127.5 gives 7F and 0.25 * 255 = 63.75 gives 3F. Values above 1 become FF;
    // negative ones and NaN become 00.
    const std::vector<std::pair<std::array<float, 4>, uint32_t>> cases = {
        {{1, 1, 1, 1}, 0xFFFFFFFFu},     {{0.5f, 0.25f, 0, 1}, 0xFF7F3F00u}, {{1.5f, 0, 0, 1}, 0xFFFF0000u},
        {{0, -0.5f, 0, 1}, 0xFF000000u}, {{0, 0, 2.0f, 0.5f}, 0x7F0000FFu},  {{NAN, 0, 0, 1}, 0xFF000000u},
        {{0, 0, 0, 7.0f}, 0xFF000000u},
    };
    for (const auto& [rgba, argb] : cases)
        EXPECT_EQ(ConvertColorToArgb(rgba[0], rgba[1], rgba[2], rgba[3]), argb)
            << rgba[0] << " " << rgba[1] << " " << rgba[2] << " " << rgba[3];
}

TEST(ParticleEmitter, RateFiftyEmitsTwoAndThreeInTurn)
{
    // 50 a second over 0.05 seconds is 2.5 particles. The first step emits 2 and carries 0.5,
    // which makes the next 3.0, and so on. Counting by difference works only as long as no
    // particle dies during the six steps.
    auto emitter = Running(SteadyDefinition(50, -1.0f));
    std::vector<int> perStep;
    int before = 0;
    for (int step = 0; step < 6; ++step) {
        emitter->Update(0.05f);
        perStep.push_back(emitter->particleCount - before);
        before = emitter->particleCount;
    }
    EXPECT_EQ(perStep, (std::vector<int>{2, 3, 2, 3, 2, 3}));
}

TEST(ParticleEmitter, EndlessEmitterNeverStopsByItself)
{
    auto emitter = Running(SteadyDefinition(1, -1.0f));
    EXPECT_EQ(emitter->age, ParticleEmitter::kEndless);
    // 1000 steps of 0.05 are 50 seconds.
    for (int step = 0; step < 1000; ++step)
        emitter->Update(0.05f);
    EXPECT_FALSE(emitter->IsStopped());
}

TEST(ParticleEmitter, FiniteEmitterStopsAtItsLifetime)
{
    auto emitter = Running(SteadyDefinition(10, 0.3f));
    // Five steps reach 0.25 of the 0.3 seconds. The sixth lands on the limit, where rounding of
    // the summed floats may fall on either side, so a seventh follows before the check.
    for (int step = 0; step < 5; ++step)
        emitter->Update(0.05f);
    EXPECT_FALSE(emitter->IsStopped());
    emitter->Update(0.05f);
    emitter->Update(0.05f);
    EXPECT_TRUE(emitter->IsStopped());
}

TEST(ParticleEmitter, StoppedEmitterMovesItsParticlesButEmitsNothing)
{
    ParticleDefinition def = SteadyDefinition(100, -1.0f);
    // Equal bounds give each particle the same downward pull, so the motion after the stop can be
    // seen in y.
    def.params.gravityMin = def.params.gravityMax = 20.0f;
    auto emitter = Running(def);
    emitter->Update(0.05f);
    const int count = emitter->particleCount;
    ASSERT_EQ(count, 5);
    const float y = emitter->particles[0].y;
    emitter->Stop();
    emitter->Update(0.05f);
    EXPECT_EQ(emitter->particleCount, count);
    EXPECT_GT(emitter->particles[0].y, y);
}

TEST(ParticleEmitter, StoppedEmitterMovesWithoutATrail)
{
    auto emitter = Running(SteadyDefinition(200, -1.0f));
    emitter->Stop();
    // A running emitter spreads new particles between its previous and its current position. While
    // stopped, both move together, so that a restart does not draw a streak from the old place to
    // (300, 40).
    emitter->SetPosition(300.0f, 40.0f);
    EXPECT_EQ(emitter->previousX, 300.0f);
    EXPECT_EQ(emitter->previousY, 40.0f);
    emitter->Start(300.0f, 40.0f);
    emitter->Update(0.05f);
    ASSERT_EQ(emitter->particleCount, 10);
    for (int i = 0; i < emitter->particleCount; ++i) {
        // New particles are scattered by up to 2 on each axis around the emitter.
        EXPECT_NEAR(emitter->particles[i].x, 300.0f, 2.0f);
        EXPECT_NEAR(emitter->particles[i].y, 40.0f, 2.0f);
    }
}

TEST(ParticleEmitter, MovedEmitterSpreadsParticlesAlongItsPath)
{
    auto emitter = Running(SteadyDefinition(2000, -1.0f));
    emitter->SetPosition(100.0f, 0.0f);
    // 2000 a second over 0.05 seconds is 100 particles, placed at random points between x = 0 and
    // x = 100 with a scatter of 2.
    emitter->Update(0.05f);
    ASSERT_EQ(emitter->particleCount, 100);
    float minX = 1e9f;
    float maxX = -1e9f;
    for (int i = 0; i < emitter->particleCount; ++i) {
        const Particle& p = emitter->particles[i];
        EXPECT_GE(p.x, -2.0f);
        EXPECT_LE(p.x, 102.0f);
        EXPECT_LE(std::fabs(p.y), 2.0f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_LT(minX, 20.0f);
    EXPECT_GT(maxX, 80.0f);
    // The step has used up the path, so the next one starts from the new position and does not
    // fill the old stretch again.
    EXPECT_EQ(emitter->previousX, 100.0f);
}

TEST(ParticleEmitter, FullEmitterStopsEmittingWhileTheResidueAdvances)
{
    auto emitter = Running(SteadyDefinition(10010, -1.0f));
    // 10010 a second over 0.05 seconds is 500.5: the whole part fills the emitter and 0.5 is
    // carried. The next step makes 501.0, so the carry falls to 0 although there is no room for
    // another particle.
    emitter->Update(0.05f);
    EXPECT_EQ(emitter->particleCount, ParticleEmitter::kMaxParticles);
    EXPECT_NEAR(emitter->emissionResidue, 0.5f, 1e-3f);
    emitter->Update(0.05f);
    EXPECT_EQ(emitter->particleCount, ParticleEmitter::kMaxParticles);
    EXPECT_NEAR(emitter->emissionResidue, 0.0f, 1e-3f);
}

TEST(ParticleEmitter, DeadParticleIsReplacedByTheLastOneWhichMovesTheSameStep)
{
    ParticleEmitter emitter(ParticleDefinition{}, nullptr);
    emitter.particles[0] = Still(0, 0);
    // Shorter than the step of 0.05, so this particle dies during the update and the last one is
    // moved into its slot.
    emitter.particles[0].life = 0.01f;
    emitter.particles[1] = Still(5, 5);
    emitter.particles[1].vx = 1.0f;
    emitter.particleCount = 2;
    emitter.Update(0.05f);
    ASSERT_EQ(emitter.particleCount, 1);
    // A velocity of 1 moves x from 5 to 6 in this step. If the loop went on without visiting slot
    // 0 again, the moved particle would still be at 5 with age 0.
    EXPECT_EQ(emitter.particles[0].x, 6.0f);
    EXPECT_FLOAT_EQ(emitter.particles[0].age, 0.05f);
}

TEST(ParticleEmitter, MissingFileGivesAnEmptyEmitterThatStopsAtOnce)
{
    TempFolder folder;
    MemoryImage image = Solid(2, 2, gColorWhite);
    ParticleEmitter emitter(folder.File("missing.psi"), &image);
    // The default image is not taken over either when the file cannot be read.
    EXPECT_EQ(emitter.image, nullptr);
    EXPECT_EQ(emitter.params, ParticleParams{});
    emitter.Start(10, 10);
    emitter.Update(0.05f);
    EXPECT_TRUE(emitter.IsStopped());
    EXPECT_EQ(emitter.particleCount, 0);
}

TEST(ParticleEmitter, FileCutShortAtEveryByteLoadsWithoutHarm)
{
    TempFolder folder;
    ParticleDefinition def = SteadyDefinition(40, 0.5f);
    def.additive = 1;
    def.position = {3.0f, 4.0f};
    def.imageNames = {"media/images/none"};
    def.clipPolygon = {{0, 0}, {50, 0}, {0, 50}};
    def.pathMode = 1;
    const std::string bytes = WriteParticleDefinition(def);
    MemoryImage image = Solid(2, 2, gColorWhite);
    MemoryImage frame(64, 64);
    Graphics g(frame);
    // The upper bound is included, so the last round loads the complete file. The emission rate
    // fills bytes 4 to 7 and therefore counts from a cut of 8 on. Starting, updating and drawing
    // run on each fragment, because a half-read definition could also fail there.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        const std::string file = folder.Write("cut.psi", bytes.substr(0, cut));
        ParticleEmitter emitter(file, &image);
        EXPECT_EQ(emitter.image, &image);
        EXPECT_EQ(emitter.params.emissionRate, cut >= 8 ? 40 : 0);
        emitter.Start(1, 1);
        for (int step = 0; step < 3; ++step)
            emitter.Update(0.05f);
        emitter.Draw(g);
    }
}

TEST(ParticleEmitter, ImageRecordReplacesTheDefaultImageWhenItLoads)
{
    TempFolder folder;
    MemoryImage own = Solid(3, 5, gColorWhite);
    ASSERT_TRUE(ImageLib::WritePNG(own, folder.File("z.png")));
    MemoryImage fallback = Solid(2, 2, gColorWhite);

    ParticleDefinition def = SteadyDefinition(1, 1.0f);
    // The name is given without its extension, and the image is still found as z.png. Its width of
    // 3 tells it apart from the fallback's 2.
    def.imageNames = {folder.File("z")};
    ParticleEmitter loaded(def, &fallback);
    ASSERT_NE(loaded.image, nullptr);
    EXPECT_NE(loaded.image, &fallback);
    EXPECT_EQ(loaded.image->GetWidth(), 3);
    EXPECT_EQ(loaded.imageName, folder.File("z"));

    def.imageNames = {folder.File("z"), folder.File("missing")};
    ParticleEmitter lastFails(def, &fallback);
    ASSERT_NE(lastFails.image, nullptr);
    EXPECT_EQ(lastFails.image->GetWidth(), 3) << "an earlier record that loaded stays";

    def.imageNames = {folder.File("missing")};
    ParticleEmitter missing(def, &fallback);
    EXPECT_EQ(missing.image, &fallback);
}

TEST(ParticleEmitter, DrawTintsEachParticleAndRestoresTheGraphics)
{
    MemoryImage image = Solid(3, 3, gColorWhite);
    ParticleEmitter emitter(ParticleDefinition{}, &image);
    emitter.particles[0] = Still(10, 10);
    emitter.particles[0].green = 0.0f;
    emitter.particles[0].blue = 0.0f;
    emitter.particleCount = 1;

    MemoryImage frame(20, 20);
    Graphics g(frame);
    // Unusual values for colour and blend mode, so that a reset to the defaults after drawing
    // would be noticed.
    g.SetColor(Color(1, 2, 3, 4));
    g.SetBlendMode(1);
    emitter.Draw(g);
    EXPECT_EQ(frame.GetPixel(10, 10), Color(255, 0, 0, 255));
    EXPECT_EQ(frame.GetPixel(5, 5).a, 0);
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));
    EXPECT_EQ(g.GetBlendMode(), 1);
    EXPECT_FALSE(g.GetTintImages());
}

TEST(ParticleEmitter, AdditiveEmitterAddsLight)
{
    MemoryImage image = Solid(4, 4, gColorWhite);
    ParticleDefinition def;
    def.additive = 1;
    ParticleEmitter emitter(def, &image);
    emitter.particles[0] = Still(10, 10, 2.0f);
    emitter.particles[0].red = 0.0f;
    emitter.particles[0].green = 0.0f;
    emitter.particleCount = 1;
    for (bool smooth : {false, true}) {
        // On a red background, adding blue light keeps the 200 of red. Ordinary blending of the
        // opaque blue particle would bring red down to 0.
        MemoryImage frame = Solid(20, 20, Color(200, 0, 0));
        Graphics g(frame);
        g.Set3DEnabled(smooth);
        emitter.Draw(g);
        EXPECT_EQ(frame.GetPixel(10, 10), Color(200, 0, 255, 255)) << smooth;
        EXPECT_EQ(frame.GetPixel(1, 1), Color(200, 0, 0, 255));
        // Stretched to 8 x 8 around the particle.
        EXPECT_EQ(frame.GetPixel(7, 7).b, 255) << smooth;
        // The 8 pixels run from 6 to 13, so 14 is the first one outside, and plain drawing must
        // leave it without blue.
        EXPECT_EQ(frame.GetPixel(14, 14).b, smooth ? frame.GetPixel(14, 14).b : 0) << smooth;
        EXPECT_EQ(g.GetBlendMode(), 0);
    }
}

TEST(ParticleEmitter, ClipPolygonNeedsThreePoints)
{
    MemoryImage image = Solid(1, 1, gColorWhite);
    // The triangle's slanted side is x + y = 30. (20, 2) lies inside; (25, 25) lies in the
    // triangle's bounding box but past that side; (35, 35) lies outside both.
    const std::vector<std::pair<int, int>> spots = {{2, 2}, {20, 2}, {2, 20}, {25, 25}, {35, 35}};
    for (const bool triangle : {false, true}) {
        ParticleDefinition def;
        def.clipPolygon = triangle ? std::vector<ParticlePoint>{{0, 0}, {30, 0}, {0, 30}}
                                   : std::vector<ParticlePoint>{{0, 0}, {30, 0}};
        ParticleEmitter emitter(def, &image);
        for (const auto& [x, y] : spots)
            emitter.particles[emitter.particleCount++] =
                Still(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        MemoryImage frame(40, 40);
        Graphics g(frame);
        emitter.Draw(g);
        for (const auto& [x, y] : spots) {
            const bool inside = x + y < 30;
            EXPECT_EQ(frame.GetPixel(x, y).a, !triangle || inside ? 255 : 0)
                << x << "," << y << " triangle " << triangle;
        }
    }
}

TEST(ParticleEmitter, ParticlesFarOffScreenDrawNothing)
{
    MemoryImage image = Solid(2, 2, gColorWhite);
    ParticleDefinition def;
    def.clipPolygon = {{0, 0}, {10, 0}, {0, 10}};
    for (const bool clipped : {false, true}) {
        ParticleEmitter emitter(clipped ? def : ParticleDefinition{}, &image);
        // Coordinates like these do not fit an int, and NaN fails ordinary range comparisons, so
        // both must be dealt with before any pixel is addressed. Clipped and unclipped drawing are
        // each tried with smoothing off and on.
        emitter.particles[0] = Still(1e30f, -1e30f, 1e20f);
        emitter.particles[1] = Still(NAN, NAN, NAN);
        emitter.particleCount = 2;
        for (const bool smooth : {false, true}) {
            MemoryImage frame(10, 10);
            Graphics g(frame);
            g.Set3DEnabled(smooth);
            emitter.Draw(g);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                    EXPECT_EQ(frame.GetPixel(x, y).a, 0) << x << "," << y << (clipped ? " clipped" : "");
        }
    }
}

TEST(ParticleEmitter, TheFirstParticleDrawsItsValuesInOrderFromTheSharedGenerator)
{
    // The ranges differ from field to field, so two values drawn in swapped order would not match.
    // With a rate of 1, one step of a whole second emits a single particle.
    ParticleDefinition def;
    ParticleParams& params = def.params;
    params.emissionRate = 1;
    params.lifetime = ParticleEmitter::kEndless;
    params.lifeMin = 2.0f;
    params.lifeMax = 4.0f;
    params.direction = 1.0f;
    params.spread = 0.5f;
    params.speedMin = 3.0f;
    params.speedMax = 5.0f;
    params.gravityMin = 1.0f;
    params.gravityMax = 2.0f;
    params.radialMin = -1.0f;
    params.radialMax = 1.0f;
    params.tangentialMin = 0.5f;
    params.tangentialMax = 0.75f;
    params.sizeStart = 1.0f;
    params.sizeEnd = 0.5f;
    params.sizeVariation = 0.5f;
    params.spinStart = 0.2f;
    params.spinEnd = 1.0f;
    params.spinVariation = 0.3f;
    for (int i = 0; i < 4; ++i) {
        params.colorStart[i] = 0.2f * static_cast<float>(i + 1);
        params.colorEnd[i] = 0.1f * static_cast<float>(i + 1);
    }
    params.colorVariation = 0.4f;
    params.alphaVariation = 0.8f;
    auto emitter = Running(def, nullptr, 100.0f, 50.0f);

    // The generator is set to its start, and a second one started alike gives the expected
    // values, drawn in the order the emitter draws them.
    SharedParticleRandom() = ParticleRandom{};
    ParticleRandom r;
    emitter->Update(1.0f);
    ASSERT_EQ(emitter->particleCount, 1);
    const Particle& p = emitter->particles[0];

    const float life = r.Next(2.0f, 4.0f);
    EXPECT_EQ(p.life, life);
    r.Next(0.0f, 1.0f); // the point along the emitter's path, which stood still
    EXPECT_EQ(p.x, 100.0f + r.Next(-2.0f, 2.0f));
    EXPECT_EQ(p.y, 50.0f + r.Next(-2.0f, 2.0f));
    // Angles count from straight up, hence the quarter turn taken off, and the spread is centred
    // on the direction, hence the half of 0.5. The terms keep this order because the comparison is
    // exact and floats round differently in another.
    const float angle = r.Next(0.0f, 0.5f) + (1.0f - 1.5707964f) - 0.25f;
    const float speed = r.Next(3.0f, 5.0f);
    EXPECT_EQ(p.vx, std::cos(angle) * speed);
    EXPECT_EQ(p.vy, std::sin(angle) * speed);
    EXPECT_EQ(p.gravity, r.Next(1.0f, 2.0f));
    EXPECT_EQ(p.radial, r.Next(-1.0f, 1.0f));
    EXPECT_EQ(p.tangential, r.Next(0.5f, 0.75f));
    // The variation says how far the start may move towards the end value: from 1.0 to 1.0 - 0.5 *
    // 0.5 = 0.75. The change per second is then chosen so that the size reaches the end value when
    // the life is over.
    const float size = r.Next(1.0f, 1.0f + (0.5f - 1.0f) * 0.5f);
    EXPECT_EQ(p.size, size);
    EXPECT_EQ(p.sizeChange, (0.5f - size) / life);
    const float spin = r.Next(0.2f, 0.2f + (1.0f - 0.2f) * 0.3f);
    EXPECT_EQ(p.spin, spin);
    EXPECT_EQ(p.spinChange, (1.0f - spin) / life);
    const float* start = params.colorStart;
    const float* end = params.colorEnd;
    const float red = r.Next(start[0], start[0] + (end[0] - start[0]) * 0.4f);
    const float green = r.Next(start[1], start[1] + (end[1] - start[1]) * 0.4f);
    const float blue = r.Next(start[2], start[2] + (end[2] - start[2]) * 0.4f);
    // Alpha has its own variation: 0.8 - 0.4 * 0.8 = 0.48 is the far bound, while the three
    // colours use 0.4.
    const float alpha = r.Next(start[3], start[3] + (end[3] - start[3]) * 0.8f);
    EXPECT_EQ(p.red, red);
    EXPECT_EQ(p.green, green);
    EXPECT_EQ(p.blue, blue);
    EXPECT_EQ(p.alpha, alpha);
    EXPECT_EQ(p.alphaChange, (end[3] - alpha) / life);
    EXPECT_EQ(SharedParticleRandom().State(), r.State()) << "nothing else was drawn";
    // The first value of the generator at its start is fixed by its constants.
    EXPECT_EQ(life, static_cast<float>(2.0 + 2.0 * 38.0 / 65535.0));
}

TEST(ParticleEmitter, FileWithANumberThatIsNotFiniteGivesAnEmptyEmitter)
{
    TempFolder folder;
    Sexy::ParticleDefinition def = SteadyDefinition(50, -1.0f);
    def.params.speedMax = std::nanf("");
    def.params.speedMin = std::nanf("");
    // The constructor reports the damage on the error stream, so capturing has to begin before it
    // runs and end right after.
    testing::internal::CaptureStderr();
    ParticleEmitter emitter(WriteParticleFile(folder, "nan.psi", def), nullptr);
    const std::string errors = testing::internal::GetCapturedStderr();
    for (int step = 0; step < 4; ++step)
        emitter.Update(0.05f);
    EXPECT_EQ(emitter.particleCount, 0);
    // The file asked for a rate of 50. Zero shows that the whole definition was dropped and not
    // just the bad speeds.
    EXPECT_EQ(emitter.params.emissionRate, 0);
    EXPECT_NE(errors.find("nan.psi is damaged"), std::string::npos) << errors;
}
