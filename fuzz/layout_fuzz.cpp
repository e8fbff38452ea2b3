// Layout documents: XML text to the layout's item records, with includes resolved from a folder
// held in memory. The input is the main file and its neighbours, separated by zero bytes; the
// main file is Data\Main.xml, the others Data\1.xml, Data\2.xml and so on.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/data/id_registry.h"
#include "engine/data/layer_layout.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/memory_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IdRegistry::Reset();
  RegisterEngineIds();
  fuzz::MemoryFolder folder;
  const auto parts = fuzz::SplitAtZeros(data, size, 8);
  folder.Add("Data\\Main.xml", parts[0]);
  for (size_t i = 1; i < parts.size(); ++i) {
    folder.Add("Data\\" + std::to_string(i) + ".xml", parts[i]);
  }
  if (auto* layout = dynamic_cast<LayerLayout*>(folder.GetLayout("Data\\Main.xml"))) {
    volatile size_t items = layout->GetPaintList().size() + layout->GetWidgetList().size() +
                            layout->GetGroupList().size() + layout->GetValues().size();
    (void)items;
    layout->RestoreGroups();
  }
  return 0;
}
