// The packed content: every image, font, sound and include a layout names is in the archive,
// and every layout the shell's screens load is there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/archive_format.h"
#include "engine/data/archive_writer.h"
#include "tools/content_check.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Writes the inputs to an archive in memory and reads them back, so the checker sees what a real
// read would give. ASSERT cannot be used in a function that returns a value; a failed step is
// recorded and the test goes on with whatever was read.
ArchiveFiles Pack(const std::vector<ArchiveInput>& inputs) {
  std::vector<uint8_t> archive;
  std::string error;
  EXPECT_TRUE(BuildArchive(inputs, &archive, &error)) << error;
  ArchiveFiles files;
  EXPECT_TRUE(ReadArchiveFiles(archive, &files, &error)) << error;
  return files;
}

// Defines FONT_A. Its two files resolve against the layer's Path to Data\Fonts\a.png and
// Data\Fonts\a.txt, so a case that packs this layout without them gets a fault from here as well.
const char* const kGlobal =
    "<?xml version=\"1.0\"?><Layer Path=\"Data\"><Font ID=\"FONT_A\" SrcImage=\"Fonts\\a.png\" "
    "SrcData=\"Fonts\\a.txt\"/></Layer>";

// Each case packs a complete set of files less one, or a layout with one fault, and expects
// exactly that fault.
struct Case {
  const char* what;
  const char* layout;
  const char* leftOut;  // a file not packed, or null
  const char* fault;    // a part of the one expected fault, or null for none
};

// References resolve against the enclosing paths: a group's Art inside Data gives Data\Art\p.png.
// A leading backslash drops the layer's path, so \Data\q.png is Data\q.png. An ImageCount of 3 on
// s.png asks for s0.png, s1.png and s2.png; the test packs the first two, which leaves s2.png as
// the one fault.
const Case kCases[] = {
    {"all present", "<Layer Path=\"Data\\Art\"><Image Src=\"p.png\" x=\"0\" y=\"0\"/></Layer>",
     nullptr, nullptr},
    {"missing image", "<Layer Path=\"Data\\Art\"><Image Src=\"p.png\" x=\"0\" y=\"0\"/></Layer>",
     "Data\\Art\\p.png", "Data\\Art\\p.png"},
    {"rooted path", "<Layer Path=\"Data\\Art\"><Image Src=\"\\Data\\q.png\"/></Layer>", nullptr,
     "Data\\q.png"},
    {"global font's image", "<Layer><Text FontID=\"FONT_A\" Display=\"x\"/></Layer>",
     "Data\\Fonts\\a.png", "Data\\Fonts\\a.png"},
    {"undefined font", "<Layer><Text FontID=\"FONT_B\" Display=\"x\"/></Layer>", nullptr, "FONT_B"},
    {"list box icons", "<Layer Path=\"Data\\Art\"><ListBox IconsSrc=\"icons.png\"/></Layer>",
     nullptr, "icons.png"},
    {"group path",
     "<Layer Path=\"Data\"><Group Path=\"Art\"><Image Src=\"p.png\"/></Group></Layer>", nullptr,
     nullptr},
    {"particle frames",
     "<Layer Path=\"Data\\Art\"><ParticleEngine ID=\"P\"><ParticleEmitter Src=\"s.png\" "
     "ImageCount=\"3\"/></ParticleEngine></Layer>",
     nullptr, "s2.png"},
    {"include", "<Layer Path=\"Data\"><Include Src=\"Missing.xml\"/></Layer>", nullptr,
     "Missing.xml"},
    {"not a layout", "<Layer><Image Src=\"a.png\"", nullptr, "does not read"},
};

TEST(ContentCheck, FindsEachMissingReference) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<ArchiveInput> inputs = {
        {"Data\\Global.xml", Bytes(kGlobal)},
        {"Data\\Screen.xml", Bytes(c.layout)},
    };
    for (const char* file : {"Data\\Fonts\\a.png", "Data\\Fonts\\a.txt", "Data\\Art\\p.png",
                             "Data\\Art\\s0.png", "Data\\Art\\s1.png"}) {
      // Wrapping the name in std::string compares text, not pointers. One byte stands for the
      // whole content, as the cases turn on which names are present.
      if (c.leftOut == nullptr || std::string(file) != c.leftOut) inputs.push_back({file, {1}});
    }
    const std::vector<std::string> faults = FindMissingReferences(Pack(inputs), "");
    if (c.fault == nullptr) {
      // The message is evaluated only when the expectation fails, so front() is not called on an
      // empty list.
      EXPECT_TRUE(faults.empty()) << faults.front();
    } else {
      // Stops before faults[0] is read from an empty list. It also ends the whole test, so the
      // cases after a failing one do not run.
      ASSERT_EQ(faults.size(), 1u);
      EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
  }
}

// The first file registered for a sound id is the one every screen hears, so two layouts must
// not give one id different files; the same file reached by another spelling is no fault.
TEST(ContentCheck, FindsASoundIdGivenTwoFiles) {
  struct SoundCase {
    const char* what;
    const char* second;
    bool fault;
  };
  // From Data\Art, ..\SOUNDS\A.ogg leads to Data\Sounds\a.ogg once the parent step is resolved and
  // case is ignored, so it counts as the same file.
  const SoundCase cases[] = {
      {"the same file", "<Layer Path=\"Data\"><Sound ID=\"IDR_A\" Src=\"Sounds\\a.ogg\"/></Layer>",
       false},
      {"another spelling",
       "<Layer Path=\"Data\\Art\"><Sound ID=\"IDR_A\" Src=\"..\\SOUNDS\\A.ogg\"/></Layer>", false},
      {"another file", "<Layer Path=\"Data\"><Sound ID=\"IDR_A\" Src=\"Sounds\\b.ogg\"/></Layer>",
       true},
      {"another id", "<Layer Path=\"Data\"><Sound ID=\"IDR_B\" Src=\"Sounds\\b.ogg\"/></Layer>",
       false},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Both sound files are packed for every case; the only fault left to find is one id with two
    // files.
    const std::vector<std::string> faults = FindMissingReferences(
        Pack({{"Data\\Global.xml", Bytes(kGlobal)},
              {"Data\\A.xml",
               Bytes("<Layer Path=\"Data\"><Sound ID=\"IDR_A\" Src=\"Sounds\\a.ogg\"/></Layer>")},
              {"Data\\B.xml", Bytes(c.second)},
              {"Data\\Fonts\\a.png", {1}},
              {"Data\\Fonts\\a.txt", {1}},
              {"Data\\Sounds\\a.ogg", {1}},
              {"Data\\Sounds\\b.ogg", {1}}}),
        "");
    if (!c.fault) {
      EXPECT_TRUE(faults.empty()) << faults.front();
    } else {
      ASSERT_EQ(faults.size(), 1u);
      // The report has to name the id and the file given first, a.ogg, so that the clash can be
      // traced to its layouts.
      EXPECT_NE(faults[0].find("IDR_A"), std::string::npos) << faults[0];
      EXPECT_NE(faults[0].find("a.ogg"), std::string::npos) << faults[0];
    }
  }
}

TEST(ContentCheck, RefusesWhatIsNotAnArchive) {
  ArchiveFiles files;
  std::string error;
  EXPECT_FALSE(ReadArchiveFiles({1, 2}, &files, &error));
  EXPECT_FALSE(ReadArchiveFiles({200, 0, 0, 0, 0}, &files, &error));
}

#ifdef CL_PROGRAM_DIR
// Runs on the real archive, and only in builds that define CL_PROGRAM_DIR. Every fault is added as
// a failure of its own, so one run lists them all.
TEST(GameContent, EveryLayoutFindsItsFiles) {
  ArchiveFiles files;
  std::string error;
  ASSERT_TRUE(ReadArchiveFile(std::string(CL_PROGRAM_DIR) + "/Resources.qwr", &files, &error))
      << error;
  for (const std::string& fault : FindMissingReferences(files, CL_PROGRAM_DIR)) {
    ADD_FAILURE() << fault;
  }
}

TEST(GameContent, HoldsTheShellsLayouts) {
  ArchiveFiles files;
  std::string error;
  ASSERT_TRUE(ReadArchiveFile(std::string(CL_PROGRAM_DIR) + "/Resources.qwr", &files, &error))
      << error;
  for (const char* layout :
       {"Data\\Global.xml", "Data\\MainMenuBack.xml", "Data\\MainMenuFront.xml",
        "Data\\NewPlayerDlg.xml", "Data\\NewPlayerDlg2.xml", "Data\\SelectPlayerDlg.xml",
        "Data\\ConfirmDlg2.xml", "Data\\ConfirmDlg3.xml", "Data\\HighScoresDlg.xml",
        "Data\\OptionsDlg.xml", "Data\\NotifyDlg.xml", "Data\\GameRelaxedMode.xml"}) {
    // The map is searched by the form ArchiveKey gives a name, so a path has to go through it
    // before the lookup. EXPECT lets the loop go on and name every absent layout.
    EXPECT_EQ(files.count(ArchiveKey(layout)), 1u) << layout;
  }
}
#endif

}  // namespace
