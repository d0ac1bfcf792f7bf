// A particle file read, checked, run for a few steps and drawn, as the game spawns it.
#include "framework/Graphics.h"
#include "framework/MemoryImage.h"
#include "services/ParticleEmitter.h"
#include "services/ParticleFile.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const Sexy::ParticleDefinition definition = Sexy::ReadParticleDefinition(FuzzText(data, size));
    // Writing comes before the check for finite values, so the writer also meets definitions that
    // the check then turns away.
    Sexy::WriteParticleDefinition(definition);
    std::string problem;
    if (!Sexy::HasOnlyFiniteValues(definition, problem))
        return 0;
    // Built once and kept for later runs; the emitter receives its address, so it must outlive the
    // emitter.
    static Sexy::MemoryImage picture = [] {
        Sexy::MemoryImage image(4, 4);
        image.Clear(Sexy::gColorWhite);
        return image;
    }();
    static Sexy::MemoryImage frame(64, 48);
    Sexy::ParticleEmitter emitter(definition, &picture);
    emitter.SetPosition(32.0f, 24.0f);
    // Eight steps of 0.05 cover 0.4 in all, with 3D on for even steps and off for odd ones.
    for (int step = 0; step < 8; ++step) {
        emitter.Update(0.05f);
        Sexy::Graphics g(frame);
        g.Set3DEnabled(step % 2 == 0);
        emitter.Draw(g);
    }
    return 0;
}
