// Writes the generated sound effects, music loops and ambience beds as Ogg Vorbis files.
//   synth_audio --list                 the sounds it can make
//   synth_audio OUTDIR [NAME...]       OUTDIR/NAME.ogg for each name (every sound without names)
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "content/synth/audio_synth.h"
#include "content/synth/ogg_encoder.h"

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose writes out what stdio still buffers, so a full disk may show up only here. It stands
  // left of && so that the file is closed even after a short write.
  ok = std::fclose(file) == 0 && ok;
  return ok;
}

int Usage() {
  std::fprintf(stderr, "usage: synth_audio --list | synth_audio OUTDIR [NAME...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (std::strcmp(argv[1], "--list") == 0) {
    for (const AudioSynth::Recipe& recipe : AudioSynth::Catalogue()) {
      std::printf("%-22s %s%s\n", recipe.name, recipe.description, recipe.loop ? " (loop)" : "");
    }
    return 0;
  }
  std::string folder = argv[1];
  std::vector<std::string> names;
  for (int i = 2; i < argc; ++i) names.push_back(argv[i]);
  if (names.empty()) {
    for (const AudioSynth::Recipe& recipe : AudioSynth::Catalogue()) names.push_back(recipe.name);
  }
  int failures = 0;
  for (const std::string& name : names) {
    std::vector<float> frames;
    std::vector<uint8_t> ogg;
    // A name that is unknown or fails to write is counted and skipped, so the other sounds are
    // still made. The exit code then tells it: 1 for such failures, 2 for wrong usage.
    if (!AudioSynth::Make(name, &frames)) {
      std::fprintf(stderr, "synth_audio: no sound named %s\n", name.c_str());
      ++failures;
      continue;
    }
    std::string path = folder + "/" + name + ".ogg";
    // WriteFile runs only after a successful encode, so a failed encode leaves an existing file
    // untouched. The folder must already exist, as fopen creates no directories.
    if (!OggEncoder::Encode(frames, 2, AudioSynth::kRate, 0.4f, &ogg) || !WriteFile(path, ogg)) {
      std::fprintf(stderr, "synth_audio: cannot write %s\n", path.c_str());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
