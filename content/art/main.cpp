// make_art: draws the game's images in one style.
//   make_art SCREEN OUTDIR [--dejavu FOLDER] [--emoji FILE] [--stamp FILE] [--preview]
// writes every image of that screen's list into OUTDIR and then the stamp file, the mark the
// build waits for. --preview writes every image as PNG (NAME.png) to look at.
#include <cstdio>
#include <cstring>
#include <string>

#include "content/art/art_screens.h"
#include "content/art/glyphs.h"

namespace {

// The first argument is matched against these names, and only the matching row's function is
// called.
const ArtScreen kArtScreens[] = {
    {"splash", SplashArt},   {"controls", ControlsArt}, {"main_menu", MainMenuArt},
    {"dialogs", DialogsArt}, {"level", LevelArt},       {"minigames", MiniGamesArt},
    {"map", MapArt},         {"reward", RewardArt},     {"puzzles", PuzzlesArt},
};

bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  // The length test must come first: for a shorter string the unsigned subtraction would wrap.
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The order of the tests matters. Preview wins over everything and appends its suffix, so
// menu_painting.jpg becomes menu_painting.jpg.png; grey wins over the extension. JPEG and BMP have
// transparent parts laid over black.
bool Write(const Canvas& canvas, const std::string& path, bool preview, bool grey) {
  if (preview) return canvas.WritePng(path + ".png");
  if (grey) return canvas.WriteGreyPng(path);
  if (EndsWith(path, ".jpg")) return canvas.WriteJpeg(path, Hex(0x000000), 92);
  if (EndsWith(path, ".bmp")) return canvas.WriteBmp(path, Hex(0x000000));
  return canvas.WritePng(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: make_art SCREEN OUTDIR [--dejavu FOLDER] [--emoji FILE] [--stamp FILE] "
                 "[--preview]\n");
    return 2;
  }
  const char* dejavu = nullptr;
  const char* emoji = nullptr;
  const char* stampPath = nullptr;
  bool preview = false;
  for (int i = 3; i < argc; ++i) {
    // An option that needs a value but stands last matches no branch and is skipped, as unknown
    // options are.
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--preview") == 0) {
      preview = true;
    } else if (hasValue && std::strcmp(argv[i], "--dejavu") == 0) {
      dejavu = argv[++i];
    } else if (hasValue && std::strcmp(argv[i], "--emoji") == 0) {
      emoji = argv[++i];
    } else if (hasValue && std::strcmp(argv[i], "--stamp") == 0) {
      stampPath = argv[++i];
    }
  }
  // This has to come before any image is drawn, since each font is opened once and then kept.
  SetFontLocations(dejavu, emoji);
  const std::string folder = argv[2];
  for (const ArtScreen& screen : kArtScreens) {
    if (std::strcmp(screen.name, argv[1]) != 0) continue;
    int failures = 0;
    // A failed image does not stop the loop, so one run reports every failure.
    for (const ArtImage& image : screen.images()) {
      const std::string path = folder + "/" + image.file;
      std::unique_ptr<Canvas> canvas = image.draw();
      if (!canvas || !Write(*canvas, path, preview, image.grey)) {
        std::fprintf(stderr, "make_art: cannot write %s\n", path.c_str());
        ++failures;
      }
    }
    // Any failure returns before the stamp is touched, so the stamp is written only after a
    // complete set. Exit code 1 means failed output, 2 a wrong command line.
    if (failures) return 1;
    if (stampPath == nullptr) return 0;
    std::FILE* stamp = std::fopen(stampPath, "w");
    return stamp && std::fclose(stamp) == 0 ? 0 : 1;
  }
  std::fprintf(stderr, "make_art: no screen named %s\n", argv[1]);
  return 2;
}
