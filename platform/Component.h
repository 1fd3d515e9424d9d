// The component base classes: an owned, named, non-visual object.
#pragma once

#include <string>

#include "platform/Object.h"

class TComponent : public TObject {
 public:
  // The owner is recorded for reference; it does not take the component's
  // lifetime over, which stays with whoever holds the component.
  explicit TComponent(TComponent* owner) : owner_(owner) {}

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  TComponent* owner_;
  std::string name_;
};

// A plain non-visual component.
class TBaseComponent : public TComponent {
 public:
  using TComponent::TComponent;
};
