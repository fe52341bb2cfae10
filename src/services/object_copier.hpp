#pragma once
// ObjectCopier::Clone: a deep copy made by writing the object to an in-memory
// stream and reading it back. A type is serialisable when it offers
//   void Serialize(std::ostream&) const;   static T Deserialize(std::istream&);
// Cloning any other type throws std::invalid_argument, whether or not there is
// a source (the type is checked first); no source gives none.
#include <memory>
#include <sstream>
#include <stdexcept>

template <typename T>
concept StreamSerializable = requires(const T& t, std::ostream& o, std::istream& i) {
  t.Serialize(o);
  { T::Deserialize(i) } -> std::same_as<T>;
};

struct ObjectCopier {
  template <typename T>
  static std::unique_ptr<T> Clone(const T* source) {
    if constexpr (!StreamSerializable<T>) {
      throw std::invalid_argument("The type must be serializable. (Parameter 'source')");
    } else {
      if (!source) return nullptr;
      std::stringstream stream;
      source->Serialize(stream);
      stream.seekg(0);
      return std::make_unique<T>(T::Deserialize(stream));
    }
  }
};
