/*
 * Reads the two line-based text files that a scene is made from: the catalogue of emoji names and
 * the description of one scene. Both readers strip comments and blank lines, then take the first
 * word of a line as its key and the rest as its value. They stop at the first line they reject,
 * with its number in the message, and may then leave the output partly filled. Whether the names
 * and counts fit together is left to the scene builder.
 */
#include "content/scenes/generator/scene_description.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Carriage returns count as blanks, so files with Windows line ends read the same. A string of
// blanks gives an empty one.
std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

std::vector<std::string> SplitList(const std::string& s) {
  std::vector<std::string> items;
  std::stringstream in(s);
  std::string item;
  // Empty items are dropped, so a doubled or trailing comma does no harm: "a,, b," gives a and b.
  while (std::getline(in, item, ',')) {
    item = Trim(item);
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

bool Fail(const std::string& path, int line, const std::string& why) {
  std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, why.c_str());
  return false;
}

// Returns -1 for any other word, so it also serves as the test for a difficulty keyword.
int DifficultyWord(const std::string& word) {
  if (word == "hard") return 2;
  if (word == "medium") return 1;
  return word == "easy" ? 0 : -1;
}

// "NAME N N ..." from the end: the numbers after the name.
bool SplitNameNumbers(const std::string& rest, size_t count, std::string* name,
                      std::vector<double>* numbers) {
  std::vector<std::string> words;
  std::stringstream in(rest);
  for (std::string w; in >> w;) words.push_back(w);
  // At least one word must be left over for the name.
  if (words.size() <= count) return false;
  numbers->clear();
  for (size_t i = words.size() - count; i < words.size(); ++i) {
    char* end = nullptr;
    numbers->push_back(std::strtod(words[i].c_str(), &end));
    // The number must fill the whole word, so "12px" is refused.
    if (end == nullptr || *end != '\0') return false;
  }
  name->clear();
  // The name's words are joined by single spaces, whatever spacing the line had.
  for (size_t i = 0; i + count < words.size(); ++i) *name += (i ? " " : "") + words[i];
  return true;
}

}  // namespace

bool ReadCatalogue(const std::string& path, Catalogue* out) {
  std::ifstream in(path);
  if (!in) return Fail(path, 0, "cannot open");
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Cuts the line at the first #. Without one, find gives npos and substr keeps the whole line.
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const size_t space = line.find(' ');
    if (space == std::string::npos) return Fail(path, number, "expected CODEPOINT NAME");
    const uint32_t code =
        static_cast<uint32_t>(std::strtoul(line.substr(0, space).c_str(), nullptr, 16));
    const std::string name = Trim(line.substr(space));
    // Code 0 covers text that is no hexadecimal number, and the scene builder uses 0 to mean "not
    // found".
    if (code == 0 || name.empty()) return Fail(path, number, "expected CODEPOINT NAME");
    // A name may appear once, but two names may share a code point.
    if (!out->emplace(name, code).second) return Fail(path, number, "twice: " + name);
  }
  return true;
}

bool ReadDescription(const std::string& path, const std::string& code, SceneDescription* out) {
  std::ifstream in(path);
  if (!in) return Fail(path, 0, "cannot open");
  out->code = code;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    // Only a space ends the keyword; a keyword alone on its line has an empty value.
    const std::string rest = space == std::string::npos ? "" : Trim(line.substr(space));
    if (word == "name") {
      out->name = rest;
    } else if (word == "kind") {
      out->kind = rest;
    } else if (word == "pattern") {
      out->pattern = rest;
    } else if (word == "floor") {
      out->floor = rest;
    } else if (word == "palette") {
      std::stringstream items(rest);
      for (std::string item; items >> item;) {
        const size_t eq = item.find('=');
        if (eq == std::string::npos) return Fail(path, number, "expected KEY=RRGGBB");
        // A key given twice keeps its last colour.
        out->palette[item.substr(0, eq)] =
            static_cast<uint32_t>(std::strtoul(item.substr(eq + 1).c_str(), nullptr, 16));
      }
    } else if (DifficultyWord(word) >= 0) {
      for (const std::string& name : SplitList(rest)) {
        out->findables.push_back({name, DifficultyWord(word), 1});
      }
    } else if (word == "multi") {
      std::stringstream items(rest);
      std::vector<std::string> words;
      for (std::string w; items >> w;) words.push_back(w);
      // The name may have several words, so the line is read from its end: "multi old key 3 hard"
      // is "old key" in 3 pieces.
      if (words.size() < 3 || DifficultyWord(words.back()) < 0) {
        return Fail(path, number, "expected multi NAME PIECES DIFFICULTY");
      }
      const int difficulty = DifficultyWord(words.back());
      const int pieces = std::atoi(words[words.size() - 2].c_str());
      std::string name;
      for (size_t i = 0; i + 2 < words.size(); ++i) name += (i ? " " : "") + words[i];
      // Also catches a piece count that is not a number, since atoi gives 0 for it.
      if (pieces < 2 || pieces > 4) return Fail(path, number, "a multi-part object has 2-4 pieces");
      out->findables.push_back({name, difficulty, pieces});
    } else if (word == "decor") {
      for (const std::string& item : SplitList(rest)) {
        const size_t x = item.rfind(" x");
        int count = 1;
        std::string name = item;
        // "leaf x3" gives three of leaf. In "toy xylophone" no number follows the x, so it all
        // stays the name, with a count of 1.
        if (x != std::string::npos && std::atoi(item.c_str() + x + 2) > 0) {
          count = std::atoi(item.c_str() + x + 2);
          name = Trim(item.substr(0, x));
        }
        out->decor.emplace_back(name, count);
      }
    } else if (word == "coin") {
      double x = 0, y = 0;
      if (std::sscanf(rest.c_str(), "%lf %lf", &x, &y) != 2) return Fail(path, number, "coin X Y");
      out->fixedCoins.emplace_back(x, y);
    } else if (word == "coins") {
      out->extraCoins = std::atoi(rest.c_str());
    } else if (word == "at") {
      std::string name;
      std::vector<double> numbers;
      // The longer form has to be tried first. "old key 100 200" fails it because "key" is no
      // number, and then matches the shorter one; a name that ends in a number therefore needs its
      // size given.
      if (SplitNameNumbers(rest, 3, &name, &numbers)) {
        out->pinned[name] = {numbers[0], numbers[1], numbers[2]};
      } else if (SplitNameNumbers(rest, 2, &name, &numbers)) {
        out->pinned[name] = {numbers[0], numbers[1], 0};
      } else {
        return Fail(path, number, "expected at NAME X Y [SIZE]");
      }
    } else if (word == "area") {
      std::vector<double> box(4);
      // Left must be below right and top below bottom, which keeps the sizes that weight the
      // random choice of an area above 0.
      if (std::sscanf(rest.c_str(), "%lf %lf %lf %lf", &box[0], &box[1], &box[2], &box[3]) != 4 ||
          box[2] <= box[0] || box[3] <= box[1]) {
        return Fail(path, number, "expected area LEFT TOP RIGHT BOTTOM");
      }
      out->areas.push_back(box);
    } else if (word == "prop") {
      Feature feature{word, {}, {}};
      if (!SplitNameNumbers(rest, 3, &feature.text, &feature.values)) {
        return Fail(path, number, "expected prop NAME X Y SIZE");
      }
      out->features.push_back(feature);
    } else {
      // Any other keyword becomes a feature with the numbers after it, up to the first word that
      // is not a number. Unknown keywords are thus accepted here without a message.
      Feature feature{word, {}, {}};
      std::stringstream values(rest);
      for (double v; values >> v;) feature.values.push_back(v);
      out->features.push_back(feature);
    }
  }
  return true;
}
