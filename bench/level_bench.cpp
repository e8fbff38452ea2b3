// A hidden-object scene of the game's own content (the packed Resources.qwr the content pipeline
// builds): loading it, and drawing one busy frame of it.
//
// Loading runs the real level: the game application on the headless window and the software
// path, a HiddenObjectLevel of the scene pushed as the map pushes it, which reads and builds the
// board's layout, the scene document (SceneObjectList), the object list's and the heads-up
// display's layouts (LevelHud), decodes every image they name and paints the scene picture. The
// reference reads the same files from the same archive (the level's own reads, recorded) and
// parses the XML with pugixml, decodes the PNG with libpng, the JPEG with libjpeg and the Ogg
// Vorbis sounds with libvorbisfile, building nothing from them.
//
// The frame: the scene's background, 60 object pictures at the scene's places (6 turned and
// grown as a found object flies, 6 faded), the coins in their places, 120 sparkles of the
// particle picture, turned, scaled and faded, and the heads-up display (the top and bottom bars,
// the coin and menu buttons, and the round, score, time, coin counts and the twelve object names
// in the game's bitmap fonts, laid out by the game's font code). It is drawn through the
// renderer on each drawing path and, side by side, with pixman into a buffer that is uploaded
// and shown (the software path's reference) and with SDL_Renderer into a render target (the
// hardware path's). Without a window the drawing device is SDL's software renderer, as in
// frame_bench.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <pixman.h>
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_display.h"
#include "bench/headless_game.h"
#include "engine/base/transform2d.h"
#include "engine/core/engine.h"
#include "engine/data/data_path.h"
#include "engine/data/resource_manager.h"
#include "engine/ui/font.h"
#include "game/hidden_object_board.h"
#include "game/hidden_object_level.h"
#include "game/level_progression.h"
#include "graphics/image.h"
#include "graphics/renderer.h"

namespace {

constexpr int kW = 800, kH = 600;
// Level 18 (index 17) plays the market street NAM, the scene with the most pictures.
constexpr int kLevel = 17;
// Level 17 (index 16), the scene WYN, is the one played before it.
constexpr int kOtherLevel = 16;
constexpr int kObjectDraws = 60;
constexpr int kSparkles = 120;

std::string SceneCode() {
  return LocationCodes[LevelLocations[kLevel]];
}

// --- Reading the archive ----------------------------------------------------------------------

// A file's bytes as the resource manager hands them out, without a copy.
struct FileBytes {
  std::unique_ptr<uint8_t[]> owned;
  unsigned length = 0;
  const uint8_t* data() const { return owned.get(); }
  size_t size() const { return length; }
};

// The archive's reader, as the game reads it; paths are relative to the program folder.
class ArchiveFiles {
 public:
  ArchiveFiles() : root_(bench_game::ProgramFolder()), manager_(nullptr, nullptr) {
    SetDataRoot(root_.c_str());
    ok_ = manager_.OpenArchive((root_ + "Resources.qwr").c_str());
  }
  bool Ok() const { return ok_; }
  FileBytes Read(const std::string& relative) const {
    FileBytes bytes;
    bytes.owned.reset(manager_.ReadFile((root_ + relative).c_str(), &bytes.length));
    return bytes;
  }

 private:
  std::string root_;
  ResourceManager manager_;
  bool ok_ = false;
};

// A resource manager that notes the data files read through it.
class RecordingResourceManager : public ResourceManager {
 public:
  using ResourceManager::ResourceManager;
  uint8_t* ReadFile(const char* fullPath, unsigned* size) const override {
    uint8_t* data = ResourceManager::ReadFile(fullPath, size);
    const std::string root = GetDataRoot();
    std::string path = fullPath;
    if (data && path.rfind(root, 0) == 0) read_.push_back(path.substr(root.size()));
    return data;
  }
  const std::vector<std::string>& Read() const { return read_; }
  void ForgetRead() { read_.clear(); }

 private:
  mutable std::vector<std::string> read_;
};

// --- The reference decoders -------------------------------------------------------------------

// Straight-alpha B, G, R, A pixels, one 32-bit word each (SDL's ARGB8888).
struct Picture {
  int width = 0, height = 0;
  bool opaque = false;
  std::vector<uint32_t> pixels;
};

bool DecodePng(const FileBytes& bytes, Picture* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  image.format = PNG_FORMAT_BGRA;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->pixels.resize(static_cast<size_t>(out->width) * out->height);
  const bool done =
      png_image_finish_read(&image, nullptr, out->pixels.data(), out->width * 4, nullptr) != 0;
  png_image_free(&image);
  return done;
}

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

bool DecodeJpeg(const FileBytes& bytes, Picture* out) {
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = [](j_common_ptr common) {
    std::longjmp(reinterpret_cast<JpegError*>(common->err)->jump, 1);
  };
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  out->opaque = true;
  out->pixels.resize(static_cast<size_t>(out->width) * out->height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row =
        reinterpret_cast<JSAMPROW>(out->pixels.data() + info.output_scanline * info.output_width);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool DecodePicture(const std::string& path, const FileBytes& bytes, Picture* out) {
  return path.ends_with(".jpg") ? DecodeJpeg(bytes, out) : DecodePng(bytes, out);
}

// A whole Ogg Vorbis file decoded to 16-bit samples from memory.
size_t DecodeOgg(const FileBytes& bytes) {
  struct Source {
    const FileBytes* bytes;
    size_t at = 0;
  } source{&bytes};
  ov_callbacks callbacks{};
  callbacks.read_func = [](void* into, size_t size, size_t count, void* from) -> size_t {
    auto* s = static_cast<Source*>(from);
    const size_t n = std::min(size * count, s->bytes->size() - s->at);
    std::memcpy(into, s->bytes->data() + s->at, n);
    s->at += n;
    return size ? n / size : 0;
  };
  OggVorbis_File file;
  if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) return 0;
  std::vector<char> samples;
  char block[8192];
  int section = 0;
  long got = 0;
  while ((got = ov_read(&file, block, sizeof block, 0, 2, 1, &section)) > 0)
    samples.insert(samples.end(), block, block + got);
  ov_clear(&file);
  return samples.size();
}

// --- Loading ----------------------------------------------------------------------------------

// The CPU time of the calling thread, as the benchmarks' CPU figures count it.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The started game with nothing on its stack and a player whose first-time hints are off (they
// would push a pop-up over the level).
struct LevelSession {
  platform::ManualClock clock{1000};
  std::unique_ptr<GameApplication> app;
  std::unique_ptr<RecordingResourceManager> resources;

  // afterAnother: a level of another scene is played first and closed again, as the game
  // reaches any level but the first of a run; the heads-up display's layouts, fonts and sounds
  // are then loaded already, and only the new scene's files are read.
  bool Start(bool afterAnother) {
    platform::UseHeadlessWindows();
    platform::UseClock(&clock);
    app = bench_game::StartGame();
    if (!app) return false;
    Engine& engine = app->GetEngine();
    engine.RemoveAllDialogs(false);
    PlayerProfile& profile = GetCurrentProfile();
    profile.Reset(1);
    profile.firstTimeHints = false;
    // A fresh resource manager reads through the same archive with empty caches: the level's
    // layouts are parsed and its images decoded as on the first visit of the scene.
    resources =
        std::make_unique<RecordingResourceManager>(engine.GetRenderer(), engine.GetSoundManager());
    if (!resources->OpenArchive((bench_game::ProgramFolder() + "Resources.qwr").c_str()))
      return false;
    if (afterAnother) {
      if (!Load(kOtherLevel)) return false;
      engine.RemoveAllDialogs(false);
      resources->ForgetRead();
    }
    return true;
  }
  bool Load(int level) {
    GetCurrentProfile().level = level;
    auto* dialog = new HiddenObjectLevel(false);
    app->GetEngine().PushScreen(dialog, false, false, false);
    return dialog->GetSceneBoard() && dialog->GetSceneBoard()->IsPlayable();
  }
  void Stop() {
    if (app) app->GetEngine().RemoveAllDialogs(false);
    resources.reset();
    bench_game::StopGame(std::move(app));
    platform::UseClock(nullptr);
  }
};

// The data files one load of the level reads, in order.
std::vector<std::string> RecordLevelFiles(bool afterAnother) {
  LevelSession session;
  std::vector<std::string> read;
  if (session.Start(afterAnother) && session.Load(kLevel)) read = session.resources->Read();
  session.Stop();
  return read;
}

const std::vector<std::string>& LevelFiles(bool afterAnother) {
  static const std::vector<std::string> files[2] = {RecordLevelFiles(false),
                                                    RecordLevelFiles(true)};
  return files[afterAnother ? 1 : 0];
}

void BM_LoadSceneLevel(benchmark::State& state, bool afterAnother) {
  double firstFrameSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LevelSession session;
    if (!session.Start(afterAnother)) {
      state.SkipWithError("the game did not start");
      session.Stop();
      break;
    }
    state.ResumeTiming();
    const bool playable = session.Load(kLevel);
    state.PauseTiming();
    // The level's first frame apart (CPU time): on the software path it builds the images'
    // caches.
    const double frameStart = ThreadSeconds();
    session.app->GetEngine().RenderFrame(true);
    firstFrameSeconds += ThreadSeconds() - frameStart;
    session.Stop();
    if (!playable) {
      state.SkipWithError("the scene is not playable");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["files"] = static_cast<double>(LevelFiles(afterAnother).size());
  state.counters["first_frame_ms"] =
      benchmark::Counter(firstFrameSeconds * 1000.0, benchmark::Counter::kAvgIterations);
  state.SetLabel(SceneCode());
}
BENCHMARK_CAPTURE(BM_LoadSceneLevel, first_level, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadSceneLevel, after_another, true)->Unit(benchmark::kMillisecond);

// The reference: the same files read from the archive; XML parsed by pugixml, pictures decoded
// by libpng and libjpeg, sounds by libvorbisfile, and everything else only read.
void BM_LoadSceneReference(benchmark::State& state, bool afterAnother) {
  const std::vector<std::string>& files = LevelFiles(afterAnother);
  ArchiveFiles archive;
  if (files.empty() || !archive.Ok()) {
    state.SkipWithError("the level's files are not known");
    return;
  }
  // Where the reference's CPU time goes, by kind of file: XML, pictures, sounds, the rest.
  const char* const kinds[4] = {"xml_ms", "pictures_ms", "sounds_ms", "other_ms"};
  double kindSeconds[4] = {0, 0, 0, 0};
  int kindFiles[4] = {0, 0, 0, 0};  // counted in the first round
  bool firstRound = true;
  size_t decodedBytes = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<pugi::xml_document>> documents;
    std::vector<Picture> pictures;
    for (const std::string& path : files) {
      const double start = ThreadSeconds();
      const FileBytes bytes = archive.Read(path);
      int kind = 3;
      if (path.ends_with(".xml")) {
        kind = 0;
        documents.push_back(std::make_unique<pugi::xml_document>());
        if (!documents.back()->load_buffer(bytes.data(), bytes.size()))
          state.SkipWithError("XML did not parse");
      } else if (path.ends_with(".png") || path.ends_with(".jpg")) {
        kind = 1;
        pictures.emplace_back();
        if (!DecodePicture(path, bytes, &pictures.back()))
          state.SkipWithError("a picture did not decode");
      } else if (path.ends_with(".ogg")) {
        kind = 2;
        decodedBytes += DecodeOgg(bytes);
      }
      benchmark::DoNotOptimize(bytes.data());
      kindSeconds[kind] += ThreadSeconds() - start;
      if (firstRound) ++kindFiles[kind];
    }
    firstRound = false;
    state.PauseTiming();
    documents.clear();
    pictures.clear();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(decodedBytes);
  state.counters["files"] = static_cast<double>(files.size());
  for (int k = 0; k < 4; ++k)
    state.counters[kinds[k]] =
        benchmark::Counter(kindSeconds[k] * 1000.0, benchmark::Counter::kAvgIterations);
  state.SetLabel(SceneCode() + ": " + std::to_string(kindFiles[0]) + " XML, " +
                 std::to_string(kindFiles[1]) + " pictures, " + std::to_string(kindFiles[2]) +
                 " sounds, " + std::to_string(kindFiles[3]) + " other");
}
BENCHMARK_CAPTURE(BM_LoadSceneReference, first_level, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadSceneReference, after_another, true)->Unit(benchmark::kMillisecond);

// --- The busy frame ---------------------------------------------------------------------------

// One draw of the frame: a picture (or a cell of it) at a place, turned and scaled about its
// centre, at a constant alpha.
struct Draw {
  int picture = 0;
  Rect src{0, 0, 0, 0};  // empty: the whole picture
  int x = 0, y = 0;
  float scale = 1.0f;
  float angle = 0.0f;
  int alpha = 255;
  bool Transformed() const { return scale != 1.0f || angle != 0.0f; }
};

struct SceneFrame {
  std::vector<std::string> paths;  // the pictures, by archive path
  std::vector<Picture> pictures;   // decoded by the reference decoders, for the sizes
  std::vector<Draw> draws;
  bool ok = false;

  int PictureOf(const std::string& path) {
    auto at = std::find(paths.begin(), paths.end(), path);
    if (at != paths.end()) return static_cast<int>(at - paths.begin());
    paths.push_back(path);
    return static_cast<int>(paths.size() - 1);
  }
  int Width(int picture) const { return pictures[picture].width; }
  int Height(int picture) const { return pictures[picture].height; }
};

// Records the glyph draws of the game's fonts as draws of the frame.
class GlyphRecorder : public GlyphSink {
 public:
  GlyphRecorder(SceneFrame* frame, int picture) : frame_(frame), picture_(picture) {}
  void DrawGlyph(int, const Rect& src, const Transform2D& matrix, int alpha) override {
    Draw d;
    d.picture = picture_;
    d.src = src;
    d.x = static_cast<int>(std::lround(matrix.m[2]));
    d.y = static_cast<int>(std::lround(matrix.m[5]));
    d.alpha = alpha;
    frame_->draws.push_back(d);
  }

 private:
  SceneFrame* frame_;
  int picture_;
};

// The whole first state of a four-state button strip laid out side by side.
Rect FirstState(const Picture& strip) {
  return Rect{0, 0, strip.width / 4, strip.height};
}

SceneFrame BuildSceneFrame() {
  SceneFrame frame;
  ArchiveFiles archive;
  if (!archive.Ok()) return frame;
  const std::string code = SceneCode();
  pugi::xml_document layer, scene, bottom;
  const FileBytes layerXml = archive.Read("Data\\Scenes\\" + code + "_Layer.xml");
  const FileBytes sceneXml = archive.Read("Data\\Scenes\\" + code + "_Scene.xml");
  const FileBytes bottomXml = archive.Read("Data\\GameBoardUIBottom.xml");
  if (!layer.load_buffer(layerXml.data(), layerXml.size()) ||
      !scene.load_buffer(sceneXml.data(), sceneXml.size()) ||
      !bottom.load_buffer(bottomXml.data(), bottomXml.size()))
    return frame;
  std::map<std::string, std::string> sources;  // image id -> archive path
  const std::string folder = layer.child("Layer").attribute("Path").as_string();
  for (pugi::xml_node image : layer.child("Layer").children("Image"))
    sources[image.attribute("ID").as_string()] = folder + "\\" + image.attribute("Src").as_string();

  // The scene in painting order: the background (the last element) first.
  struct Place {
    std::string id;
    int x, y;
    std::string display;
  };
  std::vector<Place> places;
  for (pugi::xml_node o : scene.child("scene").children("Object"))
    places.push_back(Place{o.attribute("ID").as_string(), o.attribute("x").as_int(),
                           o.attribute("y").as_int(), o.attribute("Display").as_string()});
  std::reverse(places.begin(), places.end());
  if (places.empty() || !sources.count(places[0].id)) return frame;
  frame.PictureOf(sources[places[0].id]);
  std::vector<Place> objects, coins;
  std::vector<std::string> names;
  for (size_t i = 1; i < places.size(); ++i) {
    if (places[i].id == "BONUS_COIN")
      coins.push_back(places[i]);
    else if (sources.count(places[i].id))
      objects.push_back(places[i]);
    // The list names each object once, whatever its number of pieces.
    if (!places[i].display.empty() && names.size() < 12 &&
        std::find(names.begin(), names.end(), places[i].display) == names.end())
      names.push_back(places[i].display);
  }
  if (objects.empty()) return frame;
  const int coinStrip = frame.PictureOf("Data\\Art\\coins_small.png");
  const int sparkle = frame.PictureOf("Data\\Art\\sparkle_gold.png");
  const int hudTop = frame.PictureOf("Data\\Art\\hud_top.png");
  const int hudBottom = frame.PictureOf("Data\\Art\\hud_bottom.png");
  const char* const coinButtons[4] = {"coin_hint", "coin_fastfind", "coin_time120", "coin_time300"};
  int buttons[4];
  for (int i = 0; i < 4; ++i)
    buttons[i] = frame.PictureOf(std::string("Data\\Art\\") + coinButtons[i] + ".png");
  const int pause = frame.PictureOf("Data\\Art\\button_pause.png");
  struct FontFile {
    const char* name;
    int picture;
    Font font;
  };
  FontFile fonts[3] = {{"HudNumber", 0, {}}, {"HudLabel", 0, {}}, {"BeigeBottom", 0, {}}};
  for (FontFile& f : fonts)
    f.picture = frame.PictureOf(std::string("Data\\Fonts\\") + f.name + ".png");
  for (size_t i = 0; i < frame.paths.size(); ++i) {
    frame.pictures.emplace_back();
    if (!DecodePicture(frame.paths[i], archive.Read(frame.paths[i]), &frame.pictures.back()))
      return frame;
  }
  // The object pictures are known only now: they come after the fixed ones.
  std::vector<int> objectPictures;
  for (const Place& p : objects) {
    objectPictures.push_back(frame.PictureOf(sources[p.id]));
    if (frame.pictures.size() < frame.paths.size()) {
      frame.pictures.emplace_back();
      if (!DecodePicture(frame.paths.back(), archive.Read(frame.paths.back()),
                         &frame.pictures.back()))
        return frame;
    }
  }

  frame.draws.push_back(Draw{0});
  // The objects, back to front; past the scene's own count they come again, moved aside.
  for (int i = 0; i < kObjectDraws; ++i) {
    const size_t n = i % objects.size();
    const int round = i / static_cast<int>(objects.size());
    Draw d;
    d.picture = objectPictures[n];
    d.x = (objects[n].x + round * 53) % (kW - 90);
    d.y = (objects[n].y + round * 31) % (kH - 200) + 60;
    if (i % 10 == 3) {
      d.scale = 1.75f;  // a found object on its flight
      d.angle = static_cast<float>(30 + 47 * i % 300);
    } else if (i % 10 == 7) {
      d.alpha = 140;  // fading out
    }
    frame.draws.push_back(d);
  }
  for (size_t i = 0; i < coins.size(); ++i) {
    const int cell = static_cast<int>(i % 6);  // the strip holds the six kinds
    frame.draws.push_back(
        Draw{coinStrip, Rect{cell * 45, 0, cell * 45 + 45, 45}, coins[i].x, coins[i].y});
  }
  // Sparkles about three places, as a hint, a find and a glint leave them.
  const int centres[3][2] = {{220, 260}, {520, 200}, {640, 380}};
  for (int i = 0; i < kSparkles; ++i) {
    Draw d;
    d.picture = sparkle;
    const int* c = centres[i % 3];
    const double a = i * 2.399963, r = 8 + (i * 7) % 70;
    d.x = c[0] + static_cast<int>(r * std::cos(a)) - frame.Width(sparkle) / 2;
    d.y = c[1] + static_cast<int>(r * std::sin(a)) - frame.Height(sparkle) / 2;
    d.scale = 0.5f + static_cast<float>(i % 7) * 0.2f;
    d.angle = static_cast<float>((i * 29) % 360);
    d.alpha = 60 + (i * 37) % 196;
    frame.draws.push_back(d);
  }
  // The heads-up display and the object list.
  frame.draws.push_back(Draw{hudTop});
  frame.draws.push_back(Draw{hudBottom, Rect{0, 0, 0, 0}, 0, 488});
  const int buttonX[4] = {168, 232, 516, 580};
  for (int i = 0; i < 4; ++i)
    frame.draws.push_back(Draw{buttons[i], FirstState(frame.pictures[buttons[i]]), buttonX[i], 14});
  frame.draws.push_back(Draw{pause, FirstState(frame.pictures[pause]), 686, 526});
  // Text through the game's fonts: their descriptions are read through the archive.
  for (FontFile& f : fonts) {
    f.font.LoadFromArchive(
        f.picture, (bench_game::ProgramFolder() + "Data\\Fonts\\" + f.name + ".txt").c_str());
  }
  auto text = [&frame](FontFile& f, int x, int y, const char* s) {
    GlyphRecorder recorder(&frame, f.picture);
    f.font.SetGlyphSink(&recorder);
    f.font.DrawAt(nullptr, x, y, 0, s, -1, 255);
    f.font.SetGlyphSink(nullptr);
  };
  text(fonts[1], 56, 27, "Round");
  text(fonts[0], 116, 27, "18");
  text(fonts[0], 400, 27, "12450");
  text(fonts[1], 680, 27, "Time");
  text(fonts[0], 746, 27, "4:35");
  for (int i = 0; i < 4; ++i) text(fonts[1], buttonX[i] + 50, 14 + 36, "x2");
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    const std::string id = "TEXT_OBJECT" + std::to_string(i + 1);
    pugi::xml_node at = bottom.child("Layer").find_child_by_attribute("ID", id.c_str());
    text(fonts[2], at.attribute("x").as_int(), at.attribute("y").as_int(), names[i].c_str());
  }
  frame.ok = true;
  return frame;
}

const SceneFrame& GetSceneFrame() {
  static const SceneFrame frame = BuildSceneFrame();
  return frame;
}

// The renderer on one drawing path with the frame's pictures decoded by the game's decoders.
class RendererScene {
 public:
  explicit RendererScene(bool hardware) : frame_(GetSceneFrame()) {
    renderer_ = bench_display::OpenRenderer(hardware, &ok_);
    ok_ = ok_ && frame_.ok;
    ArchiveFiles archive;
    for (size_t i = 0; ok_ && i < frame_.paths.size(); ++i) {
      const FileBytes bytes = archive.Read(frame_.paths[i]);
      Image* image = renderer_->LoadImageFromMemory(static_cast<int>(1000 + i), bytes.data(),
                                                    static_cast<unsigned>(bytes.size()),
                                                    kImageKindUnknown, -1);
      ok_ = image != nullptr;
      images_.push_back(image);
    }
    // The first frame builds the textures or software caches; the steady state reuses them.
    if (ok_) Show();
  }
  ~RendererScene() { bench_display::CloseRenderer(renderer_); }
  bool Ok() const { return ok_; }

  bool Compose() {
    if (!renderer_->BeginFrame(false)) return false;
    for (const Draw& d : frame_.draws) {
      Image* image = images_[d.picture];
      const Rect* src = d.src.right > d.src.left ? &d.src : nullptr;
      if (d.Transformed()) {
        // Turned and scaled about the picture's centre; the renderer adds the position.
        const float halfW = frame_.Width(d.picture) / 2.0f, halfH = frame_.Height(d.picture) / 2.0f;
        Transform2D m;
        m.Translate(-halfW, -halfH);
        m.Scale(d.scale, d.scale);
        m.Rotate(d.angle);
        m.Translate(halfW, halfH);
        renderer_->DrawImage(d.x, d.y, image, src, &m, d.alpha, nullptr, nullptr);
      } else {
        renderer_->DrawImage(d.x, d.y, image, src, nullptr, d.alpha, nullptr, nullptr);
      }
    }
    renderer_->EndFrame();
    return true;
  }
  bool Show() {
    const bool drawn = Compose();
    renderer_->Present();
    return drawn;
  }

 private:
  const SceneFrame& frame_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<Image*> images_;
  bool ok_ = false;
};

using bench_display::SdlDevice;

// pixman composing the frame into an 800 by 600 buffer: SRC for the opaque background, OVER
// for the premultiplied pictures, a bilinear transform for turned and scaled ones and a solid
// mask for faded ones.
class PixmanScene {
 public:
  PixmanScene() : frame_(GetSceneFrame()), screen_(static_cast<size_t>(kW) * kH) {
    dst_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, screen_.data(), kW * 4);
    for (const Picture& p : frame_.pictures) {
      std::vector<uint32_t> px(p.pixels.size());
      for (size_t i = 0; i < px.size(); ++i) {
        const uint32_t c = p.pixels[i], a = c >> 24;
        auto mul = [a](uint32_t v) { return (v * a + 127) / 255; };
        px[i] = p.opaque
                    ? c
                    : mul(c & 0xFF) | mul(c >> 8 & 0xFF) << 8 | mul(c >> 16 & 0xFF) << 16 | a << 24;
      }
      premultiplied_.push_back(std::move(px));
    }
    for (const Draw& d : frame_.draws) {
      const Picture& p = frame_.pictures[d.picture];
      pixman_image_t* image =
          pixman_image_create_bits(p.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, p.width, p.height,
                                   premultiplied_[d.picture].data(), p.width * 4);
      Op op{image, nullptr, {d.x, d.y, p.width, p.height}, 0, 0, d.Transformed(), p.opaque};
      if (d.src.right > d.src.left) {
        op.box.w = d.src.right - d.src.left;
        op.box.h = d.src.bottom - d.src.top;
        op.sx = d.src.left;
        op.sy = d.src.top;
      }
      if (op.transformed) {
        // Destination to source: undo the turn and the scale about the picture's centre.
        const double a = d.angle * kPi / 180.0, c = std::cos(a), s = std::sin(a);
        const double hw = p.width / 2.0, hh = p.height / 2.0, k = 1.0 / d.scale;
        const double cx = d.x + hw, cy = d.y + hh;
        pixman_transform_t t;
        pixman_transform_init_identity(&t);
        t.matrix[0][0] = pixman_double_to_fixed(k * c);
        t.matrix[0][1] = pixman_double_to_fixed(k * s);
        t.matrix[0][2] = pixman_double_to_fixed(hw - k * (c * cx + s * cy));
        t.matrix[1][0] = pixman_double_to_fixed(-k * s);
        t.matrix[1][1] = pixman_double_to_fixed(k * c);
        t.matrix[1][2] = pixman_double_to_fixed(hh + k * (s * cx - c * cy));
        pixman_image_set_transform(image, &t);
        pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        const double rw = d.scale * (hw * std::fabs(c) + hh * std::fabs(s));
        const double rh = d.scale * (hw * std::fabs(s) + hh * std::fabs(c));
        op.box =
            Box{static_cast<int>(std::floor(cx - rw)), static_cast<int>(std::floor(cy - rh)),
                static_cast<int>(std::ceil(2 * rw)) + 1, static_cast<int>(std::ceil(2 * rh)) + 1};
        // A transformed source is addressed in screen coordinates.
        op.sx = op.box.x;
        op.sy = op.box.y;
      }
      if (d.alpha < 255) {
        const pixman_color_t colour{0, 0, 0, static_cast<uint16_t>(d.alpha * 257)};
        op.mask = pixman_image_create_solid_fill(&colour);
      }
      ops_.push_back(op);
    }
  }
  ~PixmanScene() {
    for (Op& op : ops_) {
      pixman_image_unref(op.image);
      if (op.mask) pixman_image_unref(op.mask);
    }
    pixman_image_unref(dst_);
  }
  void Compose() {
    for (const Op& op : ops_) {
      pixman_image_composite32(op.opaque && !op.mask ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, op.image,
                               op.mask, dst_, op.sx, op.sy, 0, 0, op.box.x, op.box.y, op.box.w,
                               op.box.h);
    }
  }
  const uint32_t* Pixels() const { return screen_.data(); }

 private:
  static constexpr double kPi = 3.14159265358979323846;
  struct Box {
    int x, y, w, h;
  };
  struct Op {
    pixman_image_t* image;
    pixman_image_t* mask;
    Box box;
    int sx, sy;
    bool transformed;
    bool opaque;
  };
  const SceneFrame& frame_;
  std::vector<uint32_t> screen_;
  std::vector<std::vector<uint32_t>> premultiplied_;
  std::vector<Op> ops_;
  pixman_image_t* dst_ = nullptr;
};

// SDL_Renderer drawing the frame into an 800 by 600 render target: blended copies, the opaque
// background a plain one, turned and scaled ones with RenderCopyEx and linear filtering, faded
// ones with an alpha modulation.
class SdlScene {
 public:
  SdlScene() : frame_(GetSceneFrame()) {
    target_ = device_.Texture(SDL_TEXTUREACCESS_TARGET, kW, kH);
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    for (const Picture& p : frame_.pictures) {
      SDL_Texture* t = device_.Texture(SDL_TEXTUREACCESS_STATIC, p.width, p.height);
      SDL_UpdateTexture(t, nullptr, p.pixels.data(), p.width * 4);
      SDL_SetTextureBlendMode(t, p.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      textures_.push_back(t);
    }
  }
  ~SdlScene() {
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
    SDL_DestroyTexture(target_);
  }
  void Show() {
    SDL_SetRenderTarget(device_.renderer, target_);
    for (const Draw& d : frame_.draws) {
      SDL_Texture* t = textures_[d.picture];
      const Picture& p = frame_.pictures[d.picture];
      SDL_SetTextureAlphaMod(t, static_cast<Uint8>(d.alpha));
      if (d.Transformed()) {
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        const float w = p.width * d.scale, h = p.height * d.scale;
        const SDL_FRect at{d.x + p.width / 2.0f - w / 2, d.y + p.height / 2.0f - h / 2, w, h};
        SDL_RenderCopyExF(device_.renderer, t, nullptr, &at, d.angle, nullptr, SDL_FLIP_NONE);
      } else {
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        const bool cell = d.src.right > d.src.left;
        const SDL_Rect src{d.src.left, d.src.top, d.src.right - d.src.left,
                           d.src.bottom - d.src.top};
        const SDL_Rect at{d.x, d.y, cell ? src.w : p.width, cell ? src.h : p.height};
        SDL_RenderCopy(device_.renderer, t, cell ? &src : nullptr, &at);
      }
    }
    device_.Show(target_);
  }

 private:
  const SceneFrame& frame_;
  SdlDevice device_;
  SDL_Texture* target_ = nullptr;
  std::vector<SDL_Texture*> textures_;
};

void Counters(benchmark::State& state) {
  state.counters["draws"] = static_cast<double>(GetSceneFrame().draws.size());
}

void BM_SceneFrameSoftwarePath(benchmark::State& state) {
  RendererScene scene(false);
  if (!scene.Ok()) state.SkipWithError("no software display or no scene");
  for (auto _ : state) benchmark::DoNotOptimize(scene.Show());
  Counters(state);
}
BENCHMARK(BM_SceneFrameSoftwarePath)->Unit(benchmark::kMillisecond);

void BM_SceneFramePixmanUploaded(benchmark::State& state) {
  if (!GetSceneFrame().ok) state.SkipWithError("no scene");
  PixmanScene scene;
  SdlDevice device;
  SDL_Texture* upload = device.Texture(SDL_TEXTUREACCESS_STREAMING, kW, kH);
  SDL_SetTextureBlendMode(upload, SDL_BLENDMODE_NONE);
  for (auto _ : state) {
    scene.Compose();
    SDL_UpdateTexture(upload, nullptr, scene.Pixels(), kW * 4);
    device.Show(upload);
  }
  SDL_DestroyTexture(upload);
  Counters(state);
}
BENCHMARK(BM_SceneFramePixmanUploaded)->Unit(benchmark::kMillisecond);

// The composing alone, without the upload and the present that both share.
void BM_SceneComposeSoftwarePath(benchmark::State& state) {
  RendererScene scene(false);
  if (!scene.Ok()) state.SkipWithError("no software display or no scene");
  for (auto _ : state) benchmark::DoNotOptimize(scene.Compose());
  Counters(state);
}
BENCHMARK(BM_SceneComposeSoftwarePath)->Unit(benchmark::kMillisecond);

void BM_SceneComposePixman(benchmark::State& state) {
  if (!GetSceneFrame().ok) state.SkipWithError("no scene");
  PixmanScene scene;
  for (auto _ : state) {
    scene.Compose();
    benchmark::ClobberMemory();
  }
  Counters(state);
}
BENCHMARK(BM_SceneComposePixman)->Unit(benchmark::kMillisecond);

void BM_SceneFrameHardwarePath(benchmark::State& state) {
  RendererScene scene(true);
  if (!scene.Ok()) state.SkipWithError("no drawing device or no scene");
  for (auto _ : state) benchmark::DoNotOptimize(scene.Show());
  Counters(state);
}
BENCHMARK(BM_SceneFrameHardwarePath)->Unit(benchmark::kMillisecond);

void BM_SceneFrameSdlRenderTarget(benchmark::State& state) {
  if (!GetSceneFrame().ok) state.SkipWithError("no scene");
  SdlScene scene;
  for (auto _ : state) scene.Show();
  Counters(state);
}
BENCHMARK(BM_SceneFrameSdlRenderTarget)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
