#pragma once
// A layer on an engine whose frame time the test sets, recording what its elements tell it.
// Elements read the engine time at pauses and starts, so the tests drive that clock by hand
// and hand the same times to Update, as the engine's tick does.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/layer.h"
#include "engine/ui/layer_element.h"
#include "tests/core/dialog_stack_test_access.h"

// Other test files of the same program have layers of their own names.
namespace element_test {

struct ElementNote {
  int id;
  int code;
  int a;
  int b;
  bool operator==(const ElementNote& o) const {
    return id == o.id && code == o.code && a == o.a && b == o.b;
  }
};

inline std::ostream& operator<<(std::ostream& out, const ElementNote& n) {
  return out << "{" << n.id << ", " << n.code << ", " << n.a << ", " << n.b << "}";
}

class NoteLayer : public Layer {
 public:
  void OnNotify(int sourceId, int code, int a, int b) override {
    notes.push_back({sourceId, code, a, b});
  }
  // The notes of one code, in order.
  std::vector<ElementNote> Notes(int code) const {
    std::vector<ElementNote> out;
    for (const ElementNote& n : notes)
      if (n.code == code) out.push_back(n);
    return out;
  }
  std::vector<ElementNote> notes;
};

class ElementTest : public ::testing::Test {
 protected:
  void SetUp() override { layer_.Attach(&engine_, nullptr, 0, 0, nullptr); }
  void TearDown() override { layer_.Destroy(); }

  // Moves the engine clock; the element is then updated at that time as a tick would.
  void SetTime(int time) {
    now_ = time;
    DialogStackTestAccess::SetTime(engine_, static_cast<uint32_t>(time));
  }
  bool UpdateAt(LayerElement* element, int time) {
    SetTime(time);
    return element->Update(time);
  }
  // The element belongs to the layer from now on and reports to it.
  template <class T>
  T* Add(T* element, int id = 7) {
    layer_.AddElement(element, true);
    element->SetId(id);
    element->SetNotify(false, true);
    return element;
  }

  Engine engine_;
  NoteLayer layer_;
  int now_ = 0;
};

}  // namespace element_test
