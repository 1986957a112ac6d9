#pragma once
// A keyframed curve: values at keys in time, with the slopes into and out of each key, evaluated
// by cubic Hermite interpolation between the two keys around a time. Before the first key it
// holds the first value, after the last the last. An infinite slope holds a key's value until the
// next key. An empty curve is 0 everywhere.
//
//   engine::Curve speed = engine::Curve::Linear({{-90, 1}, {0, 1}, {90, 0}});
//   float factor = speed.Evaluate(30);   // 2/3
//
// Fields: "keys", a list of {"time", "value", "inSlope", "outSlope"}.

#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/serialization/FieldCodecs.h"

namespace engine {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inSlope = 0;
  float outSlope = 0;
  static void DeclareFields(FieldList<CurveKey>& fields);
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<CurveKey> keys);
  // Keys at (time, value) joined by straight lines.
  static Curve Linear(std::initializer_list<std::pair<float, float>> points);

  float Evaluate(float time) const;
  const std::vector<CurveKey>& keys() const { return keys_; }
  void setKeys(std::vector<CurveKey> keys);  // kept sorted by time
  void AddKey(CurveKey key);

  static void DeclareFields(FieldList<Curve>& fields);

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace engine
