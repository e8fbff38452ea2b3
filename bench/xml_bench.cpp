// The layout reader against pugixml (a tree, like ours) and expat (events only, no tree) on the
// same generated layout text, in one run.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <pugixml.hpp>
#include <string>

#include "engine/data/xml_parser.h"

namespace {

// A layout of the size and mix the screens have: nested groups, images and texts with a dozen
// attributes, entities, comments and string tables.
std::string MakeLayout(int groups) {
  std::string text = "<?xml version=\"1.0\"?>\n<Layer x=\"0\" y=\"0\">\n";
  for (int g = 0; g < groups; ++g) {
    const std::string n = std::to_string(g);
    text.append("  <!-- group ").append(n).append(" -->\n");
    text.append("  <Group ID=\"GRP_").append(n).append("\" x=\"").append(n);
    text.append("\" y=\"10\" Alpha=\"200\" Path=\"Img\">\n");
    for (int i = 0; i < 8; ++i) {
      const std::string m = std::to_string(i);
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

const std::string& Layout() {
  static const std::string text = MakeLayout(200);
  return text;
}

void BM_LayoutReader(benchmark::State& state) {
  const std::string& text = Layout();
  for (auto _ : state) {
    XmlParseResult result;
    XmlNode root = ParseXml(text.data(), text.size(), &result);
    benchmark::DoNotOptimize(root.ChildCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LayoutReader);

void BM_Pugixml(benchmark::State& state) {
  const std::string& text = Layout();
  for (auto _ : state) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    benchmark::DoNotOptimize(result.status);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Pugixml);

void XMLCALL CountStart(void* data, const XML_Char*, const XML_Char** attributes) {
  int* count = static_cast<int*>(data);
  for (; *attributes != nullptr; attributes += 2) ++*count;
}

void BM_Expat(benchmark::State& state) {
  const std::string& text = Layout();
  for (auto _ : state) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    int attributes = 0;
    XML_SetUserData(parser, &attributes);
    XML_SetStartElementHandler(parser, CountStart);
    XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1);
    XML_ParserFree(parser);
    benchmark::DoNotOptimize(attributes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Expat);

}  // namespace

BENCHMARK_MAIN();
