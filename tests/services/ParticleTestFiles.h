/*
 * Builds a predictable particle definition and stores definitions as files in a test's temporary
 * folder, so that tests load them by path.
 */
#pragma once

#include "services/ParticleFile.h"

#include "TempFolder.h"

#include <string>

// A plain emitter: white, long-lived, motionless particles, so tests can count and place them.
inline Sexy::ParticleDefinition SteadyDefinition(int32_t rate, float lifetime)
{
    Sexy::ParticleDefinition def;
    def.params.emissionRate = rate;
    def.params.lifetime = lifetime;
    // Far longer than the tests simulate, so the number alive equals the number born unless a test
    // shortens it.
    def.params.lifeMin = 100.0f;
    def.params.lifeMax = 100.0f;
    def.params.sizeStart = 1.0f;
    def.params.sizeEnd = 1.0f;
    for (int i = 0; i < 4; ++i) {
        def.params.colorStart[i] = 1.0f;
        def.params.colorEnd[i] = 1.0f;
    }
    return def;
}

inline std::string WriteParticleFile(const TempFolder& folder, const std::string& name,
                                     const Sexy::ParticleDefinition& def)
{
    return folder.Write(name, Sexy::WriteParticleDefinition(def));
}
