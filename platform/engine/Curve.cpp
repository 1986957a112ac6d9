// Keyframed curves.

#include "platform/engine/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps keys sorted by time and blends between the two around the time asked for. The search in
// Evaluate relies on that order, so the "keys" field is set through setKeys, and a list in any
// order will do.
void CurveKey::DeclareFields(FieldList<CurveKey>& fields) {
  fields.Add("time", &CurveKey::time);
  fields.Add("value", &CurveKey::value);
  fields.Add("inSlope", &CurveKey::inSlope);
  fields.Add("outSlope", &CurveKey::outSlope);
}

Curve::Curve(std::vector<CurveKey> keys) { setKeys(std::move(keys)); }

Curve Curve::Linear(std::initializer_list<std::pair<float, float>> points) {
  std::vector<CurveKey> keys;
  for (auto [time, value] : points) keys.push_back({time, value, 0, 0});
  std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    float span = keys[i + 1].time - keys[i].time;
    // Two keys at the same time make a step, with slope 0 in place of a division by zero.
    float slope = span > 0 ? (keys[i + 1].value - keys[i].value) / span : 0;
    keys[i].outSlope = slope;
    keys[i + 1].inSlope = slope;
  }
  return Curve(std::move(keys));
}

void Curve::setKeys(std::vector<CurveKey> keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
  keys_ = std::move(keys);
}

void Curve::AddKey(CurveKey key) {
  // Finds the first later key, so a new key goes after those already at the same time.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float time, const CurveKey& other) { return time < other.time; });
  keys_.insert(at, key);
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // For a time strictly between the first and last keys, this is never the first key nor the end,
  // so both neighbours exist.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const CurveKey& key) { return t < key.time; });
  const CurveKey& b = *next;
  const CurveKey& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  // Must come before the polynomial, which an infinite slope would turn into infinity or NaN.
  if (std::isinf(a.outSlope) || std::isinf(b.inSlope)) return a.value;
  float s = (time - a.time) / span;
  float s2 = s * s, s3 = s2 * s;
  // Slopes are per unit of time while s runs from 0 to 1, hence the factor span. From (0, 1) to
  // (90, 0) with slopes -1/90, time 30 gives s = 1/3 and 20/27 - 4/27 + 0 + 2/27 = 2/3.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outSlope + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * span * b.inSlope;
}

void Curve::DeclareFields(FieldList<Curve>& fields) {
  fields.Add("keys", &Curve::keys, &Curve::setKeys);
}

}  // namespace engine
