#pragma once
// A layout document (root element "Layer"): the drawable items it paints, the widget
// descriptions from which each binding layer gets its own controls and elements, its groups,
// and values registered under symbolic ids. Every layer built from one file shares the one
// cached layout, so nothing here belongs to a single layer.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/rect.h"
#include "engine/data/layout_item.h"
#include "engine/data/layout_value.h"
#include "engine/data/xml_document.h"

struct PackedImageRect {
  Rect rect;
  int imageId = -1;
};

class LayerLayout : public XmlDocument {
 public:
  enum DelayLoadMode { kLoadNow = 0, kDelayAuto = 1, kDelayManual = 2 };
  // Includes nest at most this deep, and a file never includes itself through any chain.
  static constexpr int kMaxIncludeDepth = 16;
  // Elements nested deeper than this, counting across includes, are not read.
  static constexpr int kMaxElementDepth = 512;
  // One load reads at most this many elements, counting every time an included file is read:
  // includes that include each other several times multiply, and a few small files could
  // otherwise make billions. A layout that reaches it fails to load.
  static constexpr int kMaxElements = 1 << 17;

  LayerLayout();
  ~LayerLayout() override;

  bool Load(const XmlNode& root) override;
  // False only for an Include that failed.
  bool LoadElement(const XmlNode& node, LayoutItem* parent);

  // The element readers of the grammar.
  int LoadImageAttributes(const XmlNode& node, GroupLayoutItem* group, bool idNamesImage,
                          int delayLoad);
  bool ReadVisualAttributes(VisualLayoutItem* record, const XmlNode& node, bool readId,
                            LayoutItem* parent);
  bool ReadButtonAttributes(ControlLayoutItem* record, const XmlNode& node);
  void ReadBoxAttributes(BoxLayoutItem* record, const XmlNode& node);

  // Look-ups. With globalFirst, the global layout answers every id it holds.
  bool HasValue(int id) const;
  const LayoutValue* FindValue(int id, bool globalFirst) const;
  int GetValueWord(int id, bool globalFirst) const;
  // A string value's text; null for an absent or empty text.
  const char* GetValueText(int id, bool globalFirst) const;
  Rect* GetRect(Rect* out, int id, bool globalFirst) const;
  IntPoint* GetPoint(IntPoint* out, int id, bool globalFirst) const;
  // The array value of an id (tags 5 to 8), or null.
  const LayoutValue* GetArray(int id, bool globalFirst) const;
  const std::vector<int>* GetIntArray(int id, bool globalFirst) const;
  const std::vector<Rect>* GetRectArray(int id, bool globalFirst) const;
  const std::vector<IntPoint>* GetPointArray(int id, bool globalFirst) const;
  const std::vector<String>* GetStringArray(int id, bool globalFirst) const;
  bool GetImageRect(int id, int* imageId, Rect* rect, bool globalFirst) const;
  const String& GetTextDisplay(int id) const;
  GroupLayoutItem* FindGroup(int id) const;
  RadioButtonGroupLayoutItem* FindRadioGroupItem(int id) const;
  void RestoreGroups();
  bool ButtonOverlaps(const ButtonLayoutItem* record) const;

  int GetX() const { return x_; }
  int GetY() const { return y_; }
  bool PaintsFirst() const { return paintFirst_; }
  // The sizes of the items are measured once, by the first layer that binds the layout.
  bool IsMeasured() const { return measured_; }
  void SetMeasured() { measured_ = true; }
  const std::vector<std::unique_ptr<VisualLayoutItem>>& GetPaintList() const { return paint_; }
  const std::vector<std::unique_ptr<PlacedLayoutItem>>& GetWidgetList() const { return widgets_; }
  const std::vector<std::unique_ptr<GroupLayoutItem>>& GetGroupList() const { return groups_; }
  const std::map<int, int>& GetDelayLoadTable() const { return delayLoad_; }
  const std::map<int, PackedImageRect>& GetImageRects() const { return imageRects_; }
  const std::map<int, std::unique_ptr<LayoutValue>>& GetValues() const { return values_; }
  const std::vector<std::unique_ptr<RadioButtonGroupLayoutItem>>& GetRadioGroupRecords() const {
    return radioRecords_;
  }

 private:
  struct ElementRead;
  struct ElementReader;
  static const ElementReader* FindElementReader(const char* name);
  // One handler per element name; each returns the record that becomes the parent of the
  // element's children, or null to keep the element's own parent.
  LayoutItem* LoadLayer(const XmlNode& node);
  bool LoadInclude(const XmlNode& node, LayoutItem* parent);
  LayoutItem* LoadGroup(const XmlNode& node, LayoutItem* parent);
  std::unique_ptr<LayoutItem> LoadConstant(const XmlNode& node);
  void LoadArrayItem(const XmlNode& node, LayoutItem* parent);
  void LoadString(const XmlNode& node);
  std::unique_ptr<LayoutItem> LoadStringArray(const XmlNode& node);
  void LoadStringItem(const XmlNode& node, LayoutItem* parent);
  void LoadImage(const XmlNode& node, LayoutItem* parent);
  std::unique_ptr<LayoutItem> LoadPackedImage(const XmlNode& node);
  void LoadImagePiece(const XmlNode& node, LayoutItem* parent);
  void LoadAnimation(const XmlNode& node, int mode);
  LayoutItem* LoadAnimationEffect(const XmlNode& node);
  void LoadAnimationEffectContent(const XmlNode& node, AnimationEffectLayoutItem* effect);
  void LoadSound(const XmlNode& node, bool music);
  void LoadFont(const XmlNode& node);
  Font* FindFont(const XmlNode& node) const;
  void LoadText(const XmlNode& node, LayoutItem* parent);
  LayoutItem* LoadButton(const XmlNode& node);
  void LoadPopupHelp(const XmlNode& node, LayoutItem* parent);
  void LoadCheckBox(const XmlNode& node);
  LayoutItem* LoadRadioButtonGroup(const XmlNode& node);
  void LoadRadioButton(const XmlNode& node, LayoutItem* parent);
  void LoadSlider(const XmlNode& node);
  void LoadListBox(const XmlNode& node);
  void LoadTextEntry(const XmlNode& node);
  LayoutItem* LoadParticleEngine(const XmlNode& node);
  LayoutItem* LoadParticleEmitter(const XmlNode& node, LayoutItem* parent);
  void LoadEmitterChild(const XmlNode& node, ParticleEmitterLayoutItem* emitter);

  String ResolveSrc(const XmlNode& node, const char* attribute, const char* base) const;
  int LoadExtraImage(const XmlNode& node, const char* prefix);
  void SetValue(int id, LayoutValue* value);
  const LayerLayout* Answering(int id, bool globalFirst) const;

  int x_ = 0;
  int y_ = 0;
  bool paintFirst_ = true;
  bool measured_ = false;
  std::vector<std::unique_ptr<VisualLayoutItem>> paint_;
  std::vector<std::unique_ptr<PlacedLayoutItem>> widgets_;
  std::vector<std::unique_ptr<GroupLayoutItem>> groups_;
  std::map<int, PackedImageRect> imageRects_;
  std::map<int, std::unique_ptr<LayoutValue>> values_;
  // Radio group records stay alive even when a later group of the same id replaces them in
  // the map, because the radio buttons already read point at them.
  std::vector<std::unique_ptr<RadioButtonGroupLayoutItem>> radioRecords_;
  std::map<int, RadioButtonGroupLayoutItem*> radios_;
  std::map<int, int> delayLoad_;           // image id -> DelayLoadMode
  std::vector<std::string> includeStack_;  // the files being included, outermost first
  std::string sourceKey_;                  // the file the layout itself was read from
  int elementDepth_ = 0;
  // Each file included during the load, read and parsed once however often it is included;
  // keyed by its archive key.
  struct ParsedInclude {
    std::unique_ptr<uint8_t[]> data;
    XmlNode root;
    bool parsed = false;  // false: the file could not be read or parsed
  };
  std::map<std::string, ParsedInclude> includes_;
  int elementCount_ = 0;
};

// Names the file whose layout is being made while it lives, so that an Include of that same
// file is refused as a cycle.
class LayoutSourceScope {
 public:
  explicit LayoutSourceScope(const std::string& key);
  ~LayoutSourceScope();
  LayoutSourceScope(const LayoutSourceScope&) = delete;
  LayoutSourceScope& operator=(const LayoutSourceScope&) = delete;
  static const std::string& Current();

 private:
  std::string previous_;
};

// Enumerations of the grammar, compared without regard to case.
int ParseAlign(const char* text);                      // 1 for anything unknown
bool ParseImageDirection(const char* text, int* out);  // false keeps the default
int ParseDelayLoad(const char* text);                  // 0 for anything unknown
bool ParseMoveDirection(const char* text, int* out);   // false keeps the default
int ParseLimitAction(const char* text, bool flip);     // 1 (+2 when flipped) by default

// The global layout (Data\Global.xml), which answers look-ups before a screen's own layout.
XmlDocument* GetGlobalLayout();
LayerLayout* GetGlobalLayerLayout();  // null unless the global document is a layout
// Replaces the global layout with the document read from fullPath; true when one resulted.
bool LoadGlobalLayout(const char* fullPath);
bool LoadGlobalLayoutFile();  // the data root + "Data\Global.xml"
void FreeGlobalLayout();
// GetValueWord of the global layout alone; 0 without one.
int GetGlobalValueWord(int id);
