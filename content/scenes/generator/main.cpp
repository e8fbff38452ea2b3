// make_scenes: draws one location's hidden-object scene from its description.
//   make_scenes CODE SCENES_DIR DATA_DIR [--dejavu FOLDER] [--emoji FILE] [--stamp FILE]
//               [--preview FOLDER]
// reads SCENES_DIR/objects.txt and SCENES_DIR/CODE.txt and writes DATA_DIR/Scenes/CODE_Layer.xml
// (the board's layout, which loads every picture of the scene), DATA_DIR/Scenes/CODE_Scene.xml
// (the scene document) and the pictures under DATA_DIR/Scenes/CODE/. --preview also writes the
// whole picture with everything in place (CODE.png) and a copy that frames every findable
// object by difficulty and every coin place (CODE_marked.png).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/art/canvas.h"
#include "content/art/glyphs.h"
#include "content/scenes/generator/dice.h"
#include "content/scenes/generator/scene_description.h"
#include "content/scenes/generator/scene_painter.h"

namespace {

// Lays out and paints one hidden-object scene, then writes its pictures and two XML documents.
// SceneBuilder::Build checks the description, paints the background, then places coins, findable
// objects and clutter in that order, because each stage keeps clear of what earlier ones put into
// the shared pieces_ list. Pictures are drawn only once the places are settled, and Write and
// WritePreview just read the result. The random choices of the layout come from one Dice seeded by
// the scene's code, so adding, removing or reordering a draw changes the draws after it.
constexpr int kWidth = 800, kHeight = 600;
// Where objects may lie: clear of the heads-up display above and the object list below.
constexpr double kPlayLeft = 20, kPlayTop = 74, kPlayRight = 780, kPlayBottom = 470;
// Coin places have no picture here, so their spacing, top-left corner and preview frame are all
// worked out from this side length.
constexpr double kCoinSize = 45;
// The difficulty mix of the levels asks for at most this many candidates of each difficulty.
constexpr int kNeeded[3] = {9, 8, 7};
constexpr int kMinCoins = 6;

// One element of the scene document and, but for coin places, its picture.
struct Piece {
  // Only findable objects and coins reserve room in Fits; the kind also decides the place in
  // DocumentOrder.
  enum Kind { kFindable, kCoin, kFrontDecor, kBackDecor } kind = kFindable;
  std::string id;    // symbolic image id
  std::string file;  // picture under Data/Scenes/CODE/
  std::string display;
  int difficulty = 0;
  // 0 for an object in one piece, otherwise the piece's number from 1: an object of three pieces
  // gets 1, 2 and 3.
  int group = 0;
  uint32_t emoji = 0;
  double cx = 0, cy = 0, size = 0;  // centre and the picture's longest side
  double rotation = 0;
  double tint = 0, blend = 0;  // toward the scene's light; toward the ground behind it
  // Stays null for coin places, which is how Write knows to skip them. It also makes a Piece
  // movable but not copyable.
  std::unique_ptr<Canvas> picture;
  // Set by AddCoin for coins and by DrawPicture for the rest, as a picture's corner depends on its
  // rotated size.
  int x = 0, y = 0;  // top-left corner of the picture
  // Spacing treats each piece as a circle of this radius and ignores its rotation.
  double Radius() const { return size / 2; }
};

// Turns a name into upper-case letters and digits, with one underscore for each run of other
// characters and none at either end: "old  key!" becomes OLD_KEY.
std::string IdPart(const std::string& name) {
  std::string s;
  for (char c : name) {
    // The cast matters because isalnum and toupper are undefined for negative char values, which
    // bytes above 127 can be.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (!s.empty() && s.back() != '_') {
      s += '_';
    }
  }
  while (!s.empty() && s.back() == '_') s.pop_back();
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Apostrophes may stay as they are, since the attributes written here are quoted with double
// quotes.
std::string XmlText(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

// The result is false in every case, so a caller can report and fail in one return statement.
bool Die(const std::string& code, const std::string& why) {
  std::fprintf(stderr, "make_scenes: %s: %s\n", code.c_str(), why.c_str());
  return false;
}

// The average colour of the background around a point.
Rgba Sample(const std::vector<uint8_t>& pixels, double cx, double cy) {
  double r = 0, g = 0, b = 0;
  int n = 0;
  // Takes up to 25 points, 3 pixels apart: for cy = 100 the rows are 94, 97, 100, 103 and 106.
  for (int y = static_cast<int>(cy) - 6; y <= cy + 6; y += 3) {
    for (int x = static_cast<int>(cx) - 6; x <= cx + 6; x += 3) {
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
      // The pixels are four bytes each, in rows of kWidth with no padding between them.
      const uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
      r += p[0], g += p[1], b += p[2];
      ++n;
    }
  }
  // With no point inside the picture there is nothing to average, so mid grey is returned instead
  // of dividing by zero.
  if (n == 0) return {0.5, 0.5, 0.5, 1};
  return {r / n / 255, g / n / 255, b / n / 255, 1};
}

// Draws the piece on a canvas of its own and sets its top-left corner. Needs the final centre,
// size and rotation, and returns false if the emoji cannot be drawn.
bool DrawPicture(Piece* piece, Rgba light, Rgba shade, Rgba ground) {
  const double a = piece->rotation * M_PI / 180;
  // The square that holds the turned picture, plus 3 pixels on each side. A size of 60 turned by
  // 30 degrees gives 60 * 1.366 = 81.96, rounded up to 82, so the side is 88.
  const int side = static_cast<int>(
      std::ceil(piece->size * (std::fabs(std::cos(a)) + std::fabs(std::sin(a)))) + 6);
  piece->picture = std::make_unique<Canvas>(side, side);
  cairo_t* cr = piece->picture->cr();
  // A faint shadow below and to the right sets the picture into the scene.
  Canvas shape(side, side);
  // The emoji goes on a separate canvas first, because its outline serves as the mask of the
  // shadow before it is painted on top.
  if (!DrawEmoji(shape.cr(), piece->emoji, side / 2.0, side / 2.0, piece->size, piece->rotation)) {
    return false;
  }
  for (const auto& [dx, dy, alpha] : {std::tuple{3.0, 4.0, 0.12}, std::tuple{2.0, 2.5, 0.16}}) {
    SetSource(cr, {shade.r, shade.g, shade.b, alpha});
    cairo_mask_surface(cr, shape.surface(), dx, dy);
  }
  cairo_set_source_surface(cr, shape.surface(), 0, 0);
  cairo_paint(cr);
  // Colour shifts only where the picture is: toward the light, and toward what lies behind.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  // Tint and blend are opacities: 0.1 moves the covered pixels a tenth of the way to the colour.
  // The blend comes second, so it also covers the tint.
  if (piece->tint > 0) {
    SetSource(cr, {light.r, light.g, light.b, piece->tint});
    cairo_paint(cr);
  }
  if (piece->blend > 0) {
    SetSource(cr, {ground.r, ground.g, ground.b, piece->blend});
    cairo_paint(cr);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // Measured from the canvas and not from size, so the centre stays put whatever the rotation: cx
  // = 400 with a side of 88 gives x = 356.
  piece->x = static_cast<int>(std::lround(piece->cx - side / 2.0));
  piece->y = static_cast<int>(std::lround(piece->cy - side / 2.0));
  return true;
}

// Keeps references to the description and the catalogue, so both must outlive it. Build must have
// returned true before Write or WritePreview is called, as both use the painted background and the
// finished pictures.
class SceneBuilder {
 public:
  SceneBuilder(const SceneDescription& scene, const Catalogue& catalogue)
      : scene_(scene), catalogue_(catalogue), dice_(Seed(scene.code)) {}

  // Returns false at the first problem, after the message has been printed.
  bool Build() {
    if (!Check()) return false;
    background_ = PaintBackground(scene_, catalogue_, kWidth, kHeight);
    // Objects are never painted onto background_, so Sample sees the bare ground whatever order
    // the pieces are drawn in.
    backgroundPixels_ = background_->Rgba8();
    PlaceCoins();
    if (!PlaceFindables()) return false;
    PlaceDecor();
    const Rgba light = Hex(scene_.Colour("light", 0xFFE6B0));
    const Rgba shade = Hex(scene_.Colour("shade", 0x2A1C12));
    // Runs after all placing, since the ground colour is sampled at each piece's final centre.
    for (Piece& p : pieces_) {
      if (p.kind != Piece::kCoin &&
          !DrawPicture(&p, light, shade, Sample(backgroundPixels_, p.cx, p.cy))) {
        return Die(scene_.code, "the emoji font lacks the picture of " + p.display + p.id);
      }
    }
    return true;
  }

  bool Write(const std::string& dataDir) const {
    namespace fs = std::filesystem;
    const std::string scenes = dataDir + "/Scenes";
    const std::string folder = scenes + "/" + scene_.code;
    // With an error code these calls report failure without throwing. A folder that could not be
    // made shows up when the background fails to be written.
    std::error_code error;
    // Pictures of an earlier description must not linger in the archive.
    fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    if (!background_->WriteJpeg(folder + "/background.jpg", Hex(0), 90)) {
      return Die(scene_.code, "cannot write the background");
    }
    for (const Piece& p : pieces_) {
      if (p.picture && !p.picture->WritePng(folder + "/" + p.file)) {
        return Die(scene_.code, "cannot write " + p.file);
      }
    }
    std::ofstream layer(scenes + "/" + scene_.code + "_Layer.xml");
    // The hint rectangle is written out in numbers and does not follow the kPlay constants. It
    // lies 20 pixels inside the play area at the left, right and bottom and 16 at the top, so
    // change the two together.
    layer << "<?xml version=\"1.0\"?>\n"
          << "<!-- The board of " << XmlText(scene_.name)
          << ": the scene's size, where hints may point, and every picture of the scene. -->\n"
          << "<Layer Path=\"Data\\Scenes\\" << scene_.code << "\">\n"
          << "  <Constant ID=\"POINT_SCENE_DIMENSIONS\" Type=\"POINT\" x=\"" << kWidth << "\" y=\""
          << kHeight << "\"/>\n"
          << "  <Constant ID=\"RECT_SCENE_HINT_VISIBLE\" Type=\"RECT\" Left=\"40\" Top=\"90\" "
             "Right=\"760\" Bottom=\"450\"/>\n"
          << "  <Image Src=\"background.jpg\" ID=\"" << scene_.code << "_BACKGROUND\"/>\n";
    // Coin places have no picture to load; only the scene document names their shared id.
    for (const Piece& p : pieces_) {
      if (p.picture) layer << "  <Image Src=\"" << p.file << "\" ID=\"" << p.id << "\"/>\n";
    }
    layer << "</Layer>\n";
    std::ofstream doc(scenes + "/" + scene_.code + "_Scene.xml");
    doc << "<?xml version=\"1.0\"?>\n"
        << "<!-- " << XmlText(scene_.name)
        << ": clutter in front, the findable objects and coin places, clutter behind, and the "
           "background last. -->\n"
        << "<scene>\n";
    // Each ID here must match the one in the layer file, except for the coins. The order is front
    // to back, with the background added after the loop.
    for (const Piece* p : DocumentOrder()) {
      doc << "  <Object ID=\"" << p->id << "\" x=\"" << p->x << "\" y=\"" << p->y << "\"";
      if (p->kind == Piece::kFindable) {
        // Indexed by difficulty, so the order must match DifficultyWord in the description reader:
        // 0 easy, 1 medium, 2 hard.
        static const char* const kWords[] = {"EASY", "MEDIUM", "HARD"};
        doc << " Display=\"" << XmlText(p->display) << "\" Difficulty=\"" << kWords[p->difficulty]
            << "\"";
        if (p->group > 0) doc << " Group=\"" << p->group << "\"";
      }
      doc << "/>\n";
    }
    doc << "  <Object ID=\"" << scene_.code << "_BACKGROUND\" x=\"0\" y=\"0\"/>\n</scene>\n";
    // A file that could not be opened leaves its stream in a failed state, so that case is caught
    // here too.
    return layer.good() && doc.good();
  }

  bool WritePreview(const std::string& folder) const {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    Canvas plain(kWidth, kHeight), marked(kWidth, kHeight);
    // Both images get the same scene; only the marked one goes on to the frames below.
    for (Canvas* c : {&plain, &marked}) {
      cairo_t* cr = c->cr();
      cairo_set_source_surface(cr, background_->surface(), 0, 0);
      cairo_paint(cr);
      std::vector<const Piece*> order = DocumentOrder();
      // The document lists the front first, but painting has to start at the back, so that nearer
      // pieces cover farther ones.
      std::reverse(order.begin(), order.end());
      for (const Piece* p : order) {
        if (p->kind == Piece::kCoin) {
          // A plain gold disc shows the place of a coin, which has no picture to paint.
          cairo_arc(cr, p->x + kCoinSize / 2, p->y + kCoinSize / 2, kCoinSize / 2 - 2, 0, 2 * M_PI);
          SetSource(cr, Hex(0xE8B830, 0.9));
          cairo_fill(cr);
          continue;
        }
        cairo_set_source_surface(cr, p->picture->surface(), p->x, p->y);
        cairo_paint(cr);
      }
      if (c != &marked) continue;
      // A second pass, so that no picture painted later can hide a frame.
      for (const Piece* p : order) {
        static const uint32_t kColours[] = {0x30E040, 0xF0E030, 0xF03030};
        if (p->kind == Piece::kFindable) {
          // The frame follows the canvas with its margins, so it is somewhat larger than the
          // object's size.
          cairo_rectangle(cr, p->x + 0.5, p->y + 0.5, p->picture->width(), p->picture->height());
          SetSource(cr, Hex(kColours[p->difficulty]));
        } else if (p->kind == Piece::kCoin) {
          cairo_rectangle(cr, p->x + 0.5, p->y + 0.5, kCoinSize, kCoinSize);
          SetSource(cr, Hex(0x3080FF));
        } else {
          continue;
        }
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
      }
    }
    return plain.WritePng(folder + "/" + scene_.code + ".png") &&
           marked.WritePng(folder + "/" + scene_.code + "_marked.png");
  }

 private:
  // Mixes in the bytes one by one with 32-bit wrap-around, so a code gives the same seed in every
  // run. The cast to uint8_t keeps bytes above 127 from giving another seed where char is signed.
  static uint32_t Seed(const std::string& code) {
    uint32_t seed = 0x811C9DC5u;
    for (char c : code) seed = (seed ^ static_cast<uint8_t>(c)) * 0x01000193u;
    return seed;
  }

  // Returns 0 for an unknown name. That is unambiguous because ReadCatalogue refuses code point 0.
  uint32_t Emoji(const std::string& name) const {
    auto it = catalogue_.find(name);
    return it == catalogue_.end() ? 0 : it->second;
  }

  // Finds problems in the description before anything is painted or written; the steps after it
  // rely on these rules.
  bool Check() const {
    int candidates[3] = {0, 0, 0};
    std::set<std::string> names;
    for (const FindableSpec& f : scene_.findables) {
      if (!Emoji(f.name)) return Die(scene_.code, "no picture named " + f.name);
      if (!names.insert(f.name).second) return Die(scene_.code, "twice: " + f.name);
      // Counts names and not pieces: an object in three pieces is one candidate.
      ++candidates[f.difficulty];
    }
    // Clutter and painted props never look like something to find.
    std::set<uint32_t> findableEmoji;
    for (const FindableSpec& f : scene_.findables) {
      // Two names for one picture would leave the player guessing which is which.
      if (!findableEmoji.insert(Emoji(f.name)).second) {
        return Die(scene_.code, "another object has the picture of " + f.name);
      }
    }
    for (const auto& [name, count] : scene_.decor) {
      if (!Emoji(name)) return Die(scene_.code, "no picture named " + name);
      // Compares pictures and not names, so clutter listed under another name for the same emoji
      // is caught too.
      if (findableEmoji.count(Emoji(name)))
        return Die(scene_.code, "clutter looks findable: " + name);
    }
    for (const Feature& f : scene_.features) {
      if (f.name == "prop" && findableEmoji.count(Emoji(f.text))) {
        return Die(scene_.code, "a prop looks findable: " + f.text);
      }
    }
    for (int d = 0; d < 3; ++d) {
      // So a scene needs at least 9 easy, 8 medium and 7 hard objects.
      if (candidates[d] < kNeeded[d]) {
        return Die(scene_.code, "too few objects of difficulty " + std::to_string(d));
      }
    }
    if (static_cast<int>(scene_.fixedCoins.size()) + scene_.extraCoins < kMinCoins) {
      return Die(scene_.code, "too few coin places");
    }
    // MakeDecor takes its index modulo the length of this list, so an empty list would divide by
    // zero.
    if (scene_.decor.empty()) return Die(scene_.code, "no decor");
    return true;
  }

  // Free of every findable object and coin so far, with a little air between them.
  bool Fits(double cx, double cy, double r, double spacing, const Piece* except = nullptr) const {
    // The whole circle has to lie inside the play area, not just its centre.
    if (cx - r < kPlayLeft || cx + r > kPlayRight || cy - r < kPlayTop || cy + r > kPlayBottom) {
      return false;
    }
    for (const Piece& p : pieces_) {
      if (&p == except || (p.kind != Piece::kFindable && p.kind != Piece::kCoin)) continue;
      const double d = std::hypot(p.cx - cx, p.cy - cy);
      // Spacing scales the sum of the radii. For radii 30 and 40, 1.25 asks for 87.5 pixels
      // between centres, while 0.92 accepts 64.4, a slight overlap of the circles.
      if (d < (p.Radius() + r) * spacing) return false;
    }
    return true;
  }

  // A fixed coin is given by its top-left corner and is not tested with Fits. Adding half the size
  // makes the centre, and AddCoin takes it off again: 100 becomes 122.5 and then 100.
  void PlaceCoins() {
    // Fixed places first in walking order, so the document lists them last (reversed).
    for (const auto& [x, y] : scene_.fixedCoins) AddCoin(x + kCoinSize / 2, y + kCoinSize / 2);
    for (int i = 0; i < scene_.extraCoins; ++i) {
      // Only coins are placed at this point. The first 1000 tries want centres 45 * 3 = 135 pixels
      // apart, the rest 63; a coin that still finds no room is left out and the build goes on.
      for (int tries = 0; tries < 2000; ++tries) {
        double cx = 0, cy = 0;
        RandomSpot(kCoinSize, &cx, &cy);
        // Coins spread over the whole picture.
        if (Fits(cx, cy, kCoinSize / 2, tries < 1000 ? 3.0 : 1.4)) {
          AddCoin(cx, cy);
          break;
        }
      }
    }
  }

  void AddCoin(double cx, double cy) {
    Piece p;
    p.kind = Piece::kCoin;
    p.id = "BONUS_COIN";
    p.cx = cx, p.cy = cy, p.size = kCoinSize;
    p.x = static_cast<int>(std::lround(cx - kCoinSize / 2));
    p.y = static_cast<int>(std::lround(cy - kCoinSize / 2));
    pieces_.push_back(std::move(p));
  }

  // Gives each piece its look and then its place. Unlike an extra coin, an object without room
  // ends the build.
  bool PlaceFindables() {
    // Smallest and largest size in pixels for easy, medium and hard: harder objects are smaller.
    static const double kSizes[3][2] = {{62, 80}, {48, 62}, {38, 50}};
    for (const FindableSpec& f : scene_.findables) {
      for (int piece = 0; piece < f.pieces; ++piece) {
        Piece p;
        p.kind = Piece::kFindable;
        p.display = f.name;
        p.difficulty = f.difficulty;
        p.group = f.pieces > 1 ? piece + 1 : 0;
        p.emoji = Emoji(f.name);
        // The first piece has no number: "old key" in two pieces gives ids ending in OLD_KEY and
        // OLD_KEY_2.
        p.id =
            scene_.code + "_" + IdPart(f.name) + (piece > 0 ? "_" + std::to_string(piece + 1) : "");
        // Drops the scene's code and the underscore after it, as the folder already carries the
        // code: old_key_2.png.
        p.file = Lower(p.id.substr(scene_.code.size() + 1)) + ".png";
        p.size = std::round(dice_.Range(kSizes[f.difficulty][0], kSizes[f.difficulty][1]));
        // Harder objects are turned more often and further: 30, 50 or 70 percent of them, by up to
        // 14, 20 or 26 degrees and by at least 6, either way.
        if (dice_.Next() < 0.3 + 0.2 * f.difficulty) {
          p.rotation = (dice_.Next() < 0.5 ? -1 : 1) * dice_.Range(6, 14 + 6 * f.difficulty);
        }
        if (dice_.Next() < 0.4) p.tint = dice_.Range(0.06, 0.16);
        // Easy objects keep their own colours, while hard ones always take on 10 to 20 percent of
        // the ground behind them.
        p.blend = f.difficulty == 2   ? dice_.Range(0.1, 0.2)
                  : f.difficulty == 1 ? dice_.Range(0.0, 0.1)
                                      : 0;
        auto pin = scene_.pinned.find(f.name);
        bool placed = false;
        // A pin fixes only the first piece; further pieces are placed at random. The pinned spot
        // is taken without a test, but pieces placed after it keep clear of it.
        if (pin != scene_.pinned.end() && piece == 0) {
          p.cx = pin->second.x, p.cy = pin->second.y;
          // Size 0 means the description gave none, so the random size stays.
          if (pin->second.size > 0) p.size = pin->second.size;
          placed = true;
        }
        for (int tries = 0; !placed && tries < 4000; ++tries) {
          // Starts with generous gaps and tightens them only when the scene is crowded; the last
          // 1000 tries let circles overlap slightly.
          const double spacing = tries < 1500 ? 1.25 : tries < 3000 ? 1.05 : 0.92;
          double cx = 0, cy = 0;
          // Half the radius as margin lets an object reach a little over the edge of its area;
          // Fits still holds it inside the play area.
          RandomSpot(p.Radius() * 0.5, &cx, &cy);
          if (Fits(cx, cy, p.Radius(), spacing)) {
            p.cx = cx, p.cy = cy;
            placed = true;
          }
        }
        if (!placed) return Die(scene_.code, "no room for " + f.name);
        pieces_.push_back(std::move(p));
      }
    }
    return true;
  }

  // A point of the scene's areas, each area as likely as its size.
  void RandomSpot(double margin, double* cx, double* cy) {
    std::vector<std::vector<double>> areas = scene_.areas;
    // Without areas in the description the whole play area serves as the only one.
    if (areas.empty()) areas.push_back({kPlayLeft, kPlayTop, kPlayRight, kPlayBottom});
    double total = 0;
    for (const auto& a : areas) total += (a[2] - a[0]) * (a[3] - a[1]);
    double pick = dice_.Range(0, total);
    // The last area is the fallback in case rounding leaves pick just above 0 after the loop.
    const std::vector<double>* chosen = &areas.back();
    for (const auto& a : areas) {
      // Takes each area's size off until pick is used up. With sizes 10000 and 30000 a pick of
      // 25000 leaves 15000 after the first and goes below 0 at the second, which is chosen three
      // times in four.
      pick -= (a[2] - a[0]) * (a[3] - a[1]);
      if (pick <= 0) {
        chosen = &a;
        break;
      }
    }
    // Areas may reach past the play area; the point is drawn from the part inside, less the
    // margin.
    const auto& a = *chosen;
    *cx = dice_.Range(std::max(kPlayLeft, a[0]) + margin, std::min(kPlayRight, a[2]) - margin);
    *cy = dice_.Range(std::max(kPlayTop, a[1]) + margin, std::min(kPlayBottom, a[3]) - margin);
  }

  // Makes a clutter piece without a place; the caller sets the centre. The index wraps round, so
  // front clutter can cycle through the decor list.
  Piece MakeDecor(Piece::Kind kind, size_t index, double size) {
    Piece p;
    p.kind = kind;
    const auto& [name, count] = scene_.decor[index % scene_.decor.size()];
    (void)count;
    p.emoji = Emoji(name);
    char id[16];
    // Both kinds of clutter share the counter, so ids and file names never clash: 00, 01 and so
    // on.
    std::snprintf(id, sizeof id, "%02d", decorCount_++);
    p.id = scene_.code + "_DECOR_" + id;
    p.file = std::string("decor_") + id + ".png";
    p.size = std::round(size);
    if (dice_.Next() < 0.5) p.rotation = dice_.Range(-12, 12);
    // Only clutter behind fades into the ground; clutter in front keeps its full colours.
    p.blend = kind == Piece::kBackDecor ? dice_.Range(0.05, 0.15) : 0;
    return p;
  }

  void PlaceDecor() {
    // Clutter in front: partly over some objects, most often over the hard ones, never over a
    // coin and only a little over anything else.
    const size_t findables = pieces_.size();
    size_t next = 0;
    for (size_t i = 0; i < findables; ++i) {
      // This reference may dangle once push_back grows the list, so it must not be used after the
      // decor is added below.
      const Piece& target = pieces_[i];
      if (target.kind != Piece::kFindable) continue;
      const double chance = target.difficulty == 2 ? 0.5 : target.difficulty == 1 ? 0.3 : 0.1;
      if (dice_.Next() >= chance) continue;
      Piece decor = MakeDecor(Piece::kFrontDecor, next, target.size * dice_.Range(0.85, 1.15));
      const double start = dice_.Range(0, 2 * M_PI);
      bool placed = false;
      // Tries twelve directions around the object, 30 degrees apart, from a random start.
      for (int k = 0; k < 12 && !placed; ++k) {
        const double a = start + k * M_PI / 6;
        // About a third of the object stays under the clutter.
        const double reach = (target.Radius() + decor.Radius()) * 0.7;
        // At 0.7 of the summed radii, two circles of radius 30 have centres 42 pixels apart and
        // overlap by 18.
        const double cx = target.cx + std::cos(a) * reach, cy = target.cy + std::sin(a) * reach;
        // Front clutter may use the full width of the picture and reach 10 pixels past the play
        // area above and below.
        if (cx - decor.Radius() < 0 || cx + decor.Radius() > kWidth ||
            cy - decor.Radius() < kPlayTop - 10 || cy + decor.Radius() > kPlayBottom + 10) {
          continue;
        }
        bool clear = true;
        for (size_t j = 0; j < findables && clear; ++j) {
          const Piece& o = pieces_[j];
          if (j == i || (o.kind != Piece::kFindable && o.kind != Piece::kCoin)) continue;
          const double d = std::hypot(o.cx - cx, o.cy - cy);
          // Coins keep a small gap, while other objects may be touched by up to 5 percent of the
          // summed radii.
          const double limit = o.kind == Piece::kCoin ? 1.05 : 0.95;
          if (d < (o.Radius() + decor.Radius()) * limit) clear = false;
        }
        // Goes over the whole list, as clutter added for earlier objects lies past the first
        // findables entries.
        for (const Piece& o : pieces_) {
          if (o.kind == Piece::kFrontDecor &&
              std::hypot(o.cx - cx, o.cy - cy) < (o.Radius() + decor.Radius()) * 0.8) {
            clear = false;
          }
        }
        if (clear) {
          decor.cx = cx, decor.cy = cy;
          placed = true;
        }
      }
      if (placed) {
        pieces_.push_back(std::move(decor));
        ++next;
      } else {
        // Hands back the number MakeDecor took, so the numbering has no holes. The next decor name
        // is not used up either.
        --decorCount_;
      }
    }
    // Clutter behind, anywhere in the play area.
    for (size_t index = 0; index < scene_.decor.size(); ++index) {
      for (int n = 0; n < scene_.decor[index].second; ++n) {
        // No test with Fits is needed, because this clutter is drawn behind the objects and coins.
        Piece decor = MakeDecor(Piece::kBackDecor, index, dice_.Range(44, 70));
        RandomSpot(20, &decor.cx, &decor.cy);
        pieces_.push_back(std::move(decor));
      }
    }
  }

  // Clutter in front, findable objects and coin places, clutter behind. Coin places are listed
  // in reverse, so the walk (from the document's end) meets the first one first.
  std::vector<const Piece*> DocumentOrder() const {
    // The pointers lead into pieces_, so they hold only as long as that list is not changed.
    std::vector<const Piece*> order;
    for (const Piece& p : pieces_) {
      if (p.kind == Piece::kFrontDecor) order.push_back(&p);
    }
    for (const Piece& p : pieces_) {
      if (p.kind == Piece::kFindable) order.push_back(&p);
    }
    for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it) {
      if (it->kind == Piece::kCoin) order.push_back(&*it);
    }
    for (const Piece& p : pieces_) {
      if (p.kind == Piece::kBackDecor) order.push_back(&p);
    }
    return order;
  }

  const SceneDescription& scene_;
  const Catalogue& catalogue_;
  Dice dice_;
  std::unique_ptr<Canvas> background_;
  std::vector<uint8_t> backgroundPixels_;
  std::vector<Piece> pieces_;
  // The number the next clutter piece will get.
  int decorCount_ = 0;
};

}  // namespace

// Returns 2 for wrong usage, 1 for a failure and 0 for success.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: make_scenes CODE SCENES_DIR DATA_DIR [--dejavu FOLDER] [--emoji FILE] "
                 "[--stamp FILE] [--preview FOLDER]\n");
    return 2;
  }
  const char* dejavu = nullptr;
  const char* emoji = nullptr;
  const char* stampPath = nullptr;
  const char* preview = nullptr;
  // Options come in pairs with their values. Unknown ones are skipped with their value, and a last
  // option without a value is ignored.
  for (int i = 4; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--dejavu") == 0) dejavu = argv[i + 1];
    if (std::strcmp(argv[i], "--emoji") == 0) emoji = argv[i + 1];
    if (std::strcmp(argv[i], "--stamp") == 0) stampPath = argv[i + 1];
    if (std::strcmp(argv[i], "--preview") == 0) preview = argv[i + 1];
  }
  SetFontLocations(dejavu, emoji);
  const std::string code = argv[1], sources = argv[2];
  Catalogue catalogue;
  SceneDescription scene;
  if (!ReadCatalogue(sources + "/objects.txt", &catalogue) ||
      !ReadDescription(sources + "/" + code + ".txt", code, &scene)) {
    return 1;
  }
  SceneBuilder builder(scene, catalogue);
  if (!builder.Build() || !builder.Write(argv[3])) return 1;
  if (preview != nullptr && !builder.WritePreview(preview)) return 1;
  // The stamp is an empty file made only after everything else has succeeded, so a build can take
  // it as the sign of a complete run.
  if (stampPath == nullptr) return 0;
  std::FILE* stamp = std::fopen(stampPath, "w");
  return stamp && std::fclose(stamp) == 0 ? 0 : 1;
}
