// Layer operations that reach the bound layout, the resource manager and the renderer.
#include "engine/ui/layer.h"

void Layer::BindLayout(const char* name) {
  // Waits for ResourceManager::GetLayout: binds the cached document and loads its automatic
  // images.
}

void Layer::AttachLayout() {
  // Waits for layouts: adds the layout's x and y, creates its widgets, applies its groups.
}

void Layer::ReleaseLayout() {
  // Waits for layouts: releases the images of the layout's delayed-loading table.
}

bool Layer::LayoutPaintsFirst() const { return false; }

void Layer::PaintLayout() {}

bool Layer::FindPackedImage(int imageId, Image** sheet, Rect* rect) const { return false; }

LayoutGroup* Layer::FindLayoutGroup(int id) const { return nullptr; }

RadioGroup* Layer::FindRadioGroup(int id) const { return nullptr; }

Font* Layer::FindFont(int fontId) const { return engine_ ? engine_->FindFont(fontId) : nullptr; }

String Layer::GetLayoutText(int id) const { return String(); }

intptr_t Layer::GetLayoutValue(int id) const { return 0; }

void Layer::GetLayoutRect(Rect* out, int id) const {}

void Layer::GetLayoutPoint(IntPoint* out, int id) const {}

const int* Layer::GetLayoutIntArray(int id, int* count) const {
  if (count) *count = 0;
  return nullptr;
}

const IntPoint* Layer::GetLayoutPointArray(int id, int* count) const {
  if (count) *count = 0;
  return nullptr;
}

const String* Layer::GetLayoutStringArray(int id, int* count) const {
  if (count) *count = 0;
  return nullptr;
}

void Layer::ReloadImage(int imageId) {}

Font* Layer::LoadFont(int fontId, int textResourceId) { return nullptr; }

void Layer::LoadImageResource(int imageId, uint32_t colourKey) {}

void Layer::GetImageSize(int imageId, ImageInfo* out) const {}

bool Layer::HitTestImage(int imageId, int x, int y, int alphaThreshold, int radius) const {
  if (x < 0 || y < 0) return false;
  return false;
}

void Layer::GetCellRect(Rect* out, int imageId, int index, int columns, int rows) const {}

void Layer::PrepareImageFrames(int imageId, int columns, int rows) {}

Image* Layer::CreateImage(int width, int height, int colourKey) { return nullptr; }

Image* Layer::CopyImage(int imageId) { return nullptr; }

Button* Layer::CreateButton(int id, int imageId, int states, int orientation) { return nullptr; }
