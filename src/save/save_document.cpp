/*
 * Keeps the members in a vector for their order and a map from key to position for lookup. Both
 * ways of adding go through Slot, so a repeated key reuses its position.
 */
#include "save/save_document.hpp"

SaveDocument::Member& SaveDocument::Slot(const std::string& key) {
  // For a new key the size before push_back is the position it will take; an existing entry is
  // left alone.
  auto [it, added] = m_index.try_emplace(key, m_members.size());
  if (added) m_members.push_back(Member{key, std::nullopt, {}});
  return m_members[it->second];
}

void SaveDocument::Add(const std::string& key, std::optional<SaveRecord> record) {
  Member& m = Slot(key);
  m.record = std::move(record);
  m.error.clear();
}

void SaveDocument::AddBroken(const std::string& key, std::string error) {
  Member& m = Slot(key);
  m.record.reset();
  m.error = std::move(error);
}

void SaveDocument::Clear() {
  m_members.clear();
  m_index.clear();
}

const SaveDocument::Member* SaveDocument::Find(const std::string& key) const {
  auto it = m_index.find(key);
  return it == m_index.end() ? nullptr : &m_members[it->second];
}

void SaveDocument::Reserve(size_t n) {
  m_members.reserve(n);
  m_index.reserve(n);
}
