#include "services/ParticleEmitter.h"

#include "framework/Graphics.h"
#include "framework/MemoryImage.h"

#include <benchmark/benchmark.h>

using namespace Sexy;

namespace {

// A full emitter of 500 long-lived particles spread over the screen, as a busy effect is.
std::unique_ptr<ParticleEmitter> FullEmitter(Image* image, bool additive)
{
    ParticleDefinition def;
    def.params.emissionRate = 20000;
    def.params.lifetime = -1.0f;
    def.params.lifeMin = 1000.0f;
    def.params.lifeMax = 1000.0f;
    def.params.spread = 6.2831855f;
    def.params.speedMin = 0.5f;
    def.params.speedMax = 2.0f;
    def.params.radialMin = -1.0f;
    def.params.radialMax = 1.0f;
    def.params.sizeStart = 1.0f;
    def.params.sizeEnd = 0.5f;
    def.params.spinEnd = 3.0f;
    for (int i = 0; i < 4; ++i) {
        def.params.colorStart[i] = 1.0f;
        def.params.colorEnd[i] = 0.5f;
    }
    def.additive = additive ? 1 : 0;
    auto emitter = std::make_unique<ParticleEmitter>(def, image);
    emitter->Start(400, 300);
    emitter->Update(0.05f);
    return emitter;
}

MemoryImage ParticleImage()
{
    MemoryImage image(16, 16);
    image.Clear(gColorWhite);
    return image;
}

void Update500(benchmark::State& state)
{
    MemoryImage image = ParticleImage();
    auto emitter = FullEmitter(&image, false);
    for (auto _ : state) {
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
    g.Set3DEnabled(state.range(0) != 0);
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
    MemoryImage frame(800, 600);
    Graphics g(frame);
    g.Set3DEnabled(true);
    for (auto _ : state) {
        emitter->Update(0.05f);
        emitter->Draw(g);
        benchmark::DoNotOptimize(frame.GetBits());
    }
}

} // namespace

BENCHMARK(Update500)->Unit(benchmark::kMicrosecond);
BENCHMARK(Draw500)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdateAndDraw500)->Unit(benchmark::kMicrosecond);
