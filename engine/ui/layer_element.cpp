/*
 * Elements reach the clock and notification handlers through their owner; without one, time is 0
 * and notifications are dropped.
 */
#include "engine/ui/layer_element.h"

#include "engine/ui/layer.h"

int LayerElement::EngineTime() const {
  return owner_ ? owner_->GetEngineTime() : 0;
}

void LayerElement::Notify(int code, int a, int b) {
  if (!owner_) return;
  if (notify_dialog_) owner_->NotifyDialog(id_, code, a, b);
  if (notify_layer_) owner_->OnNotify(id_, code, a, b);
}
