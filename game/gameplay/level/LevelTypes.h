#pragma once
// The kinds of level. Every ordinary level is initiated as City; Polygon is the shooting range.

namespace Models {

enum class LevelTypes {
  Tutorial = 0,
  Desert = 1,
  Forest = 2,
  Snow = 3,
  City = 4,
  Island = 5,
  RuinedCity = 6,
  Rescue = 7,
  Polygon = 8,
};

}  // namespace Models
