#pragma once
// Sound generation for the demo content: short effects from enveloped oscillators and noise,
// music loops from a chord progression with bass and arpeggio, and ambience beds of filtered
// noise. Everything is 44.1 kHz stereo float and deterministic (a fixed noise seed per sound).
#include <cstdint>
#include <string>
#include <vector>

class AudioSynth {
 public:
  static constexpr int kRate = 44100;

  enum class Wave { kSine, kTriangle, kSquare, kSaw, kNoise };

  struct Note {
    double start;      // seconds from the beginning of the sound
    double length;     // seconds
    double frequency;  // Hz at the start
    double glideTo;    // Hz at the end (0: no glide)
    Wave wave;
    float level;     // 0..1
    float pan;       // -1 left .. 1 right
    double attack;   // seconds
    double release;  // seconds, at the end of the note
  };

  // A named sound the generator knows.
  struct Recipe {
    const char* name;
    const char* description;
    bool loop;  // made to loop seamlessly
  };

  explicit AudioSynth(uint32_t seed = 1) : noise_(seed ? seed : 1) {}

  // Adds a note into buffer (stereo frames), growing it as needed.
  void AddNote(const Note& note, std::vector<float>* buffer);
  // A simple one-pole low-pass over the whole buffer (cutoff in Hz), for softer noise.
  static void LowPass(std::vector<float>* buffer, double cutoff);
  // Scales so the loudest sample reaches peak.
  static void Normalize(std::vector<float>* buffer, float peak);

  static const std::vector<Recipe>& Catalogue();
  // The stereo frames of a catalogue sound; false for an unknown name.
  static bool Make(const std::string& name, std::vector<float>* out);

 private:
  float NextNoise();
  uint32_t noise_;
};
