#pragma once
// Building a layer from the records of the layout it binds: measuring the items once, painting
// them, and making the layer's own widgets and elements. The layout document only reads the
// file into records; everything made here belongs to the layer.
#include <map>
#include <memory>

class Layer;
class LayerLayout;
class RadioButtonGroup;
struct RadioButtonGroupLayoutItem;

// The live radio groups of one layer, keyed by the layout's group records.
using LayerRadioGroups =
    std::map<const RadioButtonGroupLayoutItem*, std::unique_ptr<RadioButtonGroup>>;

// Sizes the layout's images, texts and buttons; the first binding layer does it for all.
void MeasureLayout(LayerLayout* layout, Layer* layer);
void PaintLayout(const LayerLayout& layout, Layer* layer);
// Makes the layer's widgets and elements; the layer's radio groups start anew in *radios.
void BuildLayoutWidgets(LayerLayout* layout, Layer* layer, LayerRadioGroups* radios);
