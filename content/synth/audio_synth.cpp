/*
 * Builds the game's sound effects, ambiences and music from simple waves and noise, with no
 * recorded samples. Make finds the named entry in Entries, seeds a synth from the name, runs the
 * entry's maker on an empty buffer and scales the result to a fixed peak. Makers add notes with
 * AddNote, which mixes into an interleaved stereo float buffer (left, right) and lengthens it as
 * needed. The filters work in place on whatever the buffer holds at that moment, so the order of
 * notes and filters inside a maker is part of the sound. Parts that need their own filter are
 * built in a separate buffer and added with Mix.
 */
#include "content/synth/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;
using Wave = AudioSynth::Wave;
using Note = AudioSynth::Note;

// Equal temperament: 69 is A4 (440 Hz).
double Midi(int note) {
  // Twelve semitones double the frequency: note 81 gives 440 * 2^(12/12) = 880 Hz, and note 60
  // gives 440 * 2^(-9/12), about 261.6 Hz.
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Shorthand for a note with a 5 ms attack, short enough to sound struck but long enough to soften
// the step from silence. The argument order differs from the Note struct: release comes before
// glideTo here, and pan is last. A glideTo of 0 means a steady pitch.
Note Tone(double start, double length, double frequency, Wave wave, float level,
          double release = 0.05, double glideTo = 0, float pan = 0) {
  return Note{start, length, frequency, glideTo, wave, level, pan, 0.005, release};
}

// Rounds down to whole stereo frames. A buffer holds two floats per frame, so callers double this
// before indexing or resizing. The time must not be negative, as the result is unsigned.
size_t Frames(double seconds) {
  return static_cast<size_t>(seconds * AudioSynth::kRate);
}

// Loops cleanly: the tail beyond length is folded back over the start.
void FoldLoop(std::vector<float>* buffer, double length) {
  size_t frames = Frames(length);
  // With no tail to fold, silence fills the gap so that the loop still has its exact length.
  if (buffer->size() / 2 <= frames) {
    buffer->resize(frames * 2, 0.0f);
    return;
  }
  // The distance moved is an even number of floats, so left stays on left. With a loop of 4 frames
  // and 6 in the buffer, frames 4 and 5 are added to frames 0 and 1. A tail longer than the loop
  // itself would land past the cut below and be lost.
  for (size_t i = frames * 2; i < buffer->size(); ++i) (*buffer)[i - frames * 2] += (*buffer)[i];
  buffer->resize(frames * 2);
}

// A loop of noise whose end meets its start: the extra second is cross-faded over the start.
void CrossFadeLoop(std::vector<float>* buffer, double length) {
  // The caller should supply length plus one second of sound, and length must be at least that one
  // second. A shorter buffer is padded with silence, which would make the start of the loop fade
  // in from nothing.
  size_t frames = Frames(length);
  size_t fade = Frames(1.0);
  if (buffer->size() / 2 < frames + fade) buffer->resize((frames + fade) * 2, 0.0f);
  for (size_t i = 0; i < fade; ++i) {
    float t = static_cast<float>(i) / fade;
    for (int c = 0; c < 2; ++c) {
      float& head = (*buffer)[i * 2 + c];
      // At i = 0 the head is entirely the sample that followed the last kept one, so the jump from
      // the end back to the start continues the same noise. Halfway through, both halves count
      // 0.5, and by the end of the second only the original head is left.
      head = head * t + (*buffer)[(frames + i) * 2 + c] * (1.0f - t);
    }
  }
  buffer->resize(frames * 2);
}

// A bell made of the note and a quieter partial an octave up that dies away in half the time, so
// the tone starts bright and mellows. The long release makes nearly the whole note a fade.
void Chime(AudioSynth& s, std::vector<float>* b, double start, int note, float level) {
  s.AddNote(Tone(start, 0.6, Midi(note), Wave::kSine, level, 0.55), b);
  s.AddNote(Tone(start, 0.3, Midi(note + 12), Wave::kSine, level * 0.35f, 0.28), b);
}

// The pitch drops from 130 to 55 Hz while it fades, which gives the feel of weight; the brief
// noise on top is the contact. Noise ignores frequency, hence the 0.
void Thud(AudioSynth& s, std::vector<float>* b, double start, float level) {
  s.AddNote(Tone(start, 0.16, 130, Wave::kSine, level, 0.14, 55), b);
  s.AddNote(Tone(start, 0.04, 0, Wave::kNoise, level * 0.3f, 0.035), b);
}

// The note is spelled out in full because it needs a slower attack than Tone gives. The pitch
// slides up or down depending on which of from and to is higher.
void Chirp(AudioSynth& s, std::vector<float>* b, double start, double from, double to, float pan) {
  s.AddNote(Note{start, 0.09, from, to, Wave::kSine, 0.35f, pan, 0.01, 0.05}, b);
}

// Eight bars of four beats over a progression (root notes), with a bass, pad chords and an
// arpeggio; tempo in beats per minute.
void Song(AudioSynth& s, std::vector<float>* b, const std::vector<int>& roots, bool minor,
          double tempo, Wave lead) {
  const double beat = 60.0 / tempo;
  const int third = minor ? 3 : 4;
  // Eight steps of half a beat fill exactly one bar of four beats. A different number of steps
  // would leave a gap or run into the next bar.
  const std::vector<int> arpeggio = {0, third, 7, 12, 7, third, 0, 7};
  double bar = 0;
  for (int root : roots) {
    double t = bar * 4 * beat;
    s.AddNote(Tone(t, 4 * beat * 0.98, Midi(root - 12), Wave::kTriangle, 0.30f, 0.3), b);
    for (int interval : {0, third, 7}) {
      // The root of the pad leans left while the third and fifth lean right, which widens the
      // chord. The slow attack lets each chord swell in under the bass.
      s.AddNote(Note{t, 4 * beat, Midi(root + 12 + interval), 0, Wave::kSine, 0.10f,
                     interval == 0 ? -0.4f : 0.4f, 0.4, 0.8},
                b);
    }
    for (size_t k = 0; k < arpeggio.size(); ++k) {
      s.AddNote(Tone(t + k * beat / 2, beat / 2, Midi(root + 24 + arpeggio[k]), lead, 0.12f,
                     beat / 3, 0, k % 2 ? 0.3f : -0.3f),
                b);
    }
    bar += 1;
  }
  // Sets the length to whole bars so that the repeat falls on the beat: eight roots at tempo 86
  // make 32 beats of 60 / 86 s, about 22.3 s.
  FoldLoop(b, roots.size() * 4 * beat);
}

// A calm playlist track: the eight-bar progression four times over, building up and settling
// again (pads and bass; then the arpeggio; then the arpeggio an octave up with a slow melody;
// then the arpeggio alone, fading), so it runs a minute and a half without repeating itself.
void CalmTrack(AudioSynth& s, std::vector<float>* b, const std::vector<int>& roots, bool minor,
               double tempo, Wave lead) {
  const double beat = 60.0 / tempo;
  const int third = minor ? 3 : 4;
  const std::vector<int> arpeggio = {0, third, 7, 12, 7, third, 0, 7};
  const std::vector<int> melody = {12, 7, third + 12, 7, 12, 14, third + 12, 7};
  constexpr int kPasses = 4;
  const int bars = static_cast<int>(roots.size());
  for (int pass = 0; pass < kPasses; ++pass) {
    for (int i = 0; i < bars; ++i) {
      const int root = roots[i];
      // Bars are counted across passes: with eight bars, bar 3 of pass 2 is number 19 and starts
      // 76 beats in, about 49.6 s at tempo 92.
      const double t = (pass * bars + i) * 4 * beat;
      // Only the last two bars of the last pass are softened, to 0.75 and then 0.45 of their
      // level, leading into the final chord.
      const bool lastBars = pass == kPasses - 1 && i >= bars - 2;
      const float fade = lastBars ? (i == bars - 1 ? 0.45f : 0.75f) : 1.0f;
      s.AddNote(Tone(t, 4 * beat * 0.98, Midi(root - 12), Wave::kTriangle, 0.26f * fade, 0.3), b);
      for (int interval : {0, third, 7}) {
        s.AddNote(Note{t, 4 * beat, Midi(root + 12 + interval), 0, Wave::kSine, 0.09f * fade,
                       interval == 0 ? -0.4f : 0.4f, 0.6, 1.0},
                  b);
      }
      // The first pass is pads and bass alone, so both the arpeggio and the melody below are
      // skipped.
      if (pass == 0) continue;
      const int octave = pass == 2 ? 36 : 24;
      for (size_t k = 0; k < arpeggio.size(); ++k) {
        // The higher octave in pass 2 is played at 0.07 instead of 0.10, leaving room for the
        // melody that enters in the same pass.
        s.AddNote(Tone(t + k * beat / 2, beat / 2, Midi(root + octave + arpeggio[k]), lead,
                       (pass == 2 ? 0.07f : 0.10f) * fade, beat / 3, 0, k % 2 ? 0.3f : -0.3f),
                  b);
      }
      if (pass == 2) {
        // One long note per bar. The modulo lets a progression with more than eight bars start the
        // melody again rather than read past its end.
        s.AddNote(Note{t, 4 * beat * 0.95, Midi(root + 24 + melody[i % melody.size()]), 0,
                       Wave::kTriangle, 0.13f, 0.1f, 0.2, 1.2},
                  b);
      }
    }
  }
  // A gentle final chord.
  const double end = kPasses * bars * 4 * beat;
  // The end lies exactly at the close of the last bar, so the home note follows without a gap, in
  // the bass and two octaves above it. The 2.5 s release makes most of it a fade.
  s.AddNote(Tone(end, 3.0, Midi(roots[0] - 12), Wave::kTriangle, 0.2f, 2.5), b);
  s.AddNote(Note{end, 3.0, Midi(roots[0] + 12), 0, Wave::kSine, 0.08f, 0, 0.05, 2.5}, b);
}

// Quiet crackles of a fire: short bursts of noise, low and then bright.
void Crackles(AudioSynth& s, std::vector<float>* b, double length) {
  for (int i = 0; i < 60; ++i) {
    // Spreads the bursts unevenly but identically on each run. Times past the limit wrap to the
    // start: for length 12, i = 32 gives 12.064 + 0.452 = 12.516, which wraps at 11.9 to 0.616 s.
    // The 0.1 s margin keeps the last burst inside the loop, and length must be greater than it.
    const double t = std::fmod(i * 0.377 + (i % 7) * 0.113, length - 0.1);
    s.AddNote(Note{t, 0.015 + (i % 3) * 0.01, 0, 0, Wave::kNoise, 0.12f + (i % 4) * 0.03f,
                   (i % 5 - 2) * 0.3f, 0.001, 0.01},
              b);
  }
}

// Makes a 12 s loop from a bed of filtered noise with optional details on top. Details may run up
// to 13 s; what sounds in the last second is faded into the first one, where the details already
// present fade in.
void Ambience(AudioSynth& s, std::vector<float>* b, double cutoff, float level,
              const std::function<void(AudioSynth&, std::vector<float>*)>& detail) {
  constexpr double kLength = 12.0;
  // The extra second feeds the cross-fade. Attack and release are 0 because a bed that faded at
  // its own ends would leave a dip at the seam.
  s.AddNote(Note{0, kLength + 1.0, 0, 0, Wave::kNoise, level, 0, 0.0, 0.0}, b);
  AudioSynth::LowPass(b, cutoff);
  // Runs after the filter, so details keep their full brightness unless they filter the buffer
  // themselves, in which case the bed is filtered a second time.
  if (detail) detail(s, b);
  CrossFadeLoop(b, kLength);
}

// A part made on its own (so a filter shapes only it), added into b from start on.
void Mix(const std::vector<float>& part, std::vector<float>* b, double start) {
  // Doubling the whole frame count keeps the offset even, so the channels of the part line up with
  // those of b.
  const size_t first = Frames(start) * 2;
  if (b->size() < first + part.size()) b->resize(first + part.size(), 0.0f);
  for (size_t i = 0; i < part.size(); ++i) (*b)[first + i] += part[i];
}

// What a low pass at cutoff takes away: the bright edge of noise.
void HighPass(std::vector<float>* buffer, double cutoff) {
  // LowPass overwrites its input, so it needs a copy; the original is still wanted for the
  // subtraction.
  std::vector<float> low = *buffer;
  AudioSynth::LowPass(&low, cutoff);
  for (size_t i = 0; i < buffer->size(); ++i) (*buffer)[i] -= low[i];
}

// A burst of noise kept above (highPass) and below (lowPass) the given frequencies.
void NoiseBurst(AudioSynth& s, std::vector<float>* b, double start, double length, float level,
                double highPass, double lowPass, float pan = 0, double attack = 0.001) {
  std::vector<float> part;
  s.AddNote(Note{0, length, 0, 0, Wave::kNoise, level, pan, attack, length * 0.8}, &part);
  if (lowPass > 0) AudioSynth::LowPass(&part, lowPass);
  if (highPass > 0) HighPass(&part, highPass);
  Mix(part, b, start);
}

// A struck wooden board: a short, falling body tone with an overtone.
void WoodKnock(AudioSynth& s, std::vector<float>* b, double start, double frequency, float level) {
  s.AddNote(Tone(start, 0.09, frequency, Wave::kSine, level, 0.085, frequency * 0.8), b);
  s.AddNote(Tone(start, 0.04, frequency * 2.7, Wave::kSine, level * 0.3f, 0.038), b);
}

using Maker = std::function<void(AudioSynth&, std::vector<float>*)>;

// Pairs what is listed about a sound with the function that makes it. The flag in the recipe is
// true exactly for the sounds whose makers shape the ends to meet, through Ambience or Song; keep
// the two in step when adding one.
struct Entry {
  AudioSynth::Recipe recipe;
  Maker make;
};

// The end of a won level: the flourish, the bonus titles, the count and the coins given back.
std::vector<Entry> LevelEndEntries() {
  return {
      {{"fanfare", "a bright brass flourish for a won level", false},
       [](AudioSynth& s, std::vector<float>* b) {
         // A major chord climbing to the octave. The first three notes overlap the next one
         // slightly, and the last is held for 0.9 s.
         const int notes[] = {72, 76, 79, 84};
         for (int i = 0; i < 4; ++i) {
           const double at = i * 0.13, length = i == 3 ? 0.9 : 0.16;
           s.AddNote(Tone(at, length, Midi(notes[i]), Wave::kSaw, 0.22f, 0.25), b);
           s.AddNote(Tone(at, length, Midi(notes[i] - 12), Wave::kSquare, 0.1f, 0.25), b);
         }
         Chime(s, b, 0.39, 88, 0.3f);
         // Comes last so that it softens the saw, the square and the chime together.
         AudioSynth::LowPass(b, 3200);
       }},
      {{"bonus_title", "a rising shimmer as a bonus title pops in", false},
       [](AudioSynth& s, std::vector<float>* b) {
         s.AddNote(Note{0, 0.35, 500, 1000, Wave::kTriangle, 0.25f, 0, 0.02, 0.2}, b);
         Chime(s, b, 0.12, 86, 0.35f);
         Chime(s, b, 0.2, 91, 0.3f);
       }},
      {{"bonus_counter", "fast rising ticks while a bonus counts up", false},
       [](AudioSynth& s, std::vector<float>* b) {
         for (int i = 0; i < 40; ++i) {
           const float pan = i % 2 ? 0.2f : -0.2f;
           // Forty ticks climb evenly from 900 to 1758 Hz, the last one starting at 2.145 s.
           const double at = i * 0.055, pitch = 900 + i * 22;
           s.AddNote(Tone(at, 0.03, pitch, Wave::kTriangle, 0.28f, 0.02, 0, pan), b);
         }
       }},
      {{"coin_return", "a ripple of coins dropping back into their stacks", false},
       [](AudioSynth& s, std::vector<float>* b) {
         for (int i = 0; i < 10; ++i) {
           const double at = i * 0.1;
           // The step of 5 modulo 7 visits the offsets 0, 5, 3, 1, 6, 4, 2 before repeating, so
           // neighbouring coins differ in pitch without forming a scale.
           s.AddNote(Tone(at, 0.05, Midi(91 + (i * 5) % 7), Wave::kTriangle, 0.3f, 0.08), b);
           s.AddNote(Tone(at, 0.012, 0, Wave::kNoise, 0.12f, 0.01), b);
         }
       }},
  };
}

// The full list is built once, on the first call, and shared after that. It holds functions and
// not samples, so this makes no sound. Names must be unique, because Make stops at the first
// match.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> list = {
        {{"button_click", "a short tick", false},
         [](AudioSynth& s, std::vector<float>* b) {
           s.AddNote(Tone(0, 0.018, 2200, Wave::kSquare, 0.35f, 0.012), b);
           s.AddNote(Tone(0, 0.01, 0, Wave::kNoise, 0.2f, 0.008), b);
         }},
        {{"found_object", "a rising three-note bell", false},
         [](AudioSynth& s, std::vector<float>* b) {
           Chime(s, b, 0.00, 84, 0.5f);
           Chime(s, b, 0.08, 88, 0.5f);
           Chime(s, b, 0.16, 91, 0.5f);
         }},
        {{"bad_click", "a dull knock with a short low buzz", false},
         [](AudioSynth& s, std::vector<float>* b) {
           // A square at full level is far louder than any other effect: it is kept low and
           // dulled under the knock, so a miss tells without startling.
           std::vector<float> buzz;
           s.AddNote(Tone(0, 0.22, 115, Wave::kSquare, 0.16f, 0.16, 85), &buzz);
           AudioSynth::LowPass(&buzz, 900);
           Mix(buzz, b, 0);
           // Added after the buzz has been filtered in its own buffer, so the knock stays crisp.
           Thud(s, b, 0, 0.5f);
         }},
        {{"coin_found", "two bright notes", false},
         [](AudioSynth& s, std::vector<float>* b) {
           s.AddNote(Tone(0, 0.08, Midi(83), Wave::kTriangle, 0.45f, 0.03), b);
           s.AddNote(Tone(0.07, 0.35, Midi(88), Wave::kTriangle, 0.45f, 0.3), b);
         }},
        {{"hint_popup", "a soft two-tone chime", false},
         [](AudioSynth& s, std::vector<float>* b) {
           Chime(s, b, 0.0, 81, 0.4f);
           Chime(s, b, 0.12, 88, 0.35f);
         }},
        {{"time_warning", "two short beeps", false},
         [](AudioSynth& s, std::vector<float>* b) {
           // Fading beeps, not held squares: urgent, but as loud as the other effects.
           for (double t : {0.0, 0.2}) {
             s.AddNote(Tone(t, 0.12, 1000, Wave::kTriangle, 0.3f, 0.1), b);
             s.AddNote(Tone(t, 0.08, 2000, Wave::kSine, 0.08f, 0.07), b);
           }
         }},
        {{"game_lost", "a falling minor triad", false},
         [](AudioSynth& s, std::vector<float>* b) {
           int notes[] = {67, 63, 60};
           for (int i = 0; i < 3; ++i) {
             s.AddNote(Tone(i * 0.28, 0.5, Midi(notes[i]), Wave::kSaw, 0.25f, 0.4), b);
           }
           AudioSynth::LowPass(b, 2500);
         }},
        {{"score_add", "a quick upward tick", false},
         [](AudioSynth& s, std::vector<float>* b) {
           s.AddNote(Tone(0, 0.06, 1200, Wave::kTriangle, 0.35f, 0.04, 1800), b);
         }},
        {{"whoosh", "a soft rush of air", false},
         [](AudioSynth& s, std::vector<float>* b) {
           s.AddNote(Note{0, 0.45, 0, 0, Wave::kNoise, 0.6f, 0, 0.2, 0.25}, b);
           AudioSynth::LowPass(b, 1800);
         }},
        {{"tile_land", "a piece settling on its tile, a soft clack", false},
         [](AudioSynth& s, std::vector<float>* b) {
           // Short: a column of landings follows every 90 ms or so, and tails must not pile up.
           s.AddNote(Tone(0.0, 0.05, 560, Wave::kSine, 0.45f, 0.048, 450), b);
           s.AddNote(Tone(0.0, 0.025, 1510, Wave::kSine, 0.14f, 0.024), b);
           NoiseBurst(s, b, 0.0, 0.012, 0.3f, 0, 3000);
           s.AddNote(Tone(0.0, 0.05, 170, Wave::kSine, 0.3f, 0.045, 120), b);
         }},
        {{"match", "a sparkling arpeggio", false},
         [](AudioSynth& s, std::vector<float>* b) {
           // Each chime is three semitones above the one before, from 84 to 96, and rings on well
           // past the next, so all five blur into one sparkle.
           for (int i = 0; i < 5; ++i) Chime(s, b, i * 0.045, 84 + i * 3, 0.3f);
         }},
        {{"puzzle_drop", "a thud with a click", false},
         [](AudioSynth& s, std::vector<float>* b) {
           Thud(s, b, 0, 0.6f);
           s.AddNote(Tone(0.01, 0.015, 3000, Wave::kSquare, 0.15f, 0.01), b);
         }},
        {{"zoom", "a rising glide", false},
         [](AudioSynth& s, std::vector<float>* b) {
           s.AddNote(Note{0, 0.5, 300, 900, Wave::kSine, 0.4f, 0, 0.1, 0.2}, b);
         }},
        {{"footsteps", "four steps", false},
         [](AudioSynth& s, std::vector<float>* b) {
           for (int i = 0; i < 4; ++i) Thud(s, b, i * 0.45, i % 2 ? 0.45f : 0.5f);
           AudioSynth::LowPass(b, 1500);
         }},
        {{"seagulls", "three gull calls", false},
         [](AudioSynth& s, std::vector<float>* b) {
           for (int i = 0; i < 3; ++i) {
             s.AddNote(Note{i * 0.35, 0.25, 1300, 850, Wave::kTriangle, 0.3f, -0.3f + i * 0.3f,
                            0.02, 0.1},
                       b);
           }
         }},
        {{"songbirds", "a run of chirps", false},
         [](AudioSynth& s, std::vector<float>* b) {
           for (int i = 0; i < 7; ++i) {
             // The two remainders vary the slide: i = 0 rises from 3200 to 4200 Hz, while i = 5
             // falls from 4000 to 3600 Hz.
             Chirp(s, b, i * 0.12, 3200 + (i % 3) * 400, 4200 - (i % 2) * 600,
                   i % 2 ? 0.4f : -0.2f);
           }
         }},
        {{"waves", "a wave breaking", false},
         [](AudioSynth& s, std::vector<float>* b) {
           s.AddNote(Note{0, 2.5, 0, 0, Wave::kNoise, 0.7f, 0, 1.0, 1.3}, b);
           AudioSynth::LowPass(b, 900);
         }},
        {{"glass_tink", "a glass touched", false},
         [](AudioSynth& s, std::vector<float>* b) {
           s.AddNote(Tone(0, 0.4, Midi(100), Wave::kSine, 0.3f, 0.38), b);
           s.AddNote(Tone(0, 0.25, Midi(107), Wave::kSine, 0.15f, 0.24), b);
         }},
        {{"horns", "two car horns", false},
         [](AudioSynth& s, std::vector<float>* b) {
           s.AddNote(Tone(0.0, 0.35, 330, Wave::kSquare, 0.2f, 0.05), b);
           // 415 Hz is about a major third above 330 Hz, so each blast sounds as a two-note horn.
           // The second blast comes after a pause of 0.15 s.
           s.AddNote(Tone(0.0, 0.35, 415, Wave::kSquare, 0.2f, 0.05), b);
           s.AddNote(Tone(0.5, 0.5, 330, Wave::kSquare, 0.2f, 0.05), b);
           s.AddNote(Tone(0.5, 0.5, 415, Wave::kSquare, 0.2f, 0.05), b);
           AudioSynth::LowPass(b, 3000);
         }},
        {{"dishes", "plates and cutlery", false},
         [](AudioSynth& s, std::vector<float>* b) {
           for (int i = 0; i < 5; ++i) {
             s.AddNote(Tone(i * 0.11, 0.03, 0, Wave::kNoise, 0.3f, 0.025), b);
             s.AddNote(Tone(i * 0.11, 0.2, Midi(96 + (i * 5) % 9), Wave::kSine, 0.15f, 0.18, 0,
                            i % 2 ? 0.3f : -0.3f),
                       b);
           }
         }},
        {{"pouring", "liquid poured", false},
         [](AudioSynth& s, std::vector<float>* b) {
           s.AddNote(Note{0, 1.5, 0, 0, Wave::kNoise, 0.5f, 0, 0.2, 0.4}, b);
           AudioSynth::LowPass(b, 1200);
           // Added after the filter, so the faint rising tone, like a vessel filling up, is not
           // dulled with the noise.
           s.AddNote(Note{0, 1.5, 500, 900, Wave::kSine, 0.06f, 0, 0.2, 0.4}, b);
         }},
        {{"door", "a creaking door", false},
         [](AudioSynth& s, std::vector<float>* b) {
           s.AddNote(Note{0, 0.8, 190, 260, Wave::kSaw, 0.15f, 0, 0.1, 0.2}, b);
           AudioSynth::LowPass(b, 1500);
           // Placed 50 ms after the creak ends, and after the filter so that the thud keeps its
           // contact noise.
           Thud(s, b, 0.85, 0.6f);
         }},
        // The mini-games' own effects.
        {{"wood_break", "a wooden tile cracking apart with splinters", false},
         [](AudioSynth& s, std::vector<float>* b) {
           NoiseBurst(s, b, 0.0, 0.03, 0.6f, 1800, 0);
           WoodKnock(s, b, 0.002, 420, 0.6f);
           WoodKnock(s, b, 0.02, 310, 0.45f);
           for (int i = 0; i < 5; ++i) {
             // The extra 6 ms on odd splinters makes the gaps alternate between 34 and 22 ms, and
             // each one is quieter than the last, so they scatter instead of ticking evenly.
             NoiseBurst(s, b, 0.04 + i * 0.028 + (i % 2) * 0.006, 0.012, 0.35f - i * 0.05f, 2500, 0,
                        i % 2 ? 0.4f : -0.4f);
           }
         }},
        {{"tile_spin", "a card or box flicked over", false},
         [](AudioSynth& s, std::vector<float>* b) {
           NoiseBurst(s, b, 0.0, 0.09, 0.7f, 900, 5000, -0.2f, 0.03);
           // Overlaps the first burst and leans to the other side, so the rustle seems to move
           // from left to right.
           NoiseBurst(s, b, 0.05, 0.07, 0.45f, 1200, 6000, 0.2f, 0.02);
           s.AddNote(Tone(0.1, 0.02, 1900, Wave::kTriangle, 0.18f, 0.018, 1500), b);
         }},
        {{"bonus_granted", "a magic sparkle rising: a bonus piece appears", false},
         [](AudioSynth& s, std::vector<float>* b) {
           s.AddNote(Note{0, 0.4, 500, 1600, Wave::kSine, 0.22f, 0, 0.05, 0.15}, b);
           const int notes[] = {84, 88, 91, 96, 100};
           for (int i = 0; i < 5; ++i) {
             Chime(s, b, 0.06 + i * 0.06, notes[i], 0.26f);
             // A second voice a little sharp makes it shimmer.
             s.AddNote(Tone(0.06 + i * 0.06, 0.35, Midi(notes[i]) * 1.006, Wave::kSine, 0.1f, 0.3,
                            0, i % 2 ? 0.5f : -0.5f),
                       b);
           }
         }},
        {{"bonus_fire", "a bonus released: arrows zipping off both ways", false},
         [](AudioSynth& s, std::vector<float>* b) {
           std::vector<float> twang;
           s.AddNote(Tone(0, 0.18, 196, Wave::kSaw, 0.35f, 0.16, 185), &twang);
           AudioSynth::LowPass(&twang, 1400);
           // Everything waits 30 ms, past the crack of the wood the bonus breaks in the same
           // moment, so the two never peak together.
           Mix(twang, b, 0.03);
           s.AddNote(Note{0.05, 0.35, 1400, 420, Wave::kTriangle, 0.2f, -0.7f, 0.01, 0.2}, b);
           s.AddNote(Note{0.05, 0.35, 1500, 450, Wave::kTriangle, 0.2f, 0.7f, 0.01, 0.2}, b);
           NoiseBurst(s, b, 0.05, 0.35, 0.45f, 700, 4000, -0.6f, 0.03);
           NoiseBurst(s, b, 0.06, 0.35, 0.45f, 700, 4000, 0.6f, 0.03);
         }},
        {{"painting_reveal", "a warm swelling chord with a harp run: the round is won", false},
         [](AudioSynth& s, std::vector<float>* b) {
           std::vector<float> pad;
           for (int note : {48, 60, 64, 67, 72}) {
             pad.resize(std::max(pad.size(), Frames(1.8) * 2), 0.0f);
             s.AddNote(Note{0, 1.8, Midi(note), 0, Wave::kTriangle, note == 48 ? 0.22f : 0.14f,
                            note % 2 ? 0.3f : -0.3f, 0.35, 1.0},
                       &pad);
           }
           // Only the pad is in this buffer, so the chord is warmed while the harp run and the
           // chime stay bright.
           AudioSynth::LowPass(&pad, 2200);
           Mix(pad, b, 0);
           const int run[] = {72, 76, 79, 84, 88, 91};
           for (int i = 0; i < 6; ++i) {
             s.AddNote(Tone(0.1 + i * 0.07, 0.45, Midi(run[i]), Wave::kTriangle, 0.16f, 0.4, 0,
                            -0.5f + i * 0.2f),
                       b);
           }
           Chime(s, b, 0.55, 96, 0.22f);
         }},
        {{"puzzle_pick", "a jigsaw piece lifted: a light card rustle", false},
         [](AudioSynth& s, std::vector<float>* b) {
           NoiseBurst(s, b, 0.0, 0.06, 0.5f, 1500, 7000, 0, 0.01);
           s.AddNote(Note{0.0, 0.06, 300, 430, Wave::kSine, 0.25f, 0, 0.01, 0.04}, b);
         }},
        {{"puzzle_snap", "a jigsaw piece clicking into its place, then a chime", false},
         [](AudioSynth& s, std::vector<float>* b) {
           NoiseBurst(s, b, 0.0, 0.015, 0.6f, 2000, 0);
           WoodKnock(s, b, 0.0, 700, 0.35f);
           Chime(s, b, 0.05, 88, 0.3f);
           Chime(s, b, 0.12, 95, 0.25f);
         }},
        {{"ambience_birds", "birdsong over a soft breeze", true},
         [](AudioSynth& s, std::vector<float>* b) {
           Ambience(s, b, 500, 0.35f, [](AudioSynth& s2, std::vector<float>* b2) {
             for (int i = 0; i < 14; ++i) {
               const double t = 0.3 + i * 0.83 + (i % 3) * 0.2;
               Chirp(s2, b2, t, 2600.0 + (i * 331) % 1400, 3400.0 + (i * 197) % 1200,
                     (i % 5 - 2) * 0.35f);
             }
           });
         }},
        {{"ambience_wind", "wind over open country", true},
         [](AudioSynth& s, std::vector<float>* b) {
           Ambience(s, b, 420, 0.6f, [](AudioSynth& s2, std::vector<float>* b2) {
             for (int i = 0; i < 4; ++i) {
               // Gusts of 4 s start every 3 s and overlap by one, alternating sides. The last ends
               // at 13 s, so its final second is blended into the start of the loop.
               s2.AddNote(
                   Note{i * 3.0, 4.0, 0, 0, Wave::kNoise, 0.25f, (i % 2) ? 0.5f : -0.5f, 1.8, 1.8},
                   b2);
             }
             // Filters the whole buffer, so the bed passes through a second low pass along with
             // the gusts.
             AudioSynth::LowPass(b2, 700);
           });
         }},
        {{"ambience_water", "a brook running over stones", true},
         [](AudioSynth& s, std::vector<float>* b) {
           Ambience(s, b, 1400, 0.4f, [](AudioSynth& s2, std::vector<float>* b2) {
             for (int i = 0; i < 40; ++i) {
               const double t = std::fmod(i * 0.291 + (i % 5) * 0.07, 11.8);
               s2.AddNote(Note{t, 0.06, 700.0 + (i * 173) % 900, 1400.0 + (i * 211) % 800,
                               Wave::kSine, 0.05f, (i % 5 - 2) * 0.3f, 0.005, 0.04},
                          b2);
             }
           });
         }},
        {{"ambience_hearth", "a fire crackling in a quiet room", true},
         [](AudioSynth& s, std::vector<float>* b) {
           Ambience(s, b, 220, 0.5f, [](AudioSynth& s2, std::vector<float>* b2) {
             // Lasts the 12 s of the loop plus the second used by the cross-fade. At 48 Hz it
             // completes 576 whole cycles in 12 s, so the two faded copies are in phase and the
             // hum does not dip; a new pitch should keep this.
             s2.AddNote(Note{0, 13, 48, 0, Wave::kSine, 0.04f, 0, 0, 0}, b2);
             // The length must match the loop length in Ambience, or the crackles would leave a
             // bare stretch or fall past the cut.
             Crackles(s2, b2, 12.0);
           });
         }},
        {{"ambience_indoor", "a large hall, a low hum", true},
         [](AudioSynth& s, std::vector<float>* b) {
           Ambience(s, b, 250, 0.5f, [](AudioSynth& s2, std::vector<float>* b2) {
             // The same rule as for the hearth: 55 Hz makes 660 whole cycles in 12 s.
             s2.AddNote(Note{0, 13, 55, 0, Wave::kSine, 0.05f, 0, 0, 0}, b2);
           });
         }},
        {{"ambience_nature", "wind outdoors", true},
         [](AudioSynth& s, std::vector<float>* b) { Ambience(s, b, 600, 0.6f, nullptr); }},
        {{"ambience_urban", "a distant town", true},
         [](AudioSynth& s, std::vector<float>* b) {
           Ambience(s, b, 350, 0.7f, [](AudioSynth& s2, std::vector<float>* b2) {
             s2.AddNote(Note{3, 4, 80, 70, Wave::kSaw, 0.03f, -0.5f, 1.5, 2}, b2);
           });
         }},
        {{"ambience_restaurant", "a murmur of voices", true},
         [](AudioSynth& s, std::vector<float>* b) {
           Ambience(s, b, 900, 0.35f, [](AudioSynth& s2, std::vector<float>* b2) {
             for (int i = 0; i < 24; ++i) {
               s2.AddNote(Note{i * 0.5, 0.35, 160.0 + (i * 37) % 90, 0, Wave::kTriangle, 0.03f,
                               (i % 5 - 2) * 0.3f, 0.1, 0.15},
                          b2);
             }
           });
         }},
    };
    for (Entry& entry : LevelEndEntries()) list.push_back(std::move(entry));
    // Nine playlist tracks: the progressions and moods vary, each eight bars played four times.
    struct Tune {
      std::vector<int> roots;
      bool minor;
      double tempo;
      Wave lead;
    };
    // These must be static. The makers below keep references to the elements and run long after
    // this function has returned.
    static const Tune tunes[] = {
        {{60, 57, 53, 55, 60, 57, 53, 55}, false, 92, Wave::kTriangle},
        {{57, 53, 48, 55, 57, 53, 55, 52}, true, 84, Wave::kSine},
        {{62, 59, 55, 57, 62, 59, 57, 57}, false, 100, Wave::kTriangle},
        {{64, 60, 62, 59, 64, 60, 57, 59}, true, 78, Wave::kSine},
        {{55, 60, 62, 55, 52, 60, 62, 62}, false, 96, Wave::kSquare},
        {{53, 55, 57, 52, 53, 55, 52, 57}, true, 88, Wave::kTriangle},
        {{58, 53, 55, 51, 58, 53, 51, 53}, false, 90, Wave::kSine},
        {{59, 55, 52, 54, 59, 55, 54, 54}, true, 82, Wave::kTriangle},
        {{60, 65, 57, 62, 60, 65, 67, 67}, false, 104, Wave::kSquare},
    };
    static const char* names[] = {"music_1", "music_2", "music_3", "music_4", "music_5",
                                  "music_6", "music_7", "music_8", "music_9"};
    // The count must match both arrays: each name is paired by position with a tune, and
    // reordering the tunes gives the names different music.
    for (int i = 0; i < 9; ++i) {
      const Tune& tune = tunes[i];
      list.push_back({{names[i], "a calm playlist track of four passes", false},
                      [&tune](AudioSynth& s, std::vector<float>* b) {
                        CalmTrack(s, b, tune.roots, tune.minor, tune.tempo, tune.lead);
                        AudioSynth::LowPass(b, 5000);
                      }});
    }
    // The main menu's theme: a warm, unhurried tune in a major key.
    static const Tune theme = {{60, 65, 57, 67, 60, 65, 62, 67}, false, 86, Wave::kTriangle};
    list.push_back({{"main_menu", "the main menu's theme, eight bars", true},
                    [](AudioSynth& s, std::vector<float>* b) {
                      Song(s, b, theme.roots, theme.minor, theme.tempo, theme.lead);
                      AudioSynth::LowPass(b, 4500);
                    }});
    return list;
  }();
  return entries;
}

}  // namespace

// Steps the generator's state and maps it to the range -1 to 1. The state must not be zero: the
// shifts would keep it at zero and each call would return -1. Each call advances the shared state,
// so adding or moving a noise note changes the noise of the notes after it in the same sound.
float AudioSynth::NextNoise() {
  // xorshift32: cheap, and the same on every machine.
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 17;
  noise_ ^= noise_ << 5;
  return static_cast<float>(noise_ / 2147483648.0 - 1.0);
}

// Adds one note to what is already in the buffer, growing it with silence when the note ends
// later. It never shortens the buffer or limits the sum; Make scales the peaks afterwards.
void AudioSynth::AddNote(const Note& note, std::vector<float>* buffer) {
  size_t first = Frames(note.start);
  size_t count = Frames(note.length);
  if (buffer->size() < (first + count) * 2) buffer->resize((first + count) * 2, 0.0f);
  double phase = 0;
  // A centred note plays at full level on both sides, and panning only lowers the far side: pan
  // 0.3 gives 0.7 left and 1.0 right. Pan must stay within -1 to 1, since beyond that one side
  // would turn negative.
  float left = note.level * std::min(1.0f, 1.0f - note.pan);
  float right = note.level * std::min(1.0f, 1.0f + note.pan);
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kRate;
    double frequency = note.frequency;
    if (note.glideTo > 0 && note.frequency > 0) {
      // Glides by equal ratios, which the ear hears as an even slide: from 500 to 1000 Hz the
      // midpoint is about 707 Hz, not 750. Both ends must be above zero, as the check ensures.
      frequency = note.frequency * std::pow(note.glideTo / note.frequency, t / note.length);
    }
    // The phase is accumulated instead of computed from t, so the wave stays continuous while the
    // frequency changes. Wrapping it to 0 to 1 is what the wave formulas below rely on.
    phase += frequency / kRate;
    phase -= std::floor(phase);
    double value;
    switch (note.wave) {
      case Wave::kSine:
        value = std::sin(2 * kPi * phase);
        break;
      case Wave::kTriangle:
        value = 1.0 - 4.0 * std::fabs(phase - 0.5);
        break;
      case Wave::kSquare:
        // Held to 0.7, as a square stays at its peak all the time and sounds louder than the other
        // waves at the same level.
        value = phase < 0.5 ? 0.7 : -0.7;
        break;
      case Wave::kSaw:
        value = 2.0 * phase - 1.0;
        break;
      default:
        // Noise draws one value per frame, and both channels share it, so panning works as it does
        // for the other waves.
        value = NextNoise();
        break;
    }
    double envelope = 1.0;
    // Starts at exactly 0, which hides the jump of waves such as the triangle and the saw that
    // begin at -1. The check for a positive attack skips the ramp altogether for notes that give
    // 0.
    if (note.attack > 0 && t < note.attack) envelope = t / note.attack;
    double untilEnd = note.length - t;
    // The release is counted back from the end, so it lies inside the length and adds no tail.
    // When it is longer than the note, full level is never reached: a note of 0.05 s with a
    // release of 0.08 s starts from a factor of 0.625.
    if (note.release > 0 && untilEnd < note.release) envelope *= untilEnd / note.release;
    float sample = static_cast<float>(value * envelope);
    (*buffer)[(first + i) * 2] += sample * left;
    (*buffer)[(first + i) * 2 + 1] += sample * right;
  }
}

// A one-pole smoothing filter: each output moves a fraction alpha of the way towards the input,
// and a lower cutoff gives a smaller fraction. It rolls off gently, so sound above the cutoff is
// weakened, not removed.
void AudioSynth::LowPass(std::vector<float>* buffer, double cutoff) {
  double alpha = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
  double state[2] = {0, 0};
  for (size_t i = 0; i < buffer->size(); ++i) {
    // Even positions are left and odd ones right. Each channel keeps its own state, otherwise the
    // two sides would bleed into each other.
    double& s = state[i % 2];
    s += alpha * ((*buffer)[i] - s);
    (*buffer)[i] = static_cast<float>(s);
  }
}

// Scales up as well as down, so that the loudest sample on either channel reaches the peak. One
// factor for both channels preserves the panning.
void AudioSynth::Normalize(std::vector<float>* buffer, float peak) {
  float loudest = 0;
  for (float v : *buffer) loudest = std::max(loudest, std::fabs(v));
  // Silence and an empty buffer have no peak to scale from and would divide by zero, so they are
  // left as they are.
  if (loudest <= 0) return;
  float scale = peak / loudest;
  for (float& v : *buffer) v *= scale;
}

// Lists the recipes in the same order as Entries, copied once on the first call. The reference
// stays valid for the rest of the program.
const std::vector<AudioSynth::Recipe>& AudioSynth::Catalogue() {
  static const std::vector<Recipe> recipes = [] {
    std::vector<Recipe> list;
    for (const Entry& entry : Entries()) list.push_back(entry.recipe);
    return list;
  }();
  return recipes;
}

// Fills out with the named sound and returns true. For an unknown name it returns false and leaves
// out empty, because the old contents are cleared before the search. A fresh synth for each call
// means that the same name gives the same samples each time.
bool AudioSynth::Make(const std::string& name, std::vector<float>* out) {
  out->clear();
  for (const Entry& entry : Entries()) {
    if (name != entry.recipe.name) continue;
    // Each sound has its own noise seed, taken from its name, so adding a sound changes no other.
    uint32_t seed = 2166136261u;
    // Mixes each byte of the name into the seed. The cast to uint8_t gives the same result whether
    // char is signed or not. Renaming a sound that uses noise therefore changes how it sounds.
    for (char c : name) seed = (seed ^ static_cast<uint8_t>(c)) * 16777619u;
    AudioSynth synth(seed);
    entry.make(synth, out);
    // The levels in a maker set only the balance between its own notes: doubling them all changes
    // nothing here. To make one sound quieter than another, its level has to be lowered after this
    // step.
    Normalize(out, 0.8f);
    return true;
  }
  return false;
}
