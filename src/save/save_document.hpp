#pragma once
// The save file's contents in memory: one member per saveable key, in the order
// the keys were first added, each holding a record or none (`null` in the
// file). The store assembles one for every save and keeps the last one written
// or read as its current data.
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "save/save_record.hpp"

// A member of a read file that is not a record: raised to whoever asks for it.
class SaveDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SaveDocument {
 public:
  struct Member {
    std::string key;
    std::optional<SaveRecord> record;  // none: `null`, the saveable had no record
    std::string error;                 // a read member that is not a usable record: why
  };

  // Sets member `key`: a key already present keeps its place and takes the new value.
  void Add(const std::string& key, std::optional<SaveRecord> record);
  // A read member that could not be taken as a record; asking for it raises `error`.
  void AddBroken(const std::string& key, std::string error);
  void Clear();

  const Member* Find(const std::string& key) const;
  const std::vector<Member>& Members() const { return m_members; }
  size_t Size() const { return m_members.size(); }
  bool Empty() const { return m_members.empty(); }
  void Reserve(size_t n);

 private:
  Member& Slot(const std::string& key);
  std::vector<Member> m_members;
  std::unordered_map<std::string, size_t> m_index;
};
