#pragma once
// A location's description (content/scenes/<CODE>.txt) and the object catalogue
// (content/scenes/objects.txt) it names its objects from.
//
// A description is one statement per line; "#" starts a comment:
//   name TEXT                       the place, for the preview only
//   kind room|outdoor               which painter draws the background
//   palette KEY=RRGGBB ...          colours of the painter (see scene_painter.h)
//   pattern stripes|damask|stone|panels|glass|plain     the walls of a room
//   floor planks|tiles|stone        a room's floor
//   FEATURE N N ...                 a piece of the painting (window, shelf, tree, house, ...)
//   easy NAME, NAME, ...            findable objects of each difficulty, by catalogue name
//   medium NAME, ...
//   hard NAME, ...
//   multi NAME PIECES DIFFICULTY    an object found in several pieces
//   decor NAME xCOUNT, ...          clutter without a name: some drawn in front of objects
//   coin X Y                        a coin place at a fixed spot (the first listed is the first
//                                   place coins go to)
//   coins N                         further coin places, placed by the generator
//   at NAME X Y [SIZE]              pins a findable object's centre (and size)
//   prop NAME X Y SIZE              a catalogue picture painted into the background itself
//   area LEFT TOP RIGHT BOTTOM      where objects and clutter may lie (several add up; none:
//                                   the whole play area)
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Feature {
  std::string name;
  std::vector<double> values;
  std::string text;  // a prop's catalogue name
  double Get(size_t i, double fallback = 0) const {
    return i < values.size() ? values[i] : fallback;
  }
};

struct FindableSpec {
  std::string name;
  int difficulty = 0;  // 0 easy, 1 medium, 2 hard
  int pieces = 1;      // above 1: a multi-part object
};

struct PinnedSpot {
  double x, y, size;  // size 0: chosen by difficulty
};

struct SceneDescription {
  std::string code;
  std::string name;
  std::string kind = "room";
  std::string pattern = "plain";
  std::string floor = "planks";
  std::map<std::string, uint32_t> palette;
  std::vector<Feature> features;
  std::vector<FindableSpec> findables;
  std::vector<std::pair<std::string, int>> decor;  // name, count
  std::vector<std::pair<double, double>> fixedCoins;
  int extraCoins = 0;
  std::map<std::string, PinnedSpot> pinned;
  std::vector<std::vector<double>> areas;  // left, top, right, bottom

  uint32_t Colour(const std::string& key, uint32_t fallback) const {
    auto it = palette.find(key);
    return it == palette.end() ? fallback : it->second;
  }
};

// Catalogue: name -> emoji code point.
using Catalogue = std::map<std::string, uint32_t>;

// False with a message on stderr for a line it cannot read.
bool ReadCatalogue(const std::string& path, Catalogue* out);
bool ReadDescription(const std::string& path, const std::string& code, SceneDescription* out);
