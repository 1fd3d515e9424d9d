// The common base of everything that raises events: the sender of an event
// is handed to its handler as a TObject*.
#pragma once

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};
