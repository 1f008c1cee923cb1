// Sound effects synthesised from noise, filters and a few partials. Every effect is
// normalised to the same peak so that the mixer, not the file, decides loudness.

#include "tools/content/ContentGenerator.h"
#include "tools/content/Determinism.h"

#include <algorithm>
#include <string>

namespace tools {

namespace {

// Samples per second. Clip lengths, filter coefficients and the WAV header all derive from it, and
// partials must stay below half of it, 11025 Hz.
constexpr int kRate = 22050;

using Samples = std::vector<double>;

// Adding 0.5 rounds to the nearest sample instead of cutting off, so a product that lands just
// under a whole number loses nothing: 0.26 s gives 5733.
Samples silence(double seconds) { return Samples(static_cast<std::size_t>(seconds * kRate + 0.5), 0.0); }
double timeOf(std::size_t i) { return static_cast<double>(i) / kRate; }

// Resonant band-pass (two-pole, constant peak gain).
class BandPass {
public:
    BandPass(double freq, double q) { tune(freq, q); }
    // Replaces only the coefficients and keeps the stored samples, so a sweep can retune on each
    // sample without a jump. A higher q narrows the band.
    void tune(double freq, double q) {
        const double w = kTwoPi * freq / kRate;
        const double alpha = dsin(w) / (2 * q), cw = dcos(w), a0 = 1 + alpha;
        b0_ = alpha / a0;
        a1_ = -2 * cw / a0;
        a2_ = (1 - alpha) / a0;
    }
    double operator()(double x) {
        // The input weights are b0, 0 and -b0, so one field serves both and x1_ is needed only to
        // become x2_. The older values must be shifted first, or both slots would hold the same
        // sample.
        const double y = b0_ * x - b0_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_ = 0, a1_ = 0, a2_ = 0, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class LowPass {
public:
    // One-pole smoother: each call moves the output by the fraction k_ towards the input. At 180
    // Hz k_ is about 0.05, so slow changes pass and fast ones average out.
    explicit LowPass(double freq) : k_(1 - dexp(-kTwoPi * freq / kRate)) {}
    double operator()(double x) { return y_ += k_ * (x - y_); }

private:
    double k_, y_ = 0;
};

// attack then exponential decay; zero before `start`
double envelope(double t, double start, double attack, double decay) {
    if (t < start) return 0;
    const double u = t - start;
    // Rises in a straight line to 1, then falls to about 0.37 after each further decay seconds.
    // With attack 0.002 and decay 0.03, a strike at 0 reaches 0.37 at 0.032 s. An attack of 0
    // skips this line, so it never divides by zero.
    if (u < attack) return u / attack;
    return dexp(-(u - attack) / decay);
}

void normalise(Samples& s, double peak = 0.89) {
    double m = 0;
    for (double v : s) m = std::max(m, std::fabs(v));
    // A silent clip has no peak to divide by and is left as it is.
    if (m > 0)
        for (double& v : s) v *= peak / m;
    // A few milliseconds of fade at both ends so that no effect starts or stops with a click.
    const std::size_t fade = std::min<std::size_t>(s.size() / 4, kRate / 400);
    // At this rate the fade is 55 samples, about 2.5 ms, and the quarter-length cap keeps the two
    // ends apart in very short clips. The first and last samples become exactly 0. It runs after
    // the scaling, so a peak inside the fade ends up below the target.
    for (std::size_t i = 0; i < fade; ++i) {
        const double g = static_cast<double>(i) / fade;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

enum class Surface { Wood, Concrete, Carpet };

Samples footstep(Surface surface, int variant) {
    // Surfaces are 17 seeds apart, so their variants don't collide: variants 1 to 4 use 1001 to
    // 1004 for wood and 1018 to 1021 for concrete. The order of the draws below is part of the
    // sound; an extra draw changes all that follow.
    Prng rng(1000 + static_cast<int>(surface) * 17 + variant);
    Samples s = silence(surface == Surface::Carpet ? 0.3 : 0.26);
    // A step is a heel strike then a lighter toe strike a moment later.
    const double toe = rng.range(0.045, 0.075);
    switch (surface) {
    case Surface::Wood: {
        BandPass body(rng.range(650, 900), 3.5), knock(rng.range(160, 220), 6);
        const double f = rng.range(95, 125);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = timeOf(i), n = rng.signedUnit();
            // The heel at full strength and the toe at 0.55 share one envelope, so both strikes
            // ring the same two filters. The low sine in the next line follows the heel only.
            const double e = envelope(t, 0, 0.002, 0.03) + 0.55 * envelope(t, toe, 0.002, 0.025);
            s[i] = body(n) * e * 2.0 + knock(n) * e * 3.0 + 0.5 * dsin(kTwoPi * f * t) * envelope(t, 0, 0.003, 0.04);
        }
        break;
    }
    case Surface::Concrete: {
        BandPass grit(rng.range(2200, 3200), 1.2), thud(rng.range(120, 160), 2);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = timeOf(i), n = rng.signedUnit();
            const double e = envelope(t, 0, 0.001, 0.015) + 0.6 * envelope(t, toe, 0.001, 0.012);
            // A soft scrape that starts 10 ms after the toe lands. The thud below belongs to the
            // heel alone, which keeps the toe lighter.
            const double scuff = envelope(t, toe + 0.01, 0.02, 0.05) * 0.15;
            s[i] = grit(n) * (e + scuff) * 1.6 + thud(n) * envelope(t, 0, 0.001, 0.025) * 1.5;
        }
        break;
    }
    case Surface::Carpet: {
        // Two low-passes in a row cut the highs more steeply than one. With attacks of 12 and 15
        // ms instead of 1 or 2, the strike loses its edge.
        LowPass soft(rng.range(500, 700)), softer(rng.range(900, 1200));
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = timeOf(i), n = rng.signedUnit();
            const double e = envelope(t, 0, 0.012, 0.05) + 0.7 * envelope(t, toe, 0.015, 0.06);
            s[i] = softer(soft(n)) * e;
        }
        break;
    }
    }
    // Carpet is scaled to a lower peak than the hard floors, so it stays quieter in the file
    // itself.
    normalise(s, surface == Surface::Carpet ? 0.6 : 0.89);
    return s;
}

Samples keyJingle() {
    Prng rng(2100);
    Samples s = silence(0.7);
    struct Strike {
        double at, freq, decay, level;
    };
    // Nine strikes of five partials each give 45 decaying sines, summed for each sample below.
    std::vector<Strike> strikes;
    const double partials[] = {2310, 3170, 4420, 5630, 6970};
    for (int k = 0; k < 9; ++k) {
        // The factor k > 0 is 0 for the first strike, which pins it to 0.01 s, where the clink
        // sits too. The random number is still drawn, so the sequence stays the same.
        const double at = 0.01 + rng.range(0, 0.35) * (k > 0);
        // Values in braces are evaluated left to right, so pitch, decay and level take their
        // random numbers in a fixed order on any compiler.
        for (double p : partials)
            strikes.push_back({at, p * rng.range(0.93, 1.07), rng.range(0.05, 0.18), rng.range(0.3, 1.0)});
    }
    BandPass clink(4500, 0.8);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        double v = 0;
        // The sine runs on time since the strike, so each partial begins at zero and not in
        // mid-swing.
        for (const Strike& st : strikes)
            if (t >= st.at) v += st.level * dsin(kTwoPi * st.freq * (t - st.at)) * envelope(t, st.at, 0.001, st.decay);
        v += clink(rng.signedUnit()) * envelope(t, 0.01, 0.001, 0.01) * 2;
        s[i] = v;
    }
    normalise(s, 0.8);
    return s;
}

Samples doorOpen() {
    Prng rng(2200);
    Samples s = silence(1.9);
    // The creak: stick-slip pulses whose rate wanders, rung through two hinge resonances.
    BandPass r1(620, 9), r2(1350, 12), low(60, 2);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        double v = 0;
        if (t < 1.35) {
            // Pulses per second. Both sines stay positive up to 1.35 s, so the rate lies between
            // about 100 and 340, and the noise term makes the creak uneven.
            const double rate = 140 + 160 * dsin(t * 2.3) * dsin(t * 0.9 + 0.4) + 40 * rng.signedUnit();
            phase += rate / kRate;
            double pulse = 0;
            // The phase gains far less than 1 per sample, so one pulse at a time is enough.
            // Subtracting 1 instead of resetting to 0 keeps the remainder and with it the average
            // rate.
            if (phase >= 1) {
                phase -= 1;
                pulse = 1;
            }
            // Reaches 0 at 1.35 s, just as the creak branch stops running, so nothing is cut off
            // in mid-sound.
            const double swell = smoothstep(0, 0.15, t) * (1 - smoothstep(1.15, 1.35, t));
            v += (r1(pulse) * 3 + r2(pulse) * 2) * swell;
        }
        // The thud as the door swings against its stop.
        const double hit = envelope(t, 1.4, 0.002, 0.09);
        // hit is 0 before 1.4 s, which silences the sine while its time is negative. The low
        // filter is fed from the start, so it has settled by the time the thud opens it.
        v += 0.8 * dsin(kTwoPi * 62 * (t - 1.4)) * hit + low(rng.signedUnit()) * hit * 6;
        s[i] = v;
    }
    normalise(s);
    return s;
}

Samples click(bool on) {
    Prng rng(on ? 2300 : 2301);
    Samples s = silence(0.12);
    // Two snaps: the switch leaves one detent and lands in the next.
    const double second = on ? 0.035 : 0.025;
    BandPass ping(on ? 3400 : 2600, 14), body(on ? 1200 : 900, 3);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i), n = rng.signedUnit();
        // Switching on goes soft then loud, at 4 and 39 ms; switching off goes loud then soft, at
        // 4 and 29 ms.
        const double e = envelope(t, 0.004, 0.0005, 0.004) * (on ? 0.6 : 1.0) + envelope(t, 0.004 + second, 0.0005, 0.006) * (on ? 1.0 : 0.6);
        s[i] = ping(n) * e * 4 + body(n) * e;
    }
    normalise(s, 0.7);
    return s;
}

Samples landing() {
    Prng rng(2400);
    Samples s = silence(0.45);
    // A 180 Hz low-pass leaves only about a sixth of the noise's strength, which is why thump is
    // multiplied by 5 below.
    LowPass thump(180), dust(1800);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i), n = rng.signedUnit();
        const double f = 70 - 20 * clamp01(t / 0.2);  // pitch sags as the floor gives
        s[i] = dsin(kTwoPi * f * t) * envelope(t, 0, 0.004, 0.08) + thump(n) * envelope(t, 0, 0.002, 0.06) * 5 +
               dust(n) * envelope(t, 0.01, 0.01, 0.06) * 0.35;
    }
    normalise(s);
    return s;
}

Samples jump() {
    Prng rng(2500);
    Samples s = silence(0.32);
    BandPass swish(700, 1.5);
    BandPass scuff(2600, 1.5);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i), n = rng.signedUnit();
        // Sweeps from 600 to 2800 Hz over 0.25 s. As this runs before the first sample is
        // filtered, the 700 given to the constructor is never heard.
        swish.tune(600 + 2200 * clamp01(t / 0.25), 1.5);  // cloth rushing upwards
        const double rise = smoothstep(0, 0.12, t) * (1 - smoothstep(0.14, 0.3, t));
        s[i] = swish(n) * rise + scuff(n) * envelope(t, 0, 0.001, 0.02) * 1.2;
    }
    normalise(s, 0.75);
    return s;
}

// Ten seconds that loop without a seam: every partial and every slow swell completes a whole
// number of cycles, and the noise bed is filtered around the loop so its state wraps too.
Samples drone() {
    Prng rng(2600);
    const double seconds = 10;
    Samples s = silence(seconds);
    struct Partial {
        int cycles;  // per loop
        double level;
        int swellCycles;
    };
    // Cycles per 10 s loop, so 550 is 55 Hz. The 553 beside it is 55.3 Hz, and the two beat three
    // times per loop, again a whole number. New entries must stay whole too, or the loop will
    // click.
    const Partial partials[] = {{550, 0.5, 1}, {553, 0.4, 2}, {825, 0.22, 3}, {1102, 0.12, 1}, {1165, 0.1, 5}, {389, 0.3, 2}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double u = timeOf(i) / seconds;  // loop position 0..1
        double v = 0;
        // Each swell moves between 0.2 and 1. Using p.cycles as a phase offset keeps the swells
        // from rising together.
        for (const Partial& p : partials)
            v += p.level * dsin(kTwoPi * p.cycles * u) * (0.6 + 0.4 * dsin(kTwoPi * p.swellCycles * u + p.cycles));
        s[i] = v;
    }
    Samples noise(s.size());
    for (double& n : noise) n = rng.signedUnit();
    LowPass a(140), b(140);
    double last = 0;
    // The first pass only fills the filters with the end of the noise. The second starts from that
    // state, so its first sample follows on from its last.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < s.size(); ++i) {
            last = b(a(noise[i]));
            if (pass == 1) s[i] += last * 4 * (0.7 + 0.3 * dsin(kTwoPi * 3 * timeOf(i) / seconds));
        }
    double m = 0;
    for (double v : s) m = std::max(m, std::fabs(v));
    for (double& v : s) v *= 0.6 / m;  // no end fades: it must loop
    return s;
}

Samples creatureStep(int variant) {
    Prng rng(2700 + variant);
    Samples s = silence(0.6);
    LowPass mud(rng.range(300, 420));
    BandPass scrape(rng.range(1400, 1900), 2.5);
    const double f0 = rng.range(44, 52);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i), n = rng.signedUnit();
        // The pitch value drops by 30 percent over 0.3 s, for instance from 50 to 35 Hz.
        const double f = f0 * (1 - 0.3 * clamp01(t / 0.3));
        s[i] = dsin(kTwoPi * f * t) * envelope(t, 0, 0.006, 0.12) +
               mud(n) * envelope(t, 0.005, 0.02, 0.09) * 3 +              // wet squelch
               scrape(n) * envelope(t, 0.12, 0.06, 0.12) * 0.25;          // claws dragging after
    }
    normalise(s);
    return s;
}

Samples chaseSting() {
    Prng rng(2800);
    Samples s = silence(2.6);
    // A dissonant stab: detuned saws a semitone apart, a screech sliding up, and a low boom.
    const double notes[] = {220.0, 233.08, 311.13, 329.63, 466.16};
    // Two oscillators per note: k / 2 picks the note and an odd k plays it 0.6 percent sharp. For
    // 220 Hz the partner runs at 221.32, and the pair beats slowly.
    std::vector<double> phases(std::size(notes) * 2, 0.0);
    BandPass screech(1800, 6);
    LowPass tame(3500);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        double saws = 0;
        for (std::size_t k = 0; k < phases.size(); ++k) {
            const double detune = (k % 2 == 0) ? 1.0 : 1.006;
            phases[k] += notes[k / 2] * detune / kRate;
            // Dropping the whole part keeps the phase in 0 to 1, which the next line stretches
            // into a saw from -1 to 1.
            phases[k] -= std::floor(phases[k]);
            saws += phases[k] * 2 - 1;
        }
        screech.tune(1800 + 1600 * clamp01(t / 1.6), 6);
        const double n = rng.signedUnit();
        // The saws hit at once and die away, while the screech fades in from 0.05 s, is full by
        // 0.5 s and is gone at 2.4 s, before the clip ends.
        s[i] = tame(saws) * 0.35 * envelope(t, 0, 0.008, 0.9) + screech(n) * 2.5 * smoothstep(0.05, 0.5, t) * (1 - smoothstep(1.4, 2.4, t)) +
               dsin(kTwoPi * (48 - 12 * clamp01(t)) * t) * envelope(t, 0, 0.005, 0.5) * 0.9;
    }
    normalise(s);
    return s;
}

// One beat of a heart, "lub-dub", filling its clip exactly so that it also loops at 67 beats a
// minute. The game restarts it at each beat, up to 150 a minute as Grimby comes near, so the
// sound is over by 0.38 s and a restart at 0.4 s cuts nothing but silence.
Samples heartbeat() {
    Samples s = silence(0.9);
    LowPass soft(180);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double lub = dsin(kTwoPi * (58 - 14 * clamp01(t / 0.12)) * t) * envelope(t, 0.0, 0.012, 0.05);
        // Before 0.28 s the envelope holds this beat at 0. Then it drops from 72 to 54 Hz in 0.1
        // s, shorter and quieter than the first.
        const double dub = dsin(kTwoPi * (72 - 18 * clamp01((t - 0.28) / 0.1)) * t) * envelope(t, 0.28, 0.01, 0.04) * 0.7;
        // An exponential decay never quite reaches 0, so this gate closes it between 0.34 and 0.38
        // s. It sits outside the filter so that the filter's own tail is cut as well.
        s[i] = soft(lub + dub) * 3 * (1 - smoothstep(0.34, 0.38, t));
    }
    normalise(s);
    return s;
}

// The scare: a rasping shriek that rises, wavers and breaks off.
Samples scream() {
    Prng rng(2900);
    Samples s = silence(1.3);
    BandPass throat(900, 3), rasp(2600, 4);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i), n = rng.signedUnit();
        const double f = 520 + 380 * smoothstep(0, 0.35, t) + 40 * dsin(kTwoPi * 7 * t);
        // The pitch changes all the time, so the phase is summed step by step; f * t would bend
        // the pitch by more than intended as f moves.
        phase += f / kRate;
        phase -= std::floor(phase);
        // A saw with a sine an octave above it; whole multiples of the phase join up when it
        // wraps.
        const double voice = (phase * 2 - 1) + 0.5 * dsin(kTwoPi * 2 * phase);
        throat.tune(700 + 900 * smoothstep(0, 0.4, t), 3);
        // Closes at 1.28 s, inside the 1.3 s clip, so the ending comes from this curve and not
        // from the short fade in normalise().
        const double level = smoothstep(0, 0.04, t) * (1 - smoothstep(0.9, 1.28, t));
        s[i] = (throat(voice) * 2 + rasp(n) * 1.2 + voice * 0.15) * level;
    }
    normalise(s);
    return s;
}

// Low byte first, as RIFF files require, whatever the machine's own order.
void putLE(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

} // namespace

std::vector<std::uint8_t> encodeWav(const std::vector<double>& samples) {
    // Two bytes per mono sample, so the chunk has an even length and needs no RIFF pad byte.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // This size leaves out the first 8 bytes of the 44-byte header. A 0.12 s click has 2646
    // samples, so 5292 data bytes, 5328 here and a file of 5336.
    putLE(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLE(out, 16, 4);        // format chunk size
    putLE(out, 1, 2);         // PCM
    putLE(out, 1, 2);         // mono
    putLE(out, kRate, 4);
    putLE(out, kRate * 2, 4);  // bytes per second
    putLE(out, 2, 2);         // block align
    putLE(out, 16, 2);        // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putLE(out, dataBytes, 4);
    for (double v : samples) {
        // Clamping comes first so that nothing overflows 16 bits. 1 becomes 32767 and -1 becomes
        // -32767, so -32768 is not used.
        const double q = std::floor(std::clamp(v, -1.0, 1.0) * 32767.0 + 0.5);
        // Going through a signed integer matters, because converting a negative double straight to
        // unsigned is undefined. The mask then keeps the two's complement bits: -1 is written as
        // 0xFFFF.
        putLE(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(q)) & 0xFFFFu, 2);
    }
    return out;
}

std::vector<GeneratedFile> generateSounds() {
    std::vector<GeneratedFile> out;
    // Names are relative paths under sounds/. The synthesis functions hold their own fixed seeds
    // and share no state, so the order of these calls decides the order of the list and not how a
    // clip sounds.
    auto add = [&](const std::string& name, const Samples& s) { out.push_back({"sounds/" + name + ".wav", encodeWav(s)}); };
    const struct {
        Surface surface;
        const char* name;
    } surfaces[] = {{Surface::Wood, "wood"}, {Surface::Concrete, "concrete"}, {Surface::Carpet, "carpet"}};
    // Gives footstep_wood_1 to footstep_carpet_4, twelve clips. The number is also the seed
    // offset, so renumbering changes the sound.
    for (const auto& sf : surfaces)
        for (int v = 1; v <= 4; ++v) add(std::string("footstep_") + sf.name + "_" + std::to_string(v), footstep(sf.surface, v));
    add("key_pickup", keyJingle());
    add("door_open", doorOpen());
    add("flashlight_on", click(true));
    add("flashlight_off", click(false));
    add("land", landing());
    add("jump", jump());
    add("ambient_drone", drone());
    add("grimby_step_1", creatureStep(1));
    add("grimby_step_2", creatureStep(2));
    add("chase_sting", chaseSting());
    add("heartbeat", heartbeat());
    add("grimby_scream", scream());
    return out;
}

} // namespace tools
