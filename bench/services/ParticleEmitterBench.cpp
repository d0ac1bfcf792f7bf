/*
 * Measures a crowded particle emitter in three ways: stepping it, drawing it, and both together.
 * Each case first builds an emitter and runs it through a warm-up, so timing begins with the
 * particles already spread out. The cases that step the emitter take a snapshot after that warm-up
 * and put it back, with the clock paused, before each step; the drawing case never steps it and
 * needs no snapshot.
 */
#include "services/ParticleEmitter.h"

#include "framework/Graphics.h"
#include "framework/MemoryImage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

using namespace Sexy;

namespace {

// A busy effect: 500 long-lived particles of mixed sizes, colours and turns, spread some
// hundred pixels around the middle of the screen.
std::unique_ptr<ParticleEmitter> FullEmitter(Image* image, bool additive)
{
    ParticleDefinition def;
    def.params.emissionRate = 20000;
    def.params.lifetime = -1.0f;
    // Far longer than the warm-up, which lasts 40 * 0.05 = 2 time units, so particles are not near
    // the end of their life when timing starts.
    def.params.lifeMin = 1000.0f;
    def.params.lifeMax = 1000.0f;
    // Two pi, a full circle in radians.
    def.params.spread = 6.2831855f;
    def.params.speedMin = 0.5f;
    def.params.speedMax = 2.0f;
    def.params.radialMin = -1.0f;
    def.params.radialMax = 1.0f;
    def.params.sizeStart = 1.0f;
    def.params.sizeEnd = 0.5f;
    def.params.sizeVariation = 1.0f;
    def.params.spinEnd = 6.0f;
    def.params.spinVariation = 1.0f;
    for (int i = 0; i < 4; ++i) {
        def.params.colorStart[i] = 1.0f;
        def.params.colorEnd[i] = 0.5f;
    }
    def.params.colorVariation = 1.0f;
    def.params.alphaVariation = 1.0f;
    def.additive = additive ? 1 : 0;
    auto emitter = std::make_unique<ParticleEmitter>(def, image);
    emitter->Start(400, 300);
    // Spreads the particles out before anything is timed, in steps as long as the timed ones.
    for (int step = 0; step < 40; ++step)
        emitter->Update(0.05f);
    return emitter;
}

// What a step changes, put back before every timed step: each iteration then moves and draws
// the same particles, instead of particles that age, spread and leave the screen as the run
// goes on.
class EmitterState {
public:
    // Copies the fields by value, so later updates of the emitter leave the snapshot untouched.
    explicit EmitterState(const ParticleEmitter& e)
        : particles(e.particles), count(e.particleCount), age(e.age), residue(e.emissionResidue),
          previousX(e.previousX), previousY(e.previousY)
    {
    }

    void Restore(ParticleEmitter& e) const
    {
        // A fixed-size array assignment: it allocates nothing but copies all kMaxParticles slots
        // whatever the count, a cost the callers keep out of the timing.
        e.particles = particles;
        e.particleCount = count;
        e.age = age;
        e.emissionResidue = residue;
        e.previousX = previousX;
        e.previousY = previousY;
    }

private:
    std::array<Particle, ParticleEmitter::kMaxParticles> particles;
    int32_t count;
    float age;
    float residue;
    float previousX;
    float previousY;
};

// The game's default particle: a soft white blob of 16 x 16.
MemoryImage ParticleImage()
{
    MemoryImage image(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Distance from the pixel's centre to the image's centre, in units of the 8 pixel
            // radius. Alpha is 1.2 minus that, clamped: the middle pixels reach 255, (0, 8) has d
            // of about 0.94 and alpha 66, and a corner at 1.33 is clamped to 0.
            const double d = std::hypot(x + 0.5 - 8, y + 0.5 - 8) / 8;
            image.SetPixel(x, y, Color(255, 255, 255, static_cast<int>(255 * std::clamp(1.2 - d, 0.0, 1.0))));
        }
    return image;
}

void Update500(benchmark::State& state)
{
    // The emitter is given this image's address, so the image is declared first and outlives it.
    MemoryImage image = ParticleImage();
    auto emitter = FullEmitter(&image, false);
    // Must be taken after FullEmitter has done its warm-up, since this is the state each iteration
    // starts from.
    const EmitterState start(*emitter);
    for (auto _ : state) {
        state.PauseTiming();
        start.Restore(*emitter);
        state.ResumeTiming();
        emitter->Update(0.05f);
        benchmark::DoNotOptimize(emitter->particles.data());
    }
    state.SetLabel(std::to_string(emitter->particleCount) + " particles");
}

void Draw500(benchmark::State& state)
{
    MemoryImage image = ParticleImage();
    auto emitter = FullEmitter(&image, state.range(1) != 0);
    MemoryImage frame(800, 600);
    Graphics g(frame);
    // The first argument selects 3D drawing, the second, used above, additive blending.
    g.Set3DEnabled(state.range(0) != 0);
    // No Update here, so the particles keep their places; the frame is not cleared, so each pass
    // draws over the last.
    for (auto _ : state) {
        emitter->Draw(g);
        benchmark::DoNotOptimize(frame.GetBits());
    }
    state.SetLabel(std::string(state.range(0) ? "smooth" : "software") + (state.range(1) ? ", additive" : ""));
}

void UpdateAndDraw500(benchmark::State& state)
{
    MemoryImage image = ParticleImage();
    auto emitter = FullEmitter(&image, true);
    const EmitterState start(*emitter);
    MemoryImage frame(800, 600);
    Graphics g(frame);
    g.Set3DEnabled(true);
    for (auto _ : state) {
        // From here the step and the draw are timed as one.
        state.PauseTiming();
        start.Restore(*emitter);
        state.ResumeTiming();
        emitter->Update(0.05f);
        emitter->Draw(g);
        benchmark::DoNotOptimize(frame.GetBits());
    }
}

} // namespace

BENCHMARK(Update500)->Unit(benchmark::kMicrosecond);
// All four pairs of the two switches: {0, 1}, for instance, is labelled "software, additive".
BENCHMARK(Draw500)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdateAndDraw500)->Unit(benchmark::kMicrosecond);
