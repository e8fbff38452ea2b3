// The layout reader side by side with pugixml (a tree, like ours; its default and its minimal
// parse) and expat (events only, no tree) on the same texts, in one run: screen layouts of the
// size and mix the game's have, a large layout of nested groups and a synthetic 1 MB document.
// Each reports its speed and its heap allocations per parse. A last group measures
// ResourceManager::GetLayout end to end: reading the file from a packed archive, unscrambling,
// parsing and building the LayerLayout.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/data/archive_writer.h"
#include "engine/data/data_path.h"
#include "engine/data/resource_manager.h"
#include "engine/data/xml_parser.h"

// Every heap allocation of the process is counted: our reader allocates through operator new,
// pugixml and expat through the counting functions handed to them below.
namespace {
// It grows and is not reset: a benchmark reads it before and after its work and keeps the
// difference. The increment is not atomic, so the counts hold for work done on one thread.
int64_t g_allocations = 0;

void* CountedMalloc(size_t size) {
  ++g_allocations;
  return std::malloc(size);
}
// A realloc counts as one allocation whether the block grows in place or moves.
void* CountedRealloc(void* pointer, size_t size) {
  ++g_allocations;
  return std::realloc(pointer, size);
}
}  // namespace

// The replacements pair malloc with free throughout; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
  // malloc(0) may return null, which here would pass for a lack of memory and be thrown as
  // bad_alloc, so an empty request asks for one byte.
  if (void* p = CountedMalloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  return operator new(size);
}
// The memory came from malloc, so it goes back through free, which ignores null as delete must.
// Releases are not counted.
void operator delete(void* pointer) noexcept {
  std::free(pointer);
}
void operator delete[](void* pointer) noexcept {
  std::free(pointer);
}
void operator delete(void* pointer, size_t) noexcept {
  std::free(pointer);
}
void operator delete[](void* pointer, size_t) noexcept {
  std::free(pointer);
}

namespace {

// --- Inputs -------------------------------------------------------------------------------

std::string Num(int n) {
  return std::to_string(n);
}

// A main menu: fonts, sounds, a background, buttons with captions and tooltips, texts and a
// couple of animations.
std::string MakeMenuLayout() {
  std::string t = "<?xml version=\"1.0\"?>\n";
  // The three backslashes and the quote after Menu give one backslash and a quote. XML has no
  // backslash escapes, so the attribute ends at that quote and the backslash belongs to the path.
  t += "<!-- Main menu -->\n<Layer x=\"0\" y=\"0\" Path=\"\\Data\\Menu\\\" PaintFirst=\"true\">\n";
  t += "  <Font ID=\"FONT_MENU\" Src=\"menu_font.png\" Desc=\"menu_font.txt\" "
       "LoadAlpha=\"true\"/>\n";
  t += "  <Font ID=\"FONT_SMALL\" Src=\"small_font.png\" Desc=\"small_font.txt\" "
       "TransparentColor=\"255,0,255\"/>\n";
  t += "  <Sound ID=\"SND_CLICK\" Src=\"\\Data\\Sounds\\click.ogg\"/>\n";
  t += "  <Music ID=\"MUSIC_MENU\" Src=\"\\Data\\Music\\menu.ogg\" Loop=\"true\"/>\n";
  t += "  <Image Src=\"background.jpg\" ID=\"IMG_MENU_BACK\" x=\"0\" y=\"0\"/>\n";
  t += "  <Image Src=\"logo.png\" ID=\"IMG_MENU_LOGO\" x=\"212\" y=\"24\" LoadAlpha=\"true\" "
       "Alpha=\"230\"/>\n";
  const char* buttons[] = {"PLAY", "OPTIONS", "HELP", "SCORES", "PLAYERS", "QUIT"};
  // The bound repeats the length of buttons. The rows are 52 apart: y runs 220, 272, 324 and so on
  // to 480.
  for (int i = 0; i < 6; ++i) {
    t += "  <Button ID=\"BTN_" + std::string(buttons[i]) + "\" Src=\"button.png\" x=\"300\" y=\"" +
         Num(220 + i * 52) + "\" States=\"4\" Display=\"" + buttons[i] +
         "\" FontID=\"FONT_MENU\" xTextPos=\"0\" yTextPos=\"0\" DisabledAlpha=\"128\" "
         "HitArea=\"2\">\n";
    t += "    <PopupHelp Src=\"tooltip.png\" x=\"210\" y=\"4\" Display=\"Shows the " +
         std::string(buttons[i]) +
         " screen &amp; more\" FontID=\"FONT_SMALL\" xTextPos=\"8\" "
         "yTextPos=\"6\"/>\n  </Button>\n";
  }
  t += "  <Text FontID=\"FONT_SMALL\" Display=\"Welcome back, &quot;player&quot;!\" x=\"400\" "
       "y=\"190\" Align=\"ALIGN_CENTER\" MaxWidth=\"300\"/>\n";
  t += "  <Text FontID=\"FONT_SMALL\" Display=\"Version 1.0\" x=\"790\" y=\"585\" "
       "Align=\"ALIGN_RIGHT\" Alpha=\"160\"/>\n";
  for (int i = 0; i < 3; ++i) {
    t += "  <AnimationSimple ID=\"ANIM_SPARKLE_" + Num(i) + "\" Src=\"sparkle.png\" x=\"" +
         Num(100 + i * 250) +
         "\" y=\"80\" ImageCount=\"12\" PeriodMS=\"80\" Loop=\"true\" "
         "ImageDirection=\"HORIZONTAL\" ImageSequence=\"ORDERED\" xMoveDirection=\""
         "ANIMATION_MOVE_FORWARD\" xLimitAction=\"ANIMATION_LIMIT_REPEAT\" xPerFrame=\"1\" "
         "Left=\"0\" Right=\"800\" Top=\"0\" Bottom=\"600\"/>\n";
  }
  t += "  <Constant ID=\"RECT_MENU_PANEL\" Type=\"RECT\" Left=\"280\" Top=\"200\" Right=\"520\" "
       "Bottom=\"540\"/>\n";
  t += "</Layer>\n";
  return t;
}

// An options dialog: check boxes, sliders, a list box, a text entry and string tables.
std::string MakeOptionsLayout() {
  std::string t = "<?xml version=\"1.0\"?>\n<Layer x=\"150\" y=\"100\" Path=\"\\Data\\Options\">\n";
  t += "  <Image Src=\"panel.png\" ID=\"IMG_OPTIONS_PANEL\" x=\"0\" y=\"0\" LoadAlpha=\"true\"/>\n";
  const char* boxes[] = {"FULLSCREEN", "MUSIC", "SOUNDS", "CURSOR", "WIDESCREEN", "RELAXED"};
  for (int i = 0; i < 6; ++i) {
    t += "  <CheckBox ID=\"CHK_" + std::string(boxes[i]) + "\" Src=\"check.png\" x=\"40\" y=\"" +
         Num(60 + i * 36) + "\" States=\"4\" Display=\"" + boxes[i] +
         "\" FontID=\"FONT_MENU\" xTextPos=\"40\" yTextPos=\"0\"/>\n";
  }
  for (int i = 0; i < 2; ++i) {
    t += "  <Slider ID=\"SLD_VOLUME_" + Num(i) + "\" Src=\"thumb.png\" x=\"260\" y=\"" +
         Num(80 + i * 40) + "\" Width=\"200\" ImageDirection=\"HORIZONTAL\"/>\n";
  }
  t += "  <RadioButtonGroup ID=\"GRP_DIFFICULTY\">\n";
  for (int i = 0; i < 3; ++i) {
    t += "    <RadioButton ID=\"RAD_LEVEL_" + Num(i) + "\" Src=\"radio.png\" x=\"260\" y=\"" +
         Num(180 + i * 30) + "\" States=\"4\" Display=\"Level " + Num(i) +
         "\" FontID=\"FONT_MENU\"/>\n";
  }
  t += "  </RadioButtonGroup>\n";
  t += "  <ListBox ID=\"LST_PLAYERS\" x=\"40\" y=\"300\" Width=\"240\" Height=\"120\" "
       "ItemsVisible=\"5\" UpSrc=\"up.png\" DownSrc=\"down.png\" FontID=\"FONT_MENU\" "
       "SelectionColor=\"0x30,0x60,0xC0\" BorderDarkColor=\"40,40,40\" "
       "BorderLightColor=\"200,200,200\" UpDownMargin=\"2\"/>\n";
  t += "  <TextEntry ID=\"TXT_NAME\" x=\"300\" y=\"300\" Width=\"200\" Height=\"24\" "
       "MaxChars=\"16\" FontID=\"FONT_MENU\" ShowUnderline=\"true\" CaretColor=\"255,255,255\"/>\n";
  // Four arrays of eight items, numbered through: array 2 begins at 2 * 8 = 16 and the last item
  // is 31, so no two texts are alike.
  for (int a = 0; a < 4; ++a) {
    t += "  <StringArray ID=\"STRING_OPTIONS_" + Num(a) + "\">\n";
    for (int i = 0; i < 8; ++i) {
      t += "    <StringItem Display=\"Option text " + Num(a * 8 + i) + " &amp; its hint\"/>\n";
    }
    t += "  </StringArray>\n";
  }
  t += "  <Constant ID=\"POINTS_OPTIONS\" Type=\"POINT_ARRAY\">\n";
  for (int i = 0; i < 10; ++i) {
    t += "    <Item x=\"" + Num(i * 13) + "\" y=\"" + Num(i * 7) + "\"/>\n";
  }
  t += "  </Constant>\n</Layer>\n";
  return t;
}

// A level screen: the HUD, a painting of many placed images in groups, animated effects and a
// particle engine.
std::string MakeLevelLayout() {
  std::string t =
      "<?xml version=\"1.0\"?>\n<!-- level screen -->\n<Layer Path=\"\\Data\\Level\">\n";
  // The path has to match the hud.xml that BenchArchive packs under Data\Common, so a rename needs
  // both places. pugixml and expat see an ordinary empty element here.
  t += "  <Include Src=\"\\Data\\Common\\hud.xml\"/>\n";
  // 12 groups of 14 images make 168 Image elements with nine attributes each, 1512 attributes in
  // all, the bulk of this text.
  for (int g = 0; g < 12; ++g) {
    t += "  <Group ID=\"GRP_SCENE_" + Num(g) + "\" x=\"" + Num(g * 40) + "\" y=\"" + Num(g * 20) +
         "\" Path=\"Scene" + Num(g) + "\" Alpha=\"255\" Visible=\"true\">\n";
    for (int i = 0; i < 14; ++i) {
      t += "    <Image Src=\"object_" + Num(i) + ".png\" ID=\"IMG_OBJECT_" + Num(g) + "_" + Num(i) +
           "\" x=\"" + Num(i * 31 % 800) + "\" y=\"" + Num(i * 17 % 600) +
           "\" xScale=\"1.0\" yScale=\"1.0\" Rotate=\"" + Num(i * 3) +
           "\" LoadAlpha=\"true\" DelayLoad=\"auto\"/>\n";
    }
    t += "  </Group>\n";
  }
  for (int i = 0; i < 6; ++i) {
    t += "  <AnimationEffect ID=\"EFF_SCORE_" + Num(i) + "\" x=\"" + Num(600 + i) +
         "\" y=\"20\" Align=\"ALIGN_LEFT_TOP\" StartDelayMS=\"" + Num(i * 100) + "\">\n";
    t += "    <Text FontID=\"FONT_DIGITS\" Display=\"+100\" LineHeight=\"20\"/>\n";
    t += "  </AnimationEffect>\n";
  }
  t += "  <ParticleEngine ID=\"PRT_SPARKS\" x=\"400\" y=\"300\" EngineLifeMS=\"0\">\n";
  for (int e = 0; e < 3; ++e) {
    t += "    <ParticleEmitter Src=\"spark.png\" MaxParticles=\"64\" Radius=\"" + Num(10 + e) +
         "\" VectorAngle=\"90\" xForce=\"0.0\" yForce=\"-0.5\" RotationDeg=\"0\" "
         "OffsetRelative=\"true\">\n";
    // The four keys stand at 0, 25, 50 and 75 with Alpha 255, 195, 135 and 75. k is also the one
    // decimal of Scale. From k = 5 on, Alpha would turn negative.
    for (int k = 0; k < 4; ++k) {
      t += "      <VisualKey Index=\"" + Num(k * 25) + "\" Alpha=\"" + Num(255 - k * 60) +
           "\" Scale=\"1." + Num(k) + "\" RotationDeg=\"" + Num(k * 45) + "\"/>\n";
    }
    t += "    </ParticleEmitter>\n";
  }
  t += "  </ParticleEngine>\n</Layer>\n";
  return t;
}

// Nested groups of images and texts with a dozen attributes, entities, comments and string
// tables: the large layout the reader was first measured on.
std::string MakeGroupsLayout(int groups) {
  std::string text = "<?xml version=\"1.0\"?>\n<Layer x=\"0\" y=\"0\">\n";
  // One group makes 13 elements: itself, eight images, a text, an array and its two items. 200
  // groups give 2600 elements plus the Layer.
  for (int g = 0; g < groups; ++g) {
    const std::string n = Num(g);
    text.append("  <!-- group ").append(n).append(" -->\n");
    text.append("  <Group ID=\"GRP_").append(n).append("\" x=\"").append(n);
    text.append("\" y=\"10\" Alpha=\"200\" Path=\"Img\">\n");
    for (int i = 0; i < 8; ++i) {
      const std::string m = Num(i);
      text.append("    <Image Src=\"tile_").append(m).append(".png\" ID=\"IMG_").append(n);
      text.append("_").append(m).append("\" x=\"").append(m).append("\" y=\"").append(n);
      text.append("\" xScale=\"1.5\" Rotate=\"12.5\" LoadAlpha=\"true\"/>\n");
    }
    text.append("    <Text FontID=\"FONT_MENU\" Display=\"Score &amp; time &#65;\" x=\"4\" ");
    text.append("y=\"5\" Align=\"ALIGN_CENTER\"/>\n");
    text.append("    <StringArray ID=\"STRING_LIST_").append(n).append("\">");
    text.append("<StringItem Display=\"one\"/><StringItem Display=\"two\"/></StringArray>\n");
    text.append("  </Group>\n");
  }
  text.append("</Layer>\n");
  return text;
}

// About 1 MB of well-formed XML (so that every parser reads it) in random proportions: deep
// and wide nesting, attributes on one line or several, text runs with entities, comments, CDATA.
std::string MakeSyntheticDocument(size_t size) {
  // The seed is fixed and the numbers are taken with % from the generator itself, whose sequence
  // the standard defines, so each run parses the same document. One more or one fewer random()
  // call shifts everything after it, and results stop being comparable with earlier ones.
  std::mt19937 random(2024);
  std::string t = "<?xml version=\"1.0\"?>\n<Layer>\n";
  std::vector<std::string> open;
  auto indent = [&]() { t.append(2 * (open.size() + 1), ' '); };
  // The size is tested between pieces, so the text ends a little above it: by part of the last
  // piece and by the end tags added after the loop.
  while (t.size() < size) {
    unsigned pick = random() % 100;
    // Of 100 picks 45 start an element, 10 add text, 5 a comment, 2 a CDATA section and 38 close
    // the innermost element. With nothing open an element is started whatever the pick, so
    // open.back() below has a name to read.
    if (pick < 45 || open.empty()) {
      std::string name = "Node" + Num(static_cast<int>(random() % 20));
      indent();
      t += "<" + name;
      // The count, 0 to 6, runs down and goes into the name, so a tag may carry u3, Name2 and
      // attr1 but not one name twice, which would make the XML ill-formed.
      for (unsigned a = random() % 7; a > 0; --a) {
        const std::string n = Num(static_cast<int>(a));
        switch (random() % 4) {
          case 0:
            t.append(" attr").append(n).append("=\"").append(Num(static_cast<int>(random())));
            t.append("\"");
            break;
          case 1:
            t.append(" Name").append(n).append("='value &amp; &#x41;'");
            break;
          case 2:
            t.append(" u").append(n).append("=\"").append(Num(static_cast<int>(random() % 1000)));
            t.append("\"");
            break;
          default:  // on a line of its own
            t.append("\n").append(2 * (open.size() + 2), ' ');
            t.append("Flag").append(n).append("=\"true\"");
            break;
        }
      }
      // About a third of the elements are empty, and so is one started with 13 open, so open does
      // not grow past 13 names.
      if (random() % 3 == 0 || open.size() > 12) {
        t += "/>\n";
      } else {
        t += ">\n";
        open.push_back(name);
      }
    } else if (pick < 55) {
      indent();
      t += "Some text with &lt;entities&gt; and words " + Num(static_cast<int>(random())) + "\n";
    } else if (pick < 60) {
      indent();
      // A bare > is allowed inside a comment, which ends at the two hyphens and bracket; a parser
      // that stopped at the first bracket would take the rest for text.
      t += "<!-- a comment > with a bracket -->\n";
    } else if (pick < 62) {
      indent();
      t += "<![CDATA[raw <text> & more]]>\n";
    } else {
      // Two spaces per open element, this one included, which puts the end tag under its start
      // tag: started with 3 open, it was indented by 2 * 4 = 8, and open now holds 4.
      t.append(2 * open.size(), ' ');
      t += "</" + open.back() + ">\n";
      open.pop_back();
    }
  }
  while (!open.empty()) {
    t += "</" + open.back() + ">\n";
    open.pop_back();
  }
  t += "</Layer>\n";
  return t;
}

// The name goes into the benchmark's name and the packed file's name, so it has to be unique and
// fit both. It is a bare pointer: the table uses string literals, which outlive it.
struct Input {
  const char* name;
  std::string text;
};

// First called from RegisterAll, before a benchmark runs, so generating the texts is neither timed
// nor counted. The vector does not change afterwards, so references to its texts stay valid, and
// benchmarks pick an input by its index.
const std::vector<Input>& Inputs() {
  static const std::vector<Input> inputs = {
      {"menu", MakeMenuLayout()},
      {"options", MakeOptionsLayout()},
      {"level", MakeLevelLayout()},
      {"groups", MakeGroupsLayout(200)},
      {"synthetic_1mb", MakeSyntheticDocument(1 << 20)},
  };
  return inputs;
}

// Speed and allocations per parse.
class Measure {
 public:
  // Takes its reading on creation, so it belongs after the set-up and directly before the timed
  // loop; what was allocated earlier is left out.
  explicit Measure(benchmark::State& state) : state_(state), start_(g_allocations) {}
  // kAvgIterations divides the difference by the number of iterations: 12,000 allocations in 400
  // rounds show as 30. The right side of the assignment is evaluated before counters makes its
  // entry, so that entry is not counted.
  ~Measure() {
    state_.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations - start_),
                                                   benchmark::Counter::kAvgIterations);
  }
  void Bytes(size_t size) {
    state_.SetBytesProcessed(static_cast<int64_t>(state_.iterations() * size));
  }

 private:
  benchmark::State& state_;
  int64_t start_;
};

// --- Parsers ------------------------------------------------------------------------------

void BM_Ours(benchmark::State& state, size_t input) {
  const std::string& text = Inputs()[input].text;
  Measure measure(state);
  // result and root live inside the loop, so their destruction falls within the timed round, as
  // does that of pugixml's document and expat's parser. Handing ChildCount to DoNotOptimize keeps
  // the parse from being dropped as unused.
  for (auto _ : state) {
    XmlParseResult result;
    XmlNode root = ParseXml(text.data(), text.size(), &result);
    benchmark::DoNotOptimize(root.ChildCount());
    if (result.errorCode != kXmlOk) state.SkipWithError("parse failed");
  }
  measure.Bytes(text.size());
}

void CountedFree(void* pointer) {
  std::free(pointer);
}

template <unsigned kOptions>
void BM_Pugixml(benchmark::State& state, size_t input) {
  const std::string& text = Inputs()[input].text;
  // The setting holds for the whole of pugixml and has to come before a document allocates, since
  // a block must be released by the partner of the function that gave it.
  pugi::set_memory_management_functions(CountedMalloc, CountedFree);
  Measure measure(state);
  for (auto _ : state) {
    pugi::xml_document doc;
    // load_buffer parses a copy of its own, so text stays intact for the next round; the copy is
    // part of the time and of the allocations.
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), kOptions);
    benchmark::DoNotOptimize(result.status);
    if (!result) state.SkipWithError("parse failed");
  }
  measure.Bytes(text.size());
}

void XMLCALL CountStart(void* data, const XML_Char*, const XML_Char** attributes) {
  int* count = static_cast<int*>(data);
  // expat passes name, value, name, value and a closing null: x="1" y="2" arrives as four
  // pointers, which is two steps and a count of two.
  for (; *attributes != nullptr; attributes += 2) ++*count;
}

void BM_Expat(benchmark::State& state, size_t input) {
  const std::string& text = Inputs()[input].text;
  XML_Memory_Handling_Suite memory{CountedMalloc, CountedRealloc, CountedFree};
  Measure measure(state);
  for (auto _ : state) {
    // A finished parser takes no second document without a reset, so each round makes a new one,
    // and creating and freeing it is timed.
    XML_Parser parser = XML_ParserCreate_MM(nullptr, &memory, nullptr);
    int attributes = 0;
    XML_SetUserData(parser, &attributes);
    XML_SetStartElementHandler(parser, CountStart);
    // The 1 marks the text as the whole document, so an element left open is an error. The length
    // is an int, which about 1 MB fits easily.
    if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) != XML_STATUS_OK) {
      state.SkipWithError("parse failed");
    }
    XML_ParserFree(parser);
    benchmark::DoNotOptimize(attributes);
  }
  measure.Bytes(text.size());
}

// --- GetLayout from a packed archive --------------------------------------------------------

// The program folder of the run: every input packed as Data\Bench\<name>.xml in Resources.qwr.
class BenchArchive {
 public:
  BenchArchive() {
    // The random numbers in the folder name keep simultaneous runs apart, so that the destructor
    // does not remove the archive of another run.
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() /
              ("xml_bench_" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(folder_);
    std::vector<ArchiveInput> files;
    for (const Input& input : Inputs()) {
      files.push_back({std::string("Data\\Bench\\") + input.name + ".xml",
                       std::vector<uint8_t>(input.text.begin(), input.text.end())});
    }
    // The level layout includes the heads-up display.
    const std::string hud =
        "<Layer><Image Src=\"hud.png\" ID=\"IMG_HUD\" x=\"0\" y=\"540\"/>"
        "<Text FontID=\"FONT_DIGITS\" Display=\"0\" x=\"700\" y=\"560\"/></Layer>";
    files.push_back({"Data\\Common\\hud.xml", std::vector<uint8_t>(hud.begin(), hud.end())});
    std::vector<uint8_t> archive;
    std::string error;
    ok_ = BuildArchive(files, &archive, &error);
    std::ofstream out(folder_ / "Resources.qwr", std::ios::binary);
    out.write(reinterpret_cast<const char*>(archive.data()),
              static_cast<std::streamsize>(archive.size()));
    // Building and writing both have to succeed; BM_GetLayout asks ok() and skips with an error
    // instead of measuring.
    ok_ = ok_ && static_cast<bool>(out);
  }
  ~BenchArchive() {
    std::error_code ec;
    // The error_code form does not throw on file system errors: an exception leaving a destructor
    // would end the program.
    std::filesystem::remove_all(folder_, ec);
  }
  bool ok() const { return ok_; }
  std::string Root() const { return folder_.string() + "/"; }

 private:
  std::filesystem::path folder_;
  bool ok_ = false;
};

// Written on first use, so a run filtered to the parser benchmarks creates no folder. The static
// object's destructor removes the folder at exit.
const BenchArchive& Archive() {
  static const BenchArchive archive;
  return archive;
}

void BM_GetLayout(benchmark::State& state, size_t input) {
  const BenchArchive& archive = Archive();
  if (!archive.ok()) {
    state.SkipWithError("archive not written");
    return;
  }
  SetDataRoot(archive.Root().c_str());
  const std::string file = std::string("Data\\Bench\\") + Inputs()[input].name + ".xml";
  const std::string archivePath = archive.Root() + "Resources.qwr";
  size_t bytes = Inputs()[input].text.size();
  int64_t outside = 0;  // allocations of the untimed set-up and tear-down
  // Read after the strings above are built. If set-up takes 40 allocations and GetLayout 300, ten
  // rounds raise the counter by 3400 and outside by 400, which leaves 3000, or 300 a round.
  int64_t start = g_allocations;
  for (auto _ : state) {
    // The layout cache lives in the manager: a fresh one per round, set up untimed.
    state.PauseTiming();
    int64_t before = g_allocations;
    auto* manager = new ResourceManager(nullptr, nullptr);
    manager->OpenArchive(archivePath.c_str());
    outside += g_allocations - before;
    state.ResumeTiming();
    if (manager->GetLayout(file.c_str()) == nullptr) state.SkipWithError("no layout");
    state.PauseTiming();
    before = g_allocations;
    delete manager;
    outside += g_allocations - before;
    state.ResumeTiming();
  }
  state.counters["allocs"] = benchmark::Counter(
      static_cast<double>(g_allocations - start - outside), benchmark::Counter::kAvgIterations);
  // These are the bytes of the input's XML text, not of the packed file, which puts the speed on
  // the same scale as the parsers'.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// What the pauses around the untimed set-up and tear-down of BM_GetLayout cost by themselves.
void BM_Floor(benchmark::State& state) {
  const BenchArchive& archive = Archive();
  SetDataRoot(archive.Root().c_str());
  const std::string archivePath = archive.Root() + "Resources.qwr";
  for (auto _ : state) {
    // The pauses, set-up and tear-down repeat those of BM_GetLayout around an almost empty timed
    // part. A change there has to be made here too, or this time can no longer be taken off the
    // other.
    state.PauseTiming();
    auto* manager = new ResourceManager(nullptr, nullptr);
    manager->OpenArchive(archivePath.c_str());
    state.ResumeTiming();
    benchmark::DoNotOptimize(manager);
    state.PauseTiming();
    delete manager;
    state.ResumeTiming();
  }
}

// Five inputs give 20 parser benchmarks, 5 of GetLayout and the floor, 26 in all. The first loop
// goes by input, so the four parser results for one text stand together in the report.
void RegisterAll() {
  benchmark::RegisterBenchmark("GetLayout/timer_floor", BM_Floor);
  for (size_t i = 0; i < Inputs().size(); ++i) {
    const std::string name = Inputs()[i].name;
    benchmark::RegisterBenchmark(("Ours/" + name).c_str(), BM_Ours, i);
    benchmark::RegisterBenchmark(("PugixmlDefault/" + name).c_str(),
                                 BM_Pugixml<pugi::parse_default>, i);
    benchmark::RegisterBenchmark(("PugixmlMinimal/" + name).c_str(),
                                 BM_Pugixml<pugi::parse_minimal>, i);
    benchmark::RegisterBenchmark(("Expat/" + name).c_str(), BM_Expat, i);
  }
  for (size_t i = 0; i < Inputs().size(); ++i) {
    benchmark::RegisterBenchmark((std::string("GetLayout/") + Inputs()[i].name).c_str(),
                                 BM_GetLayout, i);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  // Initialize has taken the flags it knows out of argv, so whatever is left besides the program's
  // name is a mistyped option and ends the run.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
