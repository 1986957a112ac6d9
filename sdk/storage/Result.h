#pragma once
// A value or the error that stands in its place, which the caller must look at: the form of every
// expected failure of the storage module (CodecResult, KordinRead).
//
//     Result<int, std::string> parsed = Parse(text);
//     if (!parsed) return Report(parsed.Error());
//     int value = std::move(parsed).Value();

#include <cassert>
#include <utility>
#include <variant>

namespace QuillmoorGames::KordinModule {

template <class T, class E>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool Ok() const { return state_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  const T& Value() const& {
    assert(Ok() && "Value() of a failed result");
    return std::get<0>(state_);
  }
  T&& Value() && {
    assert(Ok() && "Value() of a failed result");
    return std::get<0>(std::move(state_));
  }
  const E& Error() const {
    assert(!Ok() && "Error() of a successful result");
    return std::get<1>(state_);
  }

 private:
  std::variant<T, E> state_;
};

}  // namespace QuillmoorGames::KordinModule
