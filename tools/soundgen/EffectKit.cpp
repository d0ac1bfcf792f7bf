/*
 * Builds short sounds that the effects layer: struck ones come from modal partials, the sweep from
 * filtered noise. Each call returns a new signal, and those using noise advance the caller's
 * generator.
 */
#include "tools/soundgen/EffectKit.h"

namespace soundgen {

Signal Chime(std::initializer_list<double> notes, double spacing, double decay, double seconds)
{
    Signal out = Signal::Mono(seconds);
    double at = 0.0;
    for (const double note : notes) {
        // Each bar rings to the end of the buffer: with 0.75 s and a spacing of 0.065, the fourth
        // starts at 0.195 and gets 0.555 s. The 0.05 floor prevents a zero or negative length when
        // notes outrun the buffer.
        const Signal bar =
            Modal(MidiToHz(note), {{1.0, 1.0, decay}, {2.76, 0.3, decay * 0.35}, {5.40, 0.12, decay * 0.15}},
                  std::max(0.05, seconds - at), 0.0008);
        Add(out, bar, at);
        at += spacing;
    }
    return out;
}

Signal Whoosh(double seconds, double fromHz, double toHz, double q, double attack, double decay, Noise& noise)
{
    Svf band(fromHz, q);
    std::size_t frame = 0;
    return Render(seconds, [&](double t) {
        // Retuning every 16th frame, the first included, saves work. The glide is exponential, so
        // 500 to 6000 Hz passes about 1732 Hz halfway.
        if (frame++ % 16 == 0)
            band.Set(fromHz * std::pow(toHz / fromHz, std::min(1.0, t / seconds)), q);
        return Strike(t, attack, decay) * band.BandPass(noise.White());
    });
}

Signal Knock(double frequency, Noise& noise)
{
    Signal out = Modal(frequency, {{1.0, 1.0, 0.03}, {2.3, 0.5, 0.015}, {4.1, 0.25, 0.008}}, 0.18, 0.0005);
    auto thud = Biquad::LowPass(2500.0);
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] += static_cast<float>(0.5 * Strike(static_cast<double>(i) / kSampleRate, 0.0003, 0.006)) *
                          thud.Process(noise.White());
    return out;
}

Signal Metal(double frequency, double decay, double seconds)
{
    return Modal(frequency,
                 {{1.0, 0.8, decay},
                  {2.41, 0.6, decay * 0.8},
                  {3.87, 0.45, decay * 0.6},
                  {5.12, 0.35, decay * 0.5},
                  {6.93, 0.25, decay * 0.35},
                  {8.31, 0.15, decay * 0.25}},
                 seconds, 0.0003);
}

} // namespace soundgen
