#pragma once
// Singleton<T>: a plain process-wide object, made on first use.
//
//   class DefaultDataStore : public Toskel::Singleton<DefaultDataStore> { ... };
//   DefaultDataStore::Instance().Save();
//
// T derives from Singleton<T> and has a parameterless constructor (public, or private with
// `friend class Toskel::Singleton<T>;`). The first read of Instance makes the object, once even
// when threads read at the same time; every later read gives the same object, until
// SingletonRegistry::Reset.

#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::Toskel {

template <class T>
class Singleton {
 public:
  static T& Instance() {
    return ClassState<T>::Get([] { return new T(); });
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;
};

}  // namespace QuillmoorGames::Toskel
